#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"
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

void winch_handler(int) { g_resized = 1; }

// The ending signals go through the platform's restore hooks (which then take
// the signal's default action); a change of size only sets a flag that the
// next present() looks at. Both are in place before curses starts, so that
// curses installs no handlers of its own for them.
void install_signal_handlers() {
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

constexpr const char* kSmallNotice1 = "The screen needs 80 columns and 25 lines.";
constexpr const char* kSmallNotice2 = "Please make the window larger.";

}  // namespace

struct TerminalBackend::Impl {
    SCREEN* scr = nullptr;
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    bool own_files = false;
    int fd = -1;
    bool open = false;
    bool signals = false;
    int colours = 0;
    bool bright = false;  // bright foregrounds as colours 8-15
    std::string cursor_shape_cap;  // Ss
    std::string cursor_reset_cap;  // Se
    int sent_shape = -1;           // DECSCUSR value last sent
    int sent_visibility = -1;
    bool full = true;
    bool small = false;
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> shown{};

    void setup_colours();
    void colour_of(unsigned char attr, attr_t* attrs, short* pair) const;
    void check_size();
    void show_small_notice(int rows, int cols);
    void prepare_restore_strings();
};

void TerminalBackend::Impl::setup_colours() {
    if (!has_colors() || start_color() != OK) {
        colours = 0;
        return;
    }
    colours = COLORS;
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        // Every pair is set explicitly, so the terminal's own default colours
        // never show through.
        bright = true;
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg) init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(fg), static_cast<short>(bg));
    } else if (COLOR_PAIRS >= 64) {
        // 64 pairs for 64 combinations: white on black becomes pair 0, which
        // is told to mean exactly that.
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg) {
                int pair = (fg * 8 + bg + 8) % 64;
                if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
            }
    } else {
        colours = 0;
    }
}

void TerminalBackend::Impl::colour_of(unsigned char attr, attr_t* attrs, short* pair) const {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 7;
    *attrs = A_NORMAL;
    *pair = 0;
    if (colours == 0) {
        if (fg & 8) *attrs |= A_BOLD;
        if (bg != 0) *attrs |= A_REVERSE;
        return;
    }
    if (bright) {
        *pair = static_cast<short>(1 + fg * 8 + bg);
        return;
    }
    if (fg & 8) *attrs |= A_BOLD;
    *pair = static_cast<short>(((fg & 7) * 8 + bg + 8) % 64);
}

void TerminalBackend::Impl::show_small_notice(int rows, int cols) {
    erase();
    attr_t attrs = A_NORMAL;
    short pair = 0;
    colour_of(0x07, &attrs, &pair);
    wattr_set(stdscr, attrs, pair, nullptr);
    mvaddnstr(0, 0, kSmallNotice1, cols);
    if (rows > 1) mvaddnstr(1, 0, kSmallNotice2, cols);
    char now[48];
    std::snprintf(now, sizeof now, "Now: %d columns, %d lines.", cols, rows);
    if (rows > 2) mvaddnstr(2, 0, now, cols);
    curs_set(0);
    sent_visibility = 0;
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::Impl::check_size() {
    if (g_resized) {
        g_resized = 0;
        struct winsize ws {};
        if (fd >= 0 && ::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resize_term(ws.ws_row, ws.ws_col);
        full = true;
    }
    bool too_small = LINES < SCREEN_ROWS || COLS < SCREEN_COLUMNS;
    if (too_small) {
        // The notice stays until the terminal is large enough; then the
        // whole screen comes back.
        show_small_notice(LINES, COLS);
        small = true;
        full = true;
    } else if (small) {
        small = false;
        full = true;
    }
}

void TerminalBackend::Impl::prepare_restore_strings() {
    // CAN first: a signal may cut curses off in the middle of a sequence,
    // and CAN makes the terminal drop that half.
    std::string seq = "\030";
    for (const char* name : {"sgr0", "op", "Se", "cnorm", "rmkx", "rmcup"}) {
        const char* s = tigetstr(const_cast<char*>(name));
        if (string_cap(s)) seq += s;
    }
    g_restore.len = 0;
    if (seq.size() <= g_restore.seq.size()) {
        std::memcpy(g_restore.seq.data(), seq.data(), seq.size());
        g_restore.len = seq.size();
    }
}

TerminalBackend::TerminalBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalBackend::~TerminalBackend() { shutdown(); }

std::unique_ptr<TerminalBackend> TerminalBackend::open(const TerminalOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<TerminalBackend>();
    };
    if (g_active) return fail("a terminal is already open");
    auto impl = std::make_unique<Impl>();
    if (options.out && options.in) {
        impl->out = options.out;
        impl->in = options.in;
        impl->fd = fileno(options.out);
    } else {
        int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return fail(std::string("cannot open /dev/tty: ") + std::strerror(errno));
        int in_fd = ::dup(fd);
        impl->out = in_fd >= 0 ? fdopen(fd, "w") : nullptr;
        impl->in = impl->out ? fdopen(in_fd, "r") : nullptr;
        if (!impl->out || !impl->in) {
            if (impl->out) std::fclose(impl->out); else ::close(fd);
            if (in_fd >= 0) ::close(in_fd);
            return fail("cannot open /dev/tty");
        }
        impl->own_files = true;
        impl->fd = fd;
    }

    choose_utf8_locale();
    g_restore = RestoreData{};
    g_restore.fd = impl->fd;
    g_restore.have_termios = ::tcgetattr(impl->fd, &g_restore.saved) == 0;

    // Our handlers go in first, so that ncurses leaves these signals alone.
    impl->signals = options.handle_signals;
    if (impl->signals) install_signal_handlers();
    g_resized = 0;

    std::string term = options.term;
    if (term.empty()) {
        const char* env = std::getenv("TERM");
        term = env ? env : "";
    }
    if (term.empty()) term = "dumb";
    impl->scr = newterm(term.c_str(), impl->out, impl->in);
    if (!impl->scr) {
        if (impl->signals) remove_signal_handlers();
        if (impl->own_files) {
            std::fclose(impl->out);
            std::fclose(impl->in);
        }
        return fail("unknown terminal type \"" + term + "\"");
    }
    set_term(impl->scr);
    if (!string_cap(tigetstr(const_cast<char*>("cup")))) {
        // A terminal that cannot place the cursor cannot show the screen.
        endwin();
        if (g_restore.have_termios) ::tcsetattr(impl->fd, TCSANOW, &g_restore.saved);
        delscreen(impl->scr);
        if (impl->signals) remove_signal_handlers();
        if (impl->own_files) {
            std::fclose(impl->out);
            std::fclose(impl->in);
        }
        return fail("terminal type \"" + term + "\" cannot place the cursor");
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    leaveok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    impl->setup_colours();

    const char* ss = tigetstr(const_cast<char*>("Ss"));
    const char* se = tigetstr(const_cast<char*>("Se"));
    if (string_cap(ss)) impl->cursor_shape_cap = ss;
    if (string_cap(se)) impl->cursor_reset_cap = se;
    impl->prepare_restore_strings();
    impl->open = true;
    g_restore_armed = 1;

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

void TerminalBackend::present(const ScreenBuffer& buffer) {
    Impl& d = *impl_;
    if (!d.open) return;
    set_term(d.scr);
    d.check_size();
    if (d.small) return;

    if (d.full) clearok(curscr, TRUE);
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            std::size_t i = static_cast<std::size_t>(row) * SCREEN_COLUMNS + static_cast<std::size_t>(column);
            Cell c = buffer.cells()[i];
            if (!d.full && c == d.shown[i]) continue;
            d.shown[i] = c;
            char32_t u = c.ch == 0 ? U' ' : cp437_to_unicode(c.ch);
            wchar_t w[2] = {static_cast<wchar_t>(u), L'\0'};
            if (u < 0x20 || wcwidth(w[0]) != 1) w[0] = L'?';
            attr_t attrs = A_NORMAL;
            short pair = 0;
            d.colour_of(c.attr, &attrs, &pair);
            cchar_t cc;
            setcchar(&cc, w, attrs, pair, nullptr);
            mvwadd_wch(stdscr, row, column, &cc);
        }
    }
    d.full = false;

    int col = buffer.cursor_column();
    int row = buffer.cursor_row();
    std::string shape_seq;
    bool visible = buffer.cursor_visible() && col >= 0 && col < SCREEN_COLUMNS && row >= 0 && row < SCREEN_ROWS;
    if (visible) {
        wmove(stdscr, row, col);
        bool block = buffer.cursor_shape() == CursorShape::Block;
        if (!d.cursor_shape_cap.empty()) {
            // DECSCUSR: 4 steady underline, 2 steady block.
            int shape = block ? 2 : 4;
            if (shape != d.sent_shape) {
                const char* s = tparm(d.cursor_shape_cap.c_str(), shape, 0, 0, 0, 0, 0, 0, 0, 0);
                if (s) shape_seq = s;
                d.sent_shape = shape;
            }
            if (d.sent_visibility != 1) curs_set(1);
            d.sent_visibility = 1;
        } else {
            // Without Ss the "very visible" cursor stands for the block one
            // (on the Linux console it is).
            int v = block ? 2 : 1;
            if (d.sent_visibility != v && curs_set(v) == ERR) curs_set(1);
            d.sent_visibility = v;
        }
    } else if (d.sent_visibility != 0) {
        curs_set(0);
        d.sent_visibility = 0;
    }
    wnoutrefresh(stdscr);
    doupdate();
    // curses knows nothing of the cursor shape: the sequence goes out after
    // its own output, through the same stream.
    if (!shape_seq.empty()) {
        std::fputs(shape_seq.c_str(), d.out);
        std::fflush(d.out);
    }
}

void TerminalBackend::shutdown() {
    if (!impl_ || !impl_->open) return;
    Impl& d = *impl_;
    set_term(d.scr);
    curs_set(1);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    endwin();
    if (!d.cursor_reset_cap.empty() && d.sent_shape != -1) std::fputs(d.cursor_reset_cap.c_str(), d.out);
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
    if (!d.open) return ERR;
    set_term(d.scr);
    wtimeout(stdscr, timeout_ms);
    wint_t w = 0;
    int r = wget_wch(stdscr, &w);
    *ch = static_cast<unsigned int>(w);
    return r;
}

TerminalBackend* active_terminal() { return g_active; }

bool start_terminal(std::string* error) {
    auto backend = TerminalBackend::open(TerminalOptions{}, error);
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
