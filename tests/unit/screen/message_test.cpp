// Numbered boxes on the headless screen: substitutions, BEEP sections, colour
// lines, the yes/no keys, scrolling a long box, the self-closing box on a
// virtual clock, texts, internal errors and system errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/scripted_keys.h"
#include "diag/memory.h"
#include "screen/message.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "screen/colour.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/directory.h"
#include "shell/flags.h"

namespace fs = std::filesystem;

using namespace scripted_keys;

namespace {

// Drives numbered boxes, texts and error messages on a headless screen, mostly with text modules
// that the tests write into a temporary directory. The fixture lists that directory ahead of the
// project's resources, so a test can use its own module beside the engine's texts. A typical test
// writes a module, queues keys in script, calls a box function and then reads waits, which holds
// the screen as it was at a key wait; by then the box itself is gone. The on_wait and on_pressed
// hooks read window state while the box is still up.
constexpr int KEY_ESC = 27;
constexpr int KEY_WINDOW_UP = 242;
constexpr int KEY_WINDOW_DOWN = 241;

// The directories, run flags, clock and window table outlive a test, so SetUp saves or resets them
// and TearDown puts them back. Without that, one test's search path or debug flag would leak into
// the next.
class BoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/zaf-box-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        mmi_get_directory(DIR_INTERACT, saved_search_);
        mmi_get_directory(DIR_WORKING, saved_working_);
        saved_flags_ = mmi_run_flags();
        // Two entries separated by a semicolon: the test's own modules, then the engine's. Prompts
        // and system error explanations come from the second, so a test that sets root_ alone
        // takes them away.
        mmi_put_directory(DIR_INTERACT, root_ + "/;" + std::string(ZAF_SOURCE_DIR) + "/resources/");
        mmi_put_directory(DIR_WORKING, root_ + "/");
        // Logging is off after this reset; a test that reads the log has to turn debug_logging on
        // itself.
        mmi_run_flags() = RunFlags{};
        mmi_run_flags().debug = 1;  // system errors return
        platform::set_screen_backend(nullptr);
        mmi_colour_reset();
        mmi_window_table_init();
        mmi_screen_init();
        scripted_keys::reset();
    }
    void TearDown() override {
        scripted_keys::reset();
        // The self-closing tests install a clock that is a local of the test body and no longer
        // exists here, so the pointer has to be dropped.
        platform::set_clock(nullptr);
        mmi_window_table_init();
        mmi_put_directory(DIR_INTERACT, saved_search_);
        mmi_put_directory(DIR_WORKING, saved_working_);
        mmi_run_flags() = saved_flags_;
        fs::remove_all(root_);
    }
    // The path is relative to root_ and missing folders are created. Callers of the box functions
    // leave out the kind folder and the extension: "t\\box", with two real backslashes, is
    // t/error/box.e for an error box and t/message/box.m for a question. Binary mode keeps "\r\n"
    // exactly as given.
    void module(const std::string& relative, const std::string& text) {
        fs::path p = root_ + "/" + relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Gives an empty string when no log was written, so a failed search prints an empty text
    // instead of stopping the test.
    std::string log() const {
        std::ifstream in(root_ + "/mmi.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool shows(const std::string& screen, const std::string& text) {
        return screen.find(text) != std::string::npos;
    }
    // Column and row (0-based) of the first cell run that spells the text.
    static bool find_cells(const std::string& text, int& column, int& row) {
        const auto& s = platform::screen();
        // The output parameters are the loop counters, so a hit leaves them at its first cell.
        // After a miss they lie outside the screen, and the caller must test the result before
        // using them.
        for (row = 0; row < platform::SCREEN_ROWS; ++row) {
            // The last start column still leaves room for the whole text: on 80 columns, a text of
            // 8 is tried at 0 to 72. A match never runs on into the next row.
            for (column = 0; column + static_cast<int>(text.size()) <= platform::SCREEN_COLUMNS; ++column) {
                bool same = true;
                for (std::size_t i = 0; i < text.size() && same; ++i)
                    same = s.cell(column + static_cast<int>(i), row).ch == static_cast<unsigned char>(text[i]);
                if (same) return true;
            }
        }
        return false;
    }
    // Adds up the existence flags, which counts windows as long as a flag is 0 or 1. Zero after a
    // call shows that the box removed itself, on the failure paths too.
    static int open_windows() {
        int count = 0;
        for (int n = 0; n < MMI_WINDOWS; ++n) {
            int flag = 0;
            mmi_window_exists(n, flag);
            count += flag;
        }
        return count;
    }

    std::string root_;
    std::string saved_search_;
    std::string saved_working_;
    RunFlags saved_flags_;
};

TEST_F(BoxTest, PlaceholdersAreFilledOrRemovedAndPercentSignsStay) {
    // The line after "@1" is the heading and the rest is the body. With the values 7 and 1,
    // "%1..%2" becomes "1..", since %2 has no value and vanishes, as does %9. A percent sign
    // without a digit stays, and "%%1" stays whole although %1 has a value.
    module("t/error/box.e", "@1\n Range %0 \nValue %0 out of range %1..%2\n100%\n%%1 stays\n%9 gone\n");
    const std::vector<std::string> subs{"7", "1"};
    script = {KEY_ESC};
    ASSERT_EQ(mmi_error_window("t\\\\box", subs, 1), 0);
    ASSERT_EQ(waits.size(), 1u);
    const std::string& screen = waits[0];
    EXPECT_TRUE(shows(screen, "Range 7")) << screen;
    EXPECT_TRUE(shows(screen, "Value 7 out of range 1..")) << screen;
    EXPECT_FALSE(shows(screen, "1..%")) << screen;
    EXPECT_TRUE(shows(screen, "100%")) << screen;
    EXPECT_TRUE(shows(screen, "%%1 stays")) << screen;
    EXPECT_TRUE(shows(screen, " gone ")) << screen;
    // The error box waits with text 1 on the top line.
    EXPECT_TRUE(shows(screen.substr(0, screen.find('\n')), "Press any key")) << screen;
    // Gone again afterwards.
    EXPECT_EQ(open_windows(), 0);
    EXPECT_FALSE(shows(platform::screen_dump_text(), "out of range"));
}

TEST_F(BoxTest, BeepSectionShowsItsLineOnTheTopLineAndReturnsAtOnce) {
    // BEEP directly after the section number turns the section into a one-line notice: only the
    // line below it is used, with its placeholders filled.
    module("t/message/box.m", "@5\nBEEP\nRadio %0 not found\nnever shown\n");
    const std::vector<std::string> subs{"A"};
    // Answers are 0 or 1, so a 7 that survives shows that this path does not write the answer. A
    // caller that may meet a BEEP section needs to set it beforehand.
    int answer = 7;
    ASSERT_EQ(mmi_question_window("t\\\\box", subs, 5, answer), 0);
    EXPECT_EQ(answer, 7);
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(shows(platform::screen_dump_line(0), "Radio A not found")) << platform::screen_dump_line(0);
    EXPECT_EQ(open_windows(), 0);
}

TEST_F(BoxTest, ColourLinesSetTheColourOfTheLinesAfterThem) {
    // Colours add up from line to line: RED sets the foreground, and WHITE_BACKGROUND keeps that
    // red while changing the background to 7. After BLACK_BACKGROUND the expected foreground is 0
    // and the background is still 7, so that line acts on the foreground.
    module("t/message/box.m",
           "@2\n Colours \nPlain\nRED\nTextline\nWHITE_BACKGROUND\nMoreline\nBLACK_BACKGROUND\n"
           "Lastline\n");
    struct Seen {
        unsigned char plain, text, more, last;
    } seen{};
    // The attributes must be read during the wait, because the box is removed before the call
    // returns. A failed ASSERT leaves only this lambda; the test body goes on with the fields not
    // yet read still zero.
    on_wait = [&] {
        int c = 0, r = 0;
        ASSERT_TRUE(find_cells("Plain", c, r));
        seen.plain = platform::screen_attr_at(c, r);
        ASSERT_TRUE(find_cells("Textline", c, r));
        seen.text = platform::screen_attr_at(c, r);
        ASSERT_TRUE(find_cells("Moreline", c, r));
        seen.more = platform::screen_attr_at(c, r);
        ASSERT_TRUE(find_cells("Lastline", c, r));
        seen.last = platform::screen_attr_at(c, r);
    };
    script = {KEY_ESC};
    ASSERT_EQ(mmi_message_window("t\\\\box", {}, 2), 0);
    ASSERT_EQ(waits.size(), 1u);
    // Colour names show nothing.
    EXPECT_FALSE(shows(waits[0], "RED")) << waits[0];
    EXPECT_FALSE(shows(waits[0], "BACKGROUND")) << waits[0];
    // Red (bright) on black, then red on white, then black on white.
    EXPECT_EQ(seen.text, platform::make_attr(1, 0, true));
    EXPECT_EQ(seen.more, platform::make_attr(1, 7, true));
    EXPECT_EQ(seen.last, platform::make_attr(0, 7, true));
    // A line before any colour line keeps the box's own line colour.
    EXPECT_NE(seen.plain, seen.text);
}

// One run of the yes/no box: the keys typed, the answer expected, and how many key waits it takes
// to get there.
struct AnswerCase {
    std::vector<int> keys;
    int answer;
    std::size_t waits;
};

// Building on BoxTest gives each parameter set its own directory and an empty script.
class YesNoTest : public BoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(YesNoTest, LettersAnswerAndOtherKeysAskAgain) {
    module("t/message/box.m", "@3\n Erase \nErase the channel?\n");
    const AnswerCase& c = GetParam();
    script.assign(c.keys.begin(), c.keys.end());
    // Neither yes nor no, so an answer that was never written shows up.
    int answer = -1;
    ASSERT_EQ(mmi_question_window("t\\\\box", {}, 3, answer), 0);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(waits.size(), c.waits);
    // The yes/no hint follows the text after an empty line.
    EXPECT_TRUE(shows(waits[0], "Y = yes")) << waits[0];
    EXPECT_EQ(open_windows(), 0);
}

// The letters y, o, s and j mean yes and n means no. In the last case Escape, x and Enter are
// refused and y is taken, which makes four waits; Escape does not cancel the question.
INSTANTIATE_TEST_SUITE_P(Keys, YesNoTest,
                         ::testing::Values(AnswerCase{{'y'}, 1, 1}, AnswerCase{{'Y'}, 1, 1}, AnswerCase{{'o'}, 1, 1},
                                           AnswerCase{{'s'}, 1, 1}, AnswerCase{{'j'}, 1, 1}, AnswerCase{{'n'}, 0, 1},
                                           AnswerCase{{'N'}, 0, 1}, AnswerCase{{KEY_ESC, 'x', 13, 'y'}, 1, 4}));

TEST_F(BoxTest, QueryBoxAsksAgainAfterAKeyThatIsNoAnswer) {
    module("t/message/box.m", "@4\n Query \nGo on?\n");
    script = {KEY_ESC, 'n'};
    int answer = -1;
    ASSERT_EQ(mmi_query_window("t\\\\box", {}, 4, answer), 0);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(waits.size(), 2u);
    // The second dump is taken after Escape was refused. Only its first row is searched, because
    // the reminder belongs on the top line and not in the box.
    EXPECT_TRUE(shows(waits[1].substr(0, waits[1].find('\n')), "Please answer Y")) << waits[1];
}

TEST_F(BoxTest, TwentyLineBoxIsSixteenRowsAndScrollsByEleven) {
    std::string section = "@9\n Long \n";
    for (int i = 1; i <= 20; ++i) section += "Line " + std::to_string(100 + i) + "\n";
    module("t/message/box.m", section);
    struct State {
        int top, height, scroll;
    };
    std::vector<State> states;
    // Runs once per key wait, so states[i] belongs to waits[i]: the box as opened, after the key
    // down, and after the key up.
    on_wait = [&] {
        int w = -1;
        mmi_get_current_window(w);
        State s{};
        mmi_get_window_top_line(w, s.top);
        mmi_get_window_height(w, s.height);
        mmi_get_window_scroll_height(w, s.scroll);
        states.push_back(s);
    };
    script = {KEY_WINDOW_DOWN, KEY_WINDOW_UP, KEY_ESC};
    ASSERT_EQ(mmi_message_window("t\\\\box", {}, 9), 0);
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_EQ(states[0].height, 16);
    EXPECT_EQ(states[0].scroll, 11);
    EXPECT_EQ(states[0].top, 0);
    EXPECT_TRUE(shows(waits[0], "Line 116"));
    EXPECT_FALSE(shows(waits[0], "Line 117"));
    // Down by 11 stops where the last line shows; up goes back to the start.
    EXPECT_EQ(states[1].top, 4);
    // The largest top line is 20 - 16 = 4, so 0 + 11 is cut back to 4 and labels 105 to 120 show.
    // Going up, 4 - 11 would be negative and stops at 0.
    EXPECT_TRUE(shows(waits[1], "Line 120"));
    EXPECT_FALSE(shows(waits[1], "Line 104"));
    EXPECT_EQ(states[2].top, 0);
    EXPECT_TRUE(shows(waits[2], "Line 101"));
}

TEST_F(BoxTest, MissingSectionIsSystemError61) {
    module("t/error/box.e", "@1\n Only \nOne\n");
    // This key closes the system error box; the box that was asked for never opens. The call
    // returns at all only because SetUp turned debug on.
    script = {KEY_ESC};
    EXPECT_NE(mmi_error_window("t\\\\box", {}, 2), 0);
    ASSERT_EQ(waits.size(), 1u);
    // The system error box explains identifier 61.
    EXPECT_TRUE(shows(waits[0], "System error in MMI module 1 identifier 61")) << waits[0];
    EXPECT_TRUE(shows(waits[0], "An error message cannot be shown")) << waits[0];
    EXPECT_TRUE(shows(waits[0], "debug mode")) << waits[0];
    EXPECT_EQ(open_windows(), 0);
}

TEST_F(BoxTest, EmptySectionFailsInsteadOfShowingTheNextOne) {
    // Section 1 has no lines before "@2". The reader has to stop at that mark, or the caller would
    // get the text of another error.
    module("t/error/box.e", "@1\n@2\n Second \nNot this one\n");
    script = {KEY_ESC};
    EXPECT_NE(mmi_error_window("t\\\\box", {}, 1), 0);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_FALSE(shows(waits[0], "Not this one")) << waits[0];
    EXPECT_TRUE(shows(waits[0], "identifier 61")) << waits[0];
    EXPECT_EQ(open_windows(), 0);
}

TEST_F(BoxTest, QuestionThatCannotBeShownAnswersNo) {
    // The module is missing, so the fall-back file is read; it has no such section.
    int answer = 1;
    // The answer starts as yes, so the failing call itself must write 0. A caller that ignores the
    // status then does not act on a yes that nobody gave.
    EXPECT_NE(mmi_question_window("t\\\\absent", {}, 99, answer), 0);
    EXPECT_EQ(answer, 0);
}

using BoxDeathTest = BoxTest;

// The alias gives a suite name ending in DeathTest, which googletest runs ahead of the other
// suites.
TEST_F(BoxDeathTest, SystemErrorWithoutDebugEndsTheProgram) {
    // In this style the child process starts the test program again and runs this test from the
    // beginning, so SetUp and the module below are repeated there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    module("t/error/box.e", "@1\n Only \nOne\n");
    mmi_run_flags().debug = 0;
    // The status is 0 although an error ended the run, so a calling process cannot tell this exit
    // from a normal one by its code.
    EXPECT_EXIT(mmi_error_window("t\\\\box", {}, 2), ::testing::ExitedWithCode(0), "");
}

TEST_F(BoxDeathTest, FailureWhileShowingASystemErrorEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Debug mode, but no system error texts either: the second system error
    // (the box of the first cannot be shown) ends the run.
    mmi_put_directory(DIR_INTERACT, root_ + "/");
    EXPECT_EXIT(mmi_system_message(1), ::testing::ExitedWithCode(0), "");
}

TEST_F(BoxTest, StatusLineErrorNamesTheFrameAndReturnsTheKey) {
    mmi_run_flags().debug_logging = 1;
    mmi_put_current_frame("zafkor\\main");
    std::string top;
    int c = 0, r = 0;
    unsigned char attr = 0;
    on_wait = [&] {
        top = platform::screen_dump_line(0);
        // The search text includes the blank before the frame name, so the attribute comes from
        // the status text's first cell.
        if (find_cells(" zafkor", c, r)) attr = platform::screen_attr_at(c, r);
    };
    script = {'q'};
    EXPECT_EQ(mmi_error_message("bad value %d", 12), 'q');
    EXPECT_NE(top.find(" zafkor\\main : bad value 12 "), std::string::npos) << top;
    int fg = 0, bg = 0;
    mmi_get_colour_entry(colour_entry::STATUS_ERROR, fg, bg);
    // The colour is bright unless the entry's foreground is 8, which is expected without the
    // bright flag.
    EXPECT_EQ(attr, platform::make_attr(fg, bg, fg != 8));
    EXPECT_NE(log().find("zafkor\\main: mmi_error_message( bad value 12 )"), std::string::npos) << log();

    script = {'z'};
    // 100 letters are more than the line holds. The log must show exactly 80, as the closing
    // bracket follows them, and the screen at least 78 after a blank.
    EXPECT_EQ(mmi_user_error_message("%s", std::string(100, 'u').c_str()), 'z');
    EXPECT_NE(top.find(" " + std::string(80, 'u').substr(0, 78)), std::string::npos) << top;
    EXPECT_NE(log().find("zafkor\\main: mmi_user_error_message( " + std::string(80, 'u') + " )"), std::string::npos)
        << log();
}

TEST_F(BoxTest, SelfClosingBoxCountsDownOnTheClock) {
    platform::VirtualClock clock;
    platform::set_clock(&clock);
    std::vector<std::string> lines;
    // Called while the box polls for a key; returning 0 means none is waiting, so the box runs its
    // full time.
    on_pressed = [&] {
        int w = -1;
        mmi_find_window_of_type(window_type::MESSAGE_BOX, w);
        int count = 0;
        mmi_get_window_number_line(w, count);
        std::string line;
        mmi_get_window_line(w, count - 1, line);
        // Many polls see the same countdown, so a line is kept only when it differs from the one
        // before. The last line of the box carries the countdown.
        if (lines.empty() || lines.back() != line) lines.push_back(line);
        return 0;
    };
    ASSERT_EQ(mmi_window_message_timeout(3, " Note ", "Radio %s", "read"), 0);
    const std::vector<std::string> expected{"Press any key (within 3 seconds) to continue",
                                            "Press any key (within 2 seconds) to continue",
                                            "Press any key (within 1 second) to continue"};
    EXPECT_EQ(lines, expected);
    // Virtual milliseconds: the box must last its three seconds and may overrun by less than 100.
    EXPECT_GE(clock.now_ms(), 3000);
    EXPECT_LT(clock.now_ms(), 3100);
    EXPECT_EQ(open_windows(), 0);
}

TEST_F(BoxTest, SelfClosingBoxEndsOnAKey) {
    platform::VirtualClock clock;
    platform::set_clock(&clock);
    mmi_run_flags().debug_logging = 1;
    // No key is reported until 1500 ms. Ending before 1600 shows that the box reacts to the key
    // and does not wait for its five seconds.
    on_pressed = [&] { return clock.now_ms() >= 1500 ? 1 : 0; };
    script = {'x', 'y'};
    ASSERT_EQ(mmi_window_message_timeout(5, " Note ", "Stop early"), 0);
    EXPECT_LT(clock.now_ms(), 1600);
    // The key was taken; the next one is still there.
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(open_windows(), 0);
    EXPECT_NE(log().find("mmi_window_message_timeout( Stop early )"), std::string::npos) << log();
}

TEST_F(BoxTest, TextsAreJoinedLinesOfASection) {
    // The carriage returns are dropped, the lines are joined by "\n" with none at the end, and
    // "@2" closes the section.
    module("t/text/words.txt", "@1\nfirst\r\nsecond\r\n@2\nother\n");
    TrackedString text;
    ASSERT_EQ(mmi_get_text("t\\\\words", 1, text), 0);
    EXPECT_EQ(std::string(text.data(), text.size()), "first\nsecond");
    // The text still holds the result of the first call here. A missing section returns 1 and also
    // empties it, so no stale text is left behind.
    EXPECT_EQ(mmi_get_text("t\\\\words", 3, text), 1);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(mmi_get_text("t\\\\absent", 1, text), 1);
}

TEST_F(BoxTest, OverlongLineEndsTheSection) {
    // The 200-character line ends the section, and the line after it is lost as well. The status
    // is still 0, so the caller gets no sign that the text was cut.
    module("t/text/long.txt", "@1\nshort\n" + std::string(200, 'x') + "\nafter\n");
    TrackedString text;
    ASSERT_EQ(mmi_get_text("t\\\\long", 1, text), 0);
    EXPECT_EQ(std::string(text.data(), text.size()), "short");
}

TEST_F(BoxTest, InternalErrorIsTracedAndShownAsMessage3) {
    mmi_run_flags().debug_logging = 1;
    script = {KEY_ESC};
    // Returns 0 although a key was typed, unlike mmi_error_message, which returns the key.
    EXPECT_EQ(mmi_derror_message("mmi_put_window_line: line %d", 200), 0);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_TRUE(shows(waits[0], "mmi_put_window_line: line 200")) << waits[0];
    EXPECT_NE(log().find("mmi_derror_message( mmi_put_window_line: line 200 )"), std::string::npos) << log();
}

TEST_F(BoxTest, InternalErrorWithoutItsMessageFileDoesNotRecurse) {
    // Without the resources the internal error's own message file cannot be found. Reporting that
    // in another box would need the same file again, so the failure goes to the log only and no
    // key wait takes place.
    mmi_put_directory(DIR_INTERACT, root_ + "/");
    mmi_run_flags().debug_logging = 1;
    EXPECT_EQ(mmi_derror_message("lost"), 0);
    EXPECT_TRUE(waits.empty());
    EXPECT_NE(log().find("Unable to find frame mmi\\mmimess"), std::string::npos) << log();
}

TEST_F(BoxTest, AskQuestionUsesMessage1) {
    script = {'y'};
    int answer = 0;
    // No module is written here: the frame comes from message 1 of the engine's resources. The
    // newline in the format splits the text into two box lines, so the checks look for the halves
    // separately.
    ASSERT_EQ(mmi_ask_question(answer, "Save colours", "Do you wish to save the colour table\nto %s ?", "disc"), 0);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_TRUE(shows(waits[0], "Save colours")) << waits[0];
    EXPECT_TRUE(shows(waits[0], "Do you wish to save the colour table")) << waits[0];
    EXPECT_TRUE(shows(waits[0], "to disc ?")) << waits[0];
}

TEST_F(BoxTest, MessageTextWithoutWaitStaysUp) {
    int window = -1;
    // With 0 as the second argument the call returns at once and hands over the window number; the
    // box stays until the caller removes it.
    ASSERT_EQ(mmi_message_text(&window, 0, " Wait ", "Reading the radio\nplease wait"), 0);
    ASSERT_GE(window, 0);
    // No key wait paints the screen here, so the test refreshes it and reads the live screen
    // instead of waits.
    mmi_screen_refresh();
    EXPECT_TRUE(shows(platform::screen_dump_text(), "Reading the radio"));
    EXPECT_TRUE(waits.empty());
    int justify = 0;
    mmi_get_window_line_justify(window, 1, justify);
    // The local variable does not get in the way of the qualifier, because name lookup before "::"
    // ignores variables.
    EXPECT_EQ(justify, justify::CENTRE);
    EXPECT_EQ(mmi_window_remove(window), 0);
}

TEST_F(BoxTest, WholeHelpFileWithALineCount) {
    // This file has no "@" sections; its first line says how many lines follow, so with 2 the
    // third is left out.
    module("t/help/page.hlp", "2\nFirst %0\nSecond\nThird\n");
    const std::vector<std::string> subs{"one"};
    script = {KEY_ESC};
    ASSERT_EQ(mmi_show_message("t\\\\page", box::HELP, " HELP ", subs, 0, 0, nullptr), 0);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_TRUE(shows(waits[0], "HELP")) << waits[0];
    EXPECT_TRUE(shows(waits[0], "First one")) << waits[0];
    EXPECT_TRUE(shows(waits[0], "Second")) << waits[0];
    EXPECT_FALSE(shows(waits[0], "Third")) << waits[0];
}

TEST_F(BoxTest, BoxesGiveBackTheirMemory) {
    module("t/message/box.m", "@1\n Head \nBody %0\n");
    const std::vector<std::string> subs{"x"};
    // Taken after the module and the substitutions exist, so only what the box itself allocates
    // can change the figures.
    std::uint16_t blocks = mmi_memory_blocks();
    std::uint32_t total = mmi_memory_total();
    script = {KEY_ESC};
    ASSERT_EQ(mmi_message_window("t\\\\box", subs, 1), 0);
    EXPECT_EQ(mmi_memory_blocks(), blocks);
    EXPECT_EQ(mmi_memory_total(), total);
}

}  // namespace

namespace {

// The engine's own texts: every number the program uses is there, and every
// line fits a box.
TEST_F(BoxTest, EngineTextsHaveEverySectionAndFitABox) {
    mmi_put_directory(DIR_INTERACT, std::string(ZAF_SOURCE_DIR) + "/resources/");
    struct Module {
        const char* file;
        std::vector<int> numbers;
    };
    std::vector<int> messages{1,    2,    3,    104,  105,  106,  107,  108,  109,  1010,
                              1014, 1015, 1016, 1017, 1018, 3000, 3001, 3002, 4000, 4001};
    // Adds the ten numbers 1033 to 1042, among them 1037, 1039 and 1042, which the menu key tests
    // expect.
    for (int n = 1033; n <= 1042; ++n) messages.push_back(n);
    const std::vector<Module> modules{
        {"mmi/message/mmimess.m", messages},
        {"mmi/text/mmitext.txt", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"mmi/error/mmierr.e", {4, 5, 6, 7, 8}},
        {"mmi/text/error.txt", {10, 11, 12, 13, 20, 21, 22, 33, 34, 41, 42, 61, 63, 64, 65, 66}},
    };
    for (const Module& m : modules) {
        std::ifstream in(std::string(ZAF_SOURCE_DIR) + "/resources/" + m.file);
        ASSERT_TRUE(in) << m.file;
        std::vector<int> found;
        for (std::string line; std::getline(in, line);) {
            // getline splits at "\n" only, so a carriage return at the end of a line would count
            // towards its length.
            EXPECT_LE(line.size(), static_cast<std::size_t>(MMI_WINDOW_TEXT)) << m.file << ": " << line;
            if (!line.empty() && line[0] == '@') found.push_back(std::stoi(line.substr(1)));
        }
        // Checks one direction only: a section in the file that is missing from the list passes,
        // so a new number has to be added above to be covered.
        for (int n : m.numbers) EXPECT_NE(std::find(found.begin(), found.end(), n), found.end()) << m.file << " @" << n;
    }
    // The explanation module is found under the name the system errors use.
    TrackedString text;
    // The name is in upper case while the file is mmi/text/error.txt, so the lookup has to find it
    // whatever the case, also on a file system that tells case apart.
    EXPECT_EQ(mmi_get_text("MMI\\\\ERROR", 34, text), 0);
}

}  // namespace
