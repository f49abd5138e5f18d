// The terminal backend: shows the 80x25 screen buffer on a real terminal
// (ncursesw sets it up: terminfo, alternate screen, raw mode, key decoding)
// and reads its keys. The drawing is the backend's own, from the terminfo
// strings: only the changed cells, one write per update, and the pen left as
// it is between updates, so that typing into a field costs a few bytes.
// A terminal of 24 lines shows the screen without its footer line, or without
// its title line while a window reaches the last row; a smaller one shows a
// notice instead (Esc and Ctrl-C leave the program there).
//
// The terminal is given back on every way out: shutdown(), exit(), and the
// signals that end the program (every catchable one whose default action ends
// the process, through the restore hooks of platform/signals.h). A signal restores the terminal with precomputed strings
// written by write(2) and the saved termios, then takes its default action.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/screen.h"

namespace platform {

struct TerminalOptions {
    // Terminal type; empty means $TERM.
    std::string term;
    // Streams to use instead of /dev/tty (for measuring the output); the
    // backend does not close them. Both or neither.
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    // Install the restoring signal handlers (only the first open terminal does).
    bool handle_signals = true;
    // Ask a terminal smaller than 80x25 to grow (xterm's window-size request).
    bool ask_size = false;
};

class TerminalBackend final : public ScreenBackend {
public:
    // Opens the terminal; nullptr and a reason in *error when it cannot.
    static std::unique_ptr<TerminalBackend> open(const TerminalOptions& options, std::string* error);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const ScreenBuffer& buffer) override;
    void shutdown() override;
    // False on a terminal of 24 lines (as far as the last present() saw).
    bool shows_last_row() const override;

    // The next present() redraws every cell and clears the terminal first.
    void repaint_all();
    // Reads one key through ncurses: ERR when none came within timeout_ms
    // (-1 waits), OK with a character, KEY_CODE_YES with a key code in *ch.
    int read_key(unsigned int* ch, int timeout_ms);
    // Colours the terminal offers (0 without colour) and whether bright
    // foregrounds are shown as colours 8-15 rather than as bold.
    int colours() const;
    bool bright_colours() const;
    bool is_open() const;
    // The notice of a too small terminal is showing instead of the screen.
    bool too_small() const;
    // The input has ended (hang-up, end of file, EIO): the terminal is gone.
    bool input_ended() const;

    struct Impl;

private:
    explicit TerminalBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The terminal that is open now, or nullptr.
TerminalBackend* active_terminal();

// Why the terminal asks the program to end.
enum class TerminalLeave {
    Closed,      // the terminal has gone away
    SizeNotice,  // Esc or Ctrl-C on the notice of a too small terminal
};
using TerminalLeaveHandler = void (*)(TerminalLeave why);
// The program's way out for these; without one the process simply exits
// (status 0, the terminal given back at exit).
void set_terminal_leave_handler(TerminalLeaveHandler handler);
// Runs the handler; does not return.
[[noreturn]] void terminal_leave(TerminalLeave why);

// Opens the terminal on /dev/tty and makes it the screen backend (the key
// source then reads from it). False with a reason in *error when there is no
// usable terminal.
bool start_terminal(std::string* error);
// Gives the terminal back and returns to the headless screen.
void stop_terminal();

}  // namespace platform
