// Starting and leaving the programmer in a real terminal: a terminal too small
// for the screen, a terminal that goes away, signals that end the program,
// starts that cannot work, and the debug trace at the start.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using e2e::Package;
using e2e::VtermHarness;

// Runs the programmer on an emulated terminal and checks how it starts and how it ends. A Package
// supplies the environment and files, and a VtermHarness plays the terminal, giving both the raw
// output and the resulting screen. The tests first wait for a text that proves the start got far
// enough, then send a key, a signal or a hang-up, and finally judge the wait status. This helper
// accepts an ordinary exit with the given code and rejects death by a signal.
bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

TEST(StartE2e, A24LineTerminalShowsTheScreenWithoutItsFooter) {
    Package package;
    VtermHarness term(80, 24);
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color", package.env()));
    ASSERT_TRUE(term.wait_for_text("Programme a radio")) << term.screen_text();
    // The sequence asks for a window of 25 lines by 80 columns. It leaves nothing on the screen,
    // so it is looked for in the raw output.
    EXPECT_NE(term.output().find("\033[8;25;80t"), std::string::npos) << "asks the terminal for 25 lines";
    EXPECT_NE(term.row_text(0).find("Main menu"), std::string::npos) << term.screen_text();
    // This absence means something because the menu text was awaited first; on a screen not yet
    // drawn it would hold trivially.
    EXPECT_EQ(term.screen_text().find("F1/F2 Help"), std::string::npos) << "the footer line is left out";
    term.kill(SIGTERM);
    ASSERT_TRUE(term.wait_exit(5000, nullptr));
    EXPECT_EQ(term.restore_problems(), "");
}

// With 23 lines, one fewer than in the test above, the program shows a notice instead of the menu.
TEST(StartE2e, ASmallerTerminalShowsHowToLeaveAndEscOrCtrlCLeaveCleanly) {
    Package package;
    // The bytes are Esc and Ctrl-C. The program ends in each round, so each needs a fresh
    // terminal.
    for (const char* leave : {"\033", "\003"}) {
        VtermHarness term(80, 23);
        ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color", package.env()));
        ASSERT_TRUE(term.wait_for_text("Esc or Ctrl-C leaves the program.")) << term.screen_text();
        EXPECT_NE(term.output().find("\033[8;25;80t"), std::string::npos) << "asks the terminal for 25 lines";
        term.send("x\r");  // other keys do nothing here
        term.settle();
        EXPECT_NE(term.screen_text().find("80 columns and 25 lines"), std::string::npos);
        term.send(leave);
        int status = -1;
        ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
        // Ctrl-C must also give status 0: it counts as a request to leave, not as death by SIGINT.
        EXPECT_TRUE(exited_with(status, 0)) << status;
        EXPECT_EQ(term.restore_problems(), "");
    }
}

// The default action of these three signals ends a process without any cleanup, so the program
// itself has to restore the terminal and then still die of the same signal.
TEST(StartE2e, ASignalThatEndsTheProgramGivesTheTerminalBackFirst) {
    Package package;
    for (int sig : {SIGUSR1, SIGALRM, SIGPIPE}) {
        VtermHarness term;
        ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color", package.env()));
        ASSERT_TRUE(term.wait_for_text("Main menu")) << term.screen_text();
        // Without the alternate screen on at this point, the restore check below would prove
        // little.
        ASSERT_TRUE(term.alt_screen());
        term.kill(sig);
        int status = 0;
        ASSERT_TRUE(term.wait_exit(5000, &status));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sigabbrev_np(sig) << " " << status;
        EXPECT_EQ(term.restore_problems(), "") << sigabbrev_np(sig);
    }
}

TEST(StartE2e, TheTerminalGoingAwayEndsTheProgramEvenWithHangUpIgnored) {
    Package package;
    VtermHarness term;
    const std::string program = e2e::bin_path("ZAF__KOR");
    // An ignored signal stays ignored across exec, so the programmer starts with SIGHUP ignored
    // and must notice the loss of its terminal in another way. The shell sets $0 to the argument
    // after the command string, here the program's path, and exec keeps the process, so the status
    // awaited is the programmer's own.
    ASSERT_TRUE(term.start({"/bin/sh", "-c", "trap '' HUP; exec \"$0\"", program}, "xterm-256color", package.env()));
    ASSERT_TRUE(term.wait_for_text("Main menu")) << term.screen_text();
    term.hang_up();
    int status = -1;
    ASSERT_TRUE(term.wait_exit(10000, &status)) << "still running after its terminal went away";
    EXPECT_TRUE(exited_with(status, 0)) << status;
}

TEST(StartE2e, AStartThatCannotWorkSaysWhyAndEndsWithStatusOne) {
    Package package;
    Package broken;
    // The frame file breaks off inside a quoted string, so the first frame exists but cannot be
    // read to its end.
    broken.write("zafkor/frames/main.f", "Menu\n\"Main menu\"\n\"Radio programmer\"\n4\n\"Programme a ra");
    // One failing start: terminal type, environment, the text expected after the program's name,
    // and command line options, which default to none.
    struct Case {
        std::string term;
        std::vector<std::string> env;
        std::string says;
        std::vector<std::string> options = {};
    };
    // The broken frame is tried without and with /DEBUG and has to give the same message both
    // times.
    const std::vector<Case> cases = {
        {"no-such-terminal", package.env(), "unknown terminal type \"no-such-terminal\""},
        {"dumb", package.env(), "terminal type \"dumb\" (TERM) cannot place the cursor"},
        {"xterm", {"SYSTEM=/etc/passwd"}, "SYSTEM=/etc/passwd: not a directory"},
        {"xterm", {"SYSTEM=" + package.dir.path() + "/zafkor"}, "the engine message file mmi\\mmimess"},
        {"xterm",
         broken.env(),
         broken.dir.path() + "/zafkor/frames/main.f: the first frame zafkor\\main cannot be used"},
        {"xterm",
         broken.env(),
         broken.dir.path() + "/zafkor/frames/main.f: the first frame zafkor\\main cannot be used",
         {"/DEBUG"}},
        {"xterm",
         [&] {
             // Works on a copy of the environment. In the name, the doubled backslash stands for
             // one backslash followed by an n, not for a line break.
             auto e = package.env();
             e.push_back("FIRST_FRAME=zafkor\\nothere");
             return e;
         }(),
         "the first frame zafkor\\nothere is not in"},
    };
    for (const Case& c : cases) {
        VtermHarness term;
        std::vector<std::string> argv = {e2e::bin_path("ZAF__KOR")};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        ASSERT_TRUE(term.start(argv, c.term, c.env));
        int status = -1;
        ASSERT_TRUE(term.wait_exit(5000, &status)) << c.says;
        EXPECT_TRUE(exited_with(status, 1)) << c.says << ": " << status;
        EXPECT_NE(term.output().find("ZAF__KOR: " + c.says), std::string::npos) << term.output();
        // The message must be left on the normal screen, as text on the alternate screen would
        // vanish when the program ends.
        EXPECT_FALSE(term.alt_screen()) << c.says;
    }
}

// A first frame whose list its handler fills when it starts (the write
// frame's data files, none here) runs as a form: the name typed is saved,
// and leaving that first frame ends the program.
TEST(StartE2e, AFirstFrameWhoseListIsFilledAtItsStartRunsAsAForm) {
    Package package;
    VtermHarness term;
    std::vector<std::string> env = package.env();
    env.push_back("FIRST_FRAME=zafkor\\wdisk");
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color", env));
    ASSERT_TRUE(term.wait_for_text("The data set is saved in this file.")) << term.screen_text() << term.output();
    term.send("FIRST\r");
    int status = -1;
    // No key is sent after the name and Enter, so saving alone has to end the program.
    ASSERT_TRUE(term.wait_exit(10000, &status)) << term.screen_text();
    EXPECT_TRUE(exited_with(status, 0)) << status;
    // The name was typed without an extension; the program adds .ZAF.
    EXPECT_TRUE(std::filesystem::exists(package.system() + "FIRST.ZAF"));
}

TEST(StartE2e, WithDebugTheFirstTracePromptsShowOnTheTopLine) {
    Package package;
    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR"), "/DEBUG"}, "xterm-256color", package.env()));
    ASSERT_TRUE(term.wait_for_text("Start at frame zafkor\\main")) << term.screen_text() << term.output();
    // The wait above accepts the prompt anywhere on the screen, so its place on the top line is
    // checked separately.
    EXPECT_NE(term.row_text(0).find("Start at frame"), std::string::npos) << term.screen_text();
}

}  // namespace
