#include "installer/console.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <csignal>
#include <cstdarg>
#include <cstdio>

namespace installer {

namespace {

// The terminal's modes while a single key is awaited, for the signals that
// end the program to give back.
termios g_line_modes;
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

void give_back_and_end(int sig) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_line_modes);
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // delivered when the handler returns
}

// Single keys without Enter and echo while it lives; the terminal gets its
// line modes back however the wait ends, Ctrl-C included.
class SingleKeys {
public:
    SingleKeys() {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &g_line_modes) != 0) return;
        active_ = true;
        struct sigaction action {};
        action.sa_handler = give_back_and_end;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) ::sigaction(kEndingSignals[i], &action, &previous_[i]);
        termios raw = g_line_modes;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    ~SingleKeys() {
        if (!active_) return;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_line_modes);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    SingleKeys(const SingleKeys&) = delete;
    SingleKeys& operator=(const SingleKeys&) = delete;

private:
    bool active_ = false;
    std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

// Whether the user's Enter shows on the screen as the end of the line: a
// reply typed on the terminal the dialogue is shown on, echoed.
bool enter_ends_the_line() {
    termios modes;
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && ::tcgetattr(STDIN_FILENO, &modes) == 0 &&
           (modes.c_lflag & ECHO) != 0;
}

}  // namespace

void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

std::string read_reply(std::size_t max_length) {
    std::fflush(stdout);
    std::string line;
    int c;
    bool any = false;
    while ((c = std::getchar()) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!any) throw EndOfInput();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > max_length) line.resize(max_length);
    return line;
}

std::string first_word(std::string_view reply) {
    std::size_t from = 0;
    while (from < reply.size() && std::isspace(static_cast<unsigned char>(reply[from]))) ++from;
    std::size_t to = from;
    while (to < reply.size() && !std::isspace(static_cast<unsigned char>(reply[to]))) ++to;
    return std::string(reply.substr(from, to - from));
}

void end_reply() {
    // The console's line editor left the cursor on the reply's line at Enter;
    // a terminal's echo has already moved to the next one.
    if (!enter_ends_the_line()) say("\n");
}

void wait_key() {
    std::fflush(stdout);
    const SingleKeys keys;
    std::getchar();  // the end of input counts as a key: the text goes on
}

void clear_screen() {
    if (::isatty(STDOUT_FILENO)) {
        std::fputs("\033[H\033[2J", stdout);
        std::fflush(stdout);
    }
}

std::string to_lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string to_upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace installer
