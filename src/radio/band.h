// Band database files: per frequency band the two identifiers written into the
// image, the @N and @V calibration groups, the shift ranges (frequencies at
// which a channel needs the shift flag) and the @T timing coefficients.
// The files live in the system directory and are read each time an image is
// encoded or decoded and each time a data file is read or written.
#pragma once

#include <array>
#include <cstdint>
#include <span>

inline constexpr int SHIFT_RANGES_MAX = 1000;

struct ShiftRange {
    std::int32_t low = -1;
    std::int32_t high = -1;
};

struct BandTables {
    std::uint16_t id1 = 0;  // @I, as loaded last (also put into band_id1/band_id2)
    std::uint16_t id2 = 0;
    std::array<ShiftRange, SHIFT_RANGES_MAX> shift_ranges{};
    // Group 0 serves when class_summary is not 0 (mixed or wide channels),
    // group 1 when it is 0.
    std::array<std::array<std::uint8_t, 6>, 2> n_groups{};
    std::array<std::array<std::uint8_t, 3>, 2> v_groups{};
    // @T: [half][row][column c0..c3].
    std::array<std::array<std::array<double, 4>, 5>, 2> t{};
};

const BandTables& band_tables();
// Back to the start state: no identifiers, no shift ranges, zero tables.
void band_reset();

// File name of a band (0 to 3), nullptr for any other value.
const char* band_file_name(int band);

// Loads the band file of `band` of the radio data set from the system
// directory and puts the identifiers into band_id1 and band_id2. Returns 0 or
// 309 (cannot open), 321 (too many shift ranges), 322 (@I), 323 (@N),
// 324 (@V), 325 (@T).
int band_file_load();
// The same for a given band; the identifiers stay in band_tables().
int band_file_load_band(int band);
// Parses the bytes of a band file (the part of the load after opening).
int band_file_parse(std::span<const unsigned char> bytes);

// 1 + the index of the first shift range holding the frequency, 0 for none.
int shift_index(std::int32_t hz);
// Index 0 to 2 of the value nearest to raw; ties go to the lower index.
int band_nearest(std::span<const std::uint8_t, 3> group, int raw);

// The groups chosen by class_summary.
std::span<const std::uint8_t, 6> band_n_group(int class_summary);
std::span<const std::uint8_t, 3> band_v_group(int class_summary);
// Nearest pair (entries 0, 2, 4 of the @N group) and nearest @V value.
int band_pair_nearest(int class_summary, int raw);
int band_level_nearest(int class_summary, int raw);

// first_tone and first_sub computed from the tone length in ms through the @T
// coefficients: half 1 when fp15_mode is 2 or 5, row fp12_b67 + 1 when fp07_b6
// is 1 (else row 0); each value (x c0 + c1) / 10 resp. (x c2 + c3) / 10,
// truncated and held to 0..127.
void band_first_values(int ms, int fp15_mode, int fp07_b6, int fp12_b67, std::uint8_t& first_tone,
                       std::uint8_t& first_sub);
