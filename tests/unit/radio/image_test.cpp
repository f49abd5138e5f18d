// The EEPROM image codec: round trips over varied data sets, the byte layout
// of the parts a radio depends on, and every refusal of an inconsistent image.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "radio/band.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "radio/tables.h"
#include "radio/values.h"
#include "shell/directory.h"

namespace {

using Image = std::array<std::uint8_t, kImageSize>;

// A band file with values that are easy to tell apart. The @V values stay
// below 8: image byte 25 carries them in bits 4 to 6.
constexpr char kTestBand[] =
    "@I\n1A2B 3C4D\n"
    "@N\n10 11 20 21 30 31 40 41 50 51 60 61\n"
    "@V\n2 5 7 1 3 6\n"
    "@S\n150.0 155.0 170.0 174.0\n"
    "@T\n"
    // half 0: c0 c1 of rows 0-4, then c2 c3 of rows 0-4
    "1.0 5 2.0 10 3.0 15 4.0 20 5.0 25\n"
    "0.5 1 0.6 2 0.7 3 0.8 4 0.9 5\n"
    // half 1
    "1.5 0 2.5 0 3.5 0 4.5 0 5.5 0\n"
    "0.1 0 0.2 0 0.3 0 0.4 0 0.5 0\n";

// Band loader handed to the codec in place of its own, so these tests depend on kTestBand and not
// on installed files. The length is sizeof minus 1 because the terminating zero is not part of the
// band file. The two ids are copied into the data set by hand here; the round trip later expects
// 0x1A2B and 0x3C4D there.
int test_band_load() {
    const int err = band_file_parse(std::span(reinterpret_cast<const unsigned char*>(kTestBand), sizeof kTestBand - 1));
    radio_data().band_id1 = band_tables().id1;
    radio_data().band_id2 = band_tables().id2;
    return err;
}
// Stands for a band file that cannot be loaded. The value is returned unchanged by both
// conversions, which is what BandFileErrorsStopBothConversions checks.
int failing_band_load() { return 309; }

// The 24 frequencies differ from one another on purpose: a digit is written as the first table
// position that holds its frequency, so a repeated value would come back as another digit.
const std::array<std::uint16_t, 24> kSelcall = {2400, 1060, 1160, 1270, 1400, 1530, 1670, 1830, 2000, 2200, 2800, 810,
                                                970,  885,  2600, 680,  1100, 1200, 1300, 1350, 1450, 1550, 1650, 1750};

// Fills a sequence from a list and takes the length from it; an empty list gives length 0. The
// caller must keep within the digit array; the longest lists used here have 30 entries.
void set_seq(DigitSeq& s, std::initializer_list<std::uint8_t> digits) {
    // The reset matters when a slot is reused: digits left over behind a shorter sequence would
    // otherwise stay in the data set.
    s = DigitSeq{};
    s.length = static_cast<std::uint8_t>(digits.size());
    std::size_t i = 0;
    for (std::uint8_t c : digits) s.digits[i++] = c;
}

// Builds an ordinary channel. The steps count upwards from the start of the band, in units of 6250
// Hz when raster is 1 and of 5000 Hz when it is 0. The two index arguments must lie below the
// counts the builder sets for its Tx offsets and modes.
Channel freq_channel(std::uint8_t number, std::uint16_t steps, std::uint8_t raster, std::uint8_t tx, std::uint8_t mode,
                     std::uint8_t cls = 2, std::uint8_t c6 = 1, std::uint8_t c5 = 0) {
    Channel c;
    c.number = number;
    c.raster_6k25 = raster;
    c.channel_class = cls;
    c.steps = steps;
    c.flag_c6 = c6;
    c.tx_offset_index = tx;
    c.flag_c5 = c5;
    c.mode_index = mode;
    return c;
}

// A scan channel carries an index into scan_seqs instead of a frequency; the remaining fields keep
// the defaults of Channel, which is also what reading has to give back for them.
Channel scan_channel(std::uint8_t number, std::uint8_t index) {
    Channel c;
    c.number = number;
    c.is_scan = 1;
    c.scan_index = index;
    return c;
}

// Takes the first count entries of kSelcall, so count must not exceed 24. Entries behind the count
// keep what they held before.
void set_selcall(RadioData& d, std::size_t count) {
    d.selcall_tone_count = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) d.selcall_tones[i] = kSelcall[i];
}

// Each builder leaves radio_data() in the state that reading its own image
// gives back: counts as decoding derives them, summaries as they follow from
// the modes, first_tone set by hand.

void build_signalling() {
    // The data set is one global object shared by the tests, so a builder starts by clearing it;
    // otherwise values of an earlier test would end up in the image.
    radio_data_clear();
    RadioData& d = radio_data();
    d.band = 1;
    // The numbers 1, 2 and 5 leave a gap, so a channel's number and its position in the list
    // differ: number 5 sits at position 2.
    d.channels[0] = freq_channel(1, 2000, 1, 0, 0);
    d.channels[1] = freq_channel(2, 4321, 0, 1, 1, 2, 0, 1);
    d.channels[2] = freq_channel(5, 8191, 1, 1, 1);
    d.channel_count = 3;
    // Follows from the channel classes: 0, 1 or 2 when the channels share that class, and 3 when
    // they are mixed, as in build_six_channels().
    d.class_summary = 2;
    d.tx_offsets[0] = 0;
    d.tx_offsets[1] = 0xFF38;  // -200 steps
    d.tx_offset_count = 2;
    // Mode 0 uses entry 0 of the tables; mode 1 reaches sub-audio entry 2 and fixed call 1. The
    // counts below follow from the highest index in use: 3 sub-audio tones, 1 acknowledge
    // sequence, 2 fixed calls.
    d.signalling_modes[0] = SignallingMode{0, 0, 0, 0, 0, 0, 1, 0, 1, 0};
    d.signalling_modes[1] = SignallingMode{1, 2, 0, 1, 1, 1, 1, 1, 1, 0};
    d.mode_count = 2;
    d.subaudio_tones[0] = 0;
    d.subaudio_tones[1] = 536;
    d.subaudio_tones[2] = 2002;
    d.subaudio_tone_count = 3;
    set_seq(d.ack_seqs[0], {1, 2, 3, 4, 5});
    d.ack_seq_count = 1;
    d.fixed_calls[0] = DigitSeq{};
    d.fixed_calls[0].length = 0;  // the "!" form
    d.fixed_calls[0].digits[0] = 7;
    // Mixes tone digits, the star and the codes 128 to 132, so that the special codes are seen to
    // pass through next to ordinary digits. With its length byte the sequence takes 9 bytes in the
    // image.
    set_seq(d.fixed_calls[1], {3, 4, kDigitStar, 128, 129, 130, 131, 132});
    d.fixed_call_count = 2;
    // The highest tone digit used in this data set is 10, yet the count is 16, and the round trip
    // expects 16 back. The count grows with higher digits: 19 gives 20 tones in
    // build_special_tone() and 23 gives 24 in build_six_channels().
    set_selcall(d, 16);
    d.decoder_id_count = 1;
    d.decoder_ids[0].digits = {1, 2, 3, 4, 5};
    d.id_wildcard = {0, 0, 0, 0, 1};
    d.code_b = {9, 8, 7, 6, 10};
    // One unset digit, which is written as a wildcard; build_special_tone() covers two of them,
    // where their numbering matters.
    d.code_c = {1, 2, kDigitUnset, 3, 4};
    d.fp02_b7 = 1;
    d.fp03_b6 = 1;
    d.fp04_b7 = 1;
    d.fp05_b6 = 1;
    d.fp06_b6 = 1;
    d.fp07_b7 = 1;
    d.fp08_b6 = 1;
    d.fp08_b5 = 1;
    d.fp09_b67 = 2;
    d.fp10_b67 = 1;
    d.fp15_mode = 4;
    d.fp12_b67 = 3;
    d.fp12_low = 21;
    d.fp13_b67 = 2;
    d.fp14_b67 = 1;
    // The data set names channels by number while the image stores their position: 2 is written as
    // 1, and 5 as 2.
    d.fp18_channel = 2;
    d.fp19_channel = 5;
    d.user_function = {1, 3, 0, 2};
    d.speaker_mode = 1;
    d.fp24 = 34;
    d.fp25_low = 9;
    d.level_index = 2;
    d.pair_index = 1;
    // With bit 7 set the encoder writes first_tone and first_sub as they stand. With bit 7 clear
    // it computes both from the tone length and the band table, and the round trip would not
    // return the values set here.
    d.first_tone = 0x85;
    d.first_sub = 0x22;
    // The summaries condense one flag over the modes: 0 when no mode sets it, 1 when they all do,
    // 2 when they differ. Here ack_on is 1 in both modes, giving 1, flag_m15 is set in mode 1
    // alone, giving 2, and flag_m07 in neither, giving 0.
    d.sum_ack_on = 1;
    d.sum_m15 = 2;
    d.sum_m16 = 1;
    d.sum_fixed_call_on = 2;
    d.sum_m05 = 2;
    d.sum_m07 = 0;
    d.subaudio_used = 1;
    d.signalling_used = 1;
}

// user_function kind 7: the special tone sits at image tone position 16 and
// the selective-call tones from digit 16 on one position further up.
void build_special_tone() {
    radio_data_clear();
    RadioData& d = radio_data();
    d.band = 2;
    d.channels[0] = freq_channel(0, 100, 0, 0, 0, 0);
    d.channels[1] = freq_channel(10, 7999, 1, 0, 0, 0);
    d.channel_count = 2;
    d.class_summary = 0;
    d.tx_offsets[0] = 0x0010;
    d.tx_offset_count = 1;
    d.signalling_modes[0] = SignallingMode{0, 1, 0, 0, 0, 0, 0, 0, 1, 1};
    d.mode_count = 1;
    d.subaudio_tones[0] = 800;
    d.subaudio_tones[1] = 1712;
    d.subaudio_tone_count = 2;
    // The digits 16 to 19 lie on the far side of the special tone, so writing moves them up one
    // position and reading must move them back.
    set_seq(d.ack_seqs[0], {16, 17, 18, 19, 0});
    d.ack_seq_count = 1;
    // Crosses the boundary inside one sequence: 15 keeps its position, while 16 and 17 move to 17
    // and 18.
    set_seq(d.fixed_calls[0], {15, 16, 17});
    d.fixed_call_count = 1;  // from flag_m07 alone
    // The first 20 entries do not contain 1750, the special tone set below. It appears in kSelcall
    // only at entry 23, so no frequency occurs twice in the tone table.
    set_selcall(d, 20);
    d.decoder_id_count = 1;
    d.decoder_ids[0].digits = {1, 2, 3, 4, 5};
    d.code_b = {17, 16, 15, 19, 0};
    d.code_c = {kDigitUnset, 18, kDigitUnset, 16, 17};
    // Kind 7 in any of the four places puts the special tone into use. Kind 5 is one of the two
    // kinds whose image code also carries the speaker mode, which is why speaker_mode 16 can
    // survive the round trip.
    d.user_function = {7, 0, 6, 5};
    d.speaker_mode = 16;
    d.special_tone = 1750;
    d.fp07_b6 = 1;
    d.fp15_mode = 5;
    d.fp12_b67 = 1;
    d.fp18_channel = 10;
    d.fp19_channel = 0;
    d.fp24 = 17;
    d.level_index = 0;
    d.pair_index = 2;
    // Bit 7 with nothing else: the lowest value that is still written as given and not computed.
    d.first_tone = 0x80;
    d.sum_ack_on = 1;
    d.sum_m07 = 1;
    d.subaudio_used = 1;
    d.signalling_used = 1;
}

// Scan sequences with priority channels; no signalling in use.
void build_scan_priority() {
    radio_data_clear();
    RadioData& d = radio_data();
    d.band = 0;
    d.channels[0] = freq_channel(3, 10, 0, 0, 0, 1);
    d.channels[1] = freq_channel(4, 11, 0, 0, 0, 1);
    // Two scan channels follow the two frequency channels, so positions 0 and 1 are frequencies
    // and positions 2 and 3 are scans.
    d.channels[2] = scan_channel(7, 0);
    d.channels[3] = scan_channel(9, 1);
    d.channel_count = 4;
    d.class_summary = 1;
    d.tx_offsets[0] = 0;
    d.tx_offset_count = 1;
    d.signalling_modes[0] = SignallingMode{};
    d.mode_count = 1;
    d.subaudio_tones[0] = 0;
    d.subaudio_tone_count = 1;
    // The fields are the member count, the priority channel and the members, both given as channel
    // numbers. The priority channel 4 is also a member, and the two roles are stored separately.
    d.scan_seqs[0] = ScanSeq{2, 4, {3, 4}};
    d.scan_seqs[1] = ScanSeq{0, 3, {}};  // priority only
    d.scan_seq_count = 2;
    // A cleared identity holds 255 in its digits, which does not fit the five bits an image gives
    // a digit. Zeros are what reading returns, so they are set here.
    d.decoder_ids[0].digits = {0, 0, 0, 0, 0};
    // With this flag byte 18 is written as the first frequency channel whatever fp18_channel says,
    // so fp18_channel must name that channel for the data to compare equal.
    d.fp09_b5 = 1;
    d.fp18_channel = 3;  // the first frequency channel, as byte 18 says
    d.fp19_channel = 9;
    d.first_tone = 0x81;
    d.first_sub = 0x7F;
}

void build_scan_no_priority() {
    // Reuses the priority data set and changes only what the other scan form needs. Channel 9
    // becomes a frequency channel, so a single scan channel remains and one sequence is enough.
    build_scan_priority();
    RadioData& d = radio_data();
    d.scan_no_priority = 1;
    d.channels[3] = freq_channel(9, 12, 0, 0, 0, 1);
    // Without priority the count byte covers members alone. The members are in descending order so
    // that a codec sorting them would be noticed.
    d.scan_seqs[0] = ScanSeq{3, kNoChannel, {9, 4, 3}};
    // The second sequence of the base data set is emptied because no channel refers to it any
    // more.
    d.scan_seqs[1] = ScanSeq{};
    d.scan_seq_count = 1;
}

// Six channels with every field away from 0, mixed classes, the largest
// indexes a six-channel radio can hold and a tone table of 31 entries.
void build_six_channels() {
    radio_data_clear();
    RadioData& d = radio_data();
    d.band = 3;
    // Channel number 0 with 0 steps is a valid channel and must not be taken for an empty entry.
    d.channels[0] = freq_channel(0, 0, 0, 0, 0, 0, 1, 1);
    // The other extreme: 8191 steps is the largest 13-bit value, and index 5 is the highest that
    // six channels allow for Tx offsets and modes.
    d.channels[1] = freq_channel(17, 8191, 1, 5, 5, 1, 0, 0);
    d.channels[2] = freq_channel(33, 1234, 0, 1, 1, 2, 1, 0);
    d.channels[3] = freq_channel(64, 4000, 1, 2, 2, 0, 0, 1);
    d.channels[4] = freq_channel(98, 5000, 0, 3, 3, 1, 1, 1);
    d.channels[5] = freq_channel(99, 7777, 1, 4, 4, 2, 0, 0);
    d.channel_count = 6;
    d.class_summary = 3;
    // The offsets cover both ends of the signed range, -1, +1, a value with four different nibbles
    // and zero, so swapped bytes or a lost sign would show.
    d.tx_offsets = {0x8000, 0x7FFF, 0xFFFF, 0x0001, 0x1234, 0x0000};
    d.tx_offset_count = 6;
    // subaudio_a, subaudio_b, ack_index, fixed_call_index, fixed_call_on,
    // flag_m05, flag_m16, flag_m15, ack_on, flag_m07
    d.signalling_modes[0] = SignallingMode{0, 1, 5, 5, 1, 1, 1, 0, 1, 0};
    // The fixed call index 31 belongs to a mode with fixed_call_on 0. It is carried through
    // unchanged but does not enlarge the table: the count of 6 comes from index 5 of mode 0.
    d.signalling_modes[1] = SignallingMode{2, 2, 0, 31, 0, 0, 0, 0, 1, 0};
    // The same for acknowledging: index 7 with ack_on 0 is kept as a plain value, and
    // ack_seq_count stays 6 because the highest index in use is 5.
    d.signalling_modes[2] = SignallingMode{1, 3, 7, 2, 1, 0, 1, 1, 0, 1};
    d.signalling_modes[3] = SignallingMode{4, 0, 3, 0, 1, 1, 0, 1, 1, 0};
    d.signalling_modes[4] = SignallingMode{5, 6, 1, 4, 0, 0, 0, 0, 1, 0};
    d.signalling_modes[5] = SignallingMode{6, 4, 2, 1, 1, 0, 0, 0, 1, 0};
    d.mode_count = 6;
    const std::uint16_t sub[] = {0, 536, 674, 1000, 1500, 1778, 2002};
    for (int i = 0; i < 7; ++i) d.subaudio_tones[i] = sub[i];
    // The highest sub-audio index is 6, used by modes 4 and 5, hence 7 entries. With the 24
    // selective-call tones that makes 31, just inside the 32 positions a 5-bit field can name.
    d.subaudio_tone_count = 7;
    set_seq(d.ack_seqs[0], {1, 2, 3});
    set_seq(d.ack_seqs[1], {5, kDigitStar, 6});
    set_seq(d.ack_seqs[2], {128, 129, 130, 131, 132});
    // Exactly 30 digits, the longest sequence the decoder accepts; a length byte of 31 is refused.
    set_seq(d.ack_seqs[3],
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2, 3, 4, 5});
    // An empty sequence among others has to keep its place, since dropping it would shift the
    // entries behind it. A table consisting of one empty sequence is treated differently, see
    // EmptySingleAckSequenceIsDropped.
    set_seq(d.ack_seqs[4], {});
    set_seq(d.ack_seqs[5], {23});
    d.ack_seq_count = 6;
    set_seq(d.fixed_calls[0], {1, 2, 3, 4, 5});
    d.fixed_calls[1] = DigitSeq{};
    d.fixed_calls[1].digits[0] = 9;  // "!9"
    // Also 30 digits, this time mixing tone digits with the codes 64 to 68 and 128 to 132, so the
    // full length is tried with digits that need no tone position as well.
    set_seq(d.fixed_calls[2], {1, 2, 64, 65, 66, 67, 68, 3,  128, 129, 130, 131, 132, 4,  5,
                               6, 7, 8,  9,  10, 11, 12, 13, 14,  15,  16,  17,  18,  19, 20});
    set_seq(d.fixed_calls[3], {23, 22, 21});
    set_seq(d.fixed_calls[4], {0});
    set_seq(d.fixed_calls[5], {7, kDigitStar, 8});
    d.fixed_call_count = 6;
    set_selcall(d, 24);
    d.decoder_id_count = 1;
    d.decoder_ids[0].digits = {0, 9, 15, 1, 2};
    d.id_wildcard = {1, 0, 0, 1, 0};
    d.code_b = {23, 0, 11, 22, 5};
    d.code_c = {kDigitUnset, 21, 20, kDigitUnset, 0};
    d.user_function = {8, 4, 5, 3};
    d.fp15_mode = 3;
    // These are the other halves of the flag pairs that build_signalling() sets, so between the
    // two data sets both bits 6 and 7 of bytes 2 to 7 are seen as 1.
    d.fp02_b6 = d.fp04_b6 = d.fp05_b7 = d.fp06_b7 = d.fp03_b7 = d.fp07_b6 = 1;
    d.fp09_b67 = d.fp10_b67 = d.fp13_b67 = d.fp14_b67 = 3;
    d.fp12_b67 = 2;
    // 31 is the largest value that survives reading, which keeps five bits of this field.
    d.fp12_low = 31;
    d.fp18_channel = 99;
    d.fp19_channel = 17;
    d.fp24 = 255;
    d.fp25_low = 15;
    d.level_index = 1;
    d.first_tone = 0xFF;
    d.first_sub = 0xFF;
    d.sum_ack_on = d.sum_m15 = d.sum_m16 = d.sum_fixed_call_on = d.sum_m05 = d.sum_m07 = 2;
    d.subaudio_used = 1;
    d.signalling_used = 1;
}

// Encodes the current data set with the test band; identity picks the decoder_ids entry whose
// digits are written. It uses EXPECT because a function that returns a value cannot use ASSERT, so
// on failure it still returns the image.
Image encode_ok(std::uint8_t identity = 0) {
    Image img{};
    EXPECT_EQ(radio_image_encode(identity, 1, img, test_band_load), 0);
    return img;
}

// Replaces the global data set by what the image holds. A test that needs the old data must copy
// it first, and a reference taken from radio_data() shows the new data afterwards.
std::uint16_t decode(const Image& img) { return radio_image_decode(1, img, test_band_load); }

// Makes a patched image pass the checksum again. Byte 1 is the complement of the sum of bytes 2 to
// 511 modulo 256, so a sum of 0x34 gives 0xCB and the two add up to 0xFF. Byte 0 is not part of
// the sum.
void fix_checksum(Image& img) {
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < kImageSize; ++i) sum = static_cast<std::uint8_t>(sum + img[i]);
    img[1] = static_cast<std::uint8_t>(~sum);
}

// The pointer bytes hold half the block offset, so one byte reaches the whole image and blocks
// have to start at even offsets: a pointer of 33 means byte 66.
std::size_t block(const Image& img, std::size_t pointer) { return std::size_t{img[pointer]} * 2; }

// Compares everything the image carries.
void expect_same_image_data(const RadioData& a, const RadioData& b) {
// Compares one member of a and b and names it in the message, since a bare pair of numbers would
// not say which field differs. It relies on the parameters being called a and b.
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
    SAME(channel_count);
    // The loops run to the counts of a. Entries behind a count are not carried by the image, so
    // they are deliberately left uncompared, here and in the tables below.
    for (std::size_t i = 0; i < a.channel_count; ++i) {
        SCOPED_TRACE("channel " + std::to_string(i));
        SAME(channels[i].number);
        SAME(channels[i].raster_6k25);
        SAME(channels[i].channel_class);
        SAME(channels[i].steps);
        SAME(channels[i].flag_c6);
        SAME(channels[i].tx_offset_index);
        SAME(channels[i].flag_c5);
        SAME(channels[i].mode_index);
        SAME(channels[i].is_scan);
        // Scan and frequency fields are compared for both kinds of channel, which also shows that
        // reading leaves the fields of the other kind at their defaults.
        SAME(channels[i].scan_index);
    }
    SAME(tx_offset_count);
    for (std::size_t i = 0; i < a.tx_offset_count; ++i) SAME(tx_offsets[i]);
    SAME(mode_count);
    for (std::size_t i = 0; i < a.mode_count; ++i) SAME(signalling_modes[i]);
    SAME(scan_seq_count);
    for (std::size_t i = 0; i < a.scan_seq_count; ++i) {
        SAME(scan_seqs[i].length);
        SAME(scan_seqs[i].priority_channel);
        for (std::size_t k = 0; k < a.scan_seqs[i].length; ++k) SAME(scan_seqs[i].members[k]);
    }
    SAME(ack_seq_count);
    for (std::size_t i = 0; i < a.ack_seq_count; ++i) {
        SAME(ack_seqs[i].length);
        for (std::size_t k = 0; k < a.ack_seqs[i].length; ++k) SAME(ack_seqs[i].digits[k]);
    }
    SAME(fixed_call_count);
    for (std::size_t i = 0; i < a.fixed_call_count; ++i) {
        SAME(fixed_calls[i].length);
        // At least one digit is compared even when the length is 0, because the "!" form keeps its
        // digit in place 0 with length 0.
        for (std::size_t k = 0; k < std::max<std::size_t>(a.fixed_calls[i].length, 1); ++k)
            SAME(fixed_calls[i].digits[k]);
    }
    SAME(selcall_tone_count);
    for (std::size_t i = 0; i < a.selcall_tone_count; ++i) SAME(selcall_tones[i]);
    SAME(subaudio_tone_count);
    for (std::size_t i = 0; i < a.subaudio_tone_count; ++i) SAME(subaudio_tones[i]);
    SAME(decoder_id_count);
    // An image holds a single identity, and reading puts it in entry 0. The other entries of
    // decoder_ids exist in the data set alone.
    SAME(decoder_ids[0].digits);
    SAME(id_wildcard);
    SAME(fp02_b7);
    SAME(fp02_b6);
    SAME(fp03_b7);
    SAME(fp03_b6);
    SAME(fp04_b7);
    SAME(fp04_b6);
    SAME(fp05_b7);
    SAME(fp05_b6);
    SAME(fp06_b7);
    SAME(fp06_b6);
    SAME(fp07_b7);
    SAME(fp07_b6);
    SAME(scan_no_priority);
    SAME(code_b);
    SAME(fp08_b6);
    SAME(fp08_b5);
    SAME(fp09_b67);
    SAME(fp09_b5);
    SAME(fp10_b67);
    SAME(band);
    SAME(fp15_mode);
    SAME(fp12_b67);
    SAME(fp12_low);
    SAME(fp13_b67);
    SAME(fp14_b67);
    SAME(code_c);
    SAME(fp18_channel);
    SAME(fp19_channel);
    SAME(user_function);
    SAME(speaker_mode);
    SAME(special_tone);
    SAME(fp24);
    SAME(fp25_low);
    SAME(level_index);
    SAME(pair_index);
    SAME(first_tone);
    SAME(first_sub);
    SAME(class_summary);
    SAME(sum_ack_on);
    SAME(sum_m15);
    SAME(sum_m16);
    SAME(sum_fixed_call_on);
    SAME(sum_m05);
    SAME(sum_m07);
    SAME(subaudio_used);
    SAME(signalling_used);
#undef SAME
}

struct RoundTripCase {
    // Becomes part of the test name, so it must be unique within the suite and consist of letters,
    // digits and underscores.
    const char* name;
    // Fills the global data set; it runs inside the test and not when the suite is registered.
    void (*build)();
};

class ImageRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Checks both directions: data to image to data must give equal data, and encoding the decoded
// data must give equal bytes. The second part catches differences that the field comparison does
// not cover.
TEST_P(ImageRoundTrip, DecodeGivesBackTheDataAndTheSameImage) {
    GetParam().build();
    // A copy, because decoding overwrites the object that radio_data() refers to.
    const RadioData original = radio_data();
    const Image first = encode_ok();
    ASSERT_EQ(decode(first), 0);
    expect_same_image_data(original, radio_data());
    EXPECT_EQ(radio_data().band_id1, 0x1A2B);
    EXPECT_EQ(radio_data().band_id2, 0x3C4D);
    const Image second = encode_ok();
    EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(DataSets, ImageRoundTrip,
                         ::testing::Values(RoundTripCase{"signalling", build_signalling},
                                           RoundTripCase{"special_tone", build_special_tone},
                                           RoundTripCase{"six_channels", build_six_channels},
                                           RoundTripCase{"scan_priority", build_scan_priority},
                                           RoundTripCase{"scan_no_priority", build_scan_no_priority}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tables filled up to indexes that only large channel lists reach.
void build_many(std::uint8_t channels, std::uint8_t offsets, std::uint8_t modes) {
    radio_data_clear();
    RadioData& d = radio_data();
    d.band = 1;
    // Spreads the indexes over the tables with a remainder, so offsets and modes must not be 0.
    // With 100 channels and 100 offsets, channel 99 uses offset 99; with 64 modes, channel 63 uses
    // mode 63.
    for (std::uint8_t i = 0; i < channels; ++i)
        d.channels[i] = freq_channel(i, static_cast<std::uint16_t>(i * 3), i & 1, i % offsets, i % modes);
    d.channel_count = channels;
    d.class_summary = 2;
    for (std::uint8_t i = 0; i < offsets; ++i) d.tx_offsets[i] = static_cast<std::uint16_t>(i * 7);
    d.tx_offset_count = offsets;
    d.mode_count = modes;
    d.subaudio_tones[0] = 0;
    d.subaudio_tone_count = 1;
    d.decoder_ids[0].digits = {};
    // The last channel, so that the highest position is written to the fixed parameters too: 99
    // for 100 channels.
    d.fp18_channel = channels - 1;
    d.fp19_channel = 0;
    d.first_tone = 0x80;
}

TEST(ImageRoundTripLarge, HighTableIndexes) {
    // The triples are channels, Tx offsets and modes. The first is too large for an image, the
    // second reaches the highest mode index, and the third has the longest channel list with the
    // smallest tables.
    for (auto [channels, offsets, modes] : {std::array<int, 3>{100, 100, 1}, {64, 1, 64}, {100, 1, 1}}) {
        // Packs the three values into one number for the failure message: 64, 1, 64 becomes
        // 640164.
        SCOPED_TRACE(channels * 10000 + offsets * 100 + modes);
        build_many(
            static_cast<std::uint8_t>(channels), static_cast<std::uint8_t>(offsets), static_cast<std::uint8_t>(modes));
        const RadioData original = radio_data();
        Image img{};
        const std::uint16_t r = radio_image_encode(0, 1, img, test_band_load);
        if (offsets == 100) {
            EXPECT_EQ(r, 334);  // 400 + 200 bytes
            // After the refusal the case goes on with the same shape in a size that fits: 70
            // channels take 280 bytes and 70 offsets 140, which from byte 54 leads to 474.
            build_many(70, 70, 1);
        } else {
            ASSERT_EQ(r, 0);
        }
        // Taken after the possible rebuild, so in the first case the comparison below uses the
        // 70-channel data and not the 100-channel data that was refused.
        const RadioData fitted = radio_data();
        img = encode_ok();
        ASSERT_EQ(decode(img), 0) << radio_image_refusal();
        expect_same_image_data(offsets == 100 ? fitted : original, radio_data());
    }
}

// Encodes and decodes without a loader argument, so the codec reads the band files in the system
// directory. That directory is a global setting, hence it is saved first and put back at the end.
TEST(ImageRoundTripBandFiles, EveryBandWithItsInstalledFile) {
    std::string saved;
    mmi_get_directory(DIR_SYSTEM, saved);
    mmi_put_directory(DIR_SYSTEM, ZAF_SOURCE_DIR "/resources/");
    for (std::uint8_t band = 0; band < 4; ++band) {
        for (std::uint8_t index = 0; index < 3; ++index) {
            SCOPED_TRACE(band * 10 + index);
            build_signalling();
            radio_data().band = band;
            // Both indexes run through the three entries of a group. Reading finds them by
            // comparing image values with the band table, so an installed file with equal values
            // within a group would fail here.
            radio_data().level_index = index;
            radio_data().pair_index = index;
            const RadioData original = radio_data();
            Image img{};
            ASSERT_EQ(radio_image_encode(0, 1, img), 0);
            ASSERT_EQ(radio_image_decode(1, img), 0);
            expect_same_image_data(original, radio_data());
            // The id is stored high byte first in bytes 26 and 27.
            EXPECT_EQ(img[26] << 8 | img[27], radio_data().band_id1);
        }
    }
    mmi_put_directory(DIR_SYSTEM, saved);
}

TEST(ImageLayout, FrameChecksumPointersAndFill) {
    build_signalling();
    const Image img = encode_ok();
    EXPECT_EQ(img[0], 0xFF);
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < kImageSize; ++i) sum = static_cast<std::uint8_t>(sum + img[i]);
    // The same rule as in fix_checksum(), written out as the sum a reader of the image would
    // check.
    EXPECT_EQ(static_cast<std::uint8_t>(img[1] + sum), 0xFF);
    // Blocks follow each other at even offsets after the 3 channels.
    EXPECT_EQ(block(img, 34), 54 + 12);
    EXPECT_EQ(block(img, 35), 66 + 4);                       // 2 Tx offsets
    EXPECT_EQ(block(img, 36), 70 + 6);                       // 2 modes
    EXPECT_EQ(block(img, 37), 76);                           // no scan sequence
    EXPECT_EQ(block(img, 38), 76 + 6);                       // ack: 1 + 5
    EXPECT_EQ(block(img, 39), 82 + 2 + 10);                  // calls: 1 + 1, 1 + 8
    const std::size_t tone_end = 94 + (16 + 3) * 3 / 2 + 1;  // 19 entries: 29 bytes
    // The last tone is entry 18. An even entry has its low eight bits in one byte and its high
    // four bits in the upper half of the next: 2002 is 0x7D2, so the bytes are 0xD2 and 0x70.
    EXPECT_EQ(img[tone_end - 1] & 0xF0, (2002 >> 8) << 4);
    // Unused bytes up to the end are 0xFF. ASSERT stops at the first wrong one, which avoids
    // hundreds of messages.
    for (std::size_t i = tone_end; i < kImageSize; ++i) ASSERT_EQ(img[i], 0xFF) << i;
    // Bitmap: channels 1, 2 and 5.
    EXPECT_EQ(img[40], 0x26);
    for (std::size_t i = 41; i < 54; ++i) EXPECT_EQ(img[i], 0);
    EXPECT_EQ(img[23], 3);
    EXPECT_EQ(img[26], 0x1A);
    EXPECT_EQ(img[27], 0x2B);
    EXPECT_EQ(img[28], 0x3C);
    EXPECT_EQ(img[29], 0x4D);
    // Tx offset -200 high byte first.
    EXPECT_EQ(img[68], 0xFF);
    EXPECT_EQ(img[69], 0x38);
}

// Each scalar of the fixed parameter block changes exactly its own bits.
struct FixedBitCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*set)(RadioData&);
    std::vector<std::pair<std::size_t, std::uint8_t>> changed;  // byte, bits that flip
};

class FixedParameterBits : public ::testing::TestWithParam<FixedBitCase> {};

void build_fixed_base() {
    build_scan_priority();
    // Lets fp09_b5 be tested like the other bits. Channel 3 is also the first frequency channel,
    // so byte 18 is 0 with the flag on or off, and setting the flag changes byte 9 alone.
    radio_data().fp09_b5 = 0;  // byte 18 from fp18_channel (3, position 0)
}

// Encodes before and after one change and combines the two images with exclusive or, which leaves
// a 1 where a bit differs. Bytes not listed must give 0, so a field spilling into a neighbour is
// caught too.
TEST_P(FixedParameterBits, OnlyTheirOwnBitsChange) {
    build_fixed_base();
    const Image base = encode_ok();
    GetParam().set(radio_data());
    const Image img = encode_ok();
    // Bytes 0 and 1 are left out because the checksum in byte 1 follows any change. The range ends
    // before the block pointers at 34.
    for (std::size_t i = 2; i < 34; ++i) {
        std::uint8_t expect = 0;
        for (const auto& [byte, bits] : GetParam().changed)
            if (byte == i) expect = bits;
        EXPECT_EQ(base[i] ^ img[i], expect) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scalars, FixedParameterBits,
    ::testing::Values(
        FixedBitCase{"fp02_b7", [](RadioData& d) { d.fp02_b7 = 1; }, {{2, 0x80}}},
        FixedBitCase{"fp02_b6", [](RadioData& d) { d.fp02_b6 = 1; }, {{2, 0x40}}},
        FixedBitCase{"fp03_b7", [](RadioData& d) { d.fp03_b7 = 1; }, {{3, 0x80}}},
        FixedBitCase{"fp03_b6", [](RadioData& d) { d.fp03_b6 = 1; }, {{3, 0x40}}},
        FixedBitCase{"fp04_b7", [](RadioData& d) { d.fp04_b7 = 1; }, {{4, 0x80}}},
        FixedBitCase{"fp04_b6", [](RadioData& d) { d.fp04_b6 = 1; }, {{4, 0x40}}},
        FixedBitCase{"fp05_b7", [](RadioData& d) { d.fp05_b7 = 1; }, {{5, 0x80}}},
        FixedBitCase{"fp05_b6", [](RadioData& d) { d.fp05_b6 = 1; }, {{5, 0x40}}},
        FixedBitCase{"fp06_b7", [](RadioData& d) { d.fp06_b7 = 1; }, {{6, 0x80}}},
        FixedBitCase{"fp06_b6", [](RadioData& d) { d.fp06_b6 = 1; }, {{6, 0x40}}},
        FixedBitCase{"fp07_b7", [](RadioData& d) { d.fp07_b7 = 1; }, {{7, 0x80}}},
        FixedBitCase{"fp07_b6", [](RadioData& d) { d.fp07_b6 = 1; }, {{7, 0x40}}},
        FixedBitCase{"id_wildcards",
                     [](RadioData& d) {
                         // Digits 0, 2 and 4 map to bytes 2, 4 and 6, bit 5; the gaps show that a
                         // wildcard does not move to the neighbouring digit.
                         d.id_wildcard = {1, 0, 1, 0, 1};
                     },
                     {{2, 0x20}, {4, 0x20}, {6, 0x20}}},
        FixedBitCase{"identity",
                     [](RadioData& d) {
                         // Each digit is a different single bit and the base digits are 0, so both
                         // a swapped digit and a wrong shift would show.
                         d.decoder_ids[0].digits = {1, 2, 4, 8, 16};
                     },
                     {{2, 1}, {3, 2}, {4, 4}, {5, 8}, {6, 16}}},
        FixedBitCase{"scan_no_priority", [](RadioData& d) { d.scan_no_priority = 1; }, {{7, 0x20}}},
        FixedBitCase{"fp08_b6", [](RadioData& d) { d.fp08_b6 = 1; }, {{8, 0x40}}},
        FixedBitCase{"fp08_b5", [](RadioData& d) { d.fp08_b5 = 1; }, {{8, 0x20}}},
        FixedBitCase{"fp09_b67", [](RadioData& d) { d.fp09_b67 = 2; }, {{9, 0x80}}},
        FixedBitCase{"fp09_b5", [](RadioData& d) { d.fp09_b5 = 1; }, {{9, 0x20}}},
        FixedBitCase{"fp10_b67", [](RadioData& d) { d.fp10_b67 = 1; }, {{10, 0x40}}},
        FixedBitCase{"band", [](RadioData& d) { d.band = 3; }, {{11, 0xC0}}},
        FixedBitCase{"fp15_mode_1", [](RadioData& d) { d.fp15_mode = 1; }, {{15, 0x40}}},
        FixedBitCase{"fp15_mode_2", [](RadioData& d) { d.fp15_mode = 2; }, {{11, 0x20}}},
        FixedBitCase{"fp15_mode_3", [](RadioData& d) { d.fp15_mode = 3; }, {{15, 0x80}}},
        FixedBitCase{"fp12_b67", [](RadioData& d) { d.fp12_b67 = 1; }, {{12, 0x40}}},
        FixedBitCase{"fp12_low", [](RadioData& d) { d.fp12_low = 0x2A; }, {{12, 0x2A}}},
        FixedBitCase{"fp13_b67", [](RadioData& d) { d.fp13_b67 = 3; }, {{13, 0xC0}}},
        FixedBitCase{"fp14_b67", [](RadioData& d) { d.fp14_b67 = 2; }, {{14, 0x80}}},
        FixedBitCase{"code_c_wildcard", [](RadioData& d) { d.code_c[2] = kDigitUnset; }, {{15, 0x20}}},
        FixedBitCase{"user_function_0", [](RadioData& d) { d.user_function[0] = 4; }, {{22, 0x90}}},
        FixedBitCase{"user_function_1", [](RadioData& d) { d.user_function[1] = 4; }, {{22, 0x09}}},
        FixedBitCase{"user_function_2", [](RadioData& d) { d.user_function[2] = 4; }, {{21, 0x09}}},
        FixedBitCase{"user_function_3", [](RadioData& d) { d.user_function[3] = 4; }, {{21, 0x90}}},
        FixedBitCase{"fp24", [](RadioData& d) { d.fp24 = 0xA5; }, {{24, 0xA5}}},
        FixedBitCase{"fp25_low", [](RadioData& d) { d.fp25_low = 0x0C; }, {{25, 0x0C}}},
        FixedBitCase{"level_index", [](RadioData& d) { d.level_index = 2; }, {{25, (2 ^ 7) << 4}}},
        FixedBitCase{"pair_index", [](RadioData& d) { d.pair_index = 2; }, {{30, 0x11 ^ 0x31}, {31, 0x10 ^ 0x30}}},
        FixedBitCase{
            "first_values",
            [](RadioData& d) {
                // The expected difference is worked into the value: the base 0x81 becomes 0xFF,
                // differing by 0x7E. Bit 7 stays set, so the value is written as given and not
                // computed.
                d.first_tone = 0x81 ^ 0x7E;
                d.first_sub = 0x7F ^ 0x11;
            },
            {{32, 0x7E}, {33, 0x11}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Spells out the four bytes of an entry. The first holds the shift flag, flag_c6 inverted, flag_c5
// and the upper five bits of the steps, the second the lower eight. The third has the raster in
// bit 7 and the Tx offset index, the fourth the class in its top two bits and the mode index.
TEST(ImageLayout, ChannelEntries) {
    build_signalling();
    const Image img = encode_ok();
    // Channel 1: 146 MHz + 2000 x 6250 = 158.5 MHz, outside both shift ranges.
    EXPECT_EQ(img[54], 0x07);  // flag_c6 1 -> bit 6 clear; steps 2000 = 0x07D0
    EXPECT_EQ(img[55], 0xD0);
    EXPECT_EQ(img[56], 0x80);  // raster 6250, Tx offset 0
    EXPECT_EQ(img[57], 0x80);  // class 2, mode 0
    // Channel 2: 146 MHz + 4321 x 5000 = 167.605 MHz, no shift; flag_c6 0, flag_c5 1.
    EXPECT_EQ(img[58], 0x40 | 0x20 | 0x10);
    EXPECT_EQ(img[59], 0xE1);
    EXPECT_EQ(img[60], 0x01);
    EXPECT_EQ(img[61], 0x81);
    // Channel 5: 146 MHz + 8191 x 6250 = 197.19 MHz: outside the band, no shift.
    EXPECT_EQ(img[62], 0x1F);
    EXPECT_EQ(img[63], 0xFF);
}

TEST(ImageLayout, ShiftFlagFollowsTheShiftRangesEndsIncluded) {
    build_signalling();
    RadioData& d = radio_data();
    // Channels 0 and 2 were built on the 6250 Hz raster; with 5000 Hz the limits are hit exactly,
    // for example 146 MHz + 800 x 5000 Hz = 150 MHz.
    d.channels[0].raster_6k25 = 0;
    d.channels[0].steps = 800;   // 150.000 MHz: low end of a range
    d.channels[1].steps = 1800;  // 155.000 MHz: high end
    d.channels[2].raster_6k25 = 0;
    d.channels[2].steps = 1801;  // 155.005 MHz: outside
    const Image img = encode_ok();
    EXPECT_EQ(img[54] & 0x80, 0x80);
    EXPECT_EQ(img[58] & 0x80, 0x80);
    EXPECT_EQ(img[62] & 0x80, 0);
}

TEST(ImageLayout, ScanPositionEntryAndDecoding) {
    build_scan_priority();
    const Image img = encode_ok();
    // A scan entry is told apart by class bits 3 in the last byte, 0xC0, and has its sequence
    // index in the second byte. This is the second scan channel, hence index 1.
    const std::uint8_t scan1[] = {0x00, 0x01, 0x00, 0xC0};
    EXPECT_EQ(0, std::memcmp(&img[54 + 12], scan1, 4));
    // Scan block: count 3 (priority + 2), priority position 1, members 0, 1;
    // then count 1 and the priority position 0.
    const std::size_t s = block(img, 36);
    const std::uint8_t scan_block[] = {3, 1, 0, 1, 1, 0};
    EXPECT_EQ(0, std::memcmp(&img[s], scan_block, sizeof scan_block));
    // Byte 18 is the first frequency channel when fp09_b5 is 1.
    EXPECT_EQ(img[18], 0);
    // fp19_channel is number 9, the fourth channel in the list, so position 3 is written.
    EXPECT_EQ(img[19], 3);
}

TEST(ImageLayout, TwoWildcardsInCodeCAreNumberedDownward) {
    build_special_tone();
    const Image img = encode_ok();
    // Bit 5 marks a wildcard and the low bits number it. Digits 0 and 2 are the unset ones; the
    // earlier gets 1 and the later 0, giving 0x21 and 0x20.
    EXPECT_EQ(img[13] & 0x3F, 0x21);
    EXPECT_EQ(img[15] & 0x3F, 0x20);
    // code_c digits 18, 16, 17 sit one tone position up: 19, 17, 18.
    EXPECT_EQ(img[14] & 0x3F, 19);
    EXPECT_EQ(img[16] & 0x3F, 17);
    EXPECT_EQ(img[17] & 0x3F, 18);
    // code_b 17, 16, 15, 19, 0 likewise.
    const std::uint8_t code_b[] = {18, 17, 15, 20, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(img[7 + i] & 0x1F, code_b[i]) << i;
}

TEST(ImageLayout, SpecialToneAtPosition16AndDigitsShiftedInTheImageOnly) {
    build_special_tone();
    const Image img = encode_ok();
    // The view runs from the tone block to the end of the image, so tone_get() can bound its reads
    // by it.
    const std::span<const std::uint8_t> tones(img.data() + block(img, 39), kImageSize - block(img, 39));
    // Position 15 is the last one below the special tone and must be unaffected; from digit 16 on,
    // the position is the digit plus one.
    EXPECT_EQ(tone_get(tones, 15), kSelcall[15]);
    EXPECT_EQ(tone_get(tones, 16), 1750);
    EXPECT_EQ(tone_get(tones, 17), kSelcall[16]);
    EXPECT_EQ(tone_get(tones, 20), kSelcall[19]);
    EXPECT_EQ(tone_get(tones, 21), 800);
    EXPECT_EQ(tone_get(tones, 22), 1712);
    // Acknowledge digits 16 to 19 are written as positions 17 to 20.
    const std::size_t a = block(img, 37);
    const std::uint8_t ack[] = {5, 17, 18, 19, 20, 0};
    EXPECT_EQ(0, std::memcmp(&img[a], ack, sizeof ack));
    // The mode's tones: sub-audio entries 0 and 1 at positions 21 and 22.
    const std::size_t m = block(img, 35);
    // The low five bits of the first two mode bytes are tone positions. With 20 selective-call
    // tones and the special tone, sub-audio entries start at 21.
    EXPECT_EQ(img[m] & 0x1F, 21);
    EXPECT_EQ(img[m + 1] & 0x1F, 22);
    // The data set itself is unchanged.
    EXPECT_EQ(radio_data().ack_seqs[0].digits[0], 16);
}

TEST(ImageLayout, SpecialToneWithAShortListPadsTo26Bytes) {
    build_scan_priority();  // one sub-audio tone, no selective-call tones
    RadioData& d = radio_data();
    // Any of the four places puts the special tone into use, so another one than in
    // build_special_tone() is taken.
    d.user_function[1] = 7;
    d.special_tone = 0x5A5;
    const Image img = encode_ok();
    // Position 16 begins at byte 24, since 16 entries of 12 bits take 24 bytes. The one sub-audio
    // tone fills the first entry, the gap up to byte 24 must be zeros, and 0x5A5 is stored as
    // 0xA5, 0x50.
    const std::size_t t = block(img, 39);
    EXPECT_EQ(img[t + 24], 0xA5);
    EXPECT_EQ(img[t + 25], 0x50);
    EXPECT_EQ(img[t + 26], 0xFF);
    for (std::size_t i = t + 2; i < t + 24; ++i) EXPECT_EQ(img[i], 0) << i;
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(radio_data().special_tone, 0x5A5);
}

TEST(ImageLayout, Fp15ModeIsSpreadOverThreeBits) {
    // mode: byte 15 bit 7 (b2), byte 11 bit 5 (b1), byte 15 bit 6 (b0)
    const int bits[6][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}};
    // Read as a number, the three bits give 0, 1, 2, 4, 5 and 6 for modes 0 to 5. So from mode 3
    // on the written value is one higher than the mode, and reading has to undo that.
    for (std::uint8_t mode = 0; mode < 6; ++mode) {
        build_signalling();
        radio_data().fp15_mode = mode;
        const Image img = encode_ok();
        EXPECT_EQ(img[15] >> 7, bits[mode][0]) << int(mode);
        EXPECT_EQ((img[11] >> 5) & 1, bits[mode][1]) << int(mode);
        EXPECT_EQ((img[15] >> 6) & 1, bits[mode][2]) << int(mode);
        ASSERT_EQ(decode(img), 0);
        EXPECT_EQ(radio_data().fp15_mode, mode);
    }
}

TEST(ImageLayout, UserFunctionNibbleCodesRead) {
    // code -> kind, speaker mode (-1: none carried)
    const int table[16][2] = {{0, -1},
                              {6, -1},
                              {1, -1},
                              {2, -1},
                              {3, 0},
                              {3, 1},
                              {3, 0},
                              {8, -1},
                              {7, -1},
                              {4, -1},
                              {5, 0},
                              {5, 1},
                              {5, 0},
                              {0, -1},
                              {3, 16},
                              {5, 16}};
    build_scan_priority();
    const Image base = encode_ok();
    // Goes through the codes from the reading side because several mean the same: 4 and 6 both
    // read as kind 3 with speaker mode 0. Such codes could not be reached by encoding alone.
    for (int code = 0; code < 16; ++code) {
        Image img = base;
        img[22] = static_cast<std::uint8_t>(code << 4);  // user_function[0]
        // With the other three nibbles at 0, which carry no speaker mode, the result for
        // speaker_mode comes from the nibble under test.
        img[21] = 0;
        fix_checksum(img);
        ASSERT_EQ(decode(img), 0) << code;
        EXPECT_EQ(radio_data().user_function[0], table[code][0]) << code;
        // A code that carries no speaker mode leaves it at 0 after reading.
        EXPECT_EQ(radio_data().speaker_mode, table[code][1] < 0 ? 0 : table[code][1]) << code;
    }
}

TEST(ImageLayout, UserFunctionNibblePlacesAndLastSpeakerModeWins) {
    build_scan_priority();
    RadioData& d = radio_data();
    // Four different kinds, so each nibble can be recognised: kinds 1, 2, 4 and 8 have the codes
    // 2, 3, 9 and 7.
    d.user_function = {1, 2, 4, 8};
    Image img = encode_ok();
    EXPECT_EQ(img[22], 0x23);  // [0] high, [1] low
    EXPECT_EQ(img[21], 0x79);  // [3] high, [2] low
    // Reading order 21 low, 21 high, 22 low, 22 high: byte 22 high decides.
    img[21] = 0x5E;  // [3] kind 3 speaker 1, [2] kind 3 speaker 16
    img[22] = 0xA0;  // [0] kind 5 speaker 0
    fix_checksum(img);
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(radio_data().user_function, (std::array<std::uint8_t, 4>{5, 0, 3, 3}));
    // Speaker modes 16, 1 and 0 are met in that order; the last one read wins, so the 0 from kind
    // 5 replaces the 1 before it.
    EXPECT_EQ(radio_data().speaker_mode, 0);
}

TEST(ImageLayout, FirstValuesComputedFromTheToneLength) {
    build_signalling();
    RadioData& d = radio_data();
    // Bit 7 clear asks the encoder to compute both values; build_signalling() had set it.
    d.first_tone = 0;
    d.fp24 = 34;      // 70 ms
    d.fp15_mode = 0;  // half 0
    d.fp07_b6 = 1;
    d.fp12_b67 = 1;  // row 2: c0 3.0 c1 15, c2 0.7 c3 3
    Image img = encode_ok();
    // The fraction is cut off, not rounded: (70 x 3.0 + 15) / 10 = 22.5 gives 22, and the second
    // value, (70 x 0.7 + 3) / 10 = 5.2, gives 5.
    EXPECT_EQ(img[32], (70 * 3 + 15) / 10);
    EXPECT_EQ(img[33], static_cast<int>((70 * 0.7 + 3) / 10));
    d.fp15_mode = 5;  // half 1, row 2: c0 3.5, c2 0.3
    // Row 0 of half 1 has offsets of 0, so only the factors count: 70 x 1.5 / 10 = 10.5 gives 10,
    // and 70 x 0.1 / 10 = 0.7 gives 0.
    d.fp07_b6 = 0;    // row 0: c0 1.5, c2 0.1
    img = encode_ok();
    EXPECT_EQ(img[32], static_cast<int>(70 * 1.5 / 10));
    EXPECT_EQ(img[33], static_cast<int>(70 * 0.1 / 10));
}

TEST(ImageLayout, BandTableValuesAtTheChosenIndexes) {
    build_signalling();  // class_summary 2: first groups
    Image img = encode_ok();
    EXPECT_EQ(img[25], 0x79);  // @V [2] = 7, fp25_low 9
    // A pair is stored with its second value in byte 30 and its first in byte 31: pair 1 of the
    // first group is 20 21.
    EXPECT_EQ(img[30], 0x21);  // @N entry 3
    EXPECT_EQ(img[31], 0x20);  // @N entry 2
    build_special_tone();      // class_summary 0: second groups, pair 2, level 0
    img = encode_ok();
    // Level 0 of the second @V group, 1 3 6, is 1. In the first group it would have been 2, so the
    // choice of group is visible.
    EXPECT_EQ(img[25] >> 4, 1);
    EXPECT_EQ(img[30], 0x61);
    EXPECT_EQ(img[31], 0x60);
}

TEST(ImageLayout, NearestBandValuesOnReading) {
    build_signalling();
    Image img = encode_ok();
    img[25] = static_cast<std::uint8_t>(0x30 | (img[25] & 0x0F));  // 3: between 2 and 5, nearer 2
    // Byte 30 still holds 0x21 from pair 1, so a result of 0 shows that byte 31 decides. 0x18 is 8
    // away from both 0x10 and 0x20.
    img[31] = 0x18;                                                // between 0x10 and 0x20: tie -> lower
    fix_checksum(img);
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(radio_data().level_index, 0);
    EXPECT_EQ(radio_data().pair_index, 0);
}

TEST(ImageDecode, Fp12LowKeepsOnlyFiveBits) {
    build_signalling();
    // 40 is binary 101000: six bits reach the image, and reading keeps the lower five, 01000,
    // which is 8. A value above 31 therefore does not survive a round trip.
    radio_data().fp12_low = 40;
    const Image img = encode_ok();
    EXPECT_EQ(img[12] & 0x3F, 40);
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(radio_data().fp12_low, 8);
}

TEST(ImageDecode, ChannelsComeBackInAscendingOrder) {
    build_signalling();
    RadioData& d = radio_data();
    // The image has a bitmap of numbers and a table of entries but no link between them other than
    // order. A list that is not ascending thus comes back with its entries attached to other
    // numbers.
    std::swap(d.channels[0], d.channels[2]);  // numbers 5, 2, 1
    d.fp18_channel = 5;
    const Image img = encode_ok();
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(d.channels[0].number, 1);
    EXPECT_EQ(d.channels[1].number, 2);
    EXPECT_EQ(d.channels[2].number, 5);
    // The entries keep their table order: position 0 (written for number 5) now is number 1.
    EXPECT_EQ(d.channels[0].steps, 8191);
    // Number 5 was written as position 0, and position 0 now is number 1.
    EXPECT_EQ(d.fp18_channel, 1);
}

TEST(ImageDecode, EmptySingleAckSequenceIsDropped) {
    build_special_tone();
    RadioData& d = radio_data();
    // The mode still has ack_on set and refers to sequence 0, so the image does contain a
    // sequence, of length 0. Reading treats this lone empty one as none.
    d.ack_seqs[0] = DigitSeq{};
    Image img = encode_ok();
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(d.ack_seq_count, 0);
    EXPECT_EQ(d.fixed_call_count, 1);
}

TEST(ImageDecode, NoSignallingClearsDecoderIdsAndCodeB) {
    build_scan_priority();
    RadioData& d = radio_data();
    // Digits are given to code_b although no mode uses signalling; they reach the image but are
    // not kept when it is read.
    d.code_b = {1, 2, 3, 4, 5};
    set_selcall(d, 16);
    const Image img = encode_ok();
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(d.signalling_used, 0);
    EXPECT_EQ(d.decoder_id_count, 0);
    EXPECT_EQ(d.code_b, (std::array<std::uint8_t, 5>{}));
    // The tone table was sized by code_b before it was cleared.
    EXPECT_EQ(d.selcall_tone_count, 16);
}

TEST(ImageDecode, FixedPositionsEqualToTheCountNameTheFreeEntry) {
    build_signalling();
    Image img = encode_ok();
    // The image has three channels at positions 0 to 2. Position 3 is accepted and names the entry
    // behind them, whose number is 0 after clearing; position 4 is refused, as the crafted images
    // show.
    img[19] = 3;
    fix_checksum(img);
    ASSERT_EQ(decode(img), 0);
    EXPECT_EQ(radio_data().fp19_channel, 0);
}

TEST(ImageDecode, ChecksumWrongStopsBeforeAnythingIsRead) {
    build_signalling();
    Image img = encode_ok();
    img[1] ^= 1;
    EXPECT_EQ(decode(img), 342);
    // The data set is already cleared when the checksum is refused: 255 is the value
    // radio_data_clear() gives fp19_channel. The data held before is gone, so a caller wanting to
    // keep it must copy it first.
    EXPECT_EQ(radio_data().channel_count, 0);
    EXPECT_EQ(radio_data().fp19_channel, 255);
}

TEST(ImageCodec, BandFileErrorsStopBothConversions) {
    build_signalling();
    Image img{};
    EXPECT_EQ(radio_image_encode(0, 1, img, failing_band_load), 309);
    // A valid image is needed here, so that the code returned below comes from the loader and not
    // from a refused checksum.
    img = encode_ok();
    EXPECT_EQ(radio_image_decode(1, img, failing_band_load), 309);
}

TEST(ImageEncode, IdentityEntryChoosesTheDigits) {
    build_signalling();
    RadioData& d = radio_data();
    d.decoder_ids[4].digits = {9, 8, 7, 6, 15};
    const Image img = encode_ok(4);
    const std::uint8_t expect[] = {9, 8, 7, 6, 15};
    // The mask removes bit 5, the wildcard mark. The wildcards belong to the data set and not to
    // the identity, so they are the same whichever entry is chosen.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(img[2 + i] & 0x1F, expect[i]);
    EXPECT_EQ(img[6] & 0x20, 0x20);  // id_wildcard[4]
}

// Bit 7 of byte 8 is derived from other fields. Starting from data that sets it, the test takes
// away one condition at a time.
TEST(ImageEncode, DecoderFlagNeedsSignallingADecoderSummaryAndAWildcard) {
    build_signalling();
    EXPECT_EQ(encode_ok()[8] & 0x80, 0x80);
    radio_data().id_wildcard = {};
    EXPECT_EQ(encode_ok()[8] & 0x80, 0);
    // Builds again to bring the wildcard back; otherwise the flag would stay 0 for the earlier
    // reason and the summaries would not be tested.
    build_signalling();
    RadioData& d = radio_data();
    d.sum_m16 = d.sum_ack_on = d.sum_m15 = d.sum_fixed_call_on = 0;
    EXPECT_EQ(encode_ok()[8] & 0x80, 0);
}

TEST(ImageEncode, ConfigurationTooLargeGives334) {
    build_signalling();
    RadioData& d = radio_data();
    // 100 channels (400 bytes) with 64 modes (192 bytes) cannot fit.
    for (std::uint8_t i = 0; i < 100; ++i) d.channels[i] = freq_channel(i, i, 0, 0, i % 64);
    d.channel_count = 100;
    d.mode_count = 64;
    Image img{};
    EXPECT_EQ(radio_image_encode(0, 1, img, test_band_load), 334);
    // With two modes the same channels fit with the last byte to spare.
    d.mode_count = 2;
    // Brings the indexes back below the reduced mode_count.
    for (std::uint8_t i = 0; i < 100; ++i) d.channels[i].mode_index = i % 2;
    EXPECT_EQ(radio_image_encode(0, 1, img, test_band_load), 0);
}

TEST(ImageEncode, ToneBeyondTheAddressablePositionsGives334) {
    // Tone positions are 5 bits: a tone that the list holds only from position
    // 32 on cannot be named, and writing another position would program the
    // wrong tone.
    build_six_channels();  // 24 selective-call + 7 sub-audio tones
    Image img{};
    ASSERT_EQ(radio_image_encode(0, 1, img, test_band_load), 0);
    RadioData& d = radio_data();
    // Neither frequency occurs elsewhere in the list, so the two entries do nothing but push the
    // sub-audio tones up by two positions.
    d.selcall_tones[24] = 1850;
    d.selcall_tones[25] = 1950;
    d.selcall_tone_count = 26;  // sub-audio entry 6 (mode 4) moves to position 32
    EXPECT_EQ(radio_image_encode(0, 1, img, test_band_load), 334);
    d.signalling_modes[4].subaudio_b = 0;  // 6 sub-audio tones used: 0 to 5 at 26 to 31
    d.subaudio_tone_count = 6;
    EXPECT_EQ(radio_image_encode(0, 1, img, test_band_load), 0);
    // With the special tone at 16, selective-call digit 30 sits at position 31
    // and digit 31 would need position 32.
    build_special_tone();
    // d remains usable after the rebuild because radio_data() refers to the same object, now
    // filled with the new data.
    d.selcall_tone_count = 32;
    d.subaudio_tone_count = 0;
    // Without sub-audio tones the position limit is reached by the digits alone.
    for (auto& m : d.signalling_modes) m.subaudio_a = m.subaudio_b = 0;
    set_seq(d.ack_seqs[0], {30});
    ASSERT_EQ(radio_image_encode(0, 1, img, test_band_load), 0);
    // The byte at the block start is the length, so the first digit is the one after it: 30
    // becomes 31.
    EXPECT_EQ(img[block(img, 37) + 1], 31);
    set_seq(d.ack_seqs[0], {31});
    EXPECT_EQ(radio_image_encode(0, 1, img, test_band_load), 334);
}

TEST(ImageEncode, ImageOfExactly511UsedBytesFitsAnd512DoesNot) {
    // Grow the last block (tone table) a byte at a time and watch the limit.
    build_scan_priority();
    RadioData& d = radio_data();
    // Fills the list to 100 channels so that little room is left: the tone table starts at byte
    // 466, behind 400 bytes of channels, one offset, one padded mode and 6 bytes of scan
    // sequences.
    for (std::uint8_t i = 4; i < 100; ++i) d.channels[i] = freq_channel(i, i, 0, 0, 0, 1);
    d.channel_count = 100;
    Image img{};
    std::uint16_t last = 0;
    std::size_t fitted_end = 0;
    for (std::uint8_t n = 1; n <= 32; ++n) {
        d.subaudio_tone_count = n;
        for (std::uint8_t k = 0; k < n; ++k) d.subaudio_tones[k] = static_cast<std::uint16_t>(100 + k);
        last = radio_image_encode(0, 1, img, test_band_load);
        if (last != 0) break;
        // Tones take a byte and a half each, rounded up: 3 tones need 5 bytes. From 466, 30 tones
        // end at 511 and fit, while 31 would end at 513.
        fitted_end = block(img, 39) + (n * 3 + 1) / 2;
    }
    EXPECT_EQ(last, 334);
    EXPECT_LE(fitted_end, 511u);
    // A lower bound as well, so that an encoder refusing too early is noticed.
    EXPECT_GE(fitted_end, 509u);
}

// Crafted images: a valid image with one inconsistency each.
struct BadImageCase {
    const char* name;
    const char* reason;  // the check that must refuse it
    // Changes the encoded image in place; the checksum is corrected afterwards by the test and
    // need not be handled here.
    std::function<void(Image&)> patch;
};

class ImageRefused : public ::testing::TestWithParam<BadImageCase> {};

// Starts from the image of build_signalling(), whose block offsets the patches rely on. Changing
// that builder moves the blocks, and the patches then hit other bytes.
TEST_P(ImageRefused, Gives410) {
    build_signalling();
    Image img = encode_ok();
    GetParam().patch(img);
    // Needed to get past the checksum, which would otherwise refuse the image with 342 before any
    // structure is looked at.
    fix_checksum(img);
    EXPECT_EQ(decode(img), 410);
    // The inconsistencies share the code 410, so the reason is compared too. Otherwise a patch
    // stopped by some other check would still pass.
    EXPECT_STREQ(radio_image_refusal(), GetParam().reason);
}

// Signalling image: channels at 54 (3 x 4 bytes), Tx offsets at 66, modes at
// 70, scan at 76 (empty), ack at 76, fixed calls at 82, tones at 94.
INSTANTIATE_TEST_SUITE_P(
    Crafted, ImageRefused,
    ::testing::Values(
        BadImageCase{"no_channels", "Tx offset count", [](Image& i) { i[23] = 0; }},
        BadImageCase{"channel_count_101", "channel count above 100", [](Image& i) { i[23] = 101; }},
        BadImageCase{"bitmap_has_too_few_channels", "channel bitmap", [](Image& i) { i[23] = 4; }},
        BadImageCase{"channel_number_above_99",
                     "channel bitmap",
                     [](Image& i) {
                         // The three real channels are removed and three bits above 99 set, so the
                         // number of bits still matches byte 23 and the refusal is due to the
                         // numbers. Byte 52, bit 4 is 12 x 8 + 4 = 100.
                         for (int b = 40; b < 52; ++b) i[b] = 0;
                         i[52] = 0x70;  // bits 100 to 102
                     }},
        BadImageCase{"tx_offset_index_above_count", "Tx offset index", [](Image& i) { i[56] = 0x80 | 4; }},
        BadImageCase{"tx_offset_count_above_channel_count", "Tx offset count", [](Image& i) { i[56] = 0x80 | 3; }},
        BadImageCase{"mode_index_above_count", "mode index", [](Image& i) { i[57] = 0x80 | 4; }},
        BadImageCase{"mode_count_above_channel_count", "mode count", [](Image& i) { i[57] = 0x80 | 3; }},
        BadImageCase{"tx_offset_block_past_the_end", "Tx offset block", [](Image& i) { i[34] = 255; }},
        BadImageCase{"mode_block_past_the_end", "mode block", [](Image& i) { i[35] = 254; }},
        BadImageCase{"mode_tone_outside_the_image",
                     "sub-audio tone",
                     [](Image& i) {
                         // From byte 500, 12 bytes are left, which is room for 8 tones.
                         i[39] = 250;  // tone block at 500: entries 0 to 7 only
                         // Replaces the tone position in the low five bits and keeps the upper
                         // three, which hold the acknowledge index.
                         i[70] = static_cast<std::uint8_t>((i[70] & 0xE0) | 9);
                     }},
        BadImageCase{"scan_position_count_above_3",
                     "scan sequence count",
                     [](Image& i) {
                         // Turns the three channels into scan channels and adds a fourth, number
                         // 6, to the count and the bitmap, so those checks pass and the number of
                         // scan channels is what is refused.
                         for (int c = 0; c < 3; ++c) i[54 + 4 * c + 3] = 0xC0;
                         i[23] = 4;
                         i[40] |= 0x40;
                         i[54 + 12 + 3] = 0xC0;
                     }},
        BadImageCase{"scan_index_beyond_the_sequences",
                     "scan index",
                     [](Image& i) {
                         // Rewrites the third channel as a scan channel with index 2. It is the
                         // one scan channel of the image, so a single sequence exists and index 2
                         // has nothing to refer to.
                         i[62] = 0;
                         i[63] = 2;
                         i[64] = 0;
                         i[65] = 0xC0;
                     }},
        BadImageCase{"scan_count_byte_above_11",
                     "scan count byte",
                     [](Image& i) {
                         i[62] = 0, i[63] = 0, i[64] = 0, i[65] = 0xC0;
                         // Moves the scan block to byte 500, away from the blocks in use, so the
                         // count byte can be set freely.
                         i[36] = 250;
                         i[500] = 12;
                     }},
        BadImageCase{"scan_without_priority_11_members",
                     "scan length",
                     [](Image& i) {
                         i[62] = 0, i[63] = 0, i[64] = 0, i[65] = 0xC0;
                         // Without priority the 11 positions would all be members, one above what
                         // a sequence takes. With priority the same count byte would mean the
                         // priority channel and 10 members.
                         i[7] |= 0x20;  // scan_no_priority
                         i[36] = 240;
                         i[480] = 11;
                         for (int k = 0; k < 11; ++k) i[481 + k] = 0;
                     }},
        BadImageCase{"scan_member_position_above_count",
                     "scan member position",
                     [](Image& i) {
                         i[62] = 0, i[63] = 0, i[64] = 0, i[65] = 0xC0;
                         i[36] = 240;
                         i[480] = 2;  // priority + 1 member
                         i[481] = 0;
                         // The first position, 0, is the priority channel and valid; the member
                         // names position 4 in an image of three channels.
                         i[482] = 4;
                     }},
        BadImageCase{"scan_block_past_the_end",
                     "scan member position",
                     [](Image& i) {
                         i[62] = 0, i[63] = 0, i[64] = 0, i[65] = 0xC0;
                         i[36] = 255;
                         // The block starts at byte 510, so the count is in the last but one byte
                         // and the image ends after the first of the three positions it announces.
                         i[510] = 3;
                         i[511] = 0;
                     }},
        BadImageCase{"ack_index_above_channel_count",
                     "acknowledge sequence count",
                     [](Image& i) { i[72] = static_cast<std::uint8_t>((3 << 5) | (i[72] & 0x1F)); }},
        BadImageCase{"ack_length_above_30", "acknowledge sequence block", [](Image& i) { i[76] = 31; }},
        BadImageCase{"fixed_call_count_above_channel_count",
                     "fixed call count",
                     [](Image& i) { i[75] = static_cast<std::uint8_t>((i[75] & 0xE0) | 3); }},
        BadImageCase{"fixed_call_length_above_30", "fixed call block", [](Image& i) { i[84] = 31; }},
        BadImageCase{"fixed_call_not_set_in_the_image", "fixed call block", [](Image& i) { i[82] = 255; }},
        BadImageCase{"fixed_block_past_the_end", "fixed call block", [](Image& i) { i[38] = 255; }},
        BadImageCase{"selcall_tones_past_the_end",
                     "selective-call tone outside the image",
                     [](Image& i) {
                         i[39] = 252;                                  // 16 entries need 24 bytes from 504
                         // The sub-audio positions would otherwise lie outside the image as well
                         // and be refused first, under another reason.
                         for (int b : {70, 71, 73, 74}) i[b] &= 0xE0;  // mode tones at position 0
                     }},
        BadImageCase{"tone_set_bits_of_no_tone_set",
                     "tone set bits",
                     [](Image& i) {  // b2 b1 b0 = 1 1 1 would read as tone set 6
                         i[15] |= 0xC0;
                         i[11] |= 0x20;
                     }},
        BadImageCase{"fp18_position_above_count", "fp18 channel position", [](Image& i) { i[18] = 4; }},
        BadImageCase{"fp19_position_above_count", "fp19 channel position", [](Image& i) { i[19] = 0x7F; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageDecode, RandomImagesNeverReadOrWriteOutOfBounds) {
    // Sanitizers watch the accesses; every result is one of the documented ones.
    std::mt19937 rng(12345);
    // A fixed seed and a valid starting image: the former makes a failing round repeatable, the
    // latter lets many images get past the first checks and reach the code behind them.
    build_signalling();
    const Image valid = encode_ok();
    for (int round = 0; round < 3000; ++round) {
        Image img = valid;
        const int flips = 1 + static_cast<int>(rng() % 12);
        // Positions 2 to 511; the header bytes are left alone, as the checksum is recomputed
        // below.
        for (int f = 0; f < flips; ++f) img[2 + rng() % 510] = static_cast<std::uint8_t>(rng());
        // Every third round replaces the whole image by random bytes, which explores cases far
        // from a valid layout.
        if (round % 3 == 0)
            for (auto& b : img) b = static_cast<std::uint8_t>(rng());
        fix_checksum(img);
        const std::uint16_t r = decode(img);
        ASSERT_TRUE(r == 0 || r == 410) << r;
        if (r == 0) {
            const RadioData& d = radio_data();
            ASSERT_LE(d.channel_count, kMaxChannels);
            // After an accepted image the counts must fit their arrays and the indexes their
            // counts, since later code uses them to access the tables directly.
            ASSERT_LE(d.tx_offset_count, d.channel_count);
            ASSERT_LE(d.mode_count, kMaxModes);
            ASSERT_LE(d.scan_seq_count, kMaxScanSeqs);
            ASSERT_LE(d.ack_seq_count, kMaxAckSeqs);
            ASSERT_LE(d.fixed_call_count, kMaxFixedCalls);
            ASSERT_LE(d.selcall_tone_count, kMaxSelcallTones);
            ASSERT_LE(d.subaudio_tone_count, kMaxSubaudioTones);
            for (std::size_t c = 0; c < d.channel_count; ++c) {
                const Channel& ch = d.channels[c];
                if (ch.is_scan) {
                    ASSERT_LT(ch.scan_index, d.scan_seq_count);
                } else {
                    ASSERT_LT(ch.tx_offset_index, d.tx_offset_count);
                    ASSERT_LT(ch.mode_index, d.mode_count);
                }
            }
            Image again{};
            const std::uint16_t e = radio_image_encode(0, 1, again, test_band_load);
            // An accepted data set may still be too large to write, which is 334; no other refusal
            // is expected.
            ASSERT_TRUE(e == 0 || e == 334) << e;
        }
    }
}

TEST(ImageRoundTripRandom, WhatAnImageDecodesToIsWrittenAndReadBackUnchanged) {
    // From images the decoder accepts: writing the data set and reading it back
    // gives the same data set, and writing that once more the same image.
    std::mt19937 rng(777);
    // Counts the rounds that reach the end, because many are skipped on the way.
    int checked = 0;
    for (const auto build : {build_signalling, build_special_tone, build_six_channels, build_scan_priority}) {
        build();
        const Image valid = encode_ok();
        for (int round = 0; round < 3000; ++round) {
            Image img = valid;
            const int flips = 1 + static_cast<int>(rng() % 6);
            for (int f = 0; f < flips; ++f) img[2 + rng() % 510] = static_cast<std::uint8_t>(rng());
            fix_checksum(img);
            if (decode(img) != 0) continue;
            // Copied, since the decoding of the written image below replaces the global data.
            const RadioData first = radio_data();
            if (radio_data_check_number() != 0) continue;  // not to be written to a radio
            // Digit codes are written as the first tone position of their
            // frequency: with two digits of one frequency only the first comes back.
            std::vector<std::uint16_t> tones(first.selcall_tones.begin(),
                                             first.selcall_tones.begin() + first.selcall_tone_count);
            // The special tone stands in the same table as the selective-call tones, so an equal
            // frequency there is ambiguous in the same way.
            if (special_tone_in_use()) tones.push_back(first.special_tone);
            std::sort(tones.begin(), tones.end());
            // After sorting, equal frequencies are neighbours, so one pass finds a duplicate.
            if (std::adjacent_find(tones.begin(), tones.end()) != tones.end()) continue;
            Image written{};
            if (radio_image_encode(0, 1, written, test_band_load) != 0) continue;
            ASSERT_EQ(decode(written), 0) << radio_image_refusal() << " round " << round;
            SCOPED_TRACE(round);
            RadioData expected = first;
            if ((first.first_tone & 0x80) == 0) {  // computed again on writing
                // The data set itself keeps the value with bit 7 clear; the computed one appears
                // only in the image, from where it is read back. The expectation is therefore
                // taken from bytes 32 and 33.
                expected.first_tone = written[32];
                expected.first_sub = written[33];
            }
            if (first.fp09_b5 == 1) expected.fp18_channel = radio_data().fp18_channel;  // the first frequency channel
            if (first.signalling_used == 0) {
                // code_b, cleared on reading, no longer sizes the tone table.
                ASSERT_LE(radio_data().selcall_tone_count, first.selcall_tone_count);
                expected.selcall_tone_count = radio_data().selcall_tone_count;
            }
            expect_same_image_data(expected, radio_data());
            // The comparison uses EXPECT and does not stop by itself; leaving here keeps the
            // report to the first failing round.
            if (::testing::Test::HasFailure()) return;
            Image again{};
            ASSERT_EQ(radio_image_encode(0, 1, again, test_band_load), 0);
            // A smaller tone table gives a different image, so equal bytes can be asked for only
            // when the count did not change.
            if (radio_data().selcall_tone_count == first.selcall_tone_count) {
                ASSERT_EQ(written, again);
            }
            ++checked;
        }
    }
    // Guards against the skips above: out of 12000 rounds more than 500 have to run through, or
    // the test would pass without having checked much.
    EXPECT_GT(checked, 500) << checked;
}

TEST(ToneTable, PackedEntriesAndBounds) {
    // Two tones share three bytes. Entry 0 takes the upper half of the middle byte as its high
    // bits, 0x1 before 0x34, and entry 1 the lower half, 0x2 before 0x56.
    const std::uint8_t packed[] = {0x34, 0x12, 0x56, 0xCD, 0xA0};
    EXPECT_EQ(tone_get(packed, 0), 0x134);
    EXPECT_EQ(tone_get(packed, 1), 0x256);
    EXPECT_EQ(tone_get(packed, 2), 0xACD);
    // Entry 3 would need the byte behind the last one. A tone that is only partly present counts
    // as missing, as does entry 0 of a single byte.
    EXPECT_EQ(tone_get(packed, 3), kToneMissing);
    EXPECT_EQ(tone_get(std::span<const std::uint8_t>(packed, 1), 0), kToneMissing);
    // The byte offset for this index exceeds 32 bits, so a bounds test done in that width could
    // wrap around and accept it.
    EXPECT_EQ(tone_get(packed, 4000000000u), kToneMissing);
}

TEST(ToneTable, PositionIsTheFirstHoldingTheFrequency) {
    const std::uint16_t list[] = {5, 7, 9, 7};
    EXPECT_EQ(tone_position(list, 7), 1);
    EXPECT_EQ(tone_position(list, 5), 0);
    // A frequency that is not in the list gives 0, the same as one found at position 0, so the
    // caller cannot tell the two apart from the result.
    EXPECT_EQ(tone_position(list, 8), 0);
    std::vector<std::uint16_t> long_list(40, 1);
    // Position 35 cannot be expressed in five bits, so the entry counts as not found.
    long_list[35] = 2;  // beyond the 32 positions
    EXPECT_EQ(tone_position(long_list, 2), 0);
}

// This is the reading side of the shift tested above: positions behind the special tone go back
// down by one.
TEST(ToneTable, CodeAdjustTakesFiveBitsAndSkipsTheSpecialPosition) {
    radio_data_clear();
    // 0xE5 is 11100101; the upper three bits belong to other fields of the byte and are dropped,
    // which leaves 5.
    EXPECT_EQ(tone_code_adjust(0xE5), 5);
    EXPECT_EQ(tone_code_adjust(17), 17);
    radio_data().user_function[3] = 7;
    // The special tone's own position is not moved, so 16 and 17 both give 16.
    EXPECT_EQ(tone_code_adjust(16), 16);
    EXPECT_EQ(tone_code_adjust(17), 16);
    EXPECT_EQ(tone_code_adjust(31), 30);
    EXPECT_EQ(tone_code_adjust(15), 15);
}

// The two starting states differ. Clearing leaves 255 or 0xFFFF where 0 would be a valid value,
// while the defaults set usable values such as zero identity digits and channel 1 for
// fp19_channel.
TEST(RadioDataState, ClearAndDefaults) {
    radio_data_defaults();
    RadioData& d = radio_data();
    EXPECT_EQ(d.band, 1);
    EXPECT_EQ(d.class_summary, 2);
    EXPECT_EQ(d.level_index, 1);
    EXPECT_EQ(d.fp13_b67, 2);
    EXPECT_EQ(d.fp19_channel, 1);
    EXPECT_EQ(d.pair_index, 1);
    EXPECT_EQ(d.decoder_ids[7].digits, (std::array<std::uint8_t, 5>{}));
    EXPECT_EQ(d.channel_count, 0);
    radio_data_clear();
    EXPECT_EQ(d.band, 0);
    EXPECT_EQ(d.fp19_channel, 255);
    EXPECT_EQ(d.fp18_channel, 0);
    EXPECT_EQ(d.decoder_ids[7].digits[2], 255);
    EXPECT_EQ(d.selcall_tones[31], 0xFFFF);
    EXPECT_EQ(d.subaudio_tones[0], 0xFFFF);
    EXPECT_EQ(d.admin_text[20][0], '\0');
}

}  // namespace
