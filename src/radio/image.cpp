// Conversion between the radio data set and the 512-byte EEPROM image.
//
// Image layout: byte 0 0xFF, byte 1 checksum, bytes 2 to 33 the fixed
// parameter block, bytes 34 to 39 the pointers (offset / 2) of the six
// variable blocks, bytes 40 to 53 the channel bitmap, the channel data block
// from byte 54 (4 bytes per channel), then the Tx offset, signalling mode,
// scan sequence, acknowledge sequence, fixed selective-call and tone
// frequency blocks, each at an even offset, and 0xFF up to byte 511.
//
// Decoding reads every byte through a bounds-checked reader: an image whose
// pointers or counts lead outside the 512 bytes is inconsistent (410), and
// every index taken from the image is checked before it addresses a table.
#include "radio/radio_data.h"

#include <algorithm>
#include <vector>

#include "radio/band.h"
#include "radio/values.h"
#include "shell/trace.h"

namespace {

constexpr std::uint16_t kErrImageFull = 334;
constexpr std::uint16_t kErrChecksum = 342;
constexpr std::uint16_t kErrInconsistent = 410;

constexpr std::size_t kPtrTxOffsets = 34;
constexpr std::size_t kPtrModes = 35;
constexpr std::size_t kPtrScan = 36;
constexpr std::size_t kPtrAck = 37;
constexpr std::size_t kPtrFixedCalls = 38;
constexpr std::size_t kPtrTones = 39;
constexpr std::size_t kBitmap = 40;
constexpr std::size_t kChannelBlock = 54;
constexpr std::size_t kSpecialTonePosition = 16;
constexpr std::size_t kMaxTonePositions = 32;  // tone-table positions are 5-bit

// The image tone table of the last or current encoding.
std::vector<std::uint16_t> g_tone_list;

// What made the last decoding refuse its image (410), for the debug trace
// and for tools that report it.
const char* g_refusal = "";

std::uint16_t refuse(const char* reason) {
    g_refusal = reason;
    mmi_debug_trace("radio_image_decode: image inconsistent: %s", reason);
    return kErrInconsistent;
}

std::uint8_t bit(std::uint8_t byte, int n) { return (byte >> n) & 1u; }
std::uint8_t b1(std::uint8_t v) { return v & 1u; }

std::uint8_t image_checksum(std::span<const std::uint8_t, kImageSize> image) {
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < kImageSize; ++i) sum = static_cast<std::uint8_t>(sum + image[i]);
    return static_cast<std::uint8_t>(~sum);
}

// Kinds 0 to 8 of the user functions and their nibble codes.
struct NibbleKind {
    std::uint8_t kind;
    int speaker_mode;  // -1: the code carries no speaker mode
};
constexpr NibbleKind kNibbleKinds[16] = {
    {0, -1}, {6, -1}, {1, -1}, {2, -1}, {3, 0},  {3, 1},  {3, 0},  {8, -1},
    {7, -1}, {4, -1}, {5, 0},  {5, 1},  {5, 0},  {0, -1}, {3, 16}, {5, 16},
};

std::uint8_t nibble_code(std::uint8_t kind, std::uint8_t speaker_mode) {
    switch (kind) {
        case 1: return 2;
        case 2: return 3;
        case 3: return speaker_mode == 0 ? 4 : speaker_mode == 1 ? 5 : 14;
        case 4: return 9;
        case 5: return speaker_mode == 0 ? 10 : speaker_mode == 1 ? 11 : 15;
        case 6: return 1;
        case 7: return 8;
        case 8: return 7;
        default: return 0;
    }
}

// Reads image bytes from a block start on; any read past byte 511 fails.
class BlockReader {
public:
    BlockReader(std::span<const std::uint8_t, kImageSize> image, std::size_t pos)
        : image_(image), pos_(pos) {}
    bool read(std::uint8_t& out) {
        if (pos_ >= kImageSize) return false;
        out = image_[pos_++];
        return true;
    }

private:
    std::span<const std::uint8_t, kImageSize> image_;
    std::size_t pos_;
};

// Channel position read from the image to channel number: positions below
// channel_count name a channel, channel_count the free entry after the table
// (number 0); anything above is inconsistent.
bool position_to_number(const RadioData& d, std::uint8_t pos, std::uint8_t& number) {
    if (pos > d.channel_count) return false;
    number = pos < d.channel_count && pos < kMaxChannels ? d.channels[pos].number : 0;
    return true;
}

// Digit bytes of the acknowledge and fixed-call blocks: codes below 32 are
// tone-table positions, the others (*, !, Y, Z, X) are kept as they are.
std::uint8_t digit_from_image(std::uint8_t byte) { return byte < 32 ? tone_code_adjust(byte) : byte; }

// False when the digit's tone has no 5-bit position: with the special tone at
// 16, digit code 31 would need position 32.
bool digit_to_image(std::uint8_t code, bool special, std::uint8_t& byte) {
    byte = code;
    if (code >= 32) return true;
    // With the special tone at position 16 the tones of digit codes 16 and
    // above sit one position further up.
    if (special && code >= kSpecialTonePosition) byte = static_cast<std::uint8_t>(code + 1);
    return byte < kMaxTonePositions;
}

// Flag summary over the first mode_count modes: 0 none, 1 all, 2 some.
template <typename Get>
std::uint8_t flag_summary(const RadioData& d, Get get) {
    std::size_t n = 0;
    for (std::size_t m = 0; m < d.mode_count && m < kMaxModes; ++m) n += get(d.signalling_modes[m]) ? 1 : 0;
    if (n == 0) return 0;
    return n == d.mode_count ? 1 : 2;
}

std::uint16_t decode(std::span<const std::uint8_t, kImageSize> img, BandLoader load) {
    radio_data_clear();
    RadioData& d = radio_data();
    g_refusal = "";

    if (img[1] != image_checksum(img)) return kErrChecksum;

    const std::span<const std::uint8_t> tone_block = img.subspan(std::size_t{img[kPtrTones]} * 2u);

    // Fixed parameter block. The user functions come first: they decide how
    // tone-table positions read as digit codes.
    d.decoder_id_count = 1;
    {
        const std::uint8_t nibbles[4] = {
            static_cast<std::uint8_t>(img[21] & 0x0F),  // user_function[2]
            static_cast<std::uint8_t>(img[21] >> 4),    // user_function[3]
            static_cast<std::uint8_t>(img[22] & 0x0F),  // user_function[1]
            static_cast<std::uint8_t>(img[22] >> 4),    // user_function[0]
        };
        const int index[4] = {2, 3, 1, 0};
        for (int i = 0; i < 4; ++i) {
            const NibbleKind& nk = kNibbleKinds[nibbles[i]];
            d.user_function[index[i]] = nk.kind;
            if (nk.speaker_mode >= 0) d.speaker_mode = static_cast<std::uint8_t>(nk.speaker_mode);
        }
    }
    std::uint8_t* const fp_b7[6] = {&d.fp02_b7, &d.fp03_b7, &d.fp04_b7, &d.fp05_b7, &d.fp06_b7, &d.fp07_b7};
    std::uint8_t* const fp_b6[6] = {&d.fp02_b6, &d.fp03_b6, &d.fp04_b6, &d.fp05_b6, &d.fp06_b6, &d.fp07_b6};
    for (int i = 0; i < 6; ++i) {
        *fp_b7[i] = bit(img[2 + i], 7);
        *fp_b6[i] = bit(img[2 + i], 6);
    }
    for (int i = 0; i < 5; ++i) {
        d.id_wildcard[i] = bit(img[2 + i], 5);
        d.decoder_ids[0].digits[i] = img[2 + i] & 0x1F;
        d.code_b[i] = tone_code_adjust(img[7 + i]);
        d.code_c[i] = bit(img[13 + i], 5) ? kDigitUnset : tone_code_adjust(img[13 + i]);
    }
    d.scan_no_priority = bit(img[7], 5);
    d.fp08_b6 = bit(img[8], 6);
    d.fp08_b5 = bit(img[8], 5);
    d.fp09_b67 = img[9] >> 6;
    d.fp09_b5 = bit(img[9], 5);
    d.fp10_b67 = img[10] >> 6;
    d.band = img[11] >> 6;
    {
        // Six tone sets on the bit patterns 000 to 110 (011 reads as 2); 111
        // is none of them.
        const int v = 4 * bit(img[15], 7) + 2 * bit(img[11], 5) + bit(img[15], 6);
        if (v == 7) return refuse("tone set bits");
        d.fp15_mode = static_cast<std::uint8_t>(v <= 2 ? v : v - 1);
    }
    d.fp12_b67 = img[12] >> 6;
    d.fp12_low = img[12] & 0x1F;
    d.fp13_b67 = img[13] >> 6;
    d.fp14_b67 = img[14] >> 6;
    d.channel_count = img[23] & 0x7F;
    if (d.channel_count > kMaxChannels) return refuse("channel count above 100");
    d.fp24 = img[24];
    d.fp25_low = img[25] & 0x0F;
    const int raw_level = (img[25] >> 4) & 0x07;
    const int raw_pair = img[31];
    d.first_tone = img[32];
    d.first_sub = img[33];
    const std::uint8_t fp18_pos = img[18] & 0x7F;
    const std::uint8_t fp19_pos = img[19] & 0x7F;
    const bool special = special_tone_in_use();
    if (special) {
        const std::uint16_t t = tone_get(tone_block, kSpecialTonePosition);
        if (t == kToneMissing) return refuse("special tone outside the image");
        d.special_tone = t;
    }

    // Channel data block, numbered by the bitmap.
    {
        std::size_t bitno = 0;
        std::uint8_t common_class = 0;
        bool any_frequency = false;
        bool classes_differ = false;
        for (std::size_t i = 0; i < d.channel_count; ++i) {
            while (bitno < kMaxChannels && !bit(img[kBitmap + bitno / 8], static_cast<int>(bitno % 8))) ++bitno;
            if (bitno >= kMaxChannels) return refuse("channel bitmap");
            const std::size_t at = kChannelBlock + 4 * i;
            if (at > kImageSize - 4) return refuse("channel block");
            Channel& c = d.channels[i];
            c = Channel{};
            c.number = static_cast<std::uint8_t>(bitno);
            const std::uint8_t* e = &img[at];
            if ((e[3] & 0xC0) == 0xC0) {
                c.is_scan = 1;
                c.scan_index = e[1] & 0x03;
            } else {
                c.flag_c6 = bit(e[0], 6) ? 0 : 1;
                c.flag_c5 = bit(e[0], 5);
                c.steps = static_cast<std::uint16_t>(((e[0] & 0x1F) << 8) | e[1]);
                c.raster_6k25 = bit(e[2], 7);
                c.tx_offset_index = e[2] & 0x7F;
                c.channel_class = e[3] >> 6;
                c.mode_index = e[3] & 0x3F;
                if (c.tx_offset_index > kMaxTxOffsets || c.tx_offset_index > d.channel_count) return refuse("Tx offset index");
                if (c.mode_index > kMaxModes || c.mode_index > d.channel_count) return refuse("mode index");
                if (any_frequency && c.channel_class != common_class) classes_differ = true;
                common_class = c.channel_class;
                any_frequency = true;
            }
            ++bitno;
        }
        d.class_summary = (any_frequency && !classes_differ) ? common_class : 3;
    }

    // Tx offsets.
    {
        std::size_t highest = 0;
        for (const Channel& c : d.channels) highest = std::max<std::size_t>(highest, c.tx_offset_index);
        const std::size_t count = highest + 1;
        if (count > d.channel_count || count > kMaxTxOffsets) return refuse("Tx offset count");
        d.tx_offset_count = static_cast<std::uint8_t>(count);
        BlockReader in(img, std::size_t{img[kPtrTxOffsets]} * 2u);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t hi = 0, lo = 0;
            if (!in.read(hi) || !in.read(lo)) return refuse("Tx offset block");
            d.tx_offsets[i] = static_cast<std::uint16_t>((hi << 8) | lo);
        }
    }

    // Signalling modes; their sub-audio tones are collected into subaudio_tones.
    {
        std::size_t highest = 0;
        for (const Channel& c : d.channels) highest = std::max<std::size_t>(highest, c.mode_index);
        const std::size_t count = highest + 1;
        if (count > d.channel_count || count > kMaxModes) return refuse("mode count");
        d.mode_count = static_cast<std::uint8_t>(count);
        auto subaudio_index = [&](std::uint8_t position, std::uint8_t& index) {
            const std::uint16_t tone = tone_get(tone_block, position);
            if (tone == kToneMissing) return false;
            std::size_t k = 0;
            while (k < d.subaudio_tone_count && d.subaudio_tones[k] != tone) ++k;
            if (k >= kMaxSubaudioTones) return false;
            if (k == d.subaudio_tone_count) {
                d.subaudio_tones[k] = tone;
                ++d.subaudio_tone_count;
            }
            index = static_cast<std::uint8_t>(k);
            return true;
        };
        BlockReader in(img, std::size_t{img[kPtrModes]} * 2u);
        for (std::size_t m = 0; m < count; ++m) {
            std::uint8_t e[3];
            if (!in.read(e[0]) || !in.read(e[1]) || !in.read(e[2])) return refuse("mode block");
            SignallingMode& s = d.signalling_modes[m];
            s.flag_m07 = bit(e[0], 7);
            s.ack_on = bit(e[0], 6);
            s.flag_m05 = bit(e[0], 5);
            s.fixed_call_on = bit(e[1], 7);
            s.flag_m16 = bit(e[1], 6);
            s.flag_m15 = bit(e[1], 5);
            s.ack_index = e[2] >> 5;
            s.fixed_call_index = e[2] & 0x1F;
            if (!subaudio_index(e[0] & 0x1F, s.subaudio_a)) return refuse("sub-audio tone");
            if (!subaudio_index(e[1] & 0x1F, s.subaudio_b)) return refuse("sub-audio tone");
        }
    }

    // Scan sequences.
    {
        std::size_t count = 0;
        for (const Channel& c : d.channels) count += c.is_scan ? 1 : 0;
        if (count > kMaxScanSeqs || count > d.channel_count) return refuse("scan sequence count");
        d.scan_seq_count = static_cast<std::uint8_t>(count);
        // A scan position must name one of the sequences read here.
        for (std::size_t i = 0; i < d.channel_count; ++i) {
            if (d.channels[i].is_scan && d.channels[i].scan_index >= count) return refuse("scan index");
        }
        BlockReader in(img, std::size_t{img[kPtrScan]} * 2u);
        for (std::size_t q = 0; q < count; ++q) {
            ScanSeq& s = d.scan_seqs[q];
            std::uint8_t n = 0;
            if (!in.read(n) || n > kMaxScanMembers + 1) return refuse("scan count byte");
            if (d.scan_no_priority == 1 || n == 0) {
                s.priority_channel = kNoChannel;
                s.length = n;
            } else {
                s.length = static_cast<std::uint8_t>(n - 1);
                std::uint8_t pos = 0;
                if (!in.read(pos) || !position_to_number(d, pos, s.priority_channel)) return refuse("scan priority position");
            }
            if (s.length > kMaxScanMembers) return refuse("scan length");
            for (std::size_t k = 0; k < s.length; ++k) {
                std::uint8_t pos = 0;
                if (!in.read(pos) || !position_to_number(d, pos, s.members[k])) return refuse("scan member position");
            }
        }
    }

    // Acknowledge sequences and fixed calls.
    auto read_sequences = [&](std::size_t ptr, std::array<DigitSeq, kMaxAckSeqs>* acks,
                              std::array<DigitSeq, kMaxFixedCalls>* calls, std::size_t count) {
        BlockReader in(img, std::size_t{img[ptr]} * 2u);
        for (std::size_t q = 0; q < count; ++q) {
            DigitSeq& s = acks ? (*acks)[q] : (*calls)[q];
            if (!in.read(s.length) || s.length > kMaxSeqDigits) return false;
            const std::size_t digits = calls ? std::max<std::size_t>(s.length, 1) : s.length;
            for (std::size_t k = 0; k < digits; ++k) {
                std::uint8_t byte = 0;
                if (!in.read(byte)) return false;
                s.digits[k] = digit_from_image(byte);
            }
        }
        return true;
    };
    {
        std::size_t count = 0;
        for (std::size_t m = 0; m < d.mode_count; ++m) {
            const SignallingMode& s = d.signalling_modes[m];
            if (s.ack_on == 1) count = std::max<std::size_t>(count, s.ack_index + 1u);
        }
        if (count > kMaxAckSeqs || count > d.channel_count) return refuse("acknowledge sequence count");
        d.ack_seq_count = static_cast<std::uint8_t>(count);
        if (!read_sequences(kPtrAck, &d.ack_seqs, nullptr, count)) return refuse("acknowledge sequence block");
        if (d.ack_seq_count == 1 && d.ack_seqs[0].length == 0) d.ack_seq_count = 0;
    }
    {
        std::size_t count = 0;
        bool any_m07 = false;
        for (std::size_t m = 0; m < d.mode_count; ++m) {
            const SignallingMode& s = d.signalling_modes[m];
            if (s.fixed_call_on == 1) count = std::max<std::size_t>(count, s.fixed_call_index + 1u);
            if (s.flag_m07 == 1) any_m07 = true;
        }
        if (count == 0 && any_m07) count = 1;
        if (count > kMaxFixedCalls || count > d.channel_count) return refuse("fixed call count");
        d.fixed_call_count = static_cast<std::uint8_t>(count);
        if (!read_sequences(kPtrFixedCalls, nullptr, &d.fixed_calls, count)) return refuse("fixed call block");
    }

    // Selective-call tone table: as many entries as the highest digit code needs,
    // at least 16.
    {
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            n = std::max<int>(n, d.code_b[i]);
            if (d.code_c[i] != kDigitUnset) n = std::max<int>(n, d.code_c[i]);
            n = std::max<int>(n, d.decoder_ids[0].digits[i]);
        }
        for (const DigitSeq& s : d.ack_seqs)
            for (std::uint8_t c : s.digits) n = std::max<int>(n, c & 0x1F);
        for (const DigitSeq& s : d.fixed_calls)
            for (std::uint8_t c : s.digits) n = std::max<int>(n, c & 0x1F);
        if (n <= 0) {
            d.selcall_tone_count = 0;
        } else {
            n = std::max(n, 15);
            if (n >= 32) return refuse("tone table size");
            d.selcall_tone_count = static_cast<std::uint8_t>(n + 1);
            std::size_t position = 0;
            for (int k = 0; k <= n; ++k, ++position) {
                if (special && position == kSpecialTonePosition) ++position;
                const std::uint16_t t = tone_get(tone_block, static_cast<unsigned>(position));
                if (t == kToneMissing) return refuse("selective-call tone outside the image");
                d.selcall_tones[k] = t;
            }
        }
    }

    // Summary values.
    d.sum_ack_on = flag_summary(d, [](const SignallingMode& s) { return s.ack_on == 1; });
    d.sum_m15 = flag_summary(d, [](const SignallingMode& s) { return s.flag_m15 == 1; });
    d.sum_m16 = flag_summary(d, [](const SignallingMode& s) { return s.flag_m16 == 1; });
    d.sum_fixed_call_on = flag_summary(d, [](const SignallingMode& s) { return s.fixed_call_on == 1; });
    d.sum_m05 = flag_summary(d, [](const SignallingMode& s) { return s.flag_m05 == 1; });
    d.sum_m07 = flag_summary(d, [](const SignallingMode& s) { return s.flag_m07 == 1; });
    d.subaudio_used = 0;
    for (std::size_t m = 0; m < d.mode_count; ++m) {
        const SignallingMode& s = d.signalling_modes[m];
        if (s.subaudio_a != 0 || s.subaudio_b != 0) d.subaudio_used = 1;
    }
    if (d.subaudio_tones[0] != 0) d.subaudio_used = 1;
    if (d.fixed_call_count == 1 && d.fixed_calls[0].length == 0 && d.sum_m07 == 0 && d.sum_fixed_call_on == 0)
        d.fixed_call_count = 0;
    d.signalling_used = (d.sum_ack_on | d.sum_m15 | d.sum_m16 | d.sum_fixed_call_on | d.sum_m05 | d.sum_m07) != 0;
    if (d.signalling_used == 0) {
        d.decoder_id_count = 0;
        d.code_b.fill(0);
    }

    if (!position_to_number(d, fp18_pos, d.fp18_channel)) return refuse("fp18 channel position");
    if (!position_to_number(d, fp19_pos, d.fp19_channel)) return refuse("fp19 channel position");

    if (int err = load()) return static_cast<std::uint16_t>(err);

    d.pair_index = static_cast<std::uint8_t>(band_pair_nearest(d.class_summary, raw_pair));
    d.level_index = static_cast<std::uint8_t>(band_level_nearest(d.class_summary, raw_level));
    return 0;
}

// Writes image bytes from a position on; reaching byte 512 is a failure.
class BlockWriter {
public:
    explicit BlockWriter(std::span<std::uint8_t, kImageSize> image) : image_(image) {}
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    bool put(std::uint8_t byte) {
        if (pos_ >= kImageSize) return false;
        image_[pos_++] = byte;
        return pos_ < kImageSize;
    }
    // Raises the position to the next even offset and stores position / 2
    // into the pointer byte of the block that starts there.
    bool start_block(std::size_t pointer) {
        pos_ += pos_ & 1u;
        if (pos_ >= kImageSize) return false;
        image_[pointer] = static_cast<std::uint8_t>(pos_ / 2);
        return true;
    }

private:
    std::span<std::uint8_t, kImageSize> image_;
    std::size_t pos_ = 0;
};

// Position of a channel number in the table; channel_count when not found
// (the free entry after the table, read back as number 0).
std::uint8_t number_to_position(const RadioData& d, std::uint8_t number) {
    const std::size_t count = std::min<std::size_t>(d.channel_count, kMaxChannels);
    std::size_t i = 0;
    while (i < count && d.channels[i].number != number) ++i;
    return static_cast<std::uint8_t>(i);
}

// tone_position, but false when the list holds the frequency only from
// position 32 on: writing position 0 there would name a different tone.
bool addressable_position(std::uint16_t frequency, std::uint8_t& position) {
    position = tone_position(frequency);
    if (position < g_tone_list.size() && g_tone_list[position] == frequency) return true;
    return std::find(g_tone_list.begin(), g_tone_list.end(), frequency) == g_tone_list.end();
}

bool selcall_position(const RadioData& d, std::uint8_t code, std::uint8_t& position) {
    return addressable_position(d.selcall_tones[code & 0x1F], position);
}

std::uint16_t encode(std::uint8_t identity_entry, std::span<std::uint8_t, kImageSize> img, BandLoader load) {
    if (int err = load()) return static_cast<std::uint16_t>(err);
    const RadioData& d = radio_data();
    std::fill(img.begin(), img.end(), std::uint8_t{0});
    img[0] = 0xFF;

    // The image tone table: selective-call tones, then sub-audio tones, with
    // the special tone at position 16 when a user function of kind 7 needs it.
    const bool special = special_tone_in_use();
    g_tone_list.clear();
    for (std::size_t i = 0; i < d.selcall_tone_count && i < kMaxSelcallTones; ++i)
        g_tone_list.push_back(d.selcall_tones[i]);
    for (std::size_t i = 0; i < d.subaudio_tone_count && i < kMaxSubaudioTones; ++i)
        g_tone_list.push_back(d.subaudio_tones[i]);
    if (special) {
        if (g_tone_list.size() < kSpecialTonePosition) g_tone_list.resize(kSpecialTonePosition, 0);
        g_tone_list.insert(g_tone_list.begin() + kSpecialTonePosition, d.special_tone);
    }

    // Fixed parameter block.
    const DecoderId& identity = d.decoder_ids[identity_entry < kMaxDecoderIds ? identity_entry : 0];
    const std::uint8_t fp_b7[6] = {d.fp02_b7, d.fp03_b7, d.fp04_b7, d.fp05_b7, d.fp06_b7, d.fp07_b7};
    const std::uint8_t fp_b6[6] = {d.fp02_b6, d.fp03_b6, d.fp04_b6, d.fp05_b6, d.fp06_b6, d.fp07_b6};
    for (int i = 0; i < 6; ++i) img[2 + i] = static_cast<std::uint8_t>(b1(fp_b7[i]) << 7 | b1(fp_b6[i]) << 6);
    for (int i = 0; i < 5; ++i) {
        img[2 + i] |= static_cast<std::uint8_t>(b1(d.id_wildcard[i]) << 5 | (identity.digits[i] & 0x1F));
        std::uint8_t position = 0;
        if (!selcall_position(d, d.code_b[i], position)) return kErrImageFull;
        img[7 + i] |= position;
    }
    img[7] |= static_cast<std::uint8_t>(b1(d.scan_no_priority) << 5);
    const bool id_wildcards = std::any_of(d.id_wildcard.begin(), d.id_wildcard.end(), [](std::uint8_t w) { return w != 0; });
    if (d.signalling_used == 1 && (d.sum_m16 || d.sum_ack_on || d.sum_m15 || d.sum_fixed_call_on) && id_wildcards)
        img[8] |= 0x80;
    img[8] |= static_cast<std::uint8_t>(b1(d.fp08_b6) << 6 | b1(d.fp08_b5) << 5);
    img[9] |= static_cast<std::uint8_t>((d.fp09_b67 & 3) << 6 | b1(d.fp09_b5) << 5);
    img[10] |= static_cast<std::uint8_t>((d.fp10_b67 & 3) << 6);
    const std::uint8_t mode = d.fp15_mode;
    const std::uint8_t mode_b2 = mode >= 3 ? 1 : 0;
    const std::uint8_t mode_b1 = (mode == 2 || mode == 5) ? 1 : 0;
    const std::uint8_t mode_b0 = (mode == 1 || mode == 4) ? 1 : 0;
    img[11] |= static_cast<std::uint8_t>((d.band & 3) << 6 | mode_b1 << 5);
    img[12] = static_cast<std::uint8_t>((d.fp12_b67 & 3) << 6 | (d.fp12_low & 0x3F));
    {
        const int wildcards = static_cast<int>(std::count(d.code_c.begin(), d.code_c.end(), kDigitUnset));
        int seen = 0;
        for (int i = 0; i < 5; ++i) {
            if (d.code_c[i] == kDigitUnset) {
                ++seen;
                img[13 + i] = static_cast<std::uint8_t>(0x20 + (wildcards - seen));
            } else if (!selcall_position(d, d.code_c[i], img[13 + i])) {
                return kErrImageFull;
            }
        }
    }
    img[13] |= static_cast<std::uint8_t>((d.fp13_b67 & 3) << 6);
    img[14] |= static_cast<std::uint8_t>((d.fp14_b67 & 3) << 6);
    img[15] |= static_cast<std::uint8_t>(mode_b2 << 7 | mode_b0 << 6);
    if (d.fp09_b5 == 1) {
        std::size_t i = 0;
        while (i < d.channel_count && i < kMaxChannels && d.channels[i].is_scan != 0) ++i;
        img[18] = static_cast<std::uint8_t>(i);
    } else {
        img[18] = number_to_position(d, d.fp18_channel);
    }
    img[19] = number_to_position(d, d.fp19_channel);
    img[20] = 0;
    img[21] = static_cast<std::uint8_t>(nibble_code(d.user_function[3], d.speaker_mode) << 4 |
                                        nibble_code(d.user_function[2], d.speaker_mode));
    img[22] = static_cast<std::uint8_t>(nibble_code(d.user_function[0], d.speaker_mode) << 4 |
                                        nibble_code(d.user_function[1], d.speaker_mode));
    img[23] = d.channel_count;
    img[24] = d.fp24;
    const std::uint8_t level = d.level_index < 3 ? d.level_index : 0;
    const std::uint8_t pair = d.pair_index < 3 ? d.pair_index : 0;
    img[25] = static_cast<std::uint8_t>(band_v_group(d.class_summary)[level] << 4 | (d.fp25_low & 0x0F));
    img[26] = static_cast<std::uint8_t>(d.band_id1 >> 8);
    img[27] = static_cast<std::uint8_t>(d.band_id1 & 0xFF);
    img[28] = static_cast<std::uint8_t>(d.band_id2 >> 8);
    img[29] = static_cast<std::uint8_t>(d.band_id2 & 0xFF);
    img[30] = band_n_group(d.class_summary)[2 * pair + 1];
    img[31] = band_n_group(d.class_summary)[2 * pair];
    if (d.first_tone & 0x80) {
        img[32] = d.first_tone;
        img[33] = d.first_sub;
    } else {
        first_values_compute(img[32], img[33]);
    }

    // Channel data block and bitmap.
    BlockWriter out(img);
    out.seek(kChannelBlock);
    const std::size_t channels = std::min<std::size_t>(d.channel_count, kMaxChannels);
    for (std::size_t i = 0; i < channels; ++i) {
        const Channel& c = d.channels[i];
        if (c.number < kMaxChannels) img[kBitmap + c.number / 8] |= static_cast<std::uint8_t>(1u << (c.number % 8));
        std::uint8_t e[4];
        if (c.is_scan) {
            e[0] = 0x00;
            e[1] = c.scan_index;
            e[2] = 0x00;
            e[3] = 0xC0;
        } else {
            const bool shift = shift_index(channel_freq(d.band, c.steps, c.raster_6k25)) != 0;
            e[0] = static_cast<std::uint8_t>((shift ? 0x80 : 0) | (c.flag_c6 != 1 ? 0x40 : 0) | b1(c.flag_c5) << 5 |
                                             ((c.steps >> 8) & 0x1F));
            e[1] = static_cast<std::uint8_t>(c.steps & 0xFF);
            e[2] = static_cast<std::uint8_t>(b1(c.raster_6k25) << 7 | (c.tx_offset_index & 0x7F));
            e[3] = static_cast<std::uint8_t>((c.channel_class & 3) << 6 | (c.mode_index & 0x3F));
        }
        for (std::uint8_t byte : e)
            if (!out.put(byte)) return kErrImageFull;
    }

    // Tx offsets.
    if (!out.start_block(kPtrTxOffsets)) return kErrImageFull;
    for (std::size_t i = 0; i < d.tx_offset_count && i < kMaxTxOffsets; ++i) {
        if (!out.put(static_cast<std::uint8_t>(d.tx_offsets[i] >> 8))) return kErrImageFull;
        if (!out.put(static_cast<std::uint8_t>(d.tx_offsets[i] & 0xFF))) return kErrImageFull;
    }

    // Signalling modes.
    if (!out.start_block(kPtrModes)) return kErrImageFull;
    for (std::size_t m = 0; m < d.mode_count && m < kMaxModes; ++m) {
        const SignallingMode& s = d.signalling_modes[m];
        std::uint8_t pos_a = 0, pos_b = 0;
        if (!addressable_position(d.subaudio_tones[s.subaudio_a & 0x1F], pos_a) ||
            !addressable_position(d.subaudio_tones[s.subaudio_b & 0x1F], pos_b))
            return kErrImageFull;
        const std::uint8_t e[3] = {
            static_cast<std::uint8_t>(b1(s.flag_m07) << 7 | b1(s.ack_on) << 6 | b1(s.flag_m05) << 5 | pos_a),
            static_cast<std::uint8_t>(b1(s.fixed_call_on) << 7 | b1(s.flag_m16) << 6 | b1(s.flag_m15) << 5 | pos_b),
            static_cast<std::uint8_t>((s.ack_index & 7) << 5 | (s.fixed_call_index & 0x1F)),
        };
        for (std::uint8_t byte : e)
            if (!out.put(byte)) return kErrImageFull;
    }

    // Scan sequences. A sequence is empty when it has neither members nor a
    // priority channel; only a non-empty one carries its priority position.
    if (!out.start_block(kPtrScan)) return kErrImageFull;
    for (std::size_t q = 0; q < d.scan_seq_count && q < kMaxScanSeqs; ++q) {
        const ScanSeq& s = d.scan_seqs[q];
        const std::uint8_t length = std::min<std::uint8_t>(s.length, kMaxScanMembers);
        const bool empty = length == 0 && s.priority_channel == kNoChannel;
        const bool with_priority = d.scan_no_priority != 1 && !empty;
        if (!out.put(static_cast<std::uint8_t>(length + (with_priority ? 1 : 0)))) return kErrImageFull;
        if (with_priority && !out.put(number_to_position(d, s.priority_channel))) return kErrImageFull;
        for (std::size_t k = 0; k < length; ++k)
            if (!out.put(number_to_position(d, s.members[k]))) return kErrImageFull;
    }

    // Acknowledge sequences and fixed calls; a fixed call carries at least one
    // digit byte.
    auto write_sequence = [&](const DigitSeq& s, bool call) {
        if (!out.put(s.length)) return false;
        std::size_t digits = std::min<std::size_t>(s.length, kMaxSeqDigits);
        if (call) digits = std::max<std::size_t>(digits, 1);
        for (std::size_t k = 0; k < digits; ++k) {
            std::uint8_t byte = 0;
            if (!digit_to_image(s.digits[k], special, byte) || !out.put(byte)) return false;
        }
        return true;
    };
    if (!out.start_block(kPtrAck)) return kErrImageFull;
    for (std::size_t q = 0; q < d.ack_seq_count && q < kMaxAckSeqs; ++q)
        if (!write_sequence(d.ack_seqs[q], false)) return kErrImageFull;
    if (!out.start_block(kPtrFixedCalls)) return kErrImageFull;
    for (std::size_t q = 0; q < d.fixed_call_count && q < kMaxFixedCalls; ++q)
        if (!write_sequence(d.fixed_calls[q], true)) return kErrImageFull;

    // Tone table, 12-bit entries packed two in three bytes.
    if (!out.start_block(kPtrTones)) return kErrImageFull;
    {
        const std::size_t entries = g_tone_list.size();
        for (std::size_t k = 0; k < entries; k += 2) {
            const std::uint16_t a = g_tone_list[k] & 0x0FFF;
            const std::uint16_t b = k + 1 < entries ? (g_tone_list[k + 1] & 0x0FFF) : 0;
            if (!out.put(static_cast<std::uint8_t>(a & 0xFF))) return kErrImageFull;
            if (!out.put(static_cast<std::uint8_t>((a >> 8) << 4 | (b >> 8)))) return kErrImageFull;
            if (k + 1 < entries && !out.put(static_cast<std::uint8_t>(b & 0xFF))) return kErrImageFull;
        }
    }

    std::fill(img.begin() + static_cast<std::ptrdiff_t>(out.position()), img.end(), std::uint8_t{0xFF});
    img[1] = image_checksum(img);
    return 0;
}

}  // namespace

const char* radio_image_refusal() { return g_refusal; }

std::uint16_t tone_get(std::span<const std::uint8_t> table, unsigned k) {
    const std::size_t at = 3u * (k / 2u);
    if (k % 2 == 0) {
        if (at + 1 >= table.size()) return kToneMissing;
        return static_cast<std::uint16_t>(((table[at + 1] >> 4) << 8) | table[at]);
    }
    if (at + 2 >= table.size()) return kToneMissing;
    return static_cast<std::uint16_t>(((table[at + 1] & 0x0F) << 8) | table[at + 2]);
}

std::uint8_t tone_position(std::span<const std::uint16_t> list, std::uint16_t frequency) {
    const std::size_t n = std::min(list.size(), kMaxTonePositions);
    for (std::size_t i = 0; i < n; ++i) {
        if (list[i] == frequency) return static_cast<std::uint8_t>(i);
    }
    return 0;
}

std::uint8_t tone_position(std::uint16_t frequency) { return tone_position(g_tone_list, frequency); }

std::uint8_t tone_code_adjust(std::uint8_t code) {
    std::uint8_t v = code & 0x1F;
    if (special_tone_in_use() && v > kSpecialTonePosition) --v;
    return v;
}

std::uint16_t radio_image_decode(std::uint8_t kind, std::span<const std::uint8_t, kImageSize> image, BandLoader load) {
    (void)kind;  // the image format is the same for every kind
    return decode(image, load);
}

std::uint16_t radio_image_encode(std::uint8_t identity_entry, std::uint8_t kind, std::span<std::uint8_t, kImageSize> image,
                                 BandLoader load) {
    (void)kind;
    return encode(identity_entry, image, load);
}
