// Images as files: 512 raw bytes, or the hex dump form that the programmer
// writes as EEPROM.UP and EEPROM.DWN. Nothing here touches a file, so the
// readers can be given any bytes.
#include <algorithm>
#include <cstdio>

#include "zaftool.h"

namespace zaftool {

namespace {
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool parse_hex_dump(std::string_view text, Image& image) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        for (int v; i < text.size() && (v = hex_value(text[i])) >= 0; ++i) {
            if (++digits > 2) return false;
            value = value * 16 + static_cast<unsigned>(v);
        }
        if (digits == 0) return false;  // a character that belongs to no value
        if (count >= image.size()) return false;
        image[count++] = static_cast<std::uint8_t>(value);
    }
    return count == image.size();
}

std::string hex_dump(std::span<const std::uint8_t, kImageSize> image) {
    std::string out;
    char cell[8];
    for (std::size_t i = 0; i < image.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%2x ", image[i]);
        out += cell;
        if ((i + 1) % 16 == 0) out += "\r\n";
    }
    return out;
}

bool image_from_bytes(std::string_view bytes, Image& image) {
    if (bytes.size() == image.size()) {
        std::copy(bytes.begin(), bytes.end(), image.begin());
        return true;
    }
    return parse_hex_dump(bytes, image);
}

}  // namespace zaftool
