// Band values the image codec uses from the band module (band database files).
#pragma once

#include <array>
#include <cstdint>

// 1 + the index of the first shift range of radio_data().band_tables that
// holds `hz` (ends included), 0 when none.
std::uint16_t shift_index(std::int32_t hz);
// Index 0 to 2 of the value of `group` nearest to `raw`; ties go to the lower index.
std::uint8_t band_nearest(const std::array<std::uint8_t, 3>& group, int raw);
