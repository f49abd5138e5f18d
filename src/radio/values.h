// Units of the radio data set and their conversions from and to the decimal
// texts that the screens and the report use: channel frequencies (raster steps
// above the band base), sub-audio tones (1/8 Hz), the tone length fp24
// (1/480 s) and the selective-call tone limits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Band base (= lower limit) and upper limit in Hz of band 0 to 3; band values
// outside 0 to 3 are treated as band 0.
std::int32_t band_base(std::uint8_t band);
std::int32_t band_upper(std::uint8_t band);
// Raster in Hz: 6250 when raster_6k25 is 1, else 5000.
inline std::int32_t raster_hz(std::uint8_t raster_6k25) { return raster_6k25 == 1 ? 6250 : 5000; }
// band base + steps x raster.
std::int32_t channel_freq(std::uint8_t band, std::uint16_t steps, std::uint8_t raster_6k25);

// Hz from a decimal MHz text; leading blanks passed over, the first other
// character ends the number, fraction digits after the sixth add nothing.
std::int32_t freq_from_text(std::string_view text);
// MHz text with the point before the 100 kHz digit, down to the 10 Hz digit,
// padded with blanks to 9 characters ("146.01250", "68.00000 ").
std::string freq_to_text(std::int32_t hz);
// freq_to_text of the channel frequency in the band of the radio data set.
std::string channel_freq_text(std::uint16_t steps, std::uint8_t raster_6k25);

// Text to steps in the band of the radio data set. `raster` is 5000, 6250 or
// 0 (choose the one that fits better). Returns 0, 173 (outside the band, the
// frequency is held to the limit) or 174 (not on the raster); the steps and
// the raster used are given back in every case.
std::uint16_t freq_to_steps(std::string_view text, std::int32_t raster, std::uint16_t& steps,
                            std::int32_t& raster_used);
// The same for a given band.
std::uint16_t freq_to_steps_band(std::uint8_t band, std::string_view text, std::int32_t raster, std::uint16_t& steps,
                                 std::int32_t& raster_used);

// Sub-audio tone text ("%f") to 1/8 Hz: 0, or 67.0 to 250.35 Hz; else 177.
std::uint16_t subaudio_from_text(std::string_view text, std::uint16_t& value);
// "%.1f" of value / 8.
std::string subaudio_to_text(std::uint16_t value);

// Tone length in ms (35 to 500, else 113) to fp24 units of 1/480 s.
std::uint16_t ms_to_fp24(int ms, std::uint8_t& value);
// fp24 units to ms as shown (34 shows as 70).
int fp24_to_ms(std::uint8_t value);

// A selective-call tone in Hz: 0, or 300 to 2500 (3000 when class_summary is
// not 0); else 114. The first form uses class_summary of the radio data set.
std::uint16_t selcall_tone_check(std::uint16_t hz);
std::uint16_t selcall_tone_check_class(std::uint8_t class_summary, std::uint16_t hz);

// Whether the selective-call tone table may shrink to n entries: 0, or 115
// (code_b), 116 (code_c), 117 (acknowledge sequences), 118 (fixed calls).
std::uint16_t selcall_table_shrink_check(unsigned n);

// first_tone and first_sub as computed from fp24 and the @T coefficients of the
// loaded band file (when not set by hand).
void first_values_compute(std::uint8_t& first_tone, std::uint8_t& first_sub);
