// The help system in the real programmer on a real (pseudo-)terminal: the
// help menu with its line box and colours, a topic's text beside the menu,
// Page Down, F1 inside help, and the terminal given back at the end.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using namespace e2e;

TEST(HelpE2e, HelpMenuTopicsScrollingAndF1) {
    Package package;
    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm", package.frame_env("zafkor\\help")));
    ASSERT_TRUE(term.wait_for_text("Using the help system")) << term.screen_text();

    // The menu in its line box; the current option in the highlight colour
    // (white on red), the others white on black.
    const int first = row_of(term, "Using the help system");
    const int column = column_of(term, first, "Using the help system");
    ASSERT_GT(first, 0);
    EXPECT_EQ(term.cell(column - 2, first - 1).text, "\u250c");
    EXPECT_EQ(term.cell(column - 2, first).text, "\u2502");
    EXPECT_EQ(term.cell(column, first).bg, 1);
    EXPECT_EQ(term.cell(column, first + 1).bg, 0);
    EXPECT_EQ(term.cell(column, first + 1).text, "T");

    // A topic: its text above the menu, in a line box of its own.
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("USING THE HELP SYSTEM")) << term.screen_text();
    const int heading = row_of(term, "USING THE HELP SYSTEM");
    EXPECT_LT(heading, row_of(term, "Using the help system"));
    EXPECT_GE(column_of(term, heading - 1, "\u250c"), 0);

    term.send_key("PgDn");
    ASSERT_TRUE(term.wait_for_text("THE TOPICS")) << term.screen_text();
    EXPECT_EQ(row_of(term, "USING THE HELP SYSTEM"), -1);

    // F1 opens the help system as its hot key (this first help frame came
    // from FIRST_FRAME, not from F1); F1 inside it shows message 3000 until a
    // key is pressed.
    term.send_key("F1");
    ASSERT_TRUE(term.wait_until([&] { return row_of(term, "THE TOPICS") < 0; })) << term.screen_text();
    ASSERT_GT(row_of(term, "Using the help system"), 0);
    term.send_key("F1");
    ASSERT_TRUE(term.wait_for_text("Help system is already running.")) << term.screen_text();
    ASSERT_TRUE(term.press_until(" ", [&] { return row_of(term, "already running") < 0; }));

    // Esc leaves the help opened by F1, then the first frame: the program ends.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Using the help system"));
    term.send_key("Esc");
    int status = -1;
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(term.restore_problems(), "");
}

}  // namespace
