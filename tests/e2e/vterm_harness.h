// A program on a pseudo-terminal, its screen read back through libvterm.
//
// The harness starts the program with forkpty on a terminal of the given size
// and TERM, feeds it bytes and named keys, and keeps a libvterm screen up to
// date with everything the program writes. Waiting is always for a condition
// with a deadline, never a fixed sleep.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace e2e {

// One cell as a user sees it. Colours are ANSI indexes: the terminal's default
// foreground counts as 7 and its default background as 0; a bold foreground
// below 8 is shown bright (+8), as on a console without bright colours.
struct CellView {
    std::string text;  // UTF-8, " " for an empty cell
    int fg = 7;
    int bg = 0;
    bool bold = false;
    bool reverse = false;
};

class VtermHarness {
public:
    explicit VtermHarness(int columns = 80, int rows = 25);
    ~VtermHarness();
    VtermHarness(const VtermHarness&) = delete;
    VtermHarness& operator=(const VtermHarness&) = delete;

    // Starts argv[0] (a path) with TERM set to term and the extra NAME=value
    // entries of env on top of the inherited environment.
    bool start(const std::vector<std::string>& argv, const std::string& term, const std::vector<std::string>& env = {});

    void send(std::string_view bytes);
    // Sends a named key as the terminal family of the current TERM sends it
    // (xterm or the Linux console): "F1".."F12", "Shift-F1", "Up", "Down",
    // "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "Esc",
    // "Enter", "Tab", "Shift-Tab", "Backspace", "Alt-<letter>", "Ctrl-<letter>",
    // and some Shift-F keys. False for an unknown name (or one the terminal
    // cannot send, such as Shift-F1 on the Linux console).
    bool send_key(std::string_view name);

    // Reads what the program wrote, waiting at most timeout_ms for the first byte.
    void pump(int timeout_ms);
    bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000);
    bool wait_for_text(std::string_view text, int timeout_ms = 5000);
    // Reads on until the program has stopped writing for a moment.
    void settle();
    // Presses a key (bytes as send() takes them) until the condition holds. A
    // box discards keys typed ahead just before it waits, so a key sent as soon
    // as its text shows may be dropped; a person would press it again too.
    bool press_until(std::string_view bytes, const std::function<bool()>& condition, int timeout_ms = 5000);

    std::string row_text(int row) const;
    std::string screen_text() const;
    CellView cell(int column, int row) const;
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }

    // Terminal state as the program left it.
    bool alt_screen() const { return alt_screen_; }
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
    // Pen back to plain: no bold, underline, reverse or blink, default colours.
    bool pen_reset() const;
    // What is not as a program must leave the terminal (main screen, cursor
    // visible, plain pen); empty when all is well.
    std::string restore_problems() const;

    void resize(int columns, int rows);
    void kill(int sig);
    // Closes the terminal under the program, as when its window is closed.
    void hang_up();
    // Waits for the program to end; true with its wait status in *status.
    bool wait_exit(int timeout_ms, int* status);
    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }
    const std::string& term() const { return term_; }

    // Callbacks from libvterm.
    void on_prop(int prop, const void* value);
    void on_cursor(int row, int column, int visible);

private:
    int columns_;
    int rows_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermState* state_ = nullptr;
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string output_;
    std::string term_;
    bool alt_screen_ = false;
    bool cursor_visible_ = true;
    int cursor_shape_ = 1;
    int cursor_row_ = 0;
    int cursor_column_ = 0;
};

// The bytes a terminal of the given TERM family sends for a named key; empty
// when the name is not known.
std::string key_sequence(std::string_view term, std::string_view name);

// A program of the build.
std::string bin_path(std::string_view program);

}  // namespace e2e
