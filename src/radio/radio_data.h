// The radio data set: the decoded configuration of one radio, held in one
// statically allocated area for the whole run, and the conversions between it
// and the radio's 512-byte EEPROM image.
//
// Tables are compact: entries 0 to count-1 are in use, later entries are free.
// All counts are unsigned 8-bit. Radio-side operations return 0 or the number
// of a message of the error file "zafkor\\\\zafkor".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kImageSize = 512;

inline constexpr std::size_t kMaxChannels = 100;
inline constexpr std::size_t kMaxTxOffsets = 100;
inline constexpr std::size_t kMaxModes = 64;
inline constexpr std::size_t kMaxScanSeqs = 3;
inline constexpr std::size_t kMaxScanMembers = 10;
inline constexpr std::size_t kMaxAckSeqs = 8;
inline constexpr std::size_t kMaxFixedCalls = 32;
inline constexpr std::size_t kMaxSeqDigits = 30;
inline constexpr std::size_t kMaxSelcallTones = 32;
inline constexpr std::size_t kMaxSubaudioTones = 32;
inline constexpr std::size_t kMaxDecoderIds = 100;
inline constexpr std::size_t kDecoderNameMax = 32;   // characters, NUL not counted
inline constexpr std::size_t kAdminShortCount = 16;  // strings of 17 characters
inline constexpr std::size_t kAdminShortMax = 17;
inline constexpr std::size_t kAdminLongCount = 5;  // strings of 57 characters
inline constexpr std::size_t kAdminLongMax = 57;
inline constexpr std::size_t kAdminTextCount = kAdminShortCount + kAdminLongCount;

// Digit code of an unset identity digit, a wildcard in code_c, a call not set.
inline constexpr std::uint8_t kDigitUnset = 255;
// priority_channel of a scan sequence without priority channel.
inline constexpr std::uint8_t kNoChannel = 255;
// fixed_calls length of a call that is not set.
inline constexpr std::uint8_t kCallNotSet = 255;
// user_function kind that puts the special tone at position 16 of the image tone table.
inline constexpr std::uint8_t kUserFunctionSpecialTone = 7;

struct Channel {
    std::uint8_t number = 0;         // 0 to 99
    std::uint8_t raster_6k25 = 0;    // 1 = 6250 Hz raster, otherwise 5000 Hz
    std::uint8_t channel_class = 0;  // 0 to 2
    std::uint16_t steps = 0;         // raster steps above the band base, 13 bits used
    std::uint8_t flag_c6 = 0;
    std::uint8_t tx_offset_index = 0;  // into tx_offsets
    std::uint8_t flag_c5 = 0;
    std::uint8_t mode_index = 0;  // into signalling_modes
    std::uint8_t is_scan = 0;     // 1 = this position stands for a scan sequence
    std::uint8_t scan_index = 0;  // into scan_seqs when is_scan is 1
    bool operator==(const Channel&) const = default;
};

struct SignallingMode {
    std::uint8_t subaudio_a = 0;        // into subaudio_tones
    std::uint8_t subaudio_b = 0;        // into subaudio_tones
    std::uint8_t ack_index = 0;         // into ack_seqs, 0 to 7
    std::uint8_t fixed_call_index = 0;  // into fixed_calls, 0 to 31
    std::uint8_t fixed_call_on = 0;
    std::uint8_t flag_m05 = 0;
    std::uint8_t flag_m16 = 0;
    std::uint8_t flag_m15 = 0;
    std::uint8_t ack_on = 0;
    std::uint8_t flag_m07 = 0;
    bool operator==(const SignallingMode&) const = default;
};

struct ScanSeq {
    std::uint8_t length = 0;                              // members in use, 0 to 10
    std::uint8_t priority_channel = 0;                    // channel number, 255 = none
    std::array<std::uint8_t, kMaxScanMembers> members{};  // channel numbers
    bool operator==(const ScanSeq&) const = default;
};

// An acknowledge sequence or a fixed selective call: a length and digit codes.
// For fixed calls, length 255 = call not set, length 0 = the special "!" form
// whose one code is digits[0].
struct DigitSeq {
    std::uint8_t length = 0;
    std::array<std::uint8_t, kMaxSeqDigits> digits{};
    bool operator==(const DigitSeq&) const = default;
};

struct DecoderId {
    std::array<std::uint8_t, 5> digits{};          // digit codes, 255 = empty
    std::array<char, kDecoderNameMax + 1> name{};  // NUL-terminated
    bool operator==(const DecoderId&) const = default;
};

struct RadioData {
    // Tables and their counts.
    std::array<Channel, kMaxChannels> channels{};
    std::uint8_t channel_count = 0;
    std::array<std::uint16_t, kMaxTxOffsets> tx_offsets{};  // signed raster steps, stored 16-bit
    std::uint8_t tx_offset_count = 0;
    std::array<SignallingMode, kMaxModes> signalling_modes{};
    std::uint8_t mode_count = 0;
    std::array<ScanSeq, kMaxScanSeqs> scan_seqs{};
    std::uint8_t scan_seq_count = 0;
    std::array<DigitSeq, kMaxAckSeqs> ack_seqs{};
    std::uint8_t ack_seq_count = 0;
    std::array<DigitSeq, kMaxFixedCalls> fixed_calls{};
    std::uint8_t fixed_call_count = 0;
    std::array<std::uint16_t, kMaxSelcallTones> selcall_tones{};  // Hz
    std::uint8_t selcall_tone_count = 0;
    std::array<std::uint16_t, kMaxSubaudioTones> subaudio_tones{};  // 1/8 Hz
    std::uint8_t subaudio_tone_count = 0;
    std::array<DecoderId, kMaxDecoderIds> decoder_ids{};
    std::uint8_t decoder_id_count = 0;
    // 16 strings of 17 characters then 5 of 57, each NUL-terminated in 58 bytes.
    std::array<std::array<char, kAdminLongMax + 1>, kAdminTextCount> admin_text{};

    // Fixed parameter block.
    std::array<std::uint8_t, 5> id_wildcard{};
    std::uint8_t fp02_b7 = 0, fp02_b6 = 0;
    std::uint8_t fp03_b7 = 0, fp03_b6 = 0;
    std::uint8_t fp04_b7 = 0, fp04_b6 = 0;
    std::uint8_t fp05_b7 = 0, fp05_b6 = 0;
    std::uint8_t fp06_b7 = 0, fp06_b6 = 0;
    std::uint8_t fp07_b7 = 0, fp07_b6 = 0;
    std::uint8_t scan_no_priority = 0;
    std::array<std::uint8_t, 5> code_b{};  // digit codes
    std::uint8_t fp08_b6 = 0, fp08_b5 = 0;
    std::uint8_t fp09_b67 = 0;
    std::uint8_t fp09_b5 = 0;
    std::uint8_t fp10_b67 = 0;
    std::uint8_t band = 0;       // 0 to 3
    std::uint8_t fp15_mode = 0;  // 0 to 5
    std::uint8_t fp12_b67 = 0;
    std::uint8_t fp12_low = 0;  // 0 to 63
    std::uint8_t fp13_b67 = 0, fp14_b67 = 0;
    std::array<std::uint8_t, 5> code_c{};         // digit codes, 255 = wildcard
    std::uint8_t fp18_channel = 0;                // channel number
    std::uint8_t fp19_channel = 0;                // channel number
    std::array<std::uint8_t, 4> user_function{};  // kinds 0 to 8
    std::uint8_t speaker_mode = 0;                // 0, 1 or 16
    std::uint16_t special_tone = 0;               // Hz
    std::uint8_t fp24 = 0;                        // 1/480 s
    std::uint8_t fp25_low = 0;                    // 0 to 15
    std::uint8_t level_index = 0;                 // 0 to 2, through @V
    std::uint16_t band_id1 = 0, band_id2 = 0;
    std::uint8_t pair_index = 0;  // 0 to 2, through @N
    std::uint8_t first_tone = 0;  // bit 7 set = first_tone and first_sub set by hand
    std::uint8_t first_sub = 0;
    std::uint8_t class_summary = 0;  // 0 to 3
    std::uint8_t reserved_b55 = 0;   // kept for the data file, used nowhere else

    // Summary values, recomputed on reading an image, saved in the data file.
    std::uint8_t sum_ack_on = 0, sum_m15 = 0, sum_m16 = 0;
    std::uint8_t sum_fixed_call_on = 0, sum_m05 = 0, sum_m07 = 0;
    std::uint8_t subaudio_used = 0;
    std::uint8_t signalling_used = 0;

    // Member by member (the screens compare a data set with an earlier copy).
    bool operator==(const RadioData&) const = default;
};

// The one radio data set of the program.
RadioData& radio_data();

// The empty state used before decoding.
void radio_data_clear();
// The state of a new configuration.
void radio_data_defaults();

// True when some user_function has the given kind.
bool user_function_has(std::uint8_t kind);
// True when some user_function is 7 (special tone at image tone position 16).
inline bool special_tone_in_use() { return user_function_has(kUserFunctionSpecialTone); }

// Whether the data set carries signalling, in the three senses the screens,
// the menus and the report test: `signalling_used` set and at least one of
// the summaries each lists non-zero.
//   decoder:     sum_m16, sum_ack_on, sum_m15, sum_fixed_call_on, sum_m07
//   encoder:     sum_ack_on, sum_m15, sum_fixed_call_on, sum_m05, sum_m07
//   tone system: all six summaries
bool decoder_signalling_present(const RadioData& d);
bool encoder_signalling_present(const RadioData& d);
bool tone_signalling_present(const RadioData& d);

// Loads the band database file of radio_data().band (band module, band.h);
// the image conversions take the loader as a parameter so that tests can
// supply the band values directly.
int band_file_load();
using BandLoader = int (*)();

// Decodes a 512-byte image into radio_data(): 0, 342 (checksum), 410 (image
// inconsistent) or a band file error. `kind` is the radio's kind digit; the
// decoding does not depend on it. Never reads outside the image.
std::uint16_t radio_image_decode(std::uint8_t kind, std::span<const std::uint8_t, kImageSize> image,
                                 BandLoader load = band_file_load);
// What made the last radio_image_decode return 410 ("" otherwise).
const char* radio_image_refusal();
// Encodes radio_data() into a 512-byte image: 0, 334 (does not fit) or a band
// file error. `identity_entry` selects the decoder_ids entry written as identity.
std::uint16_t radio_image_encode(std::uint8_t identity_entry, std::uint8_t kind,
                                 std::span<std::uint8_t, kImageSize> image, BandLoader load = band_file_load);

// Value returned by tone_get for an entry that lies outside the table.
inline constexpr std::uint16_t kToneMissing = 0xFFFF;
// Entry k of a packed 12-bit tone table (two entries in three bytes);
// kToneMissing when the entry lies outside `table`.
std::uint16_t tone_get(std::span<const std::uint8_t> table, unsigned k);
// First position 0 to 31 of the image tone table under construction (the one
// the last or current radio_image_encode builds) that holds `frequency`; 0 when none.
std::uint8_t tone_position(std::uint16_t frequency);
// The same over a given tone list.
std::uint8_t tone_position(std::span<const std::uint16_t> list, std::uint16_t frequency);
// A tone-table position read from the image as a digit code: bits 0 to 4,
// lowered by one above 16 when the special tone is in use.
std::uint8_t tone_code_adjust(std::uint8_t code);
