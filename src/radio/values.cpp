/*
 * Converts between the numbers kept in the radio data set and the texts and units shown to the
 * user, and checks values against their limits. Frequency text becomes hertz first and then raster
 * steps above the band base. The _band and _class forms take their setting as an argument, while
 * the shorter forms read it from radio_data(), so the data set must already hold the band or
 * class_summary meant. The data set is only read here; results go back through return values and
 * reference parameters.
 */
#include "radio/values.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "radio/band.h"
#include "radio/radio_data.h"

namespace {

constexpr std::int32_t kBandBase[4] = {68'000'000, 146'000'000, 400'000'000, 430'000'000};
// Shares its index with kBandBase. The widest band spans 40 MHz, which is 8000 steps of 5000 Hz
// and fits the 16-bit step count.
constexpr std::int32_t kBandUpper[4] = {88'000'000, 174'000'000, 440'000'000, 470'000'000};

constexpr std::uint16_t kErrFreqOutside = 173;
constexpr std::uint16_t kErrFreqRaster = 174;
constexpr std::uint16_t kErrSubaudio = 177;
constexpr std::uint16_t kErrToneLength = 113;
constexpr std::uint16_t kErrSelcallTone = 114;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::int32_t band_base(std::uint8_t band) { return kBandBase[band < 4 ? band : 0]; }
std::int32_t band_upper(std::uint8_t band) { return kBandUpper[band < 4 ? band : 0]; }

std::int32_t channel_freq(std::uint8_t band, std::uint16_t steps, std::uint8_t raster_6k25) {
    return band_base(band) + static_cast<std::int32_t>(steps) * raster_hz(raster_6k25);
}

std::int32_t freq_from_text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    // Accumulated wide and held at the 32-bit limit, so that a long run of
    // digits cannot overflow.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Stays in whole hertz, each digit adding a multiple of 1 MHz, so no floating-point error can
    // push a frequency off its raster.
    std::int64_t hz = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        hz = hz * 10 + (text[i] - '0') * 1'000'000LL;
        if (hz > kMax) hz = kMax + 1;  // stays above the limit from here on
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Integer division brings this to 0 after the sixth fraction digit, so further digits are
        // consumed without effect.
        std::int64_t place = 100'000;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            hz += (text[i] - '0') * place;
            place /= 10;
            ++i;
        }
    }
    return static_cast<std::int32_t>(hz > kMax ? kMax : hz);
}

std::string freq_to_text(std::int32_t hz) {
    std::string out;
    // Widened so that even the lowest 32-bit value can be negated.
    std::int64_t v = hz;
    if (v < 0) {
        out.push_back('-');
        v = -v;
    }
    bool started = false;
    // Ends at the 10 Hz digit; a 1 Hz digit would be cut, not rounded. Band bases and both rasters
    // are multiples of 10 Hz, so channel frequencies lose nothing.
    for (std::int64_t p = 1'000'000'000; p >= 10; p /= 10) {
        int q = static_cast<int>((v / p) % 10);
        if (p == 100'000) {
            out.push_back('.');
            started = true;
        }
        // Leading zeros are dropped only before the point, so 500000 Hz gives ".50000" plus
        // padding.
        if (!started && q == 0) continue;
        out.push_back(static_cast<char>('0' + q));
        started = true;
    }
    while (out.size() < 9) out.push_back(' ');
    return out;
}

std::string channel_freq_text(std::uint16_t steps, std::uint8_t raster_6k25) {
    return freq_to_text(channel_freq(radio_data().band, steps, raster_6k25));
}

std::uint16_t freq_to_steps_band(std::uint8_t band, std::string_view text, std::int32_t raster, std::uint16_t& steps,
                                 std::int32_t& raster_used) {
    std::uint16_t result = 0;
    std::int32_t f = freq_from_text(text);
    const std::int32_t lower = band_base(band);
    const std::int32_t upper = band_upper(band);
    if (f < lower) {
        f = lower;
        result = kErrFreqOutside;
    } else if (f > upper) {
        f = upper;
        result = kErrFreqOutside;
    }
    // Not negative after the clamping above, which the remainders below rely on.
    const std::int32_t d = f - lower;
    if (raster <= 0) {
        // Folds the remainder into the distance to the nearest raster point, above or below. An
        // offset of 12500 is 0 away from the 6250 raster and 2500 from the 5000 one, so 6250 is
        // chosen; a tie also gives 6250.
        std::int32_t d6250 = d % 6250;
        if (d6250 > 3125) d6250 = 6250 - d6250;
        std::int32_t d5000 = d % 5000;
        if (d5000 > 2500) d5000 = 5000 - d5000;
        raster = d5000 < d6250 ? 5000 : 6250;
    }
    // An outside frequency keeps its 173, even if the limit is off the raster.
    if (result == 0 && d % raster != 0) result = kErrFreqRaster;
    // Rounds to the nearest step, an exact half going down: with raster 5000, 7500 gives 1 and
    // 7501 gives 2.
    steps = static_cast<std::uint16_t>((d + raster / 2 - 1) / raster);
    raster_used = raster;
    return result;
}

std::uint16_t freq_to_steps(std::string_view text, std::int32_t raster, std::uint16_t& steps,
                            std::int32_t& raster_used) {
    return freq_to_steps_band(radio_data().band, text, raster, steps, raster_used);
}

std::uint16_t subaudio_from_text(std::string_view text, std::uint16_t& value) {
    // sscanf needs a terminating zero, which a string_view does not promise.
    std::string copy(text);
    double x = 0;
    if (std::sscanf(copy.c_str(), "%lf", &x) != 1) return kErrSubaudio;
    if (x == 0.0) {
        value = 0;
        return 0;
    }
    // Written as a negated range so that a NaN, which %lf can read, is refused too.
    if (!(x >= 67.0 && x <= 250.35)) return kErrSubaudio;
    // Cuts to sixteenths, then rounds a half eighth up: 67.1 gives 1073, then 537, shown again as
    // 67.1.
    const int t = static_cast<int>(x * 16.0);
    value = static_cast<std::uint16_t>(t / 2 + (t % 2 != 0 ? 1 : 0));
    return 0;
}

std::string subaudio_to_text(std::uint16_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", value / 8.0);
    return buffer;
}

std::uint16_t ms_to_fp24(int ms, std::uint8_t& value) {
    if (ms < 35 || ms > 500) return kErrToneLength;
    // Counts half units, then rounds up to a whole one: 70 ms gives 67, raised to 68, stored as
    // 34. The limit of 500 ms gives 240, which fits the byte.
    int t = ms * 2000 / 2083;
    if (t % 2 != 0) ++t;
    value = static_cast<std::uint8_t>(t / 2);
    return 0;
}

int fp24_to_ms(std::uint8_t value) {
    int t = value * 2083 / 500 + 1;
    // Value 34 arrives here as 142 and would show as 71, not the 70 that ms_to_fp24 turns into 34.
    if (t == 142) t = 140;
    return t / 2;
}

std::uint16_t selcall_tone_check_class(std::uint8_t class_summary, std::uint16_t hz) {
    if (hz == 0) return 0;
    const std::uint16_t upper = class_summary != 0 ? 3000 : 2500;
    return (hz >= 300 && hz <= upper) ? 0 : kErrSelcallTone;
}

std::uint16_t selcall_tone_check(std::uint16_t hz) { return selcall_tone_check_class(radio_data().class_summary, hz); }

namespace {
// Whether one of the first `length` digits (at most the record's 30) has
// bits 0 to 4 at n or more.
bool digits_reach(const DigitSeq& seq, unsigned n) {
    const std::size_t length = seq.length < kMaxSeqDigits ? seq.length : kMaxSeqDigits;
    for (std::size_t i = 0; i < length; ++i) {
        if ((seq.digits[i] & 0x1Fu) >= n) return true;
    }
    return false;
}
}  // namespace

// Entries count from 0, so a digit equal to n already lies past the smaller table. The checks run
// in order and the first hit decides the number returned.
std::uint16_t selcall_table_shrink_check(unsigned n) {
    if (n <= 15) return 0;
    const RadioData& d = radio_data();
    if (d.fp09_b67 == 3 || d.fp10_b67 == 3) {
        for (std::uint8_t c : d.code_b) {
            if (c >= n) return 115;
        }
    }
    if (d.sum_m05 != 0 || d.sum_fixed_call_on != 0) {
        for (std::uint8_t c : d.code_c) {
            if (c != kDigitUnset && (c & 0x1Fu) >= n) return 116;
        }
    }
    for (std::size_t i = 0; i < d.ack_seq_count && i < kMaxAckSeqs; ++i) {
        if (d.ack_seqs[i].length != 0 && digits_reach(d.ack_seqs[i], n)) return 117;
    }
    for (std::size_t i = 0; i < d.fixed_call_count && i < kMaxFixedCalls; ++i) {
        if (d.fixed_calls[i].length != 0 && digits_reach(d.fixed_calls[i], n)) return 118;
    }
    return 0;
}

void first_values_compute(std::uint8_t& first_tone, std::uint8_t& first_sub) {
    const RadioData& d = radio_data();
    // Passes the tone length as rounded by fp24_to_ms, so a stored 34 enters the computation as 70
    // ms.
    band_first_values(fp24_to_ms(d.fp24), d.fp15_mode, d.fp07_b6, d.fp12_b67, first_tone, first_sub);
}
