// The first minutes of a new user, as the README starts them: script/run in
// the default 80x24 terminal of most terminal programs. The programmer comes
// up usable (no size notice to be trapped on), reading the simulated radio
// says on the title line what was read, and leaving through the menu with
// the data unsaved asks first, then ends the program and the simulated
// radio, with the terminal given back.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using namespace e2e;

TEST(FirstUseE2e, ScriptRunInAn80x24TerminalReadsTheRadioAndLeavesCleanly) {
    test_support::TempDir home;
    VtermHarness term(80, 24);
    ASSERT_TRUE(term.start({"/bin/bash", std::string(ZAF_SOURCE_DIR) + "/script/run"},
                           "xterm-256color",
                           {"HOME=" + home.path(), "TMPDIR=" + home.path(), "ZAF_RUN_BUILT=1"}));
    ASSERT_TRUE(
        term.wait_until([&] { return title_is(term, "Main menu") && row_of(term, "Programme a radio") > 0; }, 20000))
        << term.screen_text();
    EXPECT_LT(row_of(term, "25 lines"), 0) << "no size notice at 80x24";

    // At 24 lines the footer row gives way; the title line still confirms.
    ASSERT_TRUE(choose(term, "Programme a radio"));
    to_data_menu(term);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(choose(term, "Read the radio"));
    ASSERT_TRUE(term.wait_for_text("Reading replaces the data set")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Radio read: 6 channels, 146-174 MHz"); }, kLinkMs))
        << term.screen_text();

    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Leave the program"));
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    term.send("n");
    int status = -1;
    ASSERT_TRUE(term.wait_exit(10000, &status)) << term.screen_text();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(term.restore_problems(), "");
}

}  // namespace
