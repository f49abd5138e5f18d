// The terminal backend on a real (pseudo-)terminal: what screendemo shows must
// be, cell by cell, the headless dump of the same picture, and the terminal
// must be given back however the program ends.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vterm.h>

#include "vterm_harness.h"

namespace {

using e2e::VtermHarness;

// Checks the live terminal picture of screendemo against the expected picture from its --dump run.
// run_dump parses that output into a Dump, first_difference compares it with the emulated terminal
// in a VtermHarness, and expect_restored looks at the terminal after the program has ended. The
// tests wait for a known text before sending keys or signals, so that the program is already
// drawing when they act. They cover a normal quit, death by a signal, an exit with the terminal
// still open, and a terminal that starts too small and is then resized.
struct Dump {
    std::vector<std::vector<std::string>> chars;  // [row][column], UTF-8
    std::vector<std::vector<int>> attrs;
};

// Cuts a line into one string per character, so that an index in the result is a screen column
// even where a character takes several bytes.
std::vector<std::string> split_utf8(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        // The lead byte gives the length: 0x41 is below 0x80 and stands alone, while 0xE2, which
        // starts the line box characters, is below 0xF0 and takes 3 bytes.
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(line.substr(i, n));
        i += n;
    }
    return out;
}

// Returns an empty Dump when the command cannot be started or its output has the wrong number of
// lines, so callers must check chars.size() before they index it.
Dump run_dump() {
    Dump dump;
    std::string cmd = e2e::bin_path("screendemo") + " --dump";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return dump;
    std::vector<std::string> lines;
    std::string line;
    // The character is kept as an int because a char could not tell EOF from the byte 0xFF.
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // The output is 25 lines of characters followed by 25 lines of attributes. A last line without
    // its newline is not counted.
    if (lines.size() != 50) return dump;
    for (int row = 0; row < 25; ++row) {
        dump.chars.push_back(split_utf8(lines[static_cast<std::size_t>(row)]));
        std::vector<int> attrs;
        const std::string& hex = lines[static_cast<std::size_t>(25 + row)];
        // Two hex digits make one cell, so "1F07" gives 31 and 7. The i + 1 bound leaves out a
        // single digit at the end, which would not be a whole cell.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) attrs.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
        dump.attrs.push_back(attrs);
    }
    return dump;
}

// The first cell where the terminal differs from the dump, or "" when none.
// Blanks are compared by character and background only: their foreground
// cannot be seen.
std::string first_difference(const VtermHarness& term, const Dump& dump) {
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            e2e::CellView cell = term.cell(column, row);
            const std::string& want = dump.chars[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            int attr = dump.attrs[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            int fg = attr & 0x0F;
            // The low four bits are the foreground and the next three the background: 0x1F gives
            // foreground 15 on background 1. The top bit is not compared.
            int bg = (attr >> 4) & 7;
            bool same = cell.text == want && cell.bg == bg && !cell.reverse && (want == " " || cell.fg == fg);
            if (!same) {
                char where[160];
                std::snprintf(where,
                              sizeof where,
                              "row %d column %d: want '%s' fg %d bg %d, got '%s' fg %d bg %d%s",
                              row,
                              column,
                              want.c_str(),
                              fg,
                              bg,
                              cell.text.c_str(),
                              cell.fg,
                              cell.bg,
                              cell.reverse ? " reverse" : "");
                return where;
            }
        }
    }
    return "";
}

// restore_problems gives a text that is empty when nothing is wrong, so a failure prints what was
// not restored.
void expect_restored(const VtermHarness& term) { EXPECT_EQ(term.restore_problems(), ""); }

// The parameter is the terminal type the program is started with.
class ScreenDemo : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenDemo, ShowsTheHeadlessDumpCellByCellAndRestoresOnExit) {
    Dump dump = run_dump();
    ASSERT_EQ(dump.chars.size(), 25u) << "screendemo --dump gave no complete dump";
    for (const auto& row : dump.chars) ASSERT_EQ(row.size(), 80u);

    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("screendemo")}, GetParam()));
    ASSERT_TRUE(term.wait_for_text("Page 1 of 2")) << term.screen_text();
    std::string diff;
    // The poll stores the latest difference in diff. The result of the wait is dropped because the
    // check below then fails with the exact cell instead of a plain timeout.
    term.wait_until([&] { return (diff = first_difference(term, dump)).empty(); }, 3000);
    EXPECT_EQ(diff, "") << term.screen_text();
    if (std::string(GetParam()) == "xterm-256color") {
        EXPECT_TRUE(term.alt_screen());
    }

    // The cursor: visible at its place, underline by default, block on 'b'.
    EXPECT_TRUE(term.wait_until([&] { return term.cursor_row() == 22 && term.cursor_column() == 10; }, 2000));
    EXPECT_TRUE(term.cursor_visible());
    if (std::string(GetParam()) == "xterm-256color") {
        EXPECT_EQ(term.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
        term.send("b");
        EXPECT_TRUE(term.wait_until([&] { return term.cursor_shape() == VTERM_PROP_CURSORSHAPE_BLOCK; }, 2000));
    }
    // Hiding the cursor before quitting gives the restore check something to find: the program has
    // to show it again.
    term.send("h");
    EXPECT_TRUE(term.wait_until([&] { return !term.cursor_visible(); }, 2000));

    term.send("q");
    int status = 0;
    ASSERT_TRUE(term.wait_exit(5000, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    expect_restored(term);
}

INSTANTIATE_TEST_SUITE_P(Terms, ScreenDemo, ::testing::Values("xterm-256color", "linux"));

// The parameter is the signal number sent to the running program.
class SignalRestore : public ::testing::TestWithParam<int> {};

TEST_P(SignalRestore, TerminalIsGivenBackThenTheSignalEndsTheProgram) {
    const int sig = GetParam();
    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("screendemo")}, "xterm-256color"));
    ASSERT_TRUE(term.wait_for_text("Page 1 of 2"));
    // Hidden cursor and a coloured pen, so that each has to be restored.
    term.send("h");
    // Waiting until the cursor is gone proves the key was handled, so the signal arrives while
    // there is a changed state to restore.
    ASSERT_TRUE(term.wait_until([&] { return !term.cursor_visible(); }, 2000));
    ASSERT_TRUE(term.alt_screen());

    term.kill(sig);
    int status = 0;
    ASSERT_TRUE(term.wait_exit(5000, &status));
    // The program must die of the signal itself after restoring. Ending with an ordinary exit
    // status would hide the cause from its parent.
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), sig);
    }
    expect_restored(term);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalRestore, ::testing::Values(SIGTERM, SIGHUP, SIGSEGV, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the test cases by signal, such as TERM for SIGTERM, instead
                             // of by index.
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(ExitRestore, ExitWithoutClosingTheTerminalStillGivesItBack) {
    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("screendemo")}, "xterm-256color"));
    ASSERT_TRUE(term.wait_for_text("Page 1 of 2"));
    // The shape must first be seen as underline, or finding a block at the end would not show that
    // it was set back.
    ASSERT_TRUE(term.wait_until([&] { return term.cursor_shape() == VTERM_PROP_CURSORSHAPE_UNDERLINE; }, 2000));
    term.send("h");
    ASSERT_TRUE(term.wait_until([&] { return !term.cursor_visible(); }, 2000));
    term.send("x");
    int status = 0;
    ASSERT_TRUE(term.wait_exit(5000, &status));
    // Status 3 marks the exit on 'x', as 'q' ends with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    expect_restored(term);
    EXPECT_EQ(term.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK) << "the terminal's own shape (Se) is back";
}

TEST(SmallTerminal, ShowsANoticeUntilResizedThenThePicture) {
    // 60 columns by 20 lines is too small in both directions for the 80 by 25 picture.
    VtermHarness term(60, 20);
    ASSERT_TRUE(term.start({e2e::bin_path("screendemo")}, "xterm-256color"));
    ASSERT_TRUE(term.wait_for_text("80 columns and 25 lines")) << term.screen_text();
    EXPECT_EQ(term.screen_text().find("Screen demo"), std::string::npos);
    term.resize(80, 25);
    ASSERT_TRUE(term.wait_for_text("Page 1 of 2")) << term.screen_text();
    // The notice has to vanish after the resize as well, not just be joined by the picture.
    EXPECT_TRUE(term.wait_until([&] { return term.screen_text().find("80 columns") == std::string::npos; }, 2000));
    Dump dump = run_dump();
    ASSERT_EQ(dump.chars.size(), 25u);
    std::string diff;
    term.wait_until([&] { return (diff = first_difference(term, dump)).empty(); }, 3000);
    EXPECT_EQ(diff, "");
    term.send("q");
    ASSERT_TRUE(term.wait_exit(5000, nullptr));
}

}  // namespace
