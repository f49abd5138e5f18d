// Shared-entry tables of the radio data set. Channels refer by index to
// entries of tx_offsets, signalling_modes, subaudio_tones (through their
// modes), ack_seqs and fixed_calls; equal settings share one entry and an
// entry that nothing refers to any longer is removed, so that the tables stay
// compact enough for the 512-byte image. Results are 0 or a message number of
// the error file "zafkor\\zafkor".
#pragma once

#include <cstdint>
#include <string>

#include "radio/radio_data.h"

// Position that excludes no channel from a compaction.
inline constexpr std::uint8_t kNoPosition = 255;

// Lookup.
// Position of the channel with that number among the first channel_count; 276 when none.
int channel_find(std::uint8_t number, std::uint8_t& position);
// 106 when the number is not found, 101 when it is a scan position, else 0.
int channel_usable(std::uint8_t number);

// A stored channel through its table entries (each looked up within its
// table): its signalling mode (an empty one past the table), and its
// frequencies, tones and sequences as the channel screen writes them
// (sequences empty when their flag is off).
struct ChannelEntries {
    SignallingMode mode;
    std::string rx, tx;
    std::string tone_a, tone_b;
    std::string ack, call;
};
ChannelEntries channel_entries(const RadioData& d, const Channel& ch);

// Find-or-add. Each first removes the entries that only the channel at
// `position` used (kNoPosition excludes no channel), then looks the value up
// and appends it when it is not there.
int tx_offset_find_or_add(std::uint8_t position, std::uint16_t value, std::uint8_t& index);
// A tone not yet in the table finds room while (1 for the special tone) +
// selcall_tone_count + subaudio_tone_count is at most kToneRoomInUse before
// adding it: 74 for `a`, 179 for `b`.
inline constexpr int kToneRoomInUse = 31;
int subaudio_pair_find_or_add(std::uint8_t position, std::uint16_t a, std::uint16_t b, std::uint8_t& index_a,
                              std::uint8_t& index_b);
int ack_find_or_add(std::uint8_t position, const DigitSeq& record, std::uint8_t& index);
int fixed_call_find_or_add(std::uint8_t position, const DigitSeq& record, std::uint8_t& index);
int mode_find_or_add(std::uint8_t position, const SignallingMode& record, std::uint8_t& index);

// Compaction: keeps the entries referred to by a channel other than the one at
// `excluded` (tones, sequences and calls through the channels' modes), moves
// them down in order and rewrites the references.
void tx_offsets_compact(std::uint8_t excluded);
void modes_compact(std::uint8_t excluded);
void subaudio_tones_compact(std::uint8_t excluded);
void ack_seqs_compact(std::uint8_t excluded);
void fixed_calls_compact(std::uint8_t excluded);
// All five, no channel excluded.
void tables_compact_all();

// Channels and scan sequences.
int channel_delete(std::uint8_t number);
void scan_remove_channel(std::uint8_t number);
// Removes the scan sequence of the scan position at `position`: the position
// becomes a frequency position, later sequences move down, the freed last
// sequence is emptied, later scan indexes are lowered.
void scan_seq_remove(std::uint8_t position);
// Kind change check of the channel screen (kind 2 = scan position): 0, 178, 271 or 272.
int scan_kind_check(std::uint8_t number, int new_kind);

// Settings that affect all channels.
int band_change_check(std::uint8_t band);
int class_check(std::uint8_t channel_class);
void class_set_all(std::uint8_t channel_class);
int class_tone_check(std::uint8_t channel_class);
int class_special_tone_check(std::uint8_t channel_class);

// Summary setters: value 0 or 1 gives every channel's signalling mode the
// flag (with a shared acknowledge sequence or fixed call for 1), value 2 is
// only stored. Returns 0 or the error of a find-or-add (75, 76, 77).
enum class SummaryFlag { ack_on, m15, m16, fixed_call_on, m05, m07 };
int summary_set(SummaryFlag which, std::uint8_t value);
std::uint8_t summary_get(SummaryFlag which);

// Switches the decoder off: the six summaries 0, no selective-call tones,
// fp09_b67 and fp10_b67 from 3 to 0, code_b, code_c and decoder_id_count 0.
int decoder_off();

// Consistency check before writing: 0 or the number of the first finding
// (shown in a box by radio_data_check, screen/data_notices.h).
int radio_data_check_number();
