// Selective-call digit codes: text form, the readers with their message
// numbers, the identity checks and the wildcard patterns.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "radio/codes.h"
#include "radio/radio_data.h"

namespace {

using Codes = std::array<std::uint8_t, 5>;

// The radio data is one record for the process, and d refers to that same record, so what a test
// sets through d is what the functions read. A tone count of 32 admits the tone codes 0 to 31;
// tests that need a shorter table lower it.
class CodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        radio_data_clear();
        radio_data().selcall_tone_count = 32;
    }
    RadioData& d = radio_data();
};

std::vector<std::uint8_t> seq_codes(const DigitSeq& s) {
    // The length has two special values: 0 is a single-digit call, which still holds one code, and
    // kCallNotSet is no call at all. Other lengths are the number of codes.
    const std::size_t n = s.length == 0 ? 1 : (s.length == kCallNotSet ? 0 : s.length);
    return {s.digits.begin(), s.digits.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST_F(CodesTest, DigitCharacters) {
    const std::uint8_t codes[] = {0, 9, 10, 14, 17, 18, 31, 32, 33, 64, 68, 128, 132, 255, 0xC1};
    EXPECT_EQ(digits_to_text(codes, sizeof codes), "09AEHJW*!YYZZXZ");
    EXPECT_EQ(digits_to_text(codes, kCallNotSet), "");
    const std::uint8_t call[] = {5, 1};
    // Length 0 puts ! before the first code and ignores the second.
    EXPECT_EQ(digits_to_text(call, 0), "!5");
    // A count longer than the codes given stops at their end.
    EXPECT_EQ(digits_to_text(std::span<const std::uint8_t>(codes, 2), 30), "09");
}

TEST_F(CodesTest, CharToDigit) {
    struct Case {
        char c;
        std::uint16_t result;
        std::uint8_t code;
    };
    const Case cases[] = {
        {'0', 0, 0},   {'9', 0, 9},   {'A', 0, 10},  {'d', 0, 13},  {'f', 0, 15},  {'H', 0, 17},   {'J', 0, 18},
        {'w', 0, 31},  {'!', 0, 33},  {'*', 0, 32},  {'x', 0, 255}, {'Y', 0, 64},  {'z', 0, 128},  {'E', 175, 0},
        {'e', 175, 0}, {'I', 175, 0}, {'i', 175, 0}, {' ', 175, 0}, {'#', 175, 0}, {'\0', 175, 0}, {'\xE9', 175, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t code = 77;
        EXPECT_EQ(char_to_digit(c.c, code), c.result) << c.c;
        if (c.result == 0) {
            EXPECT_EQ(code, c.code) << c.c;
        }
    }
}

TEST_F(CodesTest, ToneCodesMustBeInTheToneTable) {
    std::uint8_t code = 0;
    // A tone code must be below the count: with 16 tones F, code 15, passes and G, code 16, does
    // not. X and * are no tones and pass even with an empty table.
    d.selcall_tone_count = 16;
    EXPECT_EQ(char_to_digit('F', code), 0);
    EXPECT_EQ(code, 15);
    EXPECT_EQ(char_to_digit('G', code), 175);
    d.selcall_tone_count = 15;
    EXPECT_EQ(char_to_digit('f', code), 175);
    d.selcall_tone_count = 0;
    EXPECT_EQ(char_to_digit('0', code), 175);
    EXPECT_EQ(char_to_digit('X', code), 0);  // not a tone: always accepted
    EXPECT_EQ(char_to_digit('*', code), 0);
}

TEST_F(CodesTest, FiveCharacterCodes) {
    struct Case {
        const char* text;
        std::uint16_t code_b, identity, code_c;
    };
    const Case cases[] = {
        {"12345", 0, 0, 92},
        {"1234F", 0, 0, 92},
        {"1234A", 0, 84, 92},
        {"123X5", 80, 84, 0},
        {"X2X45", 80, 84, 0},
        {"XXX45", 80, 84, 92},
        {"12Y45", 80, 84, 90},
        {"1234Z", 80, 84, 90},
        {"12E45", 80, 84, 90},
        {"1234", 80, 84, 90},
        {"xx345", 80, 84, 0},
        // "*" and "!" have no tone: the image could only hold another digit.
        {"*2345", 80, 84, 90},
        {"12!45", 80, 84, 90},
        {"*X345", 80, 84, 90},
        {"1X!45", 80, 84, 90},
    };
    for (const Case& c : cases) {
        Codes codes{};
        EXPECT_EQ(code_b_from_text(c.text, codes), c.code_b) << c.text;
        EXPECT_EQ(identity_from_text(c.text, codes), c.identity) << c.text;
        EXPECT_EQ(code_c_from_text(c.text, codes), c.code_c) << c.text;
    }
    Codes codes{};
    ASSERT_EQ(code_c_from_text("1X2X3", codes), 0);
    EXPECT_EQ(codes, (Codes{1, 255, 2, 255, 3}));
    ASSERT_EQ(identity_from_text("0F915", codes), 0);
    EXPECT_EQ(codes, (Codes{0, 15, 9, 1, 5}));
    // A refused text leaves the codes alone.
    EXPECT_EQ(identity_from_text("0F9A5", codes), 84);
    EXPECT_EQ(codes, (Codes{0, 15, 9, 1, 5}));
}

TEST_F(CodesTest, AcknowledgeSequences) {
    struct Case {
        const char* text;
        std::uint16_t result;
        std::vector<std::uint8_t> codes;
    };
    const Case cases[] = {
        {"", 0, {}},
        {"123", 0, {1, 2, 3}},
        {"1*2", 0, {1, 32, 2}},
        {"ZZZZZ", 0, {128, 129, 130, 131, 132}},
        {"1ZZZZZ2ZZZZZ", 0, {1, 128, 129, 130, 131, 132, 2, 128, 129, 130, 131, 132}},
        {"ZZZZ", 72, {}},
        {"ZZ1ZZZ", 72, {}},
        {"ZZZZZZ", 72, {}},
        {"*12", 370, {}},
        {"ZZZZZ*", 370, {}},
        {"Y1", 0, {64, 1}},
        {"12 34", 0, {1, 2}},
        {"1E", 175, {}},
        {"1234567890123456789012345678901234", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5,
                                                   6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
    };
    for (const Case& c : cases) {
        DigitSeq seq{};
        seq.length = 99;
        EXPECT_EQ(ack_from_text(c.text, seq), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(seq.length, c.codes.size()) << c.text;
            EXPECT_EQ(std::vector<std::uint8_t>(seq.digits.begin(), seq.digits.begin() + seq.length), c.codes)
                << c.text;
        } else {
            EXPECT_EQ(seq.length, 99) << c.text;
        }
    }
}

TEST_F(CodesTest, FixedCalls) {
    struct Case {
        const char* text;
        std::uint16_t result;
        std::uint8_t length;
        std::vector<std::uint8_t> codes;
    };
    // A leading ! asks for exactly one digit: more or none gives 372, and a ! further on gives
    // 371. Runs of Y and Z must be five long, and the run that began first decides the number, so
    // YYYYZ gives 70 and ZZZZY 71.
    const Case cases[] = {
        {"", 0, 255, {}},
        {" 12", 0, 255, {}},  // a blank ends the text at once
        {"!5", 0, 0, {5}},
        {"!X", 0, 0, {255}},
        {"!55", 372, 0, {}},
        {"!", 372, 0, {}},
        {"5!", 371, 0, {}},
        {"!!", 371, 0, {}},
        {"!Z", 71, 0, {}},
        {"!Y", 70, 0, {}},
        {"!*", 370, 0, {}},
        {"!e", 175, 0, {}},
        {"12YYYYY3", 0, 8, {1, 2, 64, 65, 66, 67, 68, 3}},
        {"YYYY", 70, 0, {}},
        {"YYYYZ", 70, 0, {}},
        {"ZZZZZ", 0, 5, {128, 129, 130, 131, 132}},
        {"ZZZZ", 71, 0, {}},
        {"ZZZZY", 71, 0, {}},
        {"*1", 370, 0, {}},
        {"1*2", 0, 3, {1, 32, 2}},
    };
    for (const Case& c : cases) {
        DigitSeq seq{};
        seq.length = 99;
        EXPECT_EQ(fixed_call_from_text(c.text, seq), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(seq.length, c.length) << c.text;
            EXPECT_EQ(seq_codes(seq), c.codes) << c.text;
            // An accepted call must come back as the text it was read from. The blank-led text is
            // the exception, as it was read as no call.
            EXPECT_EQ(digits_to_text(seq), c.length == 255 ? "" : std::string(c.text)) << c.text;
        }
    }
}

TEST_F(CodesTest, IdentityDigitCheck) {
    d.decoder_id_count = 3;
    d.decoder_ids[1].digits = {1, 2, 3, 4, 5};
    d.decoder_ids[2].digits = {6, 7, 8, 9, 10};
    d.decoder_ids[3].digits = {4, 4, 4, 4, 4};                    // beyond the count
    EXPECT_EQ(identity_digit_check(4, Codes{0, 0, 0, 0, 4}), 0);  // not checked without sum_m16
    d.sum_m16 = 2;
    EXPECT_EQ(identity_digit_check(4, Codes{0, 0, 0, 0, 4}), 85);
    EXPECT_EQ(identity_digit_check(4, Codes{0, 0, 0, 0, 0}), 87);  // entry 1 holds 4
    EXPECT_EQ(identity_digit_check(1, Codes{0, 0, 0, 0, 0}), 87);  // mode 1 reserves 10: entry 2
    EXPECT_EQ(identity_digit_check(1, Codes{1, 1, 1, 1, 1}), 87);
    EXPECT_EQ(identity_digit_check(0, Codes{1, 1, 1, 1, 1}), 0);
    d.decoder_id_count = 1;
    EXPECT_EQ(identity_digit_check(4, Codes{0, 0, 0, 0, 0}), 0);
}

TEST_F(CodesTest, WildcardDigitCheck) {
    // A flag marks a position as a wildcard, and F, code 15, may not stand in such a position. The
    // identity has its F last, which is where this flag is.
    const Codes last{0, 0, 0, 0, 1};
    const Codes identity{1, 2, 3, 4, 15};
    EXPECT_EQ(wildcard_digit_check(last, identity), 0);  // signalling not in use
    d.signalling_used = 1;
    EXPECT_EQ(wildcard_digit_check(last, identity), 0);  // no decoder summary
    d.sum_m05 = 1;
    EXPECT_EQ(wildcard_digit_check(last, identity), 0);  // m05 does not count
    d.sum_m07 = 2;
    EXPECT_EQ(wildcard_digit_check(last, identity), 88);
    EXPECT_EQ(wildcard_digit_check(Codes{1, 0, 0, 0, 0}, identity), 0);
    d.decoder_id_count = 2;
    // The listed identity has its F in the first position, so a flag there gives 89, while a flag
    // on the second position meets no F in either.
    d.decoder_ids[1].digits = {15, 0, 0, 0, 0};
    EXPECT_EQ(wildcard_digit_check(Codes{1, 0, 0, 0, 0}, identity), 89);
    EXPECT_EQ(wildcard_digit_check(Codes{0, 1, 0, 0, 0}, identity), 0);
    // The identity's own F at a later wildcard position is found before the
    // listed identity's F at an earlier one.
    EXPECT_EQ(wildcard_digit_check(Codes{1, 0, 0, 0, 1}, identity), 88);
}

TEST_F(CodesTest, DecoderModeCheck) {
    EXPECT_EQ(decoder_mode_check(0, 0), 0);
    // The same mode twice is refused, but 0 with 0 passes above.
    EXPECT_EQ(decoder_mode_check(2, 2), 83);
    EXPECT_EQ(decoder_mode_check(2, 3), 0);
}

TEST_F(CodesTest, WildcardPatterns) {
    struct Case {
        Codes wildcard;
        std::uint8_t index;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 0},
        {{0, 0, 0, 0, 1}, 1},
        {{1, 0, 0, 0, 0}, 5},
        {{0, 0, 0, 1, 1}, 6},
        {{1, 0, 0, 0, 1}, 12},
        {{1, 1, 0, 0, 0}, 15},
        {{0, 1, 0, 1, 0}, 10},
        {{1, 1, 1, 0, 0}, 15},
        {{0, 0, 1, 1, 1}, 15},
    };
    for (const Case& c : cases) {
        d.id_wildcard = c.wildcard;
        EXPECT_EQ(pattern_index(), c.index);
    }
    for (std::uint8_t i = 0; i < 16; ++i) {
        Codes flags{};
        pattern_flags(i, flags);
        d.id_wildcard = flags;
        EXPECT_EQ(pattern_index(), i);
    }
    Codes flags{9, 9, 9, 9, 9};
    pattern_flags(16, flags);
    EXPECT_EQ(flags, Codes{});
}

TEST_F(CodesTest, WildcardsFromCodeAndPatternApply) {
    wildcards_from_code(Codes{255, 1, 2, 255, 3});
    EXPECT_EQ(d.id_wildcard, (Codes{1, 0, 0, 1, 0}));
    // As the binary number 10010 it is the eighth of the ten two-flag patterns, which begin at
    // index 6, so 6 + 7 = 13.
    EXPECT_EQ(pattern_index(), 13);  // 0b10010 = 18
    d.code_c = {1, 255, 2, 255, 3};
    // The pattern moves the wildcards, and the digits 1, 2, 3 keep their order in the positions
    // left free.
    pattern_apply_code_c(15);  // 24: the first two positions
    EXPECT_EQ(d.code_c, (Codes{255, 255, 1, 2, 3}));
    // Four positions are free for three digits, so the fourth is filled with 0. The next call then
    // counts that 0 as a digit and fills one more.
    pattern_apply_code_c(1);  // the last position; the digits run out
    EXPECT_EQ(d.code_c, (Codes{1, 2, 3, 0, 255}));
    pattern_apply_code_c(0);
    EXPECT_EQ(d.code_c, (Codes{1, 2, 3, 0, 0}));
}

}  // namespace
