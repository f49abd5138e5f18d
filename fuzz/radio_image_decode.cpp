// libFuzzer target: radio_image_decode on any 512 bytes.
//
// The input fills the image (short inputs are padded with 0xFF); the checksum
// is set right so that the fuzzer reaches the decoding behind it, except when
// a 513th byte is given and odd, which keeps the checksum as it comes.
// Every image that decodes is encoded again (the sanitizers watch both
// directions). The round trip is asserted only for the data sets that pass
// the consistency check, the ones the programmer would write to a radio:
// writing such a data set gives an image that reads back, and when no
// frequency appears twice in the tone table, writing what was read back
// gives the same image again.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "radio/band.h"
#include "radio/radio_data.h"
#include "radio/tables.h"

namespace {

constexpr char kBand[] =
    "@I\n1A2B 3C4D\n@N\n10 11 20 21 30 31 40 41 50 51 60 61\n@V\n2 5 7 1 3 6\n"
    "@S\n146.0 150.0 160.0 160.5\n@T\n"
    "1 5 2 10 3 15 4 20 5 25 0.5 1 0.6 2 0.7 3 0.8 4 0.9 5\n"
    "1.5 0 2.5 0 3.5 0 4.5 0 5.5 0 0.1 0 0.2 0 0.3 0 0.4 0 0.5 0\n";

int band_load() {
    const int err = band_file_parse(std::span(reinterpret_cast<const unsigned char*>(kBand), sizeof kBand - 1));
    radio_data().band_id1 = band_tables().id1;
    radio_data().band_id2 = band_tables().id2;
    return err;
}

void set_checksum(std::array<std::uint8_t, kImageSize>& img) {
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < kImageSize; ++i) sum = static_cast<std::uint8_t>(sum + img[i]);
    img[1] = static_cast<std::uint8_t>(~sum);
}

// Whether the selective-call and sub-audio tones of the data set are all
// different (tone positions are looked up by frequency).
bool distinct_tones() {
    const RadioData& d = radio_data();
    std::vector<std::uint16_t> all(d.selcall_tones.begin(), d.selcall_tones.begin() + d.selcall_tone_count);
    all.insert(all.end(), d.subaudio_tones.begin(), d.subaudio_tones.begin() + d.subaudio_tone_count);
    if (special_tone_in_use()) all.push_back(d.special_tone);
    for (auto& t : all) t &= 0x0FFF;
    std::sort(all.begin(), all.end());
    return std::adjacent_find(all.begin(), all.end()) == all.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kImageSize> img;
    img.fill(0xFF);
    std::memcpy(img.data(), data, size < kImageSize ? size : kImageSize);
    const bool keep_checksum = size > kImageSize && (data[kImageSize] & 1);
    if (!keep_checksum) set_checksum(img);

    if (radio_image_decode(1, img, band_load) != 0) return 0;
    const std::uint8_t selcall_count = radio_data().selcall_tone_count;
    const bool writable = radio_data_check_number() == 0;
    const bool distinct = distinct_tones();
    std::array<std::uint8_t, kImageSize> again{};
    if (radio_image_encode(0, 1, again, band_load) != 0 || !writable) return 0;
    const std::uint16_t r = radio_image_decode(1, again, band_load);
    // An image written from a data set that passes the check is read back.
    if (r != 0) {
        fprintf(stderr, "written image refused: %u %s\n", r, radio_image_refusal());
        __builtin_trap();
    }
    // With no frequency twice in the tone table, a second pass changes
    // nothing (unless the selective-call tone table shrank: code_b, cleared
    // when there is no signalling, no longer sizes it).
    if (distinct && radio_data().selcall_tone_count == selcall_count) {
        std::array<std::uint8_t, kImageSize> third{};
        if (radio_image_encode(0, 1, third, band_load) == 0 && third != again) {
            for (std::size_t i = 0; i < kImageSize; ++i)
                if (third[i] != again[i]) fprintf(stderr, "byte %zu: %02X -> %02X\n", i, again[i], third[i]);
            __builtin_trap();
        }
    }
    return 0;
}
