#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/scope_guard.h"
#include "platform/signals.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>
// term.h names every capability as a macro; keep them out of the C++ names.
#undef cursor_visible
#undef lines
#undef columns

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// Restoring the terminal from a signal handler: everything it needs is
// prepared beforehand, so the handler itself only calls write(2) and
// tcsetattr(3), both async-signal-safe.

struct RestoreData {
    int fd = -1;
    std::array<char, 1024> seq{};
    std::size_t len = 0;
    struct termios saved {};
    bool have_termios = false;
};

RestoreData g_restore;
volatile std::sig_atomic_t g_restore_armed = 0;
volatile std::sig_atomic_t g_resized = 0;

struct sigaction g_old_winch {};
bool g_winch_installed = false;

void restore_from_signal() {
    if (!g_restore_armed) return;
    g_restore_armed = 0;
    const char* p = g_restore.seq.data();
    std::size_t left = g_restore.len;
    while (left > 0) {
        ssize_t n = ::write(g_restore.fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (g_restore.have_termios) ::tcsetattr(g_restore.fd, TCSANOW, &g_restore.saved);
}

void winch_handler(int) {
    g_resized = 1;
    signal_wake();
}

// After poll() said the input is ready and curses found nothing in it: is it
// the end (read gives 0 or an error) rather than bytes curses still holds?
bool input_at_end(int fd) {
    struct pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    int waiting = 0;
    return ::ioctl(fd, FIONREAD, &waiting) != 0 || waiting == 0;
}

// The ending signals go through the platform's restore hooks (which then take
// the signal's default action); a change of size only sets a flag that the
// next present() looks at. Both are in place before curses starts, so that
// curses installs no handlers of its own for them.
void install_signal_handlers() {
    signal_wake_fd();
    add_restore_hook(restore_from_signal);
    struct sigaction winch {};
    winch.sa_handler = winch_handler;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = SA_RESTART;
    g_winch_installed = ::sigaction(SIGWINCH, &winch, &g_old_winch) == 0;
}

void remove_signal_handlers() {
    remove_restore_hook(restore_from_signal);
    if (g_winch_installed) ::sigaction(SIGWINCH, &g_old_winch, nullptr);
    g_winch_installed = false;
}

// The terminal wants UTF-8; only the character type is taken from the user's
// locale, so that number formatting elsewhere stays as in the C locale.
void choose_utf8_locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "UTF-8") != 0) {
        if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
    }
}

bool string_cap(const char* s) { return s && s != reinterpret_cast<const char*>(-1); }

TerminalBackend* g_active = nullptr;
bool g_atexit_registered = false;

void shutdown_at_exit() {
    if (g_active) g_active->shutdown();
}

// The notice a terminal too small for the screen shows instead, line by line.
constexpr const char* kSmallNotice[] = {
    "The screen needs 80 columns and 25 lines.",
    "",
    "In a terminal window: drag its corner,",
    "or set 80 x 25 in the terminal's menu.",
    "On a text console: choose a font or a",
    "mode with at least 25 lines.",
    "",
    "Esc or Ctrl-C leaves the program.",
};

std::string cap(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return string_cap(s) ? std::string(s) : std::string();
}

bool flag_cap(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

std::string param_cap(const std::string& c, int a, int b = 0) {
    if (c.empty()) return {};
    const char* s = tiparm(c.c_str(), a, b);
    return s ? std::string(s) : std::string();
}

TerminalLeaveHandler g_leave_handler = nullptr;

}  // namespace

struct TerminalBackend::Impl {
    SCREEN* scr = nullptr;
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    bool own_files = false;
    int fd = -1;     // output
    int in_fd = -1;  // input
    bool open = false;
    bool signals = false;
    bool closed = false;  // the input has ended: the terminal is gone
    int colours = 0;
    bool bright = false;  // bright foregrounds as colours 8-15
    int rows = 0;         // the terminal's size
    int cols = 0;

    // Terminfo strings, looked up once.
    struct Caps {
        std::string cup, clear, sgr0, bold, rev, setaf, setab, civis, cnorm, cvvis, ss, se;
        bool am = false, xenl = false, bce = false;
    } caps;

    // What the terminal shows now, as far as this backend has told it.
    int pen = -1;     // attribute of the pen, -1 unknown
    int at_row = -1;  // where the terminal's cursor is, -1 unknown
    int at_col = -1;
    int sent_shape = -1;  // DECSCUSR value last sent
    int sent_visibility = -1;
    bool full = true;
    bool small = false;
    int notice_rows = -1;  // the size the notice was drawn for
    int notice_cols = -1;
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> shown{};
    std::string buf;  // one update, written at once

    void setup_colours();
    void colour_of(unsigned char attr, attr_t* attrs, short* pair) const;
    void check_size(const ScreenBuffer& buffer);
    int visible_rows() const { return rows >= SCREEN_ROWS ? SCREEN_ROWS : SCREEN_ROWS - 1; }
    int offset = 0;  // the screen row shown on the terminal's first line
    void show_small_notice();
    void prepare_restore_strings();
    void move_to(int row, int col);
    void set_pen(unsigned char attr);
    void put_cell(int row, int col, Cell c);
    void set_visibility(int v);
    void flush();
};

void TerminalBackend::Impl::flush() {
    const char* p = buf.data();
    std::size_t left = buf.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the terminal has gone: nothing more to tell it
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buf.clear();
}

void TerminalBackend::Impl::move_to(int row, int col) {
    if (row == at_row && col == at_col) return;
    if (row == at_row && at_col >= 0 && col > at_col && col - at_col <= 4) {
        // A short step to the right: write the cells between again when they
        // are in the pen's colours, which costs less than a cursor address.
        bool same = true;
        for (int c = at_col; c < col && same; ++c)
            same = shown[static_cast<std::size_t>(row + offset) * SCREEN_COLUMNS + static_cast<std::size_t>(c)].attr ==
                   pen;
        if (same) {
            for (int c = at_col; c < col; ++c) {
                Cell cell = shown[static_cast<std::size_t>(row + offset) * SCREEN_COLUMNS + static_cast<std::size_t>(c)];
                put_cell(row, c, cell);
            }
            return;
        }
    }
    buf += param_cap(caps.cup, row, col);
    at_row = row;
    at_col = col;
}

// Sends only what differs from the pen the terminal has.
void TerminalBackend::Impl::set_pen(unsigned char attr) {
    if (pen == attr) return;
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 7;
    if (colours > 0 && bright) {
        if (pen < 0 || (pen & 0x0F) != fg) buf += param_cap(caps.setaf, fg);
        if (pen < 0 || ((pen >> 4) & 7) != bg) buf += param_cap(caps.setab, bg);
    } else if (colours > 0) {
        bool was_bold = pen >= 0 && (pen & 8);
        bool reset = pen < 0 || (was_bold && !(fg & 8));
        if (reset) buf += caps.sgr0;
        if ((fg & 8) && (reset || !was_bold)) buf += caps.bold;
        if (reset || (pen & 7) != (fg & 7)) buf += param_cap(caps.setaf, fg & 7);
        if (reset || ((pen >> 4) & 7) != bg) buf += param_cap(caps.setab, bg);
    } else {
        buf += caps.sgr0;
        if (fg & 8) buf += caps.bold;
        if (bg != 0) buf += caps.rev;
    }
    pen = attr;
}

void TerminalBackend::Impl::put_cell(int row, int col, Cell c) {
    // With automatic margins and no newline glitch, the last cell of the
    // terminal cannot be written without scrolling it: it stays as it is.
    if (row == rows - 1 && col == cols - 1 && caps.am && !caps.xenl) return;
    move_to(row, col);
    set_pen(c.attr);
    char32_t u = c.ch == 0 ? U' ' : cp437_to_unicode(c.ch);
    if (u < 0x20 || wcwidth(static_cast<wchar_t>(u)) != 1) u = U'?';
    append_utf8(buf, u);
    at_col = col + 1;
    // At the right edge the terminal's cursor is somewhere only it knows.
    if (at_col >= cols) at_row = at_col = -1;
}

void TerminalBackend::Impl::set_visibility(int v) {
    if (sent_visibility == v) return;
    if (v == 0) buf += caps.civis;
    else if (v == 2 && !caps.cvvis.empty()) buf += caps.cvvis;
    else buf += caps.cnorm;
    sent_visibility = v;
}

void TerminalBackend::Impl::setup_colours() {
    if (!has_colors() || start_color() != OK) {
        colours = 0;
        return;
    }
    colours = COLORS;
    bright = COLORS >= 16;
    if (caps.setaf.empty() || caps.setab.empty()) colours = 0;
}

void TerminalBackend::Impl::show_small_notice() {
    if (notice_rows == rows && notice_cols == cols) return;
    notice_rows = rows;
    notice_cols = cols;
    set_pen(0x07);
    buf += caps.clear;
    at_row = at_col = -1;
    int row = 0;
    for (const char* line : kSmallNotice) {
        if (row >= rows) break;
        move_to(row, 0);
        buf.append(line, std::min<std::size_t>(std::strlen(line), static_cast<std::size_t>(cols)));
        at_row = at_col = -1;
        ++row;
    }
    char now[48];
    std::snprintf(now, sizeof now, "Now: %d columns, %d lines.", cols, rows);
    if (++row < rows) {
        move_to(row, 0);
        buf.append(now, std::min<std::size_t>(std::strlen(now), static_cast<std::size_t>(cols)));
        at_row = at_col = -1;
    }
    set_visibility(0);
    flush();
}

namespace {

// Whether the last row holds the footer line and nothing else: the footer
// text is written in one colour, a window reaching that row brings its own.
bool footer_only(const ScreenBuffer& buffer) {
    const std::size_t last = static_cast<std::size_t>(SCREEN_ROWS - 1) * SCREEN_COLUMNS;
    const unsigned char attr = buffer.cells()[last].attr;
    for (std::size_t i = 1; i + 1 < SCREEN_COLUMNS; ++i)
        if (buffer.cells()[last + i].attr != attr) return false;
    return true;
}

}  // namespace

void TerminalBackend::Impl::check_size(const ScreenBuffer& buffer) {
    if (g_resized) {
        g_resized = 0;
        struct winsize ws {};
        if (fd >= 0 && ::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
            rows = ws.ws_row;
            cols = ws.ws_col;
            resize_term(rows, cols);
        }
        full = true;
        notice_rows = notice_cols = -1;
    }
    // A terminal of 24 lines shows the screen without its footer line; while
    // a window reaches that line, without the title line instead.
    bool too_small = cols < SCREEN_COLUMNS || rows < SCREEN_ROWS - 1;
    const int top = rows == SCREEN_ROWS - 1 && !footer_only(buffer) ? 1 : 0;
    if (top != offset) {
        offset = top;
        full = true;
    }
    if (too_small) {
        // The notice stays until the terminal is large enough; then the
        // whole screen comes back.
        show_small_notice();
        small = true;
        full = true;
    } else if (small) {
        small = false;
        full = true;
        notice_rows = notice_cols = -1;
    }
}

void TerminalBackend::Impl::prepare_restore_strings() {
    // CAN first: a signal may cut the output off in the middle of a sequence,
    // and CAN makes the terminal drop that half.
    std::string seq = "\030";
    for (const char* name : {"sgr0", "op", "Se", "cnorm", "rmkx", "rmcup"}) seq += cap(name);
    g_restore.len = 0;
    if (seq.size() <= g_restore.seq.size()) {
        std::memcpy(g_restore.seq.data(), seq.data(), seq.size());
        g_restore.len = seq.size();
    }
}

TerminalBackend::TerminalBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalBackend::~TerminalBackend() { shutdown(); }

namespace {

// The streams the terminal is worked through: those of the options, else
// /dev/tty opened twice (one stream writes, one reads). False with the reason.
bool attach_streams(TerminalBackend::Impl& impl, const TerminalOptions& options, std::string& why) {
    if (options.out && options.in) {
        impl.out = options.out;
        impl.in = options.in;
        impl.fd = fileno(options.out);
        impl.in_fd = fileno(options.in);
        return true;
    }
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("no terminal to work on (cannot open /dev/tty: ") + std::strerror(errno) + ")";
        return false;
    }
    int in_fd = ::dup(fd);
    impl.out = in_fd >= 0 ? fdopen(fd, "w") : nullptr;
    impl.in = impl.out ? fdopen(in_fd, "r") : nullptr;
    if (!impl.out || !impl.in) {
        if (impl.out) std::fclose(impl.out);
        else ::close(fd);
        if (in_fd >= 0) ::close(in_fd);
        why = "no terminal to work on (cannot open /dev/tty)";
        return false;
    }
    impl.own_files = true;
    impl.fd = fd;
    impl.in_fd = in_fd;
    return true;
}

// The terminal type: the options', else TERM; empty when neither names one.
std::string terminal_type(const TerminalOptions& options) {
    if (!options.term.empty()) return options.term;
    const char* env = std::getenv("TERM");
    return env ? env : "";
}

// The terminfo strings the backend writes itself; false when the terminal
// cannot place the cursor, and so cannot show the screen.
bool read_capabilities(TerminalBackend::Impl::Caps& c) {
    c.cup = cap("cup");
    c.clear = cap("clear");
    if (c.cup.empty() || c.clear.empty()) return false;
    c.sgr0 = cap("sgr0");
    c.bold = cap("bold");
    c.rev = cap("rev");
    c.setaf = cap("setaf");
    c.setab = cap("setab");
    c.civis = cap("civis");
    c.cnorm = cap("cnorm");
    c.cvvis = cap("cvvis");
    c.ss = cap("Ss");
    c.se = cap("Se");
    c.am = flag_cap("am");
    c.xenl = flag_cap("xenl");
    c.bce = flag_cap("bce");
    return true;
}

// Raw input with keypad decoding and a short Esc delay.
void set_input_modes() {
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    // The cursor keys, Home and End in the terminal's normal mode and the
    // SS3 forms of F1 to F4 arrive whatever the terminal type claims.
    struct Extra {
        const char* seq;
        int code;
    };
    static const Extra kExtra[] = {
        {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},  {"\033[H", KEY_HOME},
        {"\033[F", KEY_END},  {"\033OA", KEY_UP},   {"\033OB", KEY_DOWN},  {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
        {"\033OH", KEY_HOME}, {"\033OF", KEY_END},  {"\033OP", KEY_F(1)},  {"\033OQ", KEY_F(2)},  {"\033OR", KEY_F(3)},
        {"\033OS", KEY_F(4)}, {"\033[Z", KEY_BTAB}, {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END},
    };
    for (const Extra& e : kExtra)
        if (key_defined(e.seq) == 0) define_key(e.seq, e.code);
    // The whole update goes out in one write: curses must not stop to look
    // for typed-ahead keys.
    typeahead(-1);
}

// The curses set-up (keypad mode, alternate screen) goes out now; all
// drawing after it is the backend's own.
void first_update(TerminalBackend::Impl& impl, bool ask_size) {
    wnoutrefresh(stdscr);
    doupdate();
    std::fflush(impl.out);
    if (ask_size && (impl.rows < SCREEN_ROWS || impl.cols < SCREEN_COLUMNS)) {
        // xterm's window-size request; a terminal that does not know it ignores it.
        impl.buf = "\033[8;" + std::to_string(std::max(impl.rows, SCREEN_ROWS)) + ";" +
                   std::to_string(std::max(impl.cols, SCREEN_COLUMNS)) + "t";
        impl.flush();
    }
    impl.pen = -1;
    impl.at_row = impl.at_col = -1;
}

}  // namespace

// Each step that can fail leaves a guard behind that undoes it; the guards
// run in the reverse order of the steps unless the terminal opens.
std::unique_ptr<TerminalBackend> TerminalBackend::open(const TerminalOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<TerminalBackend>();
    };
    if (g_active) return fail("a terminal is already open");
    auto impl = std::make_unique<Impl>();
    if (std::string why; !attach_streams(*impl, options, why)) return fail(why);
    ScopeGuard close_streams([&impl] {
        if (impl->own_files) {
            std::fclose(impl->out);
            std::fclose(impl->in);
        }
    });
    const std::string term = terminal_type(options);
    if (term.empty()) return fail("TERM is not set: it must name the terminal type (for example xterm-256color)");

    choose_utf8_locale();
    g_restore = RestoreData{};
    g_restore.fd = impl->fd;
    g_restore.have_termios = ::tcgetattr(impl->fd, &g_restore.saved) == 0;

    // Our handlers go in first, so that ncurses leaves these signals alone.
    impl->signals = options.handle_signals;
    if (impl->signals) install_signal_handlers();
    ScopeGuard restore_signals([&impl] {
        if (impl->signals) remove_signal_handlers();
    });
    g_resized = 0;

    impl->scr = newterm(term.c_str(), impl->out, impl->in);
    if (!impl->scr) return fail("unknown terminal type \"" + term + "\" (TERM): no terminfo entry for it");
    ScopeGuard end_curses([&impl] {
        endwin();
        if (g_restore.have_termios) ::tcsetattr(impl->fd, TCSANOW, &g_restore.saved);
        delscreen(impl->scr);
    });
    set_term(impl->scr);
    if (!read_capabilities(impl->caps))
        return fail("terminal type \"" + term + "\" (TERM) cannot place the cursor: the screen cannot be shown on it");

    set_input_modes();
    impl->setup_colours();
    impl->rows = LINES;
    impl->cols = COLS;
    impl->prepare_restore_strings();
    impl->open = true;
    g_restore_armed = 1;
    first_update(*impl, options.ask_size);
    end_curses.dismiss();
    restore_signals.dismiss();
    close_streams.dismiss();

    auto backend = std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(impl)));
    g_active = backend.get();
    if (!g_atexit_registered) {
        g_atexit_registered = true;
        std::atexit(shutdown_at_exit);
    }
    return backend;
}

bool TerminalBackend::is_open() const { return impl_ && impl_->open; }
int TerminalBackend::colours() const { return impl_->colours; }
bool TerminalBackend::bright_colours() const { return impl_->bright; }
void TerminalBackend::repaint_all() { impl_->full = true; }
bool TerminalBackend::too_small() const { return impl_->open && impl_->small; }
bool TerminalBackend::shows_last_row() const { return !impl_->open || impl_->rows >= SCREEN_ROWS; }
bool TerminalBackend::input_ended() const { return impl_->closed; }

void TerminalBackend::present(const ScreenBuffer& buffer) {
    Impl& d = *impl_;
    if (!d.open || d.closed) return;
    set_term(d.scr);
    d.check_size(buffer);
    if (d.small) return;
    const int shown_rows = d.visible_rows();

    // A full repaint clears the terminal in white on black; where clearing
    // fills with the pen's background (bce), the blanks it leaves need not
    // be sent again.
    bool sent_blank = false;
    if (d.full) {
        d.buf += d.caps.sgr0;
        d.pen = -1;
        d.set_pen(0x07);
        d.buf += d.caps.clear;
        d.at_row = d.at_col = 0;
        sent_blank = d.caps.bce;
    }
    const Cell blank{' ', 0x07};
    for (int row = d.offset; row < d.offset + shown_rows; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            std::size_t i = static_cast<std::size_t>(row) * SCREEN_COLUMNS + static_cast<std::size_t>(column);
            Cell c = buffer.cells()[i];
            if (!d.full && c == d.shown[i]) continue;
            if (d.full && sent_blank && (c == blank || (c.ch == 0 && c.attr == blank.attr))) {
                d.shown[i] = c;
                continue;
            }
            d.put_cell(row - d.offset, column, c);
            d.shown[i] = c;
        }
    }
    d.full = false;

    int col = buffer.cursor_column();
    int row = buffer.cursor_row() - d.offset;
    bool visible = buffer.cursor_visible() && col >= 0 && col < SCREEN_COLUMNS && row >= 0 && row < shown_rows;
    if (visible) {
        d.move_to(row, col);
        bool block = buffer.cursor_shape() == CursorShape::Block;
        if (!d.caps.ss.empty()) {
            // DECSCUSR: 4 steady underline, 2 steady block.
            int shape = block ? 2 : 4;
            if (shape != d.sent_shape) {
                d.buf += param_cap(d.caps.ss, shape);
                d.sent_shape = shape;
            }
            d.set_visibility(1);
        } else {
            // Without Ss the "very visible" cursor stands for the block one
            // (on the Linux console it is).
            d.set_visibility(block ? 2 : 1);
        }
    } else {
        d.set_visibility(0);
    }
    d.flush();
}

void TerminalBackend::shutdown() {
    if (!impl_ || !impl_->open) return;
    Impl& d = *impl_;
    set_term(d.scr);
    // Plain pen, visible cursor and the terminal's own cursor shape; then
    // curses leaves its modes and the alternate screen.
    d.buf += d.caps.sgr0;
    d.buf += cap("op");
    d.set_visibility(1);
    if (!d.caps.se.empty() && d.sent_shape != -1) d.buf += d.caps.se;
    if (!d.closed) d.flush();
    d.buf.clear();
    if (!d.closed) endwin();
    std::fflush(d.out);
    g_restore_armed = 0;
    if (g_restore.have_termios) ::tcsetattr(d.fd, TCSANOW, &g_restore.saved);
    delscreen(d.scr);
    d.scr = nullptr;
    if (d.own_files) {
        std::fclose(d.out);
        std::fclose(d.in);
    }
    d.out = d.in = nullptr;
    if (d.signals) remove_signal_handlers();
    d.open = false;
    if (g_active == this) g_active = nullptr;
}

int TerminalBackend::read_key(unsigned int* ch, int timeout_ms) {
    Impl& d = *impl_;
    if (!d.open || d.closed) return ERR;
    set_term(d.scr);
    // Whatever curses holds already comes first; only then wait, on the
    // terminal and on the wake-up of the signals, so that a SIGINT or a change
    // of size ends the wait at once and nothing wakes the program otherwise.
    wtimeout(stdscr, 0);
    wint_t w = 0;
    int r = wget_wch(stdscr, &w);
    if (r == ERR && timeout_ms != 0) {
        struct pollfd fds[2] = {{d.in_fd, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}};
        int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout_ms);
        if (n > 0 && (fds[1].revents & POLLIN)) drain_signal_wake();
        if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            r = wget_wch(stdscr, &w);
            if (r == ERR && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL) || input_at_end(d.in_fd))) {
                // The terminal has gone (hang-up, end of input, EIO).
                d.closed = true;
            }
        }
    }
    *ch = static_cast<unsigned int>(w);
    return r;
}

TerminalBackend* active_terminal() { return g_active; }

void set_terminal_leave_handler(TerminalLeaveHandler handler) { g_leave_handler = handler; }

void terminal_leave(TerminalLeave why) {
    if (g_leave_handler) g_leave_handler(why);
    // Nobody to ask: the program ends here, the terminal given back at exit.
    std::exit(0);
}

bool start_terminal(std::string* error) {
    TerminalOptions options;
    options.ask_size = true;
    auto backend = TerminalBackend::open(options, error);
    if (!backend) return false;
    set_screen_backend(std::move(backend));
    screen_present();
    return true;
}

void stop_terminal() {
    if (!g_active) return;
    g_active->shutdown();
    set_screen_backend(nullptr);
}

}  // namespace platform
