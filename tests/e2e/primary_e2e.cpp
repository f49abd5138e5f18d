// The primary parameter screen in the real programmer on a real
// (pseudo-)terminal: the sample radio is read from the simulated radio, the
// channel class and the fixed-call switch are changed with the keys, each
// change's question is answered, the form is kept and the data set saved in
// a data file. The command-line tool then finds nothing wrong with the file
// and shows the changes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

// Moves the cursor down the form to the field after the prompt.
::testing::AssertionResult go_to_field(VtermHarness& term, const std::string& prompt) {
    const int row = row_of(term, prompt);
    if (row < 0) return ::testing::AssertionFailure() << "no field \"" << prompt << "\":\n" << term.screen_text();
    const int content = column_of(term, row, prompt) + static_cast<int>(prompt.size());
    auto there = [&] { return term.cursor_row() == row && term.cursor_column() > content; };
    for (int moves = 0; moves < 20 && !there(); ++moves) {
        const int before_row = term.cursor_row();
        const int before_column = term.cursor_column();
        term.send_key("Down");
        if (!term.wait_until([&] { return term.cursor_row() != before_row || term.cursor_column() != before_column; },
                             3000))
            return ::testing::AssertionFailure() << "the cursor did not move:\n" << term.screen_text();
    }
    if (!there()) return ::testing::AssertionFailure() << "cannot reach \"" << prompt << "\"";
    return ::testing::AssertionSuccess();
}

TEST(PrimaryE2e, ChangeTheClassAndTheFixedCallThenSave) {
    Workshop shop(Workshop::Radio::sample);
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_the_radio(term);
    if (HasFatalFailure()) return;

    edit(term, "Primary parameters");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.wait_for_text("Channel class:  20 kHz spacing")) << term.screen_text();
    ASSERT_GE(row_of(term, "Fixed call:  Some channels"), 0) << term.screen_text();

    // The class: 20 -> 25 kHz for every channel.
    ASSERT_TRUE(go_to_field(term, "Channel class:"));
    term.send_key("Right");
    ASSERT_TRUE(term.wait_for_text("Channel class:  25 kHz spacing")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Change the channel class?")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "Change the channel class?") < 0; }));

    // The call decoder off: channel 1, which acknowledges with it, loses both,
    // one question for each.
    ASSERT_TRUE(go_to_field(term, "Call decoder:"));
    term.send("N");
    ASSERT_TRUE(term.wait_for_text("Call decoder:  None")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Some channels use the call decoder.")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "Some channels use the call decoder.") < 0; }));
    ASSERT_TRUE(term.wait_for_text("Switching the acknowledge off")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "Switching the acknowledge off") < 0; }));
    ASSERT_TRUE(term.wait_for_text("Acknowledge:  None")) << term.screen_text();

    // The fixed call off: the one channel that sends one loses it.
    ASSERT_TRUE(go_to_field(term, "Fixed call:"));
    term.send("N");
    ASSERT_TRUE(term.wait_for_text("Fixed call:  None")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Switching the fixed call off")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "Switching the fixed call off") < 0; }));

    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();

    // Saved in a data file on the way back.
    save_when_asked(term, "PRIMARY");
    if (HasFatalFailure()) return;
    const std::string saved = shop.data + "PRIMARY.ZAF";
    ASSERT_TRUE(fs::exists(saved)) << term.screen_text();
    leave_the_program(term);

    const auto check = zaftool({"check", saved}, shop.system);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const auto shown = zaftool({"show", saved}, shop.system);
    ASSERT_EQ(shown.status, 0) << shown.out << shown.err;
    const std::string& show = shown.out;
    EXPECT_NE(show.find("Channel class    2 on all channels"), std::string::npos) << show;
    EXPECT_NE(show.find("Fixed selective calls (0)"), std::string::npos) << show;
    EXPECT_EQ(show.find("fixed call 12300"), std::string::npos) << show;
    EXPECT_NE(show.find("Acknowledge sequences (0)"), std::string::npos) << show;
    EXPECT_EQ(show.find("call decoder"), std::string::npos) << show;
    // No channel sends a fixed call: its user function goes with it.
    EXPECT_NE(show.find("User functions   None, Loudspeaker, None, None"), std::string::npos) << show;
}

}  // namespace
