// Code page 437 inside the program, UTF-8 outside.
#pragma once

#include <string>
#include <string_view>

namespace platform {

char32_t cp437_to_unicode(unsigned char c);
// The CP437 byte of a code point, or -1 when it has none.
int unicode_to_cp437(char32_t c);
std::string cp437_to_utf8(std::string_view text);
// Characters without a CP437 form become '?'; nothing becomes 0xFF.
std::string utf8_to_cp437(std::string_view text);

}  // namespace platform
