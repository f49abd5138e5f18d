// A reader over a run of outside bytes that converts numbers the way the
// C library's scanf conversions do ("%x", "%hx", "%4x", "%lf"), never reading
// past the end. Used for the band database files and the radio data files.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

class TextScanner {
public:
    explicit TextScanner(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool at_end() const { return pos_ >= bytes_.size(); }
    // The next byte, or -1 at the end.
    int peek() const { return at_end() ? -1 : bytes_[pos_]; }
    int get() { return at_end() ? -1 : bytes_[pos_++]; }
    std::size_t position() const { return pos_; }

    // Passes over everything up to and including the next '@'; false at the end.
    bool skip_past(unsigned char mark) {
        while (!at_end()) {
            if (bytes_[pos_++] == mark) return true;
        }
        return false;
    }
    // Passes over the rest of the line, its line feed included.
    void skip_line() {
        while (!at_end()) {
            if (bytes_[pos_++] == '\n') return;
        }
    }
    void skip_space() {
        while (!at_end() && is_space(bytes_[pos_])) ++pos_;
    }

    // "%x" with an optional field width (0 = none); the value wraps to 32 bits.
    std::optional<std::uint32_t> read_hex(std::size_t width = 0) {
        skip_space();
        std::size_t limit = width ? width : SIZE_MAX;
        std::size_t used = 0;
        bool negative = false;
        if (used < limit && (peek() == '+' || peek() == '-')) {
            negative = peek() == '-';
            ++pos_;
            ++used;
        }
        if (used + 2 < limit && pos_ + 2 < bytes_.size() && bytes_[pos_] == '0' &&
            (bytes_[pos_ + 1] == 'x' || bytes_[pos_ + 1] == 'X') && std::isxdigit(bytes_[pos_ + 2])) {
            pos_ += 2;
            used += 2;
        }
        std::uint32_t value = 0;
        std::size_t digits = 0;
        while (used < limit && !at_end() && std::isxdigit(bytes_[pos_])) {
            int c = bytes_[pos_++];
            int d = std::isdigit(c) ? c - '0' : (std::tolower(c) - 'a' + 10);
            value = value * 16u + static_cast<std::uint32_t>(d);
            ++used;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return negative ? static_cast<std::uint32_t>(0u - value) : value;
    }

    // "%lf": a decimal floating-point number.
    std::optional<double> read_double() {
        skip_space();
        std::string text;
        auto take = [&] { text.push_back(static_cast<char>(bytes_[pos_++])); };
        if (peek() == '+' || peek() == '-') take();
        std::size_t mantissa = 0;
        while (!at_end() && std::isdigit(bytes_[pos_]) && text.size() < 400) {
            take();
            ++mantissa;
        }
        if (peek() == '.') {
            take();
            while (!at_end() && std::isdigit(bytes_[pos_]) && text.size() < 400) {
                take();
                ++mantissa;
            }
        }
        if (mantissa == 0) return std::nullopt;
        if ((peek() == 'e' || peek() == 'E') && pos_ + 1 < bytes_.size()) {
            std::size_t ahead = pos_ + 1;
            if (bytes_[ahead] == '+' || bytes_[ahead] == '-') ++ahead;
            if (ahead < bytes_.size() && std::isdigit(bytes_[ahead])) {
                while (pos_ < ahead) take();
                std::size_t exp_digits = 0;
                while (!at_end() && std::isdigit(bytes_[pos_])) {
                    if (exp_digits++ < 6) take();
                    else ++pos_;
                }
            }
        }
        while (!at_end() && std::isdigit(bytes_[pos_])) ++pos_;  // digits beyond the cap
        return std::strtod(text.c_str(), nullptr);
    }

    static bool is_space(unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
};
