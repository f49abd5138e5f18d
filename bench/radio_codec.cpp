// Images decoded and encoded per second, with the band values parsed from
// memory (the codec alone) and with the band file read from the resource tree
// on each conversion (as the programmer does).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>

#include "radio/band.h"
#include "radio/radio_data.h"
#include "shell/directory.h"

namespace {

constexpr char kBand[] =
    "@I\n1A2B 3C4D\n@N\n10 11 20 21 30 31 40 41 50 51 60 61\n@V\n2 5 7 1 3 6\n"
    "@S\n146.0 150.0 160.0 160.5\n@T\n"
    "1 5 2 10 3 15 4 20 5 25 0.5 1 0.6 2 0.7 3 0.8 4 0.9 5\n"
    "1.5 0 2.5 0 3.5 0 4.5 0 5.5 0 0.1 0 0.2 0 0.3 0 0.4 0 0.5 0\n";

// Stands in for the band file: parses the text above into the shared band tables, then copies both
// band ids into the radio data. The ids are copied even when the parse fails; the caller learns of
// that from the returned code.
int memory_band_load() {
    // The - 1 leaves out the literal's closing NUL, so the parser gets the text alone.
    const int err = band_file_parse(std::span(reinterpret_cast<const unsigned char*>(kBand), sizeof kBand - 1));
    radio_data().band_id1 = band_tables().id1;
    radio_data().band_id2 = band_tables().id2;
    return err;
}

int file_band_load() { return band_file_load(); }

// A six-channel radio in the 146-174 MHz band with sub-audio tones and
// five-tone signalling.
void build_sample() {
    // The radio data is shared by all the benchmarks here, so it goes back to its defaults before
    // the fields below are set.
    radio_data_defaults();
    RadioData& d = radio_data();
    d.band = 1;
    const std::uint16_t steps[6] = {1000, 1004, 1008, 2000, 2040, 3000};
    for (std::uint8_t i = 0; i < 6; ++i) {
        Channel& c = d.channels[i];
        c.number = static_cast<std::uint8_t>(i + 1);
        c.raster_6k25 = 1;
        c.channel_class = 2;
        c.steps = steps[i];
        c.flag_c6 = 1;
        // Both indexes must stay below the counts set further down (2 offsets, 3 modes). Channel 3
        // (i = 2) gets offset 0 and mode 2, channel 4 (i = 3) offset 1 and mode 0.
        c.tx_offset_index = i < 3 ? 0 : 1;
        c.mode_index = i % 3;
    }
    d.channel_count = 6;
    d.tx_offsets[0] = 0;
    // A negative offset is held modulo 65536, so -736 is stored as 64800.
    d.tx_offsets[1] = static_cast<std::uint16_t>(-736);
    d.tx_offset_count = 2;
    // The values go in by position, so they depend on the order of the members in SignallingMode.
    d.signalling_modes[0] = SignallingMode{0, 0, 0, 0, 1, 0, 1, 0, 1, 0};
    d.signalling_modes[1] = SignallingMode{1, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    d.signalling_modes[2] = SignallingMode{2, 2, 0, 1, 1, 0, 1, 0, 1, 0};
    d.mode_count = 3;
    d.subaudio_tones[0] = 0;
    d.subaudio_tones[1] = 708;
    d.subaudio_tones[2] = 1000;
    d.subaudio_tone_count = 3;
    d.ack_seqs[0].length = 5;
    d.ack_seqs[0].digits = {1, 2, 3, 4, 5};
    d.ack_seq_count = 1;
    d.fixed_calls[0].length = 5;
    d.fixed_calls[0].digits = {2, 3, 4, 5, 6};
    d.fixed_calls[1].length = 5;
    d.fixed_calls[1].digits = {9, 9, 0, 0, 1};
    d.fixed_call_count = 2;
    // Tone frequencies in Hz, the index being the digit: digit 1 is 1060 Hz.
    const std::uint16_t zvei[16] = {
        2400, 1060, 1160, 1270, 1400, 1530, 1670, 1830, 2000, 2200, 2800, 810, 970, 885, 2600, 680};
    for (int i = 0; i < 16; ++i) d.selcall_tones[i] = zvei[i];
    d.selcall_tone_count = 16;
    d.decoder_id_count = 1;
    d.decoder_ids[0].digits = {1, 2, 3, 4, 5};
    d.user_function = {1, 2, 0, 0};
    d.fp24 = 34;
    d.sum_ack_on = d.sum_m16 = d.sum_fixed_call_on = 1;
    d.subaudio_used = d.signalling_used = 1;
}

void BM_Encode(benchmark::State& state, BandLoader load) {
    build_sample();
    std::array<std::uint8_t, kImageSize> img{};
    for (auto _ : state) {
        if (radio_image_encode(0, 1, img, load) != 0) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(img.data());
    }
    // One image per iteration, so the reported items per second are images per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_Decode(benchmark::State& state, BandLoader load) {
    build_sample();
    std::array<std::uint8_t, kImageSize> img{};
    // The image to decode is made once, outside the timed loop. It needs the band values too, so
    // the loader must already work here.
    if (radio_image_encode(0, 1, img, load) != 0) state.SkipWithError("encode failed");
    for (auto _ : state) {
        if (radio_image_decode(1, img, load) != 0) state.SkipWithError("decode failed");
        // Uses a value from the shared radio data, since the decoder hands back only an error
        // code.
        benchmark::DoNotOptimize(radio_data().channel_count);
    }
    state.SetItemsProcessed(state.iterations());
}

void use_resource_band_files() { mmi_put_directory(DIR_SYSTEM, ZAF_SOURCE_DIR "/resources/"); }

BENCHMARK_CAPTURE(BM_Encode, band_in_memory, memory_band_load);
BENCHMARK_CAPTURE(BM_Decode, band_in_memory, memory_band_load);
// Setup runs before the benchmark function, so the directory is in place for the first load and
// setting it is not timed.
BENCHMARK_CAPTURE(BM_Encode, band_file, file_band_load)->Setup([](const benchmark::State&) {
    use_resource_band_files();
});
BENCHMARK_CAPTURE(BM_Decode, band_file, file_band_load)->Setup([](const benchmark::State&) {
    use_resource_band_files();
});

}  // namespace
