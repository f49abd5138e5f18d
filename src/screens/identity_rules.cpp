#include "screens/identity_rules.h"

#include "radio/codes.h"
#include "radio/radio_data.h"

namespace identity {

int character_check(char& c) {
    std::uint8_t code = 0;
    if (const std::uint16_t error = char_to_digit(c, code)) return static_cast<int>(error);
    if (code >= 10 && code != 15) return msg::kBadCharacter;
    const RadioData& d = radio_data();
    if (d.sum_m16 != 0 && code == (d.fp03_b6 != 0 ? 10 : 0)) return msg::kReservedDigit;
    c = digit_char(code);
    return 0;
}

int digits_check(std::string_view text, std::array<std::uint8_t, 5>& codes) {
    const RadioData& d = radio_data();
    if (identity_from_text(text, codes) != 0) return msg::kBadIdentity;
    if (identity_digit_check(d.fp03_b6, codes) == 85) return msg::kRepeatDigit;
    // The code's own F at any wildcard position (88) is checked before the
    // other identities' (89), which the list does not refuse.
    if (wildcard_digit_check(d.id_wildcard, codes) == 88) return msg::kWildcardF;
    return 0;
}

}  // namespace identity
