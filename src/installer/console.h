// The line-by-line console of the installer: formatted output on standard
// output, replies read a line at a time from standard input, a screen clear
// and a single key.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace installer {

// Standard input ended while a reply was awaited: there is nobody to answer,
// so the dialogue cannot go on.
struct EndOfInput : std::runtime_error {
    EndOfInput() : std::runtime_error("end of input") {}
};

// printf to standard output.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One reply: the line typed up to Enter, cut to `max_length` characters as the
// console line editor of the original system allowed no more. Throws
// EndOfInput when standard input has ended.
std::string read_reply(std::size_t max_length);
// The "\n" printed after a reply; on a terminal that echoes the reply the
// Enter key has ended the line already and nothing is printed.
void end_reply();
// The first word of a reply (blank when there is none).
std::string first_word(std::string_view reply);
// Waits for one key; a key typed on a terminal counts without Enter.
void wait_key();
// Clears the screen, when standard output is a terminal.
void clear_screen();

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

}  // namespace installer
