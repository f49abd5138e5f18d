// Images written from what an image decoded to read back the same: cases
// found by fuzzing the decoder.
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "radio/band.h"
#include "radio/radio_data.h"

namespace {

using Image = std::array<std::uint8_t, kImageSize>;

constexpr char kBand[] =
    "@I\n1A2B 3C4D\n@N\n10 11 20 21 30 31 40 41 50 51 60 61\n@V\n2 5 7 1 3 6\n@S\n150.0 155.0 170.0 174.0\n"
    "@T\n1 5 2 10 3 15 4 20 5 25 0.5 1 0.6 2 0.7 3 0.8 4 0.9 5\n1.5 0 2.5 0 3.5 0 4.5 0 5.5 0 0.1 0 0.2 0 0.3 0 "
    "0.4 0 0.5 0\n";

int band_load() {
    const int err = band_file_parse(std::span(reinterpret_cast<const unsigned char*>(kBand), sizeof kBand - 1));
    radio_data().band_id1 = band_tables().id1;
    radio_data().band_id2 = band_tables().id2;
    return err;
}

// Two frequency channels; the second one's mode acknowledges with sequence
// 0, which is empty, and a fixed call follows in the image.
void build_empty_acknowledge() {
    radio_data_clear();
    RadioData& d = radio_data();
    d.band = 1;
    d.channel_count = 2;
    for (std::uint8_t i = 0; i < 2; ++i) {
        Channel& c = d.channels[i];
        c.number = static_cast<std::uint8_t>(i + 1);
        c.steps = static_cast<std::uint16_t>(100 + i);
        c.flag_c6 = 1;
        c.mode_index = i;
    }
    d.tx_offset_count = 1;
    d.mode_count = 2;
    d.signalling_modes[1].ack_on = 1;
    d.signalling_modes[1].fixed_call_on = 1;
    d.ack_seq_count = 1;
    d.fixed_call_count = 1;
    d.fixed_calls[0].length = 2;
    d.fixed_calls[0].digits[0] = 1;
    d.fixed_calls[0].digits[1] = 2;
    d.selcall_tone_count = 16;
    for (std::size_t i = 0; i < 16; ++i) d.selcall_tones[i] = static_cast<std::uint16_t>(1000 + 100 * i);
    d.subaudio_tone_count = 1;
    d.subaudio_tones[0] = 0;
    d.decoder_ids[0].digits = {};
    d.first_tone = 0x80;
}

// Reading drops the single empty acknowledge sequence, but the mode still
// names it: writing must put it back, or the next reading takes the fixed
// call block for it.
TEST(ImageWrittenBack, EmptyAcknowledgeSequenceStillNamedByAModeIsWrittenAgain) {
    build_empty_acknowledge();
    Image first{};
    ASSERT_EQ(radio_image_encode(0, 1, first, band_load), 0);
    ASSERT_EQ(radio_image_decode(1, first, band_load), 0) << radio_image_refusal();
    const RadioData read = radio_data();
    ASSERT_EQ(read.ack_seq_count, 0);
    ASSERT_EQ(read.signalling_modes[1].ack_on, 1);

    Image second{};
    ASSERT_EQ(radio_image_encode(0, 1, second, band_load), 0);
    EXPECT_EQ(second, first);
    ASSERT_EQ(radio_image_decode(1, second, band_load), 0) << radio_image_refusal();
    EXPECT_EQ(radio_data(), read);
}

}  // namespace
