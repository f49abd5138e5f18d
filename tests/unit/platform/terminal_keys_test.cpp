// The terminal's bytes as keys: each sequence a terminal may send, typed into
// the terminal backend through a pipe and read back from the key source; the
// end of the input as the terminal closing; Esc and Ctrl-C on the notice of a
// terminal that is too small.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

using platform::Key;
using platform::TerminalLeave;

// Carries the reason for leaving out of the key source as an exception, so that a test can catch
// it and go on.
struct Left {
    TerminalLeave why;
};

// Leaving would normally not come back to the caller. Throwing keeps that promise and still
// returns control to the test.
[[noreturn]] void throw_leave(TerminalLeave why) { throw Left{why}; }

// A terminal whose keyboard is a pipe; what it shows goes to /dev/null.
class PipeKeyboard {
public:
    explicit PipeKeyboard(const char* term, int rows = 25) {
        setenv("LINES", std::to_string(rows).c_str(), 1);
        setenv("COLUMNS", "80", 1);
        if (::pipe(fds_) != 0) return;
        in_ = fdopen(fds_[0], "r");
        out_ = std::fopen("/dev/null", "w");
        platform::TerminalOptions options;
        options.term = term;
        options.in = in_;
        options.out = out_;
        options.handle_signals = false;
        backend_ = platform::TerminalBackend::open(options, &error_);
        platform::set_terminal_leave_handler(throw_leave);
    }
    ~PipeKeyboard() {
        platform::set_terminal_leave_handler(nullptr);
        backend_.reset();
        if (fds_[1] >= 0) ::close(fds_[1]);
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        unsetenv("LINES");
        unsetenv("COLUMNS");
    }
    platform::TerminalBackend* backend() { return backend_.get(); }
    const std::string& error() const { return error_; }
    void type(const std::string& bytes) {
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void close_input() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    // The next key, or {-1, -1} when none came within a generous time.
    Key next() {
        platform::KeySource& keys = platform::key_source();
        if (!keys.wait_key(2000)) return Key{-1, -1};
        return keys.read_key();
    }

private:
    int fds_[2] = {-1, -1};
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::string error_;
    std::unique_ptr<platform::TerminalBackend> backend_;
};

class TerminalKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalKeys, CursorKeysInBothModesSs3FunctionKeysAndTabs) {
    PipeKeyboard keyboard(GetParam());
    ASSERT_NE(keyboard.backend(), nullptr) << keyboard.error();
    struct Case {
        const char* bytes;
        Key key;
    };
    const Case cases[] = {
        // Normal cursor mode, whatever the terminal type says it sends.
        {"\033[A", {0, 0x48}},
        {"\033[B", {0, 0x50}},
        {"\033[C", {0, 0x4D}},
        {"\033[D", {0, 0x4B}},
        {"\033[H", {0, 0x47}},
        {"\033[F", {0, 0x4F}},
        // Application cursor mode.
        {"\033OA", {0, 0x48}},
        {"\033OB", {0, 0x50}},
        {"\033OC", {0, 0x4D}},
        {"\033OD", {0, 0x4B}},
        {"\033OH", {0, 0x47}},
        {"\033OF", {0, 0x4F}},
        // SS3 F1 to F4.
        {"\033OP", {0, 0x3B}},
        {"\033OQ", {0, 0x3C}},
        {"\033OR", {0, 0x3D}},
        {"\033OS", {0, 0x3E}},
        {"\t", {9, 0x0F}},
        {"\033[Z", {0, 0x0F}},  // Tab, Shift-Tab
        {"\003", {3, 0x2E}},
        {"a", {'a', 0x1E}},
        {"\033[99~", {0, 0xFF}},  // no PC key: one unknown key, nothing left over
        {"z", {'z', 0x2C}},
    };
    for (const Case& c : cases) {
        keyboard.type(c.bytes);
        const Key got = keyboard.next();
        EXPECT_EQ(got, c.key) << GetParam() << " " << (c.bytes[0] == 27 ? c.bytes + 1 : c.bytes) << ": got "
                              << got.ascii << "/" << got.scan;
    }
}

TEST_P(TerminalKeys, TheEndOfTheInputIsTheTerminalClosing) {
    PipeKeyboard keyboard(GetParam());
    ASSERT_NE(keyboard.backend(), nullptr) << keyboard.error();
    keyboard.type("q");
    EXPECT_EQ(keyboard.next(), (Key{'q', 0x10})) << "keys typed before the end still come";
    // Closing the write end makes the backend's next read meet the end of the input. The handler
    // then throws from inside next(), so the line after the call is reached only if no leave
    // happened.
    keyboard.close_input();
    try {
        keyboard.next();
        ADD_FAILURE() << "no leave at the end of the input";
    } catch (const Left& left) {
        EXPECT_EQ(left.why, TerminalLeave::Closed);
    }
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalKeys, ::testing::Values("xterm-256color", "linux"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not hold a hyphen, so the terminal type cannot serve
                             // as the name as it stands.
                             return std::string(info.param) == "linux" ? "linux" : "xterm";
                         });

TEST(TerminalKeysTooSmall, OnlyEscAndCtrlCLeaveTheSizeNotice) {
    for (const char* leave : {"\033", "\003"}) {
        PipeKeyboard keyboard("xterm-256color", 23);
        ASSERT_NE(keyboard.backend(), nullptr) << keyboard.error();
        platform::ScreenBuffer buffer;
        keyboard.backend()->present(buffer);
        ASSERT_TRUE(keyboard.backend()->too_small());
        // The arrow sequence begins with the same byte as Esc, and it must not count as Esc. A
        // leave here would throw outside the try block and fail the test.
        keyboard.type("x\r\033[A");
        EXPECT_FALSE(platform::key_source().wait_key(200)) << "keys mean nothing behind the notice";
        // A lone escape byte is told from the start of a sequence by nothing following it, so
        // nothing else may be typed after it here.
        keyboard.type(leave);
        try {
            keyboard.next();
            ADD_FAILURE() << "the notice kept the user";
        } catch (const Left& left) {
            EXPECT_EQ(left.why, TerminalLeave::SizeNotice);
        }
    }
}

// The first argument is the character after ESC and the second is the rest; the result is a scan
// code, or 0xFF for no known key. P means F1 after O but not after [, and the parameters in 1;5A
// are not skipped to find the A.
TEST(SequenceKey, UndecodedSequencesByTheirFinalBytes) {
    EXPECT_EQ(platform::sequence_key('[', "A"), 0x48);
    EXPECT_EQ(platform::sequence_key('O', "S"), 0x3E);
    EXPECT_EQ(platform::sequence_key('[', "Z"), 0x0F);
    EXPECT_EQ(platform::sequence_key('[', "4~"), 0x4F);
    EXPECT_EQ(platform::sequence_key('[', "P"), 0xFF) << "CSI P is no F1";
    EXPECT_EQ(platform::sequence_key('[', "1;5A"), 0xFF);
    EXPECT_EQ(platform::sequence_key('O', ""), 0xFF);
}

}  // namespace
