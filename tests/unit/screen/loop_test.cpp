// The walk through the frames, on the headless frame runner: history,
// "return", "exit", "none", root frames, failed loads, START_AGAIN with
// CLEAN-UP, BEFORE declining a frame, and the limit of 20 frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/loop.h"
#include "forms/menu.h"
#include "screen/window.h"
#include "shell/dispatch.h"
#include "support/frame_runner.h"

using test_support::FrameRunner;

namespace {

const std::string kMain = "zafkor\\h12_main";
const std::string kChannel = "zafkor\\h12_channel";
const std::string kDeep = "zafkor\\h12_deep";
const std::string kDeepest = "zafkor\\h12_deepest";

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"h12_main", "h12_channel", "h12_deep", "h12_deepest"})
            runner.add_frame_file(std::string("zafkor\\") + name, std::string(ZAF_FIXTURES) + "/frames/" + name + ".f");
    }

    static bool no_window_of_type(int type) {
        int number = -1;
        mmi_find_window_of_type(type, number);
        return number < 0;
    }

    FrameRunner runner;
};

TEST_F(LoopTest, ReturnFromTheFirstFrameEndsTheRun) {
    runner.keys("{Esc}");
    ASSERT_TRUE(runner.run(kMain));
    EXPECT_EQ(runner.events_of(kMain), (std::vector<int>{event::BEFORE, event::ABANDON}));
    EXPECT_TRUE(runner.history().empty());
    EXPECT_EQ(runner.reentered(), 0);
    EXPECT_TRUE(no_window_of_type(window_type::MENU_WINDOW));
    EXPECT_EQ(runner.keys_read(), 1u);
}

TEST_F(LoopTest, FirstFrameFormLeftWithEscEndsTheRun) {
    runner.keys("{Esc}");
    ASSERT_TRUE(runner.run(kDeepest));
    EXPECT_EQ(runner.events_of(kDeepest), (std::vector<int>{event::BEFORE, event::ABANDON}));
}

TEST_F(LoopTest, RootFrameIsLoadedAgainOnReturn) {
    int befores = 0;
    runner.on_frame(kMain, [&](int e) {
        // A root on its first showing only: the second "return" then ends the run.
        if (e == event::BEFORE && ++befores == 1) mmi_put_frame_returnable(0);
        return 0;
    });
    runner.keys("{Esc}{Esc}");
    ASSERT_TRUE(runner.run(kMain));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{kMain, kMain}));
    EXPECT_EQ(runner.reentered_at_before(), (std::vector<int>{0, 1}));
    // Shown afresh: the menu is on the screen at both keys.
    EXPECT_NE(runner.screen_at(0).find("Channel"), std::string::npos);
    EXPECT_NE(runner.screen_at(1).find("Channel"), std::string::npos);
}

TEST_F(LoopTest, MainChannelMainKeepsAHistoryOfOne) {
    std::vector<std::vector<std::string>> histories;
    auto note = [&](int e) {
        if (e == event::BEFORE) histories.push_back(runner.history());
        return 0;
    };
    runner.on_frame(kMain, note);
    runner.on_frame(kChannel, note);
    runner.keys("{Enter}{Enter}");  // main -> channel -> main
    EXPECT_FALSE(runner.run(kMain));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{kMain, kChannel, kMain}));
    EXPECT_EQ(runner.reentered_at_before(), (std::vector<int>{0, 0, 1}));
    ASSERT_EQ(histories.size(), 3u);
    EXPECT_EQ(histories[1], (std::vector<std::string>{kMain, kChannel}));
    EXPECT_EQ(histories[2], (std::vector<std::string>{kMain}));
}

TEST_F(LoopTest, ReturnGoesBackOneFrameAsReentered) {
    runner.keys("{Enter}{Esc}{Esc}");  // main -> channel, back to main, end
    ASSERT_TRUE(runner.run(kMain));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{kMain, kChannel, kMain}));
    EXPECT_EQ(runner.reentered_at_before(), (std::vector<int>{0, 0, 1}));
}

TEST_F(LoopTest, ExitAnywhereEndsTheRunAfterTheFrameIsClosed) {
    runner.keys("{Down}{Enter}");  // "Leave" leads to exit
    ASSERT_TRUE(runner.run(kMain));
    EXPECT_TRUE(runner.history().empty());
    EXPECT_TRUE(no_window_of_type(window_type::MENU_WINDOW));
}

TEST_F(LoopTest, MissingFrameGoesBackToThePreviousFrame) {
    runner.keys("{Enter}{Down}{Enter}{Down}{Enter}");  // main, channel, deep, "Missing screen"
    EXPECT_FALSE(runner.run(kMain));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{kMain, kChannel, kDeep, kDeep}));
    EXPECT_EQ(runner.reentered_at_before().back(), 1);
    EXPECT_EQ(runner.history(), (std::vector<std::string>{kMain, kChannel, kDeep}));
}

TEST_F(LoopTest, MissingFirstFrameEndsTheRun) {
    EXPECT_TRUE(runner.run("zafkor\\h12_nowhere"));
    EXPECT_TRUE(runner.frames_entered().empty());
    EXPECT_TRUE(runner.history().empty());
}

TEST_F(LoopTest, NoneRunsAMenuAgainWithoutLoadingIt) {
    runner.keys("{Enter}{Down}{Enter}{Down}{Down}{Enter}");  // deep: "Same again"
    EXPECT_FALSE(runner.run(kMain));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{kMain, kChannel, kDeep, kDeep}));
    EXPECT_EQ(runner.reentered_at_before(), (std::vector<int>{0, 0, 0, 1}));
    // The model stayed: the current option is still the third.
    int option = -1;
    mmi_get_menu_current_option(option);
    EXPECT_EQ(option, 2);
}

// START_AGAIN from the form three levels down (main, channel, deep, deepest).
struct StartAgainCase {
    const char* name;
    int main_answer, channel_answer, deep_answer;
    std::vector<std::string> cleaned;  // the frames whose CLEAN-UP was asked, in order
    std::string shown_next;            // the frame shown after the walk; empty: the run ends
};

class StartAgainTest : public LoopTest, public ::testing::WithParamInterface<StartAgainCase> {};

TEST_P(StartAgainTest, StopsAtTheFirstCleanUpThatAnswers) {
    const StartAgainCase& c = GetParam();
    std::vector<std::string> cleaned;
    auto handler = [&](const std::string& frame, int answer) {
        return [&, frame, answer](int e) {
            if (e != event::CLEAN_UP) return 0;
            cleaned.push_back(frame);
            return answer;
        };
    };
    runner.on_frame(kMain, handler(kMain, c.main_answer));
    runner.on_frame(kChannel, handler(kChannel, c.channel_answer));
    runner.on_frame(kDeep, handler(kDeep, c.deep_answer));
    runner.keys("{Enter}{Down}{Enter}{Enter}{F7}");  // main, channel, deep, deepest
    const bool ended = runner.run(kMain);
    EXPECT_EQ(cleaned, c.cleaned);
    const auto entered = runner.frames_entered();
    ASSERT_GE(entered.size(), 4u);
    EXPECT_EQ(entered[3], kDeepest);
    if (c.shown_next.empty()) {
        EXPECT_TRUE(ended);
        EXPECT_EQ(entered.size(), 4u);
    } else {
        EXPECT_FALSE(ended);  // waits in the frame it stopped at
        ASSERT_EQ(entered.size(), 5u);
        EXPECT_EQ(entered[4], c.shown_next);
        EXPECT_EQ(runner.reentered_at_before().back(), 1);
        EXPECT_EQ(runner.history().back(), c.shown_next);
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, StartAgainTest,
                         ::testing::Values(StartAgainCase{"AtDeep", 0, 0, 1, {kDeep}, kDeep},
                                           StartAgainCase{"AtChannel", 1, 1, 0, {kDeep, kChannel}, kChannel},
                                           StartAgainCase{"AtMain", 1, 0, 0, {kDeep, kChannel, kMain}, kMain},
                                           StartAgainCase{"NoneAnswers", 0, 0, 0, {kDeep, kChannel, kMain}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopTest, StartAgainOnARootFrameStays) {
    runner.on_frame(kChannel, [](int e) {
        if (e == event::BEFORE) mmi_put_frame_returnable(0);
        return 0;
    });
    // F7 shows message 4000 (a key closes it) and the channel menu stays.
    runner.keys("{Enter}{F7}{Space}");
    EXPECT_FALSE(runner.run(kMain));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{kMain, kChannel}));
    EXPECT_NE(runner.screen_at(2).find("No way back"), std::string::npos);
    EXPECT_EQ(runner.events_of(kMain), (std::vector<int>{event::BEFORE, event::SAVE}));
}

TEST_F(LoopTest, CombinedFrameRunsAsAFormWithItsMenuBeside) {
    runner.add_frame_file("zafkor\\h12_combined", std::string(ZAF_FIXTURES) + "/frames/h12_combined.f");
    int option_at_before = -1;
    runner.on_frame("zafkor\\h12_combined", [&](int e) {
        if (e == event::BEFORE) mmi_get_menu_current_option(option_at_before);
        return 0;
    });
    runner.keys("{F10}");  // SAVE leads to the form destination
    EXPECT_FALSE(runner.run("zafkor\\h12_combined"));
    EXPECT_EQ(option_at_before, 0);
    // The hidden first option was passed over when the frame was run.
    EXPECT_NE(runner.screen_at(0).find("Second"), std::string::npos);
    EXPECT_EQ(runner.screen_at(0).find("Hidden first"), std::string::npos);
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{"zafkor\\h12_combined", kMain}));
    EXPECT_TRUE(runner.reports().empty());
}

TEST_F(LoopTest, MenuWithNothingToChooseIsNotRun) {
    // System errors 41 and 42 (the runner records them; debug mode survives
    // them): the menu is not run and returns at once.
    runner.add_frame("zafkor\\h12_empty", "Menu \"Nothing\" \"Empty\" 1 \"Hidden\" exit I");
    runner.add_frame("zafkor\\h12_dim", "Menu \"Nothing\" \"Dim\" 1 \"Dimmed\" exit N");
    runner.add_frame("zafkor\\h12_start",
                     "Menu \"Start\" \"Start\" 2 \"Empty\" zafkor\\h12_empty "
                     "\"Dim\" zafkor\\h12_dim");
    runner.keys("{Enter}{Down}{Enter}");
    EXPECT_FALSE(runner.run("zafkor\\h12_start"));
    EXPECT_EQ(runner.system_errors(), (std::vector<int>{41, 42}));
    EXPECT_EQ(
        runner.frames_entered(),
        (std::vector<std::string>{
            "zafkor\\h12_start", "zafkor\\h12_empty", "zafkor\\h12_start", "zafkor\\h12_dim", "zafkor\\h12_start"}));
    EXPECT_EQ(runner.events_of("zafkor\\h12_empty"), std::vector<int>{event::BEFORE});
}

TEST_F(LoopTest, BeforeAnsweringNonZeroSkipsTheFrame) {
    // A menu declined in BEFORE returns; a form goes to its form destination.
    runner.on_frame(kChannel, [](int e) { return e == event::BEFORE ? 1 : 0; });
    runner.on_frame(kDeepest, [](int e) { return e == event::BEFORE ? 1 : 0; });
    runner.add_frame("zafkor\\h12_start",
                     "Menu \"Start\" \"Start\" 2 \"Channel\" zafkor\\h12_channel "
                     "\"Deepest\" zafkor\\h12_deepest");
    runner.keys("{Enter}{Down}{Enter}");
    EXPECT_FALSE(runner.run("zafkor\\h12_start"));
    EXPECT_EQ(runner.frames_entered(),
              (std::vector<std::string>{"zafkor\\h12_start", kChannel, "zafkor\\h12_start", kDeepest, kMain}));
    EXPECT_EQ(runner.events_of(kChannel), std::vector<int>{event::BEFORE});
    EXPECT_EQ(runner.events_of(kDeepest), std::vector<int>{event::BEFORE});
    // The declined frames never waited for a key.
    EXPECT_EQ(runner.keys_read(), 4u);
}

TEST_F(LoopTest, MoreThanTwentyFramesRaiseSystemError33) {
    // c1 -> c2 -> ... -> c21 -> exit, every frame declined in BEFORE.
    int history_at_last = -1;
    for (int i = 1; i <= 21; ++i) {
        const std::string name = "zafkor\\h12_c" + std::to_string(i);
        const std::string next = i < 21 ? "zafkor\\h12_c" + std::to_string(i + 1) : "exit";
        runner.add_frame(name, "Form \"Chain\" 0 " + next);
        runner.on_frame(name, [&, i](int e) {
            if (e == event::BEFORE && i == 21) history_at_last = static_cast<int>(runner.history().size());
            return e == event::BEFORE ? 1 : 0;
        });
    }
    runner.run("zafkor\\h12_c1");
    ASSERT_FALSE(runner.system_errors().empty());
    EXPECT_EQ(runner.system_errors().front(), 33);
    EXPECT_EQ(history_at_last, 20);
    EXPECT_EQ(runner.frames_entered().size(), 21u);
}

TEST_F(LoopTest, TwentyFramesAreAllowed) {
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "zafkor\\h12_c" + std::to_string(i);
        const std::string next = i < 20 ? "zafkor\\h12_c" + std::to_string(i + 1) : "return";
        runner.add_frame(name, "Form \"Chain\" 0 " + next);
        runner.on_frame(name, [](int e) { return e == event::BEFORE ? 1 : 0; });
    }
    // c20 returns to c19, whose BEFORE declines it again towards c20: stop there.
    int befores = 0;
    runner.on_frame("zafkor\\h12_c19", [&](int e) {
        if (e != event::BEFORE) return 0;
        if (++befores == 2) mmi_put_next_frame("exit");
        return 1;
    });
    ASSERT_TRUE(runner.run("zafkor\\h12_c1"));
    EXPECT_TRUE(runner.system_errors().empty());
    EXPECT_EQ(runner.frames_entered().size(), 21u);
}

TEST_F(LoopTest, ExitFromTheTwentiethFrameEndsTheRun) {
    // "exit" is no frame on the way: a full history does not stop it.
    for (int i = 1; i <= 20; ++i) {
        const std::string name = "zafkor\\h12_c" + std::to_string(i);
        const std::string next = i < 20 ? "zafkor\\h12_c" + std::to_string(i + 1) : "exit";
        runner.add_frame(name, "Form \"Chain\" 0 " + next);
        runner.on_frame(name, [](int e) { return e == event::BEFORE ? 1 : 0; });
    }
    ASSERT_TRUE(runner.run("zafkor\\h12_c1"));
    EXPECT_TRUE(runner.system_errors().empty());
    EXPECT_EQ(runner.frames_entered().size(), 20u);
    EXPECT_TRUE(runner.history().empty());
}

TEST_F(LoopTest, NestedRunKeepsTheOuterWalk) {
    // A hot-key frame runs its own walk inside a key wait of the outer one.
    runner.add_help_hot_key();
    runner.keys("{Enter}{F1}{Esc}");  // main -> channel, F1: help, Esc leaves help
    EXPECT_FALSE(runner.run(kMain));
    const auto entered = runner.frames_entered();
    ASSERT_EQ(entered.size(), 3u);
    EXPECT_EQ(entered[2], "zafkor\\help");
    EXPECT_EQ(runner.history(), (std::vector<std::string>{kMain, kChannel}));
    EXPECT_EQ(runner.current_frame(), kChannel);
    // Back in the channel menu: its title line and its menu are back, the
    // help menu gone.
    const std::string last = runner.screen_at(3);
    EXPECT_NE(last.find("Main menu"), std::string::npos);
    EXPECT_EQ(last.substr(0, last.find('\n')).find("Channel"), 1u);
    EXPECT_EQ(last.find("Using the help system"), std::string::npos);
}

}  // namespace
