// Frequency, raster, sub-audio tone and tone length conversions at their limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "radio/band.h"
#include "radio/radio_data.h"
#include "radio/values.h"

namespace {

// The text is read as MHz and returned as whole Hz. Leading blanks are skipped and reading ends at
// the first character that doesn't fit, so "430.00001x9" gives 430'000'010 and "68,5" gives 68
// MHz. Decimals past the sixth are dropped, unreadable or negative text gives 0, and large values
// stop at the 32-bit maximum.
TEST(Frequency, FromText) {
    struct Case {
        const char* text;
        std::int32_t hz;
    };
    const Case cases[] = {
        {"146.0125", 146'012'500},
        {"  146.0125", 146'012'500},
        {"146", 146'000'000},
        {"146.", 146'000'000},
        {"146.1234567", 146'123'456},
        {"88.0001", 88'000'100},
        {".5", 500'000},
        {"68,5", 68'000'000},
        {"", 0},
        {"abc", 0},
        {"-5", 0},
        {"430.00001x9", 430'000'010},
        {"99999999999", 2'147'483'647},
        {"2147.483647", 2'147'483'647},
        {"2147.483648", 2'147'483'647},
    };
    for (const Case& c : cases) EXPECT_EQ(freq_from_text(c.text), c.hz) << c.text;
}

// Five decimals are kept by cutting, not rounding: 146'012'509 Hz still prints as 146.01250. The
// result is filled with trailing blanks to nine characters, and below 1 MHz no zero precedes the
// point.
TEST(Frequency, ToText) {
    struct Case {
        std::int32_t hz;
        const char* text;
    };
    const Case cases[] = {
        {146'012'500, "146.01250"},
        {68'000'000, "68.00000 "},
        {470'000'000, "470.00000"},
        {88'000'100, "88.00010 "},
        {146'012'509, "146.01250"},
        {500'000, ".50000   "},
    };
    for (const Case& c : cases) EXPECT_EQ(freq_to_text(c.hz), c.text) << c.hz;
}

TEST(Frequency, ChannelFrequency) {
    radio_data_clear();
    radio_data().band = 1;
    // The last argument picks the raster: 1 means 6250 Hz, so 146'000'000 + 2 * 6250; 0 means 5000
    // Hz.
    EXPECT_EQ(channel_freq(1, 2, 1), 146'012'500);
    EXPECT_EQ(channel_freq(3, 8191, 0), 430'000'000 + 8191 * 5000);
    // No band is passed here, so the one set in radio_data() applies: 146 MHz + 3 * 5000 Hz.
    EXPECT_EQ(channel_freq_text(3, 0), "146.01500");
    EXPECT_EQ(band_base(0), 68'000'000);
    EXPECT_EQ(band_upper(2), 440'000'000);
}

// Raster 0 asks the function to choose the raster with the smaller distance to the frequency.
// Result 173 means the text lay outside the band and was held to its edge, 174 that it was moved
// to a neighbouring step.
TEST(Frequency, TextToSteps) {
    struct Case {
        std::uint8_t band;
        const char* text;
        std::int32_t raster;
        std::uint16_t result;
        std::uint16_t steps;
        std::int32_t raster_used;
    };
    const Case cases[] = {
        {1, "146.0125", 0, 0, 2, 6250},      // 0 to 6250, 2500 to 5000
        {1, "146.015", 0, 0, 3, 5000},       // 2500 to 6250, 0 to 5000
        {1, "146.0", 0, 0, 0, 6250},         // equal distances: 6250
        {1, "146.01", 0, 0, 2, 5000},        // 2500 to 6250, 0 to 5000
        {1, "146.0031", 0, 174, 1, 5000},    // 3100 to 6250, 1900 to 5000: on neither
        {0, "88.0001", 0, 173, 3200, 6250},  // above the band: held to 88 MHz
        {0, "67.9", 5000, 173, 0, 5000},     // below the band
        {0, "88", 5000, 0, 4000, 5000},
        {2, "440.0", 6250, 0, 6400, 6250},
        {3, "430.003", 5000, 174, 1, 5000},   // (3000 + 2499) / 5000 = 1
        {3, "430.0025", 5000, 174, 0, 5000},  // (2500 + 2499) / 5000 = 0
        {1, "146.0031", 6250, 174, 0, 6250},
        {1, "146.0032", 6250, 174, 1, 6250},
        {1, "174.0", 0, 0, 4480, 6250},
    };
    for (const Case& c : cases) {
        // Neither starting value is expected in any row, so the checks below prove that steps and
        // raster are written even when the result is 173 or 174.
        std::uint16_t steps = 9999;
        std::int32_t used = 0;
        EXPECT_EQ(freq_to_steps_band(c.band, c.text, c.raster, steps, used), c.result) << c.text;
        EXPECT_EQ(steps, c.steps) << c.text;
        EXPECT_EQ(used, c.raster_used) << c.text;
    }
    radio_data_clear();
    radio_data().band = 1;
    std::uint16_t steps = 0;
    std::int32_t used = 0;
    EXPECT_EQ(freq_to_steps("146.0125", 0, steps, used), 0);
    EXPECT_EQ(steps, 2);
}

// Values are in eighths of a hertz: 67.0 gives 536, and 67.07 (536.56) rounds to 537. Zero is
// accepted although it lies below the 67 Hz minimum. The upper limit applies before rounding:
// 250.35 is accepted as 2003, while 250.4 is refused though it would round to 2003 too.
TEST(Subaudio, FromText) {
    struct Case {
        const char* text;
        std::uint16_t result;
        std::uint16_t value;
    };
    const Case cases[] = {
        {"67", 0, 536},
        {"67.0", 0, 536},
        {"0", 0, 0},
        {"0.0", 0, 0},
        {"250.3", 0, 2002},
        {"250.35", 0, 2003},
        {"250.4", 177, 0},
        {"66.9", 177, 0},
        {"67.03", 0, 536},
        {"67.07", 0, 537},
        {"88.5", 0, 708},
        {"", 177, 0},
        {"abc", 177, 0},
        {"-67", 177, 0},
        {"nan", 177, 0},
        {"inf", 177, 0},
        {" 100.0Hz", 0, 800},
    };
    for (const Case& c : cases) {
        std::uint16_t value = 0;
        EXPECT_EQ(subaudio_from_text(c.text, value), c.result) << c.text;
        // The value column of a refused row is a filler, so it is not compared.
        if (c.result == 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(subaudio_to_text(536), "67.0");
    EXPECT_EQ(subaudio_to_text(2003), "250.4");
    EXPECT_EQ(subaudio_to_text(0), "0.0");
    EXPECT_EQ(subaudio_to_text(709), "88.6");  // 88.625
}

// The expected numbers fit a unit of 1/480 s: 35 ms is 16.8 units, stored as 17, and 17 units are
// 35.4 ms, read back as 35. Encoding accepts 35 to 500 ms; decoding also takes bytes outside that
// range.
TEST(ToneLength, Conversions) {
    std::uint8_t byte = 0;
    EXPECT_EQ(ms_to_fp24(35, byte), 0);
    EXPECT_EQ(byte, 17);
    EXPECT_EQ(fp24_to_ms(17), 35);
    EXPECT_EQ(ms_to_fp24(500, byte), 0);
    EXPECT_EQ(byte, 240);
    EXPECT_EQ(ms_to_fp24(70, byte), 0);
    EXPECT_EQ(byte, 34);
    EXPECT_EQ(fp24_to_ms(34), 70);  // not 71
    EXPECT_EQ(fp24_to_ms(0), 0);
    EXPECT_EQ(fp24_to_ms(255), 531);
    // The marker must survive the three refused lengths, since a refusal leaves the output byte
    // alone.
    byte = 99;
    EXPECT_EQ(ms_to_fp24(34, byte), 113);
    EXPECT_EQ(ms_to_fp24(501, byte), 113);
    EXPECT_EQ(ms_to_fp24(-1, byte), 113);
    EXPECT_EQ(byte, 99);
    // Every accepted length comes back within a unit.
    for (int ms = 35; ms <= 500; ++ms) {
        ASSERT_EQ(ms_to_fp24(ms, byte), 0);
        EXPECT_NEAR(fp24_to_ms(byte), ms, 2) << ms;
    }
}

// Zero passes in class 0 despite the 300 Hz minimum. Class 0 ends at 2500 Hz, while the rows for
// the higher classes show tones above that passing, up to 3000 Hz.
TEST(SelcallTone, Limits) {
    struct Case {
        std::uint8_t cls;
        std::uint16_t hz;
        std::uint16_t result;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 299, 114},
        {0, 300, 0},
        {0, 2500, 0},
        {0, 2501, 114},
        {1, 2501, 0},
        {2, 3000, 0},
        {3, 3001, 114},
        {1, 299, 114},
        {0, 65535, 114},
    };
    for (const Case& c : cases) EXPECT_EQ(selcall_tone_check_class(c.cls, c.hz), c.result) << c.hz;
    radio_data_clear();
    radio_data().class_summary = 0;
    // This form takes no class argument; the result for 2800 Hz follows class_summary.
    EXPECT_EQ(selcall_tone_check(2800), 114);
    radio_data().class_summary = 2;
    EXPECT_EQ(selcall_tone_check(2800), 0);
}

// The argument is the new table size, and a stored digit equal to or above it blocks the change.
// Results 115 to 118 stand for code_b, code_c, acknowledge sequences and fixed calls, and the
// first hit in that order is reported.
TEST(SelcallTone, ShrinkCheckInOrder) {
    radio_data_clear();
    RadioData& d = radio_data();
    d.code_b = {0, 0, 0, 0, 20};
    // The 255 is not counted as a digit: size 24 passes below while code_c is in use.
    d.code_c = {255, 21, 0, 0, 0};
    d.ack_seq_count = 1;
    d.ack_seqs[0].length = 2;
    d.ack_seqs[0].digits = {0, 128 + 22};  // counted by bits 0 to 4: 22
    d.fixed_call_count = 2;
    d.fixed_calls[0].length = 0;
    d.fixed_calls[0].digits[0] = 31;  // the "!" form is not looked at
    d.fixed_calls[1].length = 1;
    d.fixed_calls[1].digits[0] = 23;
    // Size 15 passes even though digit 22 is stored in a sequence in use.
    EXPECT_EQ(selcall_table_shrink_check(15), 0);
    EXPECT_EQ(selcall_table_shrink_check(20), 117);  // code_b and code_c not in use
    d.fp10_b67 = 3;
    // With code_b in use its digit 20 no longer fits a table of 20, and 115 comes before the 117
    // seen above.
    EXPECT_EQ(selcall_table_shrink_check(20), 115);
    EXPECT_EQ(selcall_table_shrink_check(21), 117);
    d.sum_fixed_call_on = 2;
    // Setting sum_fixed_call_on brings code_c in, so its digit 21 is reported ahead of the
    // sequence's 22.
    EXPECT_EQ(selcall_table_shrink_check(21), 116);
    EXPECT_EQ(selcall_table_shrink_check(22), 117);
    EXPECT_EQ(selcall_table_shrink_check(23), 118);
    EXPECT_EQ(selcall_table_shrink_check(24), 0);
    d.ack_seqs[0].length = 1;  // the high digit is beyond the length now
    EXPECT_EQ(selcall_table_shrink_check(22), 118);
    // A count of 1 leaves just the entry of length 0, so digit 23 in the second entry no longer
    // matters.
    d.fixed_call_count = 1;
    EXPECT_EQ(selcall_table_shrink_check(22), 0);
}

}  // namespace
