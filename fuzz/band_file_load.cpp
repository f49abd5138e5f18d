// Parsing a band database file from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "radio/band.h"

// Looks values up in whatever tables the parse left, even after an error; the reset keeps one
// input's tables from reaching the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    band_reset();
    band_file_parse(std::span<const unsigned char>(data, size));
    std::uint8_t first = 0, sub = 0;
    band_first_values(500, 2, 1, 3, first, sub);
    band_first_values(35, 0, 0, 0, first, sub);
    (void)shift_index(160000000);
    return 0;
}
