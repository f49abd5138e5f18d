// Reading a radio data file from arbitrary bytes: every section reader must
// stay inside the input and inside the tables of the radio data set.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/datafile.h"
#include "radio/radio_data.h"

namespace {
int no_band_file() { return 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    radio_data_defaults();
    data_file_parse(std::span<const unsigned char>(data, size), no_band_file);
    // What was read must also be writable again.
    (void)data_file_format();
    return 0;
}
