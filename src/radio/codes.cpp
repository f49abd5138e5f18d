/*
 * Turns typed selective-call characters into digit codes and back, and checks codes against the
 * current radio data set. Characters enter through char_to_digit; the five-character readers and
 * read_sequence then refuse the codes their own field cannot hold. These readers work on a local
 * copy and assign it to the caller's output at the very end, so a refused text leaves the old
 * value in place. The wildcard functions translate between id_wildcard, code_c and an index into
 * kWildcardPatterns. The tone limit, the identity list and the summary flags are read from
 * radio_data() at each call, so a result can change when that set does.
 */
#include "radio/codes.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::uint16_t kErrCodeB = 80;
constexpr std::uint16_t kErrIdentity = 84;
constexpr std::uint16_t kErrIdentityReserved = 85;
constexpr std::uint16_t kErrDecoderIdReserved = 87;
constexpr std::uint16_t kErrIdentityWildcard = 88;
constexpr std::uint16_t kErrDecoderIdWildcard = 89;
constexpr std::uint16_t kErrCodeC = 90;
constexpr std::uint16_t kErrCodeCWildcards = 92;
constexpr std::uint16_t kErrDecoderModes = 83;
constexpr std::uint16_t kErrYGroup = 70;
constexpr std::uint16_t kErrZGroupCall = 71;
constexpr std::uint16_t kErrZGroupAck = 72;
constexpr std::uint16_t kErrStarFirst = 370;
constexpr std::uint16_t kErrBangNotFirst = 371;
constexpr std::uint16_t kErrBangForm = 372;
constexpr std::uint16_t kErrDigit = 175;

constexpr std::size_t kGroupSize = 5;

bool is_tone(std::uint8_t code) { return code < 32; }
bool is_y(std::uint8_t code) { return code != kDigitUnset && (code & 0x40) && !(code & 0x80); }
// X is 255 and has the 0x80 bit set, so without the first test a wildcard would pass for a Z code
// and code_c_from_text would refuse every text with an X in it.
bool is_z(std::uint8_t code) { return code != kDigitUnset && (code & 0x80); }
// "*" and "!": no tone of their own, so code_b and code_c, which the image
// holds as tone-table positions, cannot carry them.
bool is_mark(std::uint8_t code) { return code == kDigitStar || code == kDigitBang; }

// The characters of a sequence text: up to 30, ending at a blank or the end.
std::string_view sequence_chars(std::string_view text) {
    // read_sequence has no length limit of its own, so this cap is what bounds its writes to
    // out.digits. Characters beyond the cap are dropped without an error.
    std::size_t n = 0;
    while (n < text.size() && n < kMaxSeqDigits && text[n] != ' ' && text[n] != '\0') ++n;
    return text.substr(0, n);
}

// Reads a sequence with groups of five Z codes (and of five Y codes when
// y_error is not 0), numbering the codes of a group 0 to 4.
// A "!" gives bang_error when that is not 0.
std::uint16_t read_sequence(std::string_view chars, DigitSeq& out, std::uint16_t z_error, std::uint16_t y_error,
                            std::uint16_t bang_error) {
    out.length = 0;
    // "ZZZZZ" is stored as 128, 129, 130, 131, 132 and brings the counter back to 0, so a sixth Z
    // opens a new group.
    std::size_t z_open = 0;  // codes of the Z group read so far (0 = none open)
    std::size_t y_open = 0;
    bool ordinary_seen = false;
    for (char c : chars) {
        std::uint8_t code = 0;
        if (std::uint16_t err = char_to_digit(c, code)) return err;
        if (code == kDigitBang && bang_error != 0) return bang_error;
        // An open group accepts nothing but its own letter, so a Z group and a Y group can never
        // be open together.
        if (z_open > 0 && code != kDigitZ) return z_error;
        if (y_open > 0 && code != kDigitY) return y_error;
        if (code == kDigitZ) {
            code = static_cast<std::uint8_t>(kDigitZ + z_open);
            z_open = (z_open + 1) % kGroupSize;
        } else if (code == kDigitY && y_error != 0) {
            // Reached only when the caller gives a y_error; otherwise each Y is stored as plain 64
            // and needs no group.
            code = static_cast<std::uint8_t>(kDigitY + y_open);
            y_open = (y_open + 1) % kGroupSize;
        } else if (code == kDigitStar && !ordinary_seen) {
            // The star needs a tone code somewhere before it, not just any character: "1*" passes,
            // while "X*" and "ZZZZZ*" are refused.
            return kErrStarFirst;
        }
        if (is_tone(code)) ordinary_seen = true;
        out.digits[out.length++] = code;
    }
    // The loop sees a broken group only at the next character, so a text that ends inside one,
    // such as "ZZZZ", is caught here.
    if (z_open > 0) return z_error;
    if (y_open > 0) return y_error;
    return 0;
}

// The index is not checked here; callers keep it below both decoder_id_count and kMaxDecoderIds.
const std::array<std::uint8_t, 5>& digits_of(std::size_t entry) { return radio_data().decoder_ids[entry].digits; }

}  // namespace

char digit_char(std::uint8_t code) {
    // This test must come first, because 255 also has the Z and Y bits set. The two bit tests
    // after it give all members of a group the same letter.
    if (code == kDigitUnset) return 'X';
    if (code & 0x80) return 'Z';
    if (code & 0x40) return 'Y';
    if (code == kDigitStar) return '*';
    if (code == kDigitBang) return '!';
    if (code < 10) return static_cast<char>('0' + code);
    if (code < 18) return static_cast<char>(code + 55);
    if (code < 32) return static_cast<char>(code + 56);
    return '?';
}

std::string digits_to_text(std::span<const std::uint8_t> codes, std::uint8_t count) {
    std::string text;
    // Must precede the general case, where 255 would be taken as a real count and the whole span
    // printed.
    if (count == kCallNotSet) return text;
    if (count == 0) {
        text.push_back('!');
        if (!codes.empty()) text.push_back(digit_char(codes[0]));
        return text;
    }
    const std::size_t n = std::min<std::size_t>(count, codes.size());
    for (std::size_t i = 0; i < n; ++i) text.push_back(digit_char(codes[i]));
    return text;
}

std::uint16_t char_to_digit(char ch, std::uint8_t& code) {
    // The cast keeps characters above 127 from reaching toupper as negative values, for which it
    // is undefined. Lower-case input is accepted as a result.
    const int c = std::toupper(static_cast<unsigned char>(ch));
    switch (c) {
        case '!': code = kDigitBang; return 0;
        case '*': code = kDigitStar; return 0;
        case 'X': code = kDigitUnset; return 0;
        case 'Y': code = kDigitY; return 0;
        case 'Z': code = kDigitZ; return 0;
        default: break;
    }
    int value;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'A' && c <= 'H' && c != 'E') {
        value = c - 55;
    } else if (c >= 'J' && c <= 'W') {
        value = c - 56;
    } else {
        return kErrDigit;
    }
    // With 12 tones loaded, "B" (11) passes and "C" (12) is refused. The marks and X, Y, Z have
    // returned above, so they do not depend on the tone count.
    if (value >= radio_data().selcall_tone_count) return kErrDigit;
    code = static_cast<std::uint8_t>(value);
    return 0;
}

namespace {
// Reads five characters through char_to_digit; false on a refusal or a text
// shorter than five.
bool five_codes(std::string_view text, std::array<std::uint8_t, 5>& codes) {
    // Characters after the fifth are ignored. The cause of a refusal is dropped, so each caller
    // reports the message number of its own field.
    if (text.size() < 5) return false;
    for (std::size_t i = 0; i < 5; ++i) {
        if (char_to_digit(text[i], codes[i]) != 0) return false;
    }
    return true;
}
}  // namespace

std::uint16_t code_b_from_text(std::string_view text, std::array<std::uint8_t, 5>& codes) {
    std::array<std::uint8_t, 5> read{};
    if (!five_codes(text, read)) return kErrCodeB;
    for (std::uint8_t c : read) {
        if (c == kDigitUnset || is_y(c) || is_z(c) || is_mark(c)) return kErrCodeB;
    }
    codes = read;
    return 0;
}

std::uint16_t identity_from_text(std::string_view text, std::array<std::uint8_t, 5>& codes) {
    std::array<std::uint8_t, 5> read{};
    if (!five_codes(text, read)) return kErrIdentity;
    for (std::uint8_t c : read) {
        // Lets through the digits 0 to 9 and F (15). X, Y, Z and the marks are all above 9 and
        // fall out here as well. F also needs at least 16 tones loaded, or char_to_digit has
        // already refused it.
        if (c > 9 && c != 15) return kErrIdentity;
    }
    codes = read;
    return 0;
}

std::uint16_t code_c_from_text(std::string_view text, std::array<std::uint8_t, 5>& codes) {
    std::array<std::uint8_t, 5> read{};
    if (!five_codes(text, read)) return kErrCodeC;
    for (std::uint8_t c : read) {
        if (is_y(c) || is_z(c) || is_mark(c)) return kErrCodeC;
    }
    const auto wildcards = std::count(read.begin(), read.end(), kDigitUnset);
    // kWildcardPatterns holds every pattern with one or two positions set, so a code_c accepted
    // here always has an index in that table.
    if (wildcards < 1 || wildcards > 2) return kErrCodeCWildcards;
    codes = read;
    return 0;
}

void wildcards_from_code(const std::array<std::uint8_t, 5>& codes) {
    RadioData& d = radio_data();
    for (std::size_t i = 0; i < 5; ++i) d.id_wildcard[i] = codes[i] == kDigitUnset ? 1 : 0;
}

std::uint8_t pattern_index() {
    const RadioData& d = radio_data();
    unsigned pattern = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        // Wildcards at the first and last positions give 16 + 1 = 17, which is index 12 in the
        // table.
        if (d.id_wildcard[i]) pattern |= 1u << (4 - i);
    }
    for (std::size_t k = 0; k < kWildcardPatterns.size(); ++k) {
        if (kWildcardPatterns[k] == pattern) return static_cast<std::uint8_t>(k);
    }
    return 15;
}

void pattern_flags(std::uint8_t index, std::array<std::uint8_t, 5>& flags) {
    const unsigned pattern = index < kWildcardPatterns.size() ? kWildcardPatterns[index] : 0;
    for (std::size_t i = 0; i < 5; ++i) flags[i] = (pattern >> (4 - i)) & 1u;
}

void pattern_apply_code_c(std::uint8_t index) {
    RadioData& d = radio_data();
    // The digits are collected before any position is overwritten, since code_c is both source and
    // target. For example, 1 2 X 3 X moved to index 5 (pattern 16) becomes X 1 2 3 0. id_wildcard
    // is not touched.
    std::array<std::uint8_t, 5> digits{};
    std::size_t n = 0;
    for (std::uint8_t c : d.code_c) {
        if (c != kDigitUnset) digits[n++] = c;
    }
    std::array<std::uint8_t, 5> flags{};
    pattern_flags(index, flags);
    std::size_t next = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        if (flags[i]) {
            d.code_c[i] = kDigitUnset;
        } else {
            d.code_c[i] = next < n ? digits[next] : 0;
            ++next;
        }
    }
}

std::uint16_t ack_from_text(std::string_view text, DigitSeq& out) {
    DigitSeq seq{};
    // The two zeros switch off Y groups and the refusal of "!", which is then stored as an
    // ordinary code 33. An empty text gives length 0.
    if (std::uint16_t err = read_sequence(sequence_chars(text), seq, kErrZGroupAck, 0, 0)) return err;
    out = seq;
    return 0;
}

std::uint16_t fixed_call_from_text(std::string_view text, DigitSeq& out) {
    const std::string_view chars = sequence_chars(text);
    DigitSeq seq{};
    if (chars.empty()) {
        // Length 0 is taken by the "!" form, so an empty text needs this separate value.
        seq.length = kCallNotSet;
        out = seq;
        return 0;
    }
    if (chars[0] == '!') {
        if (chars.size() != 2) return kErrBangForm;
        std::uint8_t code = 0;
        if (std::uint16_t err = char_to_digit(chars[1], code)) return err;
        // A group letter would need five characters and only one may follow "!", so Z and Y are
        // refused. "!5" is stored as length 0 with digits[0] = 5, which digits_to_text turns back
        // into "!5".
        if (code == kDigitZ) return kErrZGroupCall;
        if (code == kDigitY) return kErrYGroup;
        if (code == kDigitBang) return kErrBangNotFirst;
        if (code == kDigitStar) return kErrStarFirst;
        seq.length = 0;
        seq.digits[0] = code;
        out = seq;
        return 0;
    }
    if (std::uint16_t err = read_sequence(chars, seq, kErrZGroupCall, kErrYGroup, kErrBangNotFirst)) return err;
    out = seq;
    return 0;
}

std::uint16_t identity_digit_check(std::uint8_t mode, const std::array<std::uint8_t, 5>& identity) {
    const RadioData& d = radio_data();
    if (d.sum_m16 == 0) return 0;
    const std::uint8_t reserved = mode == 1 ? 10 : mode;
    // The radio's own identity is asked before the list, so 85 wins when both hold the reserved
    // digit.
    if (std::find(identity.begin(), identity.end(), reserved) != identity.end()) return kErrIdentityReserved;
    for (std::size_t e = 1; e < d.decoder_id_count && e < kMaxDecoderIds; ++e) {
        const auto& digits = digits_of(e);
        if (std::find(digits.begin(), digits.end(), reserved) != digits.end()) return kErrDecoderIdReserved;
    }
    return 0;
}

std::uint16_t wildcard_digit_check(const std::array<std::uint8_t, 5>& flags,
                                   const std::array<std::uint8_t, 5>& identity) {
    const RadioData& d = radio_data();
    if (d.signalling_used != 1) return 0;
    if (!(d.sum_m16 || d.sum_ack_on || d.sum_m15 || d.sum_fixed_call_on || d.sum_m07)) return 0;
    // The identity's own F at any wildcard position comes first: asked
    // position by position together with the list, an F of a listed identity
    // at an earlier position would hide it.
    for (std::size_t i = 0; i < 5; ++i) {
        if (flags[i] == 1 && identity[i] == 15) return kErrIdentityWildcard;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        if (flags[i] != 1) continue;
        for (std::size_t e = 1; e < d.decoder_id_count && e < kMaxDecoderIds; ++e) {
            if (digits_of(e)[i] == 15) return kErrDecoderIdWildcard;
        }
    }
    return 0;
}

std::uint16_t decoder_mode_check(std::uint8_t a, std::uint8_t b) { return (a != 0 && a == b) ? kErrDecoderModes : 0; }
