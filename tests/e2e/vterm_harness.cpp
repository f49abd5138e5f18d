/*
 * Plays the terminal for a program on a pseudo-terminal: what the program writes is logged and fed
 * to libvterm, and the tests look at the resulting screen. Nothing reads in the background. Output
 * is taken in by pump(), which the waiting methods and a blocked send() call in turn, and libvterm
 * reports properties and cursor moves back through callbacks while it parses. The descriptor
 * master_ is shared by reading, sending and libvterm's answers, and is -1 before start() and after
 * hang_up().
 */
#include "vterm_harness.h"

#include "platform/cp437.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <vterm.h>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The user pointer is the harness given to vterm_screen_set_callbacks. Returning 1 accepts the
// property; libvterm does not store a value that the callback refuses.
int settermprop_cb(VTermProp prop, VTermValue* val, void* user) {
    static_cast<VtermHarness*>(user)->on_prop(prop, val);
    return 1;
}

int movecursor_cb(VTermPos pos, VTermPos, int visible, void* user) {
    static_cast<VtermHarness*>(user)->on_cursor(pos.row, pos.col, visible);
    return 1;
}

// The user pointer is the address of master_, not a copy, so an answer is dropped while it holds
// -1.
void output_cb(const char* s, size_t len, void* user) {
    // Answers of the emulated terminal (status reports) go back to the program.
    int fd = *static_cast<int*>(user);
    while (len > 0 && fd >= 0) {
        ssize_t n = ::write(fd, s, len);
        if (n <= 0) break;
        s += n;
        len -= static_cast<size_t>(n);
    }
}

// One table serves every harness, since the user pointer tells them apart. libvterm keeps the
// pointer to it, so it must outlive them all.
VTermScreenCallbacks g_callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.settermprop = settermprop_cb;
    cb.movecursor = movecursor_cb;
    return cb;
}();

int colour_index(const VTermColor& c, int fallback) {
    // A default colour also carries an ordinary type and value, so the default flags have to be
    // tested before the type.
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return fallback;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -1;  // direct RGB: not something the programs send
}

bool is_linux(std::string_view term) { return term.substr(0, 5) == "linux"; }

}  // namespace

VtermHarness::VtermHarness(int columns, int rows) : columns_(columns), rows_(rows) {
    // libvterm takes rows before columns, the reverse of this constructor.
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    state_ = vterm_obtain_state(vt_);
    vterm_state_set_bold_highbright(state_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Without the second buffer libvterm turns down a switch to the alternate screen, and
    // alt_screen_ would never become true.
    vterm_screen_enable_altscreen(screen_, 1);
    // Set before the reset, so that the starting properties the reset establishes reach on_prop().
    vterm_screen_set_callbacks(screen_, &g_callbacks, this);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, output_cb, &master_);
}

VtermHarness::~VtermHarness() {
    // Once exited_ is set the child has been reaped and its pid may belong to another process, so
    // it must not be signalled.
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    vterm_free(vt_);
}

// Starts one program per harness; a second call returns false. True means only that the fork
// worked: if the program cannot be executed, the child ends with status 127, which shows up in
// wait_exit().
bool VtermHarness::start(const std::vector<std::string>& argv, const std::string& term,
                         const std::vector<std::string>& env) {
    if (argv.empty() || pid_ > 0) return false;
    term_ = term;
    // The size is in place before the program runs. LINES and COLUMNS are removed in the child
    // because curses would prefer them to this size.
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return false;
    if (pid == 0) {
        // No core files from the crash-signal tests.
        struct rlimit no_core {
            0, 0
        };
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::setenv("TERM", term.c_str(), 1);
        ::unsetenv("LINES");
        ::unsetenv("COLUMNS");
        // putenv keeps the pointer instead of copying, which holds here because the child has its
        // own copy of env until execv. Entries come after TERM is set, so they can override it.
        for (const auto& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    // Only the parent gets here. The descriptor is made non-blocking so that pump() can read until
    // nothing is left and send() can notice a full input queue.
    master_ = master;
    pid_ = pid;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    return true;
}

// Gives up silently after five seconds or on a write error, so a test learns of lost input only
// from the screen.
void VtermHarness::send(std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (left > 0 && Clock::now() < deadline) {
        ssize_t n = ::write(master_, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The program may itself be stuck writing to a full terminal; reading its output lets
            // it go on and take input.
            pump(10);
        } else {
            break;
        }
    }
}

// True means the name has a sequence, not that the bytes arrived. The terminal family comes from
// the TERM given to start().
bool VtermHarness::send_key(std::string_view name) {
    std::string seq = key_sequence(term_, name);
    if (seq.empty()) return false;
    send(seq);
    return true;
}

void VtermHarness::pump(int timeout_ms) {
    if (master_ < 0) {
        // Hung up: nothing more to read, but a wait still takes its time.
        ::poll(nullptr, 0, timeout_ms < 20 ? timeout_ms : 20);
        return;
    }
    struct pollfd pfd {
        master_, POLLIN, 0
    };
    // Only the first byte is waited for; the loop below then drains what is there without
    // blocking.
    if (::poll(&pfd, 1, timeout_ms) <= 0) return;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;  // EAGAIN: all read; EIO: the program closed the terminal
        output_.append(buf, static_cast<size_t>(n));
        // Runs the callbacks before it returns, so cursor, properties and answers to the program
        // are dealt with here.
        vterm_input_write(vt_, buf, static_cast<size_t>(n));
    }
    vterm_screen_flush_damage(screen_);
}

// The program may still be drawing the rest of the screen when the awaited
// text shows: read on until it has been quiet for a moment (bounded), so
// that what a test looks at next is the finished screen.
void VtermHarness::settle() {
    auto deadline = Clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        const std::size_t before = output_.size();
        pump(40);
        // output_ only grows, so an equal size means the last pump() brought nothing. A program
        // that writes without pause is left after about half a second.
        if (output_.size() == before || Clock::now() >= deadline) return;
    }
}

// Sends before it first looks at the condition, so the key is pressed at least once for a positive
// timeout. With 5000 ms it is pressed up to 20 times, so repeated presses must do no harm.
bool VtermHarness::press_until(std::string_view bytes, const std::function<bool()>& condition, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 250) {
        send(bytes);
        if (wait_until(condition, 250)) return true;
    }
    return condition();
}

// The condition is tested before the deadline, so a timeout of 0 still tests it once. It is not
// tested again after settle().
bool VtermHarness::wait_until(const std::function<bool()>& condition, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (condition()) {
            settle();
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        // Short slices, because a condition may depend on something other than output, such as the
        // child's end in wait_exit().
        pump(static_cast<int>(left < 20 ? left : 20));
    }
}

// Rows are joined by line feeds, so text that runs over a row's end is not found.
bool VtermHarness::wait_for_text(std::string_view text, int timeout_ms) {
    return wait_until([&] { return screen_text().find(text) != std::string::npos; }, timeout_ms);
}

CellView VtermHarness::cell(int column, int row) const {
    CellView view;
    VTermScreenCell c{};
    VTermPos pos{row, column};
    // Outside the screen the text stays empty, whereas a blank cell gives a space. After a resize
    // to 24 rows, row_text(24) is therefore an empty string.
    if (!vterm_screen_get_cell(screen_, pos, &c)) return view;
    view.text.clear();
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i)
        platform::append_utf8(view.text, static_cast<char32_t>(c.chars[i]));
    if (view.text.empty()) view.text = " ";
    view.bold = c.attrs.bold;
    // Reverse is only a flag here; fg and bg are not swapped.
    view.reverse = c.attrs.reverse;
    view.fg = colour_index(c.fg, 7);
    view.bg = colour_index(c.bg, 0);
    // libvterm is already set to brighten bold colours 0 to 7, so the test below 8 avoids adding
    // twice. A bold default foreground arrives as 7 and becomes 15.
    if (view.bold && view.fg >= 0 && view.fg < 8) view.fg += 8;
    return view;
}

std::string VtermHarness::row_text(int row) const {
    std::string out;
    for (int column = 0; column < columns_; ++column) out += cell(column, row).text;
    return out;
}

std::string VtermHarness::screen_text() const {
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        if (row) out += '\n';
        out += row_text(row);
    }
    return out;
}

// Asks for the pen that the next character would get, not for any cell. An explicitly set colour 7
// fails, though it looks like the default.
bool VtermHarness::pen_reset() const {
    VTermValue v{};
    for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
        vterm_state_get_penattr(state_, attr, &v);
        if (v.boolean) return false;
    }
    // Underline is a number, not a boolean, as it has several styles.
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &v);
    if (v.number) return false;
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_FG(&v.color)) return false;
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_BG(&v.color)) return false;
    return true;
}

// Judges by the output read so far, so call it after wait_exit(), which reads the program's last
// bytes.
std::string VtermHarness::restore_problems() const {
    std::string problems;
    if (alt_screen_) problems += "still on the alternate screen; ";
    if (!cursor_visible_) problems += "cursor left hidden; ";
    if (!pen_reset()) problems += "attributes not reset; ";
    return problems;
}

void VtermHarness::on_prop(int prop, const void* value) {
    // The property decides which member of the union is valid.
    const auto* v = static_cast<const VTermValue*>(value);
    switch (prop) {
        case VTERM_PROP_ALTSCREEN: alt_screen_ = v->boolean; break;
        case VTERM_PROP_CURSORVISIBLE: cursor_visible_ = v->boolean; break;
        case VTERM_PROP_CURSORSHAPE: cursor_shape_ = v->number; break;
        default: break;
    }
}

// Visibility is left out here because on_prop() keeps it.
void VtermHarness::on_cursor(int row, int column, int) {
    cursor_row_ = row;
    cursor_column_ = column;
}

// The sizes here, in libvterm and in the kernel must agree. Output still unread is interpreted at
// the new size, so wait for the redrawn screen afterwards.
void VtermHarness::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vt_, rows, columns);
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    // The kernel sends SIGWINCH to the program when the size changes.
    ::ioctl(master_, TIOCSWINSZ, &ws);
}

void VtermHarness::hang_up() {
    if (master_ >= 0) ::close(master_);
    // With -1, pump() only passes time and the destructor does not close the descriptor again.
    master_ = -1;
}

void VtermHarness::kill(int sig) {
    if (pid_ > 0 && !exited_) ::kill(pid_, sig);
}

// Waits through wait_until() so that output is still read; a program blocked on a full terminal
// could not end otherwise. The result is a raw wait status, and *status is untouched on a timeout.
bool VtermHarness::wait_exit(int timeout_ms, int* status) {
    if (pid_ <= 0) return false;
    bool done = wait_until(
        [&] {
            if (exited_) return true;
            int st = 0;
            if (::waitpid(pid_, &st, WNOHANG) == pid_) {
                // A child can be reaped only once, so its status is kept and later calls return it
                // at once.
                exited_ = true;
                status_ = st;
            }
            return exited_;
        },
        timeout_ms);
    if (done) pump(0);  // whatever it wrote last
    if (done && status) *status = status_;
    return done;
}

std::string key_sequence(std::string_view term, std::string_view name) {
    struct Entry {
        const char* name;
        const char* xterm;
        const char* linux_console;
    };
    // What the terminals send (xterm with the keypad in application mode, as
    // curses puts it; the Linux console with its default keymap).
    static const Entry kKeys[] = {
        {"F1", "\033OP", "\033[[A"},
        {"F2", "\033OQ", "\033[[B"},
        {"F3", "\033OR", "\033[[C"},
        {"F4", "\033OS", "\033[[D"},
        {"F5", "\033[15~", "\033[[E"},
        {"F6", "\033[17~", "\033[17~"},
        {"F7", "\033[18~", "\033[18~"},
        {"F8", "\033[19~", "\033[19~"},
        {"F9", "\033[20~", "\033[20~"},
        {"F10", "\033[21~", "\033[21~"},
        {"F11", "\033[23~", "\033[23~"},
        {"F12", "\033[24~", "\033[24~"},
        {"Shift-F1", "\033[1;2P", ""},
        {"Shift-F2", "\033[1;2Q", ""},
        {"Shift-F3", "\033[1;2R", "\033[25~"},
        {"Shift-F4", "\033[1;2S", "\033[26~"},
        {"Shift-F10", "\033[21;2~", "\033[34~"},
        {"Shift-F12", "\033[24;2~", ""},
        {"Shift-Tab", "\033[Z", "\033\t"},
        {"Up", "\033OA", "\033[A"},
        {"Down", "\033OB", "\033[B"},
        {"Right", "\033OC", "\033[C"},
        {"Left", "\033OD", "\033[D"},
        {"Home", "\033OH", "\033[1~"},
        {"End", "\033OF", "\033[4~"},
        {"PgUp", "\033[5~", "\033[5~"},
        {"PgDn", "\033[6~", "\033[6~"},
        {"Ins", "\033[2~", "\033[2~"},
        {"Del", "\033[3~", "\033[3~"},
        {"Esc", "\033", "\033"},
        {"Enter", "\r", "\r"},
        {"Tab", "\t", "\t"},
        {"Backspace", "\177", "\177"},
    };
    // Names match exactly, case included. An empty console entry makes send_key() return false.
    for (const auto& k : kKeys)
        if (name == k.name) return is_linux(term) ? k.linux_console : k.xterm;
    // Control codes count from A as 1, so Ctrl-C and Ctrl-c both give 3.
    if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && std::isalpha(static_cast<unsigned char>(name[5])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1));
    if (name.size() == 5 && name.substr(0, 4) == "Alt-") {
        // Alt+letter as ESC + the letter, unshifted.
        char c = name[4];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return std::string("\033") + c;
    }
    return {};
}

std::string bin_path(std::string_view program) { return std::string(ZAF_BIN_DIR) + "/" + std::string(program); }

}  // namespace e2e
