// The rules of the further-identities screen ("zafkor\\variant") for one
// identity's five digits, as plain functions over the radio data set, so that
// zaftool's import of an identity list refuses what the screen refuses, with
// the same messages of "zafkor\\\\zafkor".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace identity {

namespace msg {
inline constexpr int kReservedDigit = 24;  // the repeat digit, while the call decoder is on
inline constexpr int kBadIdentity = 84;    // not five digits
inline constexpr int kRepeatDigit = 87;    // the repeat digit in the identity
inline constexpr int kWildcardF = 89;      // F at a wildcard position
inline constexpr int kBadCharacter = 175;  // not 0 to 9 or F
}  // namespace msg

// One typed character: 0 to 9 and F only (any case), the repeat digit refused
// while the call decoder is on. 0, with `c` in its stored form ("f" is "F"),
// or the message.
int character_check(char& c);
// The whole code: five digits, no repeat digit, no F at a wildcard position.
// 0 with the codes, or the message.
int digits_check(std::string_view text, std::array<std::uint8_t, 5>& codes);

}  // namespace identity
