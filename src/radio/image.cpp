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
//
// Each block has one function per direction; the plain bit fields of the
// fixed parameter block (its table in radio/fixed_block.h) and of the
// signalling mode entries are tables that serve both. Two fields are read narrower than they are written, as the
// radio has it: fp12_low (5 bits read, 6 written) and channel_count (7 bits
// read, the whole byte written).
#include "radio/radio_data.h"

#include <algorithm>
#include <vector>

#include "radio/band.h"
#include "radio/fixed_block.h"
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
    {0, -1},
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
    {5, 16},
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
    BlockReader(std::span<const std::uint8_t, kImageSize> image, std::size_t pos) : image_(image), pos_(pos) {}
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

// A field of one or more bits that is read and written the same way: the
// value sits at `shift` of byte `offset` (of the image, or of an entry),
// `mask` wide. Writing ORs it into the byte, so several fields share one.
template <typename Struct>
struct BitField {
    std::size_t offset;
    int shift;
    std::uint8_t mask;
    std::uint8_t Struct::*member;
};

template <typename Struct, std::size_t N>
void read_fields(const BitField<Struct> (&fields)[N], std::span<const std::uint8_t> bytes, Struct& to) {
    for (const BitField<Struct>& f : fields)
        to.*f.member = static_cast<std::uint8_t>((bytes[f.offset] >> f.shift) & f.mask);
}

template <typename Struct, std::size_t N>
void write_fields(const BitField<Struct> (&fields)[N], const Struct& from, std::span<std::uint8_t> bytes) {
    for (const BitField<Struct>& f : fields)
        bytes[f.offset] = static_cast<std::uint8_t>(bytes[f.offset] | (from.*f.member & f.mask) << f.shift);
}

// The plain bits of the fixed parameter block, from its one table
// (radio/fixed_block.h); the codec handles the other fields itself.
void read_plain_fields(std::span<const std::uint8_t, kImageSize> img, RadioData& d) {
    for (const fixed_block::Field& f : fixed_block::kFields)
        if (f.plain()) f.ref(d) = static_cast<std::uint8_t>((img[f.byte] >> f.shift) & f.mask);
}

void write_plain_fields(const RadioData& d, std::span<std::uint8_t, kImageSize> img) {
    for (const fixed_block::Field& f : fixed_block::kFields)
        if (f.plain()) img[f.byte] = static_cast<std::uint8_t>(img[f.byte] | (f.get(d) & f.mask) << f.shift);
}

// A signalling mode entry, 3 bytes, but for the two sub-audio tone positions
// in bits 0 to 4 of bytes 0 and 1.
using SM = SignallingMode;
constexpr BitField<SignallingMode> kModeFields[] = {
    {0, 7, 1, &SM::flag_m07},
    {0, 6, 1, &SM::ack_on},
    {0, 5, 1, &SM::flag_m05},
    {1, 7, 1, &SM::fixed_call_on},
    {1, 6, 1, &SM::flag_m16},
    {1, 5, 1, &SM::flag_m15},
    {2, 5, 7, &SM::ack_index},
    {2, 0, 0x1F, &SM::fixed_call_index},
};

using ImageIn = std::span<const std::uint8_t, kImageSize>;
using ImageOut = std::span<std::uint8_t, kImageSize>;

// ---------------------------------------------------------------- decoding

// Values of the fixed parameter block that are resolved only after the
// tables have been read.
struct FixedRaw {
    int level = 0;              // byte 25 high nibble: an @V value
    int pair = 0;               // byte 31: an @N even entry
    std::uint8_t fp18_pos = 0;  // channel positions of fp18_channel and fp19_channel
    std::uint8_t fp19_pos = 0;
};

// The user functions come first: they decide how tone-table positions read
// as digit codes. The nibbles are read in the order byte 21 low, byte 21
// high, byte 22 low, byte 22 high; the last one that carries a speaker mode
// sets it.
void decode_user_functions(ImageIn img, RadioData& d) {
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

std::uint16_t decode_fixed_block(ImageIn img, std::span<const std::uint8_t> tone_block, RadioData& d, FixedRaw& raw) {
    d.decoder_id_count = 1;
    decode_user_functions(img, d);
    read_plain_fields(img, d);
    for (int i = 0; i < 5; ++i) {
        d.decoder_ids[0].digits[i] = img[2 + i] & 0x1F;
        d.code_b[i] = tone_code_adjust(img[7 + i]);
        d.code_c[i] = bit(img[13 + i], 5) ? kDigitUnset : tone_code_adjust(img[13 + i]);
    }
    {
        // Six tone sets on the bit patterns 000 to 110 (011 reads as 2); 111
        // is none of them.
        const int v = 4 * bit(img[15], 7) + 2 * bit(img[11], 5) + bit(img[15], 6);
        if (v == 7) return refuse("tone set bits");
        d.fp15_mode = static_cast<std::uint8_t>(v <= 2 ? v : v - 1);
    }
    // Read from bits 0 to 4 only, although writing stores bits 0 to 5: the
    // radio keeps bit 5 for itself, so values 32 to 63 do not come back.
    // Leave the reading at 5 bits.
    d.fp12_low = img[12] & 0x1F;
    // Seven bits on reading, the whole byte on writing: bit 7 of byte 23 is
    // not part of the count.
    d.channel_count = img[23] & 0x7F;
    if (d.channel_count > kMaxChannels) return refuse("channel count above 100");
    raw.level = (img[25] >> 4) & 0x07;
    raw.pair = img[31];
    d.first_tone = img[32];
    d.first_sub = img[33];
    raw.fp18_pos = img[18] & 0x7F;
    raw.fp19_pos = img[19] & 0x7F;
    if (special_tone_in_use()) {
        const std::uint16_t t = tone_get(tone_block, kSpecialTonePosition);
        if (t == kToneMissing) return refuse("special tone outside the image");
        d.special_tone = t;
    }
    return 0;
}

// One channel entry of 4 bytes: a scan position (byte 3 with both top bits
// set) or a frequency channel.
void decode_channel_entry(const std::uint8_t* e, Channel& c) {
    if ((e[3] & 0xC0) == 0xC0) {
        c.is_scan = 1;
        c.scan_index = e[1] & 0x03;
        return;
    }
    c.flag_c6 = bit(e[0], 6) ? 0 : 1;
    c.flag_c5 = bit(e[0], 5);
    c.steps = static_cast<std::uint16_t>(((e[0] & 0x1F) << 8) | e[1]);
    c.raster_6k25 = bit(e[2], 7);
    c.tx_offset_index = e[2] & 0x7F;
    c.channel_class = e[3] >> 6;
    c.mode_index = e[3] & 0x3F;
}

// Channel data block, numbered by the bitmap; sets class_summary.
std::uint16_t decode_channels(ImageIn img, RadioData& d) {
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
        decode_channel_entry(&img[at], c);
        if (!c.is_scan) {
            if (c.tx_offset_index > kMaxTxOffsets || c.tx_offset_index > d.channel_count)
                return refuse("Tx offset index");
            if (c.mode_index > kMaxModes || c.mode_index > d.channel_count) return refuse("mode index");
            if (any_frequency && c.channel_class != common_class) classes_differ = true;
            common_class = c.channel_class;
            any_frequency = true;
        }
        ++bitno;
    }
    d.class_summary = (any_frequency && !classes_differ) ? common_class : 3;
    return 0;
}

// Tx offsets: as many as the highest index of all 100 channel entries needs.
std::uint16_t decode_tx_offsets(ImageIn img, RadioData& d) {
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
    return 0;
}

// The index in subaudio_tones of the tone at an image tone-table position,
// appended when it is not there yet; false when the position lies outside
// the image or the table is full.
bool subaudio_index(std::span<const std::uint8_t> tone_block, std::uint8_t position, RadioData& d,
                    std::uint8_t& index) {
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
}

// Signalling modes; their sub-audio tones are collected into subaudio_tones.
std::uint16_t decode_modes(ImageIn img, std::span<const std::uint8_t> tone_block, RadioData& d) {
    std::size_t highest = 0;
    for (const Channel& c : d.channels) highest = std::max<std::size_t>(highest, c.mode_index);
    const std::size_t count = highest + 1;
    if (count > d.channel_count || count > kMaxModes) return refuse("mode count");
    d.mode_count = static_cast<std::uint8_t>(count);
    BlockReader in(img, std::size_t{img[kPtrModes]} * 2u);
    for (std::size_t m = 0; m < count; ++m) {
        std::uint8_t e[3];
        if (!in.read(e[0]) || !in.read(e[1]) || !in.read(e[2])) return refuse("mode block");
        SignallingMode& s = d.signalling_modes[m];
        read_fields(kModeFields, e, s);
        if (!subaudio_index(tone_block, e[0] & 0x1F, d, s.subaudio_a)) return refuse("sub-audio tone");
        if (!subaudio_index(tone_block, e[1] & 0x1F, d, s.subaudio_b)) return refuse("sub-audio tone");
    }
    return 0;
}

// Scan sequences: one per scan position of all 100 channel entries. A
// priority position follows the count byte unless the image says scan
// sequences carry none or the sequence is empty.
std::uint16_t decode_scan_seqs(ImageIn img, RadioData& d) {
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
            if (!in.read(pos) || !position_to_number(d, pos, s.priority_channel))
                return refuse("scan priority position");
        }
        if (s.length > kMaxScanMembers) return refuse("scan length");
        for (std::size_t k = 0; k < s.length; ++k) {
            std::uint8_t pos = 0;
            if (!in.read(pos) || !position_to_number(d, pos, s.members[k])) return refuse("scan member position");
        }
    }
    return 0;
}

// `count` digit sequences from the block at `pointer`: a length byte, then
// the digit bytes; a fixed call (`at_least_one`) carries one digit byte even
// when its length is 0.
bool read_sequences(ImageIn img, std::size_t pointer, std::span<DigitSeq> seqs, std::size_t count, bool at_least_one) {
    BlockReader in(img, std::size_t{img[pointer]} * 2u);
    for (std::size_t q = 0; q < count; ++q) {
        DigitSeq& s = seqs[q];
        if (!in.read(s.length) || s.length > kMaxSeqDigits) return false;
        const std::size_t digits = at_least_one ? std::max<std::size_t>(s.length, 1) : s.length;
        for (std::size_t k = 0; k < digits; ++k) {
            std::uint8_t byte = 0;
            if (!in.read(byte)) return false;
            s.digits[k] = digit_from_image(byte);
        }
    }
    return true;
}

// Acknowledge sequences: as many as the highest index of the modes that use
// one needs; a single empty one is dropped.
std::uint16_t decode_ack_seqs(ImageIn img, RadioData& d) {
    std::size_t count = 0;
    for (std::size_t m = 0; m < d.mode_count; ++m) {
        const SignallingMode& s = d.signalling_modes[m];
        if (s.ack_on == 1) count = std::max<std::size_t>(count, s.ack_index + 1u);
    }
    if (count > kMaxAckSeqs || count > d.channel_count) return refuse("acknowledge sequence count");
    d.ack_seq_count = static_cast<std::uint8_t>(count);
    if (!read_sequences(img, kPtrAck, d.ack_seqs, count, false)) return refuse("acknowledge sequence block");
    if (d.ack_seq_count == 1 && d.ack_seqs[0].length == 0) d.ack_seq_count = 0;
    return 0;
}

// Fixed calls: as many as the highest index of the modes that use one
// needs, and one when only flag_m07 asks for a call.
std::uint16_t decode_fixed_calls(ImageIn img, RadioData& d) {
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
    if (!read_sequences(img, kPtrFixedCalls, d.fixed_calls, count, true)) return refuse("fixed call block");
    return 0;
}

// Selective-call tone table: as many entries as the highest digit code
// needs, at least 16; the special tone's position is passed over.
std::uint16_t decode_selcall_tones(std::span<const std::uint8_t> tone_block, RadioData& d) {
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
        return 0;
    }
    n = std::max(n, 15);
    if (n >= 32) return refuse("tone table size");
    d.selcall_tone_count = static_cast<std::uint8_t>(n + 1);
    const bool special = special_tone_in_use();
    std::size_t position = 0;
    for (int k = 0; k <= n; ++k, ++position) {
        if (special && position == kSpecialTonePosition) ++position;
        const std::uint16_t t = tone_get(tone_block, static_cast<unsigned>(position));
        if (t == kToneMissing) return refuse("selective-call tone outside the image");
        d.selcall_tones[k] = t;
    }
    return 0;
}

// Summary values over the modes; without signalling, no decoder identity
// and no code_b.
void decode_summaries(RadioData& d) {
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
}

std::uint16_t decode(ImageIn img, BandLoader load) {
    radio_data_clear();
    RadioData& d = radio_data();
    g_refusal = "";

    if (img[1] != image_checksum(img)) return kErrChecksum;

    const std::span<const std::uint8_t> tone_block = img.subspan(std::size_t{img[kPtrTones]} * 2u);
    FixedRaw raw;
    if (std::uint16_t err = decode_fixed_block(img, tone_block, d, raw)) return err;
    if (std::uint16_t err = decode_channels(img, d)) return err;
    if (std::uint16_t err = decode_tx_offsets(img, d)) return err;
    if (std::uint16_t err = decode_modes(img, tone_block, d)) return err;
    if (std::uint16_t err = decode_scan_seqs(img, d)) return err;
    if (std::uint16_t err = decode_ack_seqs(img, d)) return err;
    if (std::uint16_t err = decode_fixed_calls(img, d)) return err;
    if (std::uint16_t err = decode_selcall_tones(tone_block, d)) return err;
    decode_summaries(d);

    if (!position_to_number(d, raw.fp18_pos, d.fp18_channel)) return refuse("fp18 channel position");
    if (!position_to_number(d, raw.fp19_pos, d.fp19_channel)) return refuse("fp19 channel position");

    if (int err = load()) return static_cast<std::uint16_t>(err);

    d.pair_index = static_cast<std::uint8_t>(band_pair_nearest(d.class_summary, raw.pair));
    d.level_index = static_cast<std::uint8_t>(band_level_nearest(d.class_summary, raw.level));
    return 0;
}

// ---------------------------------------------------------------- encoding

// Writes image bytes from a position on; reaching byte 512 is a failure.
class BlockWriter {
public:
    explicit BlockWriter(ImageOut image) : image_(image) {}
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    bool put(std::uint8_t byte) {
        if (pos_ >= kImageSize) return false;
        image_[pos_++] = byte;
        return pos_ < kImageSize;
    }
    bool put(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes)
            if (!put(byte)) return false;
        return true;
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
    ImageOut image_;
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

// The image tone table: selective-call tones, then sub-audio tones, with
// the special tone at position 16 when a user function of kind 7 needs it
// (the list padded with 0 up to there when it is shorter).
void build_tone_list(const RadioData& d) {
    g_tone_list.clear();
    for (std::size_t i = 0; i < d.selcall_tone_count && i < kMaxSelcallTones; ++i)
        g_tone_list.push_back(d.selcall_tones[i]);
    for (std::size_t i = 0; i < d.subaudio_tone_count && i < kMaxSubaudioTones; ++i)
        g_tone_list.push_back(d.subaudio_tones[i]);
    if (special_tone_in_use()) {
        if (g_tone_list.size() < kSpecialTonePosition) g_tone_list.resize(kSpecialTonePosition, 0);
        g_tone_list.insert(g_tone_list.begin() + kSpecialTonePosition, d.special_tone);
    }
}

// Wildcards of code_c are numbered downward: the first of w is 0x20 + w - 1,
// the last 0x20; the other digits are tone positions. False when a digit's
// tone has no position.
bool encode_code_c(const RadioData& d, ImageOut img) {
    const int wildcards = static_cast<int>(std::count(d.code_c.begin(), d.code_c.end(), kDigitUnset));
    int seen = 0;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t byte = 0;
        if (d.code_c[i] == kDigitUnset) {
            ++seen;
            byte = static_cast<std::uint8_t>(0x20 + (wildcards - seen));
        } else if (!selcall_position(d, d.code_c[i], byte)) {
            return false;
        }
        img[13 + i] |= byte;
    }
    return true;
}

// Bytes 2 to 33 into an image of zeros; false when a digit's tone has no
// position.
bool encode_fixed_block(const RadioData& d, std::uint8_t identity_entry, ImageOut img) {
    write_plain_fields(d, img);
    const DecoderId& identity = d.decoder_ids[identity_entry < kMaxDecoderIds ? identity_entry : 0];
    for (int i = 0; i < 5; ++i) {
        img[2 + i] |= static_cast<std::uint8_t>(identity.digits[i] & 0x1F);
        std::uint8_t position = 0;
        if (!selcall_position(d, d.code_b[i], position)) return false;
        img[7 + i] |= position;
    }
    if (!encode_code_c(d, img)) return false;

    // The decoder flag: signalling with a decoder summary and a wildcard in
    // the identity.
    const bool id_wildcards = std::any_of(
        d.id_wildcard.begin(), d.id_wildcard.end(), [](std::uint8_t w) { return w != 0; });
    if (d.signalling_used == 1 && (d.sum_m16 || d.sum_ack_on || d.sum_m15 || d.sum_fixed_call_on) && id_wildcards)
        img[8] |= 0x80;

    // fp15_mode as b2 b1 b0 = byte 15 bit 7, byte 11 bit 5, byte 15 bit 6.
    const std::uint8_t mode = d.fp15_mode;
    const std::uint8_t mode_b2 = mode >= 3 ? 1 : 0;
    const std::uint8_t mode_b1 = (mode == 2 || mode == 5) ? 1 : 0;
    const std::uint8_t mode_b0 = (mode == 1 || mode == 4) ? 1 : 0;
    img[11] |= static_cast<std::uint8_t>(mode_b1 << 5);
    img[15] |= static_cast<std::uint8_t>(mode_b2 << 7 | mode_b0 << 6);

    // All six bits, although reading takes five (see decode_fixed_block).
    img[12] |= static_cast<std::uint8_t>(d.fp12_low & 0x3F);

    if (d.fp09_b5 == 1) {  // the first frequency channel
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
    // The whole byte, although reading takes seven bits (see decode_fixed_block).
    img[23] = d.channel_count;

    const std::uint8_t level = d.level_index < 3 ? d.level_index : 0;
    const std::uint8_t pair = d.pair_index < 3 ? d.pair_index : 0;
    img[25] |= static_cast<std::uint8_t>(band_v_group(d.class_summary)[level] << 4);
    img[26] = static_cast<std::uint8_t>(d.band_id1 >> 8);
    img[27] = static_cast<std::uint8_t>(d.band_id1 & 0xFF);
    img[28] = static_cast<std::uint8_t>(d.band_id2 >> 8);
    img[29] = static_cast<std::uint8_t>(d.band_id2 & 0xFF);
    img[30] = band_n_group(d.class_summary)[2 * pair + 1];
    img[31] = band_n_group(d.class_summary)[2 * pair];
    if (d.first_tone & 0x80) {  // set by hand
        img[32] = d.first_tone;
        img[33] = d.first_sub;
    } else {
        first_values_compute(img[32], img[33]);
    }
    return true;
}

// One channel entry of 4 bytes.
std::array<std::uint8_t, 4> channel_entry(const RadioData& d, const Channel& c) {
    if (c.is_scan) return {0x00, c.scan_index, 0x00, 0xC0};
    const bool shift = shift_index(channel_freq(d.band, c.steps, c.raster_6k25)) != 0;
    return {
        static_cast<std::uint8_t>((shift ? 0x80 : 0) | (c.flag_c6 != 1 ? 0x40 : 0) | b1(c.flag_c5) << 5 |
                                  ((c.steps >> 8) & 0x1F)),
        static_cast<std::uint8_t>(c.steps & 0xFF),
        static_cast<std::uint8_t>(b1(c.raster_6k25) << 7 | (c.tx_offset_index & 0x7F)),
        static_cast<std::uint8_t>((c.channel_class & 3) << 6 | (c.mode_index & 0x3F)),
    };
}

// Channel data block from byte 54, and the bitmap of the channel numbers.
bool encode_channels(const RadioData& d, ImageOut img, BlockWriter& out) {
    out.seek(kChannelBlock);
    const std::size_t channels = std::min<std::size_t>(d.channel_count, kMaxChannels);
    for (std::size_t i = 0; i < channels; ++i) {
        const Channel& c = d.channels[i];
        if (c.number < kMaxChannels) img[kBitmap + c.number / 8] |= static_cast<std::uint8_t>(1u << (c.number % 8));
        if (!out.put(channel_entry(d, c))) return false;
    }
    return true;
}

bool encode_tx_offsets(const RadioData& d, BlockWriter& out) {
    if (!out.start_block(kPtrTxOffsets)) return false;
    for (std::size_t i = 0; i < d.tx_offset_count && i < kMaxTxOffsets; ++i) {
        const std::uint8_t e[2] = {static_cast<std::uint8_t>(d.tx_offsets[i] >> 8),
                                   static_cast<std::uint8_t>(d.tx_offsets[i] & 0xFF)};
        if (!out.put(e)) return false;
    }
    return true;
}

bool encode_modes(const RadioData& d, BlockWriter& out) {
    if (!out.start_block(kPtrModes)) return false;
    for (std::size_t m = 0; m < d.mode_count && m < kMaxModes; ++m) {
        const SignallingMode& s = d.signalling_modes[m];
        std::uint8_t pos_a = 0, pos_b = 0;
        if (!addressable_position(d.subaudio_tones[s.subaudio_a & 0x1F], pos_a) ||
            !addressable_position(d.subaudio_tones[s.subaudio_b & 0x1F], pos_b))
            return false;
        std::uint8_t e[3] = {pos_a, pos_b, 0};
        write_fields(kModeFields, s, e);
        if (!out.put(e)) return false;
    }
    return true;
}

// A sequence is empty when it has neither members nor a priority channel;
// only a non-empty one carries its priority position.
bool encode_scan_seqs(const RadioData& d, BlockWriter& out) {
    if (!out.start_block(kPtrScan)) return false;
    for (std::size_t q = 0; q < d.scan_seq_count && q < kMaxScanSeqs; ++q) {
        const ScanSeq& s = d.scan_seqs[q];
        const std::uint8_t length = std::min<std::uint8_t>(s.length, kMaxScanMembers);
        const bool empty = length == 0 && s.priority_channel == kNoChannel;
        const bool with_priority = d.scan_no_priority != 1 && !empty;
        if (!out.put(static_cast<std::uint8_t>(length + (with_priority ? 1 : 0)))) return false;
        if (with_priority && !out.put(number_to_position(d, s.priority_channel))) return false;
        for (std::size_t k = 0; k < length; ++k)
            if (!out.put(number_to_position(d, s.members[k]))) return false;
    }
    return true;
}

// How many acknowledge sequences the image must hold: the data set's, and
// as many more as the modes that acknowledge refer to. Reading drops a
// single empty sequence while its modes still name it; without it written
// back, reading the image would take the next block for that sequence.
std::size_t ack_sequences_to_write(const RadioData& d) {
    std::size_t count = d.ack_seq_count;
    for (std::size_t m = 0; m < d.mode_count && m < kMaxModes; ++m) {
        const SignallingMode& s = d.signalling_modes[m];
        if (s.ack_on == 1) count = std::max<std::size_t>(count, (s.ack_index & 7u) + 1u);
    }
    return std::min(count, kMaxAckSeqs);
}

// Acknowledge sequences or fixed calls: `count` of them, those from `used`
// on empty; a fixed call (`at_least_one`) carries at least one digit byte.
bool encode_sequences(std::size_t pointer, std::span<const DigitSeq> table, std::size_t count, std::size_t used,
                      bool at_least_one, BlockWriter& out) {
    if (!out.start_block(pointer)) return false;
    const bool special = special_tone_in_use();
    for (std::size_t q = 0; q < count && q < table.size(); ++q) {
        const DigitSeq s = q < used ? table[q] : DigitSeq{};
        if (!out.put(s.length)) return false;
        std::size_t digits = std::min<std::size_t>(s.length, kMaxSeqDigits);
        if (at_least_one) digits = std::max<std::size_t>(digits, 1);
        for (std::size_t k = 0; k < digits; ++k) {
            std::uint8_t byte = 0;
            if (!digit_to_image(s.digits[k], special, byte) || !out.put(byte)) return false;
        }
    }
    return true;
}

// Tone table, 12-bit entries packed two in three bytes; an odd last entry
// takes two.
bool encode_tone_block(BlockWriter& out) {
    if (!out.start_block(kPtrTones)) return false;
    const std::size_t entries = g_tone_list.size();
    for (std::size_t k = 0; k < entries; k += 2) {
        const std::uint16_t a = g_tone_list[k] & 0x0FFF;
        const std::uint16_t b = k + 1 < entries ? (g_tone_list[k + 1] & 0x0FFF) : 0;
        if (!out.put(static_cast<std::uint8_t>(a & 0xFF))) return false;
        if (!out.put(static_cast<std::uint8_t>((a >> 8) << 4 | (b >> 8)))) return false;
        if (k + 1 < entries && !out.put(static_cast<std::uint8_t>(b & 0xFF))) return false;
    }
    return true;
}

std::uint16_t encode(std::uint8_t identity_entry, ImageOut img, BandLoader load) {
    if (int err = load()) return static_cast<std::uint16_t>(err);
    const RadioData& d = radio_data();
    std::fill(img.begin(), img.end(), std::uint8_t{0});
    img[0] = 0xFF;

    build_tone_list(d);
    if (!encode_fixed_block(d, identity_entry, img)) return kErrImageFull;
    BlockWriter out(img);
    const std::size_t acks = ack_sequences_to_write(d);
    const bool fits = encode_channels(d, img, out) && encode_tx_offsets(d, out) && encode_modes(d, out) &&
                      encode_scan_seqs(d, out) &&
                      encode_sequences(kPtrAck, d.ack_seqs, acks, d.ack_seq_count, false, out) &&
                      encode_sequences(
                          kPtrFixedCalls, d.fixed_calls, d.fixed_call_count, d.fixed_call_count, true, out) &&
                      encode_tone_block(out);
    if (!fits) return kErrImageFull;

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

std::uint16_t radio_image_encode(std::uint8_t identity_entry, std::uint8_t kind,
                                 std::span<std::uint8_t, kImageSize> image, BandLoader load) {
    (void)kind;
    return encode(identity_entry, image, load);
}
