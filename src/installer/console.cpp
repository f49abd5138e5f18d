#include "installer/console.h"

#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace installer {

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

void wait_key() {
    std::fflush(stdout);
    termios saved;
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    std::getchar();  // the end of input counts as a key: the text goes on
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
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
