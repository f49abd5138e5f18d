// Code page 437 inside the program, UTF-8 outside.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The glyph the PC screen shows for a byte: the control bytes 0x01-0x1F and
// 0x7F have their picture characters (smileys, arrows 0x18-0x1F, ...); 0 is NUL.
char32_t cp437_to_unicode(unsigned char c);
// The CP437 byte of a code point, or -1 when it has none. Never 0xFF: the
// no-break space gives a blank.
int unicode_to_cp437(char32_t c);
// Text to UTF-8: tab, line feed, form feed and carriage return stay control
// characters, every other byte becomes its glyph.
std::string cp437_to_utf8(std::string_view text);
// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t c);
// Characters without a CP437 form become '?'; nothing becomes 0xFF. ASCII,
// control characters included, stays as it is; malformed UTF-8 becomes '?'.
std::string utf8_to_cp437(std::string_view text);
// A file name of the host as the program shows and matches it: UTF-8 in
// CP437, with '?' for every character that CP437 lacks, every byte that is
// not UTF-8 and every control character (none may break a line or a list).
std::string host_name_to_cp437(std::string_view name);

}  // namespace platform
