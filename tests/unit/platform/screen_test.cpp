// The screen buffer, its dumps, and the terminal backend's output measured on
// a pipe.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/terminal.h"

// curses keeps a small per-process block for ever (its terminal set-up
// before the first screen); that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }

namespace {

using platform::Cell;
using platform::make_attr;
using platform::screen;

// The screen buffer returned by screen() is shared by the whole process, so the cells, attribute
// and cursor one test leaves would show up in the next. SetUp takes any backend off and resets the
// buffer, which the tests then expect to hold blanks in attribute 0x07.
class ScreenBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_screen_backend(nullptr);
        screen().reset();
    }
};

TEST_F(ScreenBufferTest, TextGoesInTheCurrentAttributeAndIsCutAtTheRightEdge) {
    auto& s = screen();
    s.gotoxy(76, 3);
    // From column 76 the seven letters would need columns 76 to 82. A to D land in 76 to 79, E to
    // G are dropped, and the cursor stops at 80, one past the last column, instead of moving to
    // row 4.
    s.set_attr(0x1E);
    s.put_text("ABCDEFG");
    EXPECT_EQ(s.cell(76, 3), (Cell{'A', 0x1E}));
    EXPECT_EQ(s.cell(79, 3), (Cell{'D', 0x1E}));
    EXPECT_EQ(s.cell(0, 4), (Cell{' ', 0x07})) << "no wrap into the next row";
    EXPECT_EQ(s.cursor_column(), 80);

    // The hidden cursor is parked below the last row: writing there changes nothing.
    s.gotoxy(0, 25);
    s.put_text("hidden");
    // A column of -1 has to be ignored as well. Turned into an index unchecked, it would reach
    // outside its row.
    s.set_cell(-1, 0, Cell{'x', 0x70});
    EXPECT_EQ(s.cursor_row(), 25);
    EXPECT_EQ(platform::screen_dump_line(24), std::string(80, ' '));
    EXPECT_EQ(s.cell(0, 0), (Cell{' ', 0x07}));
    EXPECT_EQ(s.cell(80, 0), Cell{}) << "cells off the screen read as blanks";
}

TEST_F(ScreenBufferTest, ClearRectIsInclusiveAndClippedToTheScreen) {
    auto& s = screen();
    s.gotoxy(0, 0);
    s.put_text("xxxxxxxx");
    // The arguments are left, top, right, bottom and attribute. Columns -5 to 2 clip to 0 to 2, so
    // column 3 keeps its x; in the next call 78 to 200 and 23 to 200 clip to the corner cells in
    // columns 78 and 79 of rows 23 and 24.
    s.clear_rect(-5, -5, 2, 0, 0x47);
    s.clear_rect(78, 23, 200, 200, 0x30);
    EXPECT_EQ(s.cell(2, 0), (Cell{' ', 0x47}));
    EXPECT_EQ(s.cell(3, 0), (Cell{'x', 0x07}));
    EXPECT_EQ(s.cell(79, 24), (Cell{' ', 0x30}));
    EXPECT_EQ(s.cell(77, 24), (Cell{' ', 0x07}));
}

TEST_F(ScreenBufferTest, DumpsShowCp437AsUtf8AndAttributesAsHex) {
    auto& s = screen();
    s.gotoxy(0, 0);
    // Foreground 3 made bright is 3 + 8 = 0xB in the low four bits and background 1 sits in the
    // high four, which gives the 0x1B looked for below.
    s.set_attr(make_attr(3, 1, true));
    s.put_text("\xDA\xC4\xBF \x9C\x1E\x1F");
    s.set_cell(10, 0, Cell{0, 0x07});
    std::string text = platform::screen_dump_text();
    std::string first = text.substr(0, text.find('\n'));
    // Seven cells become 18 bytes, because the three line characters and two triangles take three
    // bytes each in UTF-8, the pound sign two and the blank one. The other 80 - 7 = 73 cells are
    // one-byte blanks.
    EXPECT_EQ(first.substr(0, 18), "┌─┐ £▲▼");
    EXPECT_EQ(first.substr(18), std::string(73, ' ')) << "a NUL cell shows as a blank";
    // Line feeds stand between the 25 rows and not after the last, hence 24.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
    EXPECT_EQ(platform::screen_dump_line(24), std::string(80, ' '));
    EXPECT_EQ(platform::screen_dump_line(25), "");

    std::string colours = platform::screen_dump_colours();
    // A row is 80 cells of two hex digits and a line feed, 161 characters, and the last row has no
    // line feed: 25 * 161 - 1 = 4024.
    ASSERT_EQ(colours.size(), 25u * 161u - 1u);
    EXPECT_EQ(colours.substr(0, 16), "1B1B1B1B1B1B1B07");
    EXPECT_EQ(platform::screen_attr_at(1, 0), 0x1B);
}

// The count lives in the test and not in the backend, since the backend is given away when it is
// installed. The integer must outlive the backend that points to it.
struct RecordingBackend : platform::ScreenBackend {
    int* presents;
    explicit RecordingBackend(int* p) : presents(p) {}
    void present(const platform::ScreenBuffer&) override { ++*presents; }
    void shutdown() override {}
};

TEST_F(ScreenBufferTest, BackendIsReplaceableAndNullMeansHeadless) {
    int presents = 0;
    auto old = platform::set_screen_backend(std::make_unique<RecordingBackend>(&presents));
    // SetUp installed null, yet an object comes back: null puts a do-nothing backend in place, so
    // there is one to return.
    ASSERT_NE(old, nullptr);
    platform::screen_present();
    platform::screen_present();
    EXPECT_EQ(presents, 2);
    // Taking the backend out hands its ownership back to the test. The present that follows must
    // no longer reach the counter.
    auto mine = platform::set_screen_backend(nullptr);
    EXPECT_NE(dynamic_cast<RecordingBackend*>(mine.get()), nullptr);
    platform::screen_present();
    EXPECT_EQ(presents, 2);
}

// The terminal backend writing into a pipe, as into a terminal of 80x25.
class PipeTerminal {
public:
    explicit PipeTerminal(const char* term, int rows = 25) {
        // curses takes the size from LINES and COLUMNS, as a pipe has no window size to ask for.
        // They must be set before the backend opens.
        setenv("LINES", std::to_string(rows).c_str(), 1);
        setenv("COLUMNS", "80", 1);
        // On failure the backend stays null, which the tests check before use. Further down, the
        // read end is made non-blocking so that drain can stop at an empty pipe, and a large
        // capacity is asked for because nobody reads while present writes.
        if (::pipe(fds_) != 0) return;
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        ::fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);
        // The stream takes over the write end, so closing out_ closes it too; the destructor
        // closes just the read end itself.
        out_ = fdopen(fds_[1], "w");
        in_ = std::fopen("/dev/null", "r");
        platform::TerminalOptions options;
        options.term = term;
        options.out = out_;
        options.in = in_;
        options.handle_signals = false;
        backend_ = platform::TerminalBackend::open(options, &error_);
    }
    ~PipeTerminal() {
        // The backend holds both streams and has to go before they are closed. Left to the
        // member's own destruction, it would go after them.
        backend_.reset();
        if (out_) std::fclose(out_);
        if (in_) std::fclose(in_);
        if (fds_[0] >= 0) ::close(fds_[0]);
        unsetenv("LINES");
        unsetenv("COLUMNS");
    }
    platform::TerminalBackend* backend() { return backend_.get(); }
    const std::string& error() const { return error_; }
    // Takes what has reached the pipe since the last call. An empty pipe makes the non-blocking
    // read return -1, which ends the loop.
    std::string drain() {
        std::string out;
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fds_[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        return out;
    }

private:
    int fds_[2] = {-1, -1};
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    std::string error_;
    std::unique_ptr<platform::TerminalBackend> backend_;
};

struct TermCase {
    const char* term;
    const char* bright_red;  // how a bright red foreground goes out
    // False for a terminal without colour codes of its own for the bright colours, where bold and
    // the plain colour are sent instead.
    bool bright_colours;
};

class TerminalOutput : public ::testing::TestWithParam<TermCase> {};

TEST_P(TerminalOutput, SendsOnlyChangedCellsWithBrightAsTheTerminalCan) {
    PipeTerminal pipe(GetParam().term);
    ASSERT_NE(pipe.backend(), nullptr) << pipe.error();
    EXPECT_EQ(pipe.backend()->bright_colours(), GetParam().bright_colours);
    platform::ScreenBuffer buffer;
    buffer.set_cursor_visible(false);
    pipe.backend()->present(buffer);
    // Emptying the pipe after a present lets the next drain measure one step alone.
    std::string first = pipe.drain();
    EXPECT_FALSE(first.empty());

    pipe.backend()->present(buffer);
    EXPECT_EQ(pipe.drain(), "") << "nothing changed, nothing sent";

    buffer.set_cell(40, 12, Cell{0x9C, make_attr(1, 0, true)});
    pipe.backend()->present(buffer);
    std::string one = pipe.drain();
    EXPECT_NE(one.find("£"), std::string::npos);
    EXPECT_NE(one.find(GetParam().bright_red), std::string::npos) << one;
    // The limit leaves room for a cursor move, the colour codes and the two bytes of the pound
    // sign, but not for repainting the screen.
    EXPECT_LT(one.size(), 64u);

    // The buffer has not changed since the last present, so the larger output can only come from
    // forgetting what the terminal already shows.
    pipe.backend()->repaint_all();
    pipe.backend()->present(buffer);
    EXPECT_GT(pipe.drain().size(), one.size());
}

// The second string expects bold directly followed by red, in that order, since it is searched for
// as one piece.
INSTANTIATE_TEST_SUITE_P(Terms, TerminalOutput,
                         ::testing::Values(TermCase{"xterm-256color", "\033[91m", true},
                                           TermCase{"linux", "\033[1m\033[31m", false}));

TEST(TerminalSize, TooSmallShowsANoticeInsteadOfTheScreen) {
    // One line fewer than the 24 that still show a screen. HELLO must not come through beside the
    // notice.
    PipeTerminal pipe("xterm-256color", 23);
    ASSERT_NE(pipe.backend(), nullptr) << pipe.error();
    platform::ScreenBuffer buffer;
    buffer.gotoxy(0, 0);
    buffer.put_text("HELLO");
    pipe.backend()->present(buffer);
    std::string out = pipe.drain();
    EXPECT_NE(out.find("80 columns and 25 lines"), std::string::npos);
    EXPECT_NE(out.find("Esc or Ctrl-C leaves"), std::string::npos);
    EXPECT_EQ(out.find("HELLO"), std::string::npos);
}

TEST(TerminalSize, TwentyFourLinesShowTheScreenWithoutItsFooter) {
    PipeTerminal pipe("xterm-256color", 24);
    ASSERT_NE(pipe.backend(), nullptr) << pipe.error();
    platform::ScreenBuffer buffer;
    buffer.gotoxy(0, 0);
    buffer.put_text("HELLO");
    buffer.set_attr(make_attr(0, 7, false));
    buffer.gotoxy(0, 24);
    // Replacing six of the 80 blanks by six letters keeps the row exactly 80 wide, so the footer
    // bar fills row 24 from edge to edge.
    buffer.put_text(std::string(80, ' ').replace(1, 6, "FOOTER"));
    pipe.backend()->present(buffer);
    std::string out = pipe.drain();
    EXPECT_NE(out.find("HELLO"), std::string::npos);
    EXPECT_EQ(out.find("FOOTER"), std::string::npos);
    EXPECT_EQ(out.find("80 columns"), std::string::npos);

    // A window reaching the last row: the view moves down one line, so that
    // the window shows whole and the title line is the one left out.
    buffer.set_attr(make_attr(7, 1, true));
    buffer.gotoxy(30, 24);
    // This is the one change since the last present: columns 30 to 35 of row 24 turn from 0x70 to
    // 0x1F. The view has to move for that alone, and FOOTER, at columns 1 to 6 of the same row,
    // comes into sight with it.
    buffer.put_text("WINDOW");
    pipe.backend()->present(buffer);
    out = pipe.drain();
    EXPECT_NE(out.find("\033[24;1H"), std::string::npos) << "row 25 on the terminal's 24th line";
    EXPECT_NE(out.find("WINDOW"), std::string::npos);
    EXPECT_NE(out.find("FOOTER"), std::string::npos);
    EXPECT_EQ(out.find("HELLO"), std::string::npos);
    EXPECT_EQ(out.find("80 columns"), std::string::npos);
}

TEST(TerminalOpen, UnknownOrUnusableTerminalTypeIsReported) {
    // The first name has no terminal description. The second usually has one, but it offers no
    // cursor addressing, so a full screen cannot be drawn with it. In both cases open returns null
    // and the message must name the type.
    for (const char* term : {"no-such-terminal-type", "dumb"}) {
        PipeTerminal pipe(term);
        EXPECT_EQ(pipe.backend(), nullptr) << term;
        EXPECT_NE(pipe.error().find(term), std::string::npos) << pipe.error();
    }
}

}  // namespace
