// Reading the numbered sections of error, message, help and text files: a
// line starting with "@" opens section N; placeholders %0, %1, ... are filled
// from a substitution list.
#pragma once

#include <cctype>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The substitution list of a section: %0, %1, ... in order.
using Substitutions = std::span<const std::string>;

// The byte that ends every loaded resource block (forms/resource.h).
inline constexpr unsigned char RESOURCE_END = 0xFF;

inline constexpr std::size_t SECTION_LINE_MAX = 199;

// Walks the lines of a loaded section file. A line ends at a carriage
// return, a line feed or both; the block ends at its terminator. A line
// longer than 199 characters ends the reading as if the file ended there.
class SectionReader {
public:
    SectionReader(const unsigned char* data, std::size_t size) : begin_(data), end_(data + size), at_(begin_) {}

    bool next(std::string& line) {
        if (stopped_ || at_ >= end_ || *at_ == RESOURCE_END) return false;
        line.clear();
        while (at_ < end_ && *at_ != RESOURCE_END && *at_ != '\r' && *at_ != '\n') {
            if (line.size() >= SECTION_LINE_MAX) {
                stopped_ = true;
                return false;
            }
            line += static_cast<char>(*at_++);
        }
        if (at_ < end_ && *at_ == '\r') ++at_;
        if (at_ < end_ && *at_ == '\n') ++at_;
        return true;
    }

    // Moves to the line after the "@" line of the section; false when there
    // is no such section.
    bool find_section(int number) {
        at_ = begin_;
        stopped_ = false;
        std::string line;
        while (next(line)) {
            if (is_section_start(line) && section_number(line) == number) return true;
        }
        return false;
    }

    static bool is_section_start(const std::string& line) { return !line.empty() && line[0] == '@'; }

private:
    static int section_number(const std::string& line) {
        long value = 0;
        for (std::size_t i = 1; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
            value = value * 10 + (line[i] - '0');
            if (value > 1000000) break;
        }
        return static_cast<int>(value);
    }

    const unsigned char* begin_;
    const unsigned char* end_;
    const unsigned char* at_;
    bool stopped_ = false;
};

// Fills the placeholders %0, %1, ...: an index below the count takes that
// entry, any other index is removed. A "%" not followed by a digit stays and
// takes the next character with it unchanged.
std::string section_substitute(std::string_view line, Substitutions subs);
