// Selective-call digit codes, their one-character text form, the readers of
// typed codes with their checks, and the table of identity wildcard patterns.
//
// Digit codes: 0 to 9 "0" to "9", 10 to 17 "A" to "H", 18 to 31 "J" to "W"
// (tones, indexes into selcall_tones), 32 "*", 33 "!", 64 to 68 "Y" (a group
// of five), 128 to 132 "Z" (a group of five), 255 "X" (wildcard / unset).
// Results are 0 or message numbers of "zafkor\\\\zafkor".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "radio/radio_data.h"

inline constexpr std::uint8_t kDigitStar = 32;
inline constexpr std::uint8_t kDigitBang = 33;
inline constexpr std::uint8_t kDigitY = 64;
inline constexpr std::uint8_t kDigitZ = 128;

// The character of one digit code ("?" for a code that has none).
char digit_char(std::uint8_t code);
// Text of `count` codes: count 255 gives "", count 0 "!" and the character of
// codes[0] (the special fixed-call form). Never reads past `codes`.
std::string digits_to_text(std::span<const std::uint8_t> codes, std::uint8_t count);
// The text of an acknowledge sequence or fixed call.
inline std::string digits_to_text(const DigitSeq& seq) { return digits_to_text(seq.digits, seq.length); }

// One typed character to a digit code: 0 or 175. Tone codes must be below
// selcall_tone_count.
std::uint16_t char_to_digit(char c, std::uint8_t& code);

// The five characters of code_b (80), the radio identity (84) and code_c
// (90, 92: one or two X needed). A text shorter than five is refused; code_b
// and code_c also refuse "*" and "!", which have no tone-table position.
std::uint16_t code_b_from_text(std::string_view text, std::array<std::uint8_t, 5>& codes);
std::uint16_t identity_from_text(std::string_view text, std::array<std::uint8_t, 5>& codes);
std::uint16_t code_c_from_text(std::string_view text, std::array<std::uint8_t, 5>& codes);

// id_wildcard from code_c: position i is 1 when code i is 255.
void wildcards_from_code(const std::array<std::uint8_t, 5>& codes);

// The 16 wildcard patterns (bit 4 = first position).
inline constexpr std::array<std::uint8_t, 16> kWildcardPatterns =
    {0, 1, 2, 4, 8, 16, 3, 5, 6, 9, 10, 12, 17, 18, 20, 24};
// Index of the pattern formed by id_wildcard; 15 when it is not in the table.
std::uint8_t pattern_index();
// The five flags of pattern `index` (all 0 for an index outside the table).
void pattern_flags(std::uint8_t index, std::array<std::uint8_t, 5>& flags);
// code_c rearranged to pattern `index`: marked positions get 255, the others
// in order the digits of code_c that were not 255 (0 when they run out).
void pattern_apply_code_c(std::uint8_t index);

// Acknowledge sequence text (up to 30 characters, ending at a blank) to a
// sequence: 0, 175, 72 (Z group of five not complete), 370 ("*" first).
std::uint16_t ack_from_text(std::string_view text, DigitSeq& out);
// Fixed call text to a call: as ack_from_text with Z groups (71) and Y groups
// (70); "!" only first (371) and then exactly one more character (372),
// stored as length 0; an empty text gives length 255 (call not set).
std::uint16_t fixed_call_from_text(std::string_view text, DigitSeq& out);

// Reserved identity digit (10 for mode 1, else mode) in the identity (85) or
// in decoder_ids entries 1 and on (87); only when sum_m16 is not 0.
std::uint16_t identity_digit_check(std::uint8_t mode, const std::array<std::uint8_t, 5>& identity);
// Digit 15 at a wildcard position of the identity (88) or of decoder_ids
// entries 1 and on (89); 88 wins wherever the two are found. Only when
// signalling is in use with one of the decoder summaries.
std::uint16_t wildcard_digit_check(const std::array<std::uint8_t, 5>& flags,
                                   const std::array<std::uint8_t, 5>& identity);
// 83 when a is not 0 and equals b.
std::uint16_t decoder_mode_check(std::uint8_t a, std::uint8_t b);
