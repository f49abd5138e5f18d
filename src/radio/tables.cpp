/*
 * Manages the tables that channels share. A channel holds indexes into the offset and mode tables,
 * and a mode holds indexes into the tone, sequence and call tables, so removing an entry means
 * renumbering whatever points at it. The find-or-add functions first compact their table without
 * counting the channel being edited, then return an equal entry or append a new one, and the
 * caller stores the index. Except for channel_entries, the public functions work on radio_data().
 * The check at the end walks the finished data set and returns the first message number that
 * applies.
 */
#include "radio/tables.h"

#include <algorithm>
#include <array>
#include <string>

#include "radio/codes.h"
#include "radio/values.h"

namespace {

RadioData& rd() { return radio_data(); }

// Counts come from images and data files: never trust them beyond the table.
template <class A>
std::size_t used(std::uint8_t count, const A& table) {
    return std::min<std::size_t>(count, table.size());
}

std::size_t channels_used() { return used(rd().channel_count, rd().channels); }

// Frequency channels other than `excluded` refer to shared entries; scan
// positions hold none.
template <class F>
void for_each_referring_channel(std::uint8_t excluded, F f) {
    // The position in the table is compared with excluded, not Channel::number. Any is_scan value
    // other than 1 counts as a frequency channel.
    for (std::size_t i = 0; i < channels_used(); ++i) {
        if (i == excluded) continue;
        const Channel& ch = rd().channels[i];
        if (ch.is_scan == 1) continue;
        f(ch);
    }
}

// Modes referred to by a channel other than `excluded`.
template <class F>
void for_each_referred_mode(std::uint8_t excluded, F f) {
    // Many channels may share a mode; seen makes f run once for each mode, and an index at or
    // beyond the count is passed over.
    std::array<bool, kMaxModes> seen{};
    std::size_t modes = used(rd().mode_count, rd().signalling_modes);
    for_each_referring_channel(excluded, [&](const Channel& ch) {
        if (ch.mode_index < modes && !seen[ch.mode_index]) {
            seen[ch.mode_index] = true;
            f(rd().signalling_modes[ch.mode_index]);
        }
    });
}

// Moves the marked entries down in order, clears the freed ones, reduces the
// count and fills map with old -> new (0 for removed entries).
template <class T, std::size_t N>
void compact_table(std::array<T, N>& table, std::uint8_t& count, const std::array<bool, N>& marked,
                   std::array<std::uint8_t, N>& map, const T& free_value) {
    // With entries 0, 2 and 3 of four marked, entry 2 moves to 1 and entry 3 to 2, map becomes 0,
    // 0, 1, 2, slot 3 gets free_value and the count drops to 3. A 0 in map means either moved to 0
    // or removed, so callers must mark every entry they still need.
    std::size_t n = used(count, table);
    std::size_t out = 0;
    map.fill(0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!marked[i]) continue;
        map[i] = static_cast<std::uint8_t>(out);
        // out never passes i, so the copy overwrites only entries already dealt with.
        if (out != i) table[out] = table[i];
        ++out;
    }
    for (std::size_t i = out; i < n; ++i) table[i] = free_value;
    count = static_cast<std::uint8_t>(out);
}

std::uint8_t remap(const std::array<std::uint8_t, kMaxModes>& map, std::uint8_t index, std::size_t old_count) {
    // old_count is the count before compaction, because the index still follows the old numbering.
    // An index outside it becomes 0.
    return index < old_count ? map[index] : 0;
}

bool same_sequence(const DigitSeq& a, const DigitSeq& b, bool fixed_call) {
    if (a.length != b.length) return false;
    // A call not set has length 255, which is cut to 30 here, so all its stored digits are
    // compared. Two acknowledge sequences of length 0 are equal whatever their digits hold, but
    // for a fixed call digits[0] carries the code and has to match.
    std::size_t n = std::min<std::size_t>(a.length, kMaxSeqDigits);
    if (fixed_call && a.length == 0) n = 1;
    return std::equal(a.digits.begin(), a.digits.begin() + n, b.digits.begin());
}

int sequence_find_or_add(std::array<DigitSeq, kMaxAckSeqs>* acks, std::array<DigitSeq, kMaxFixedCalls>* calls,
                         std::uint8_t& count, const DigitSeq& record, std::uint8_t& index, int full_error) {
    // Exactly one of acks and calls may be non-null, and which one it is also selects the
    // comparison rule below. The caller compacts the table beforehand, as nothing here frees a
    // place.
    DigitSeq* table = acks ? acks->data() : calls->data();
    std::size_t capacity = acks ? acks->size() : calls->size();
    std::size_t n = std::min<std::size_t>(count, capacity);
    for (std::size_t i = 0; i < n; ++i) {
        if (same_sequence(table[i], record, calls != nullptr)) {
            index = static_cast<std::uint8_t>(i);
            return 0;
        }
    }
    // When the table is full, index and count keep their values.
    if (n >= capacity) return full_error;
    table[n] = record;
    index = static_cast<std::uint8_t>(n);
    count = static_cast<std::uint8_t>(n + 1);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- lookup

int channel_find(std::uint8_t number, std::uint8_t& position) {
    // The first match wins if a number occurs twice, and position is left untouched when there is
    // none.
    for (std::size_t i = 0; i < channels_used(); ++i) {
        if (rd().channels[i].number == number) {
            position = static_cast<std::uint8_t>(i);
            return 0;
        }
    }
    return 276;
}

int channel_usable(std::uint8_t number) {
    std::uint8_t pos = 0;
    if (channel_find(number, pos) != 0) return 106;
    if (rd().channels[pos].is_scan == 1) return 101;
    return 0;
}

// Follows the channel's index to its mode, and the mode's indexes to tones, sequence and call,
// turning each into text. A mode index beyond the count leaves the mode that ChannelEntries starts
// with, and an offset or tone index beyond its array counts as the value 0.
ChannelEntries channel_entries(const RadioData& d, const Channel& ch) {
    ChannelEntries e;
    if (ch.mode_index < std::min<std::size_t>(d.mode_count, d.signalling_modes.size()))
        e.mode = d.signalling_modes[ch.mode_index];
    const std::uint8_t raster = ch.raster_6k25 != 0 ? 1 : 0;
    const std::uint16_t offset = ch.tx_offset_index < d.tx_offsets.size() ? d.tx_offsets[ch.tx_offset_index] : 0;
    e.rx = channel_freq_text(ch.steps, raster);
    // Offsets are signed steps held in 16 bits, and the cast wraps the sum back: 1000 steps with
    // offset 65526, which stands for -10, give 66526, cut to 990.
    e.tx = channel_freq_text(static_cast<std::uint16_t>(ch.steps + offset), raster);
    const auto tone = [&](std::uint8_t index) {
        return subaudio_to_text(index < d.subaudio_tones.size() ? d.subaudio_tones[index] : 0);
    };
    e.tone_a = tone(e.mode.subaudio_a);
    e.tone_b = tone(e.mode.subaudio_b);
    if (e.mode.ack_on == 1 && e.mode.ack_index < d.ack_seqs.size())
        e.ack = digits_to_text(d.ack_seqs[e.mode.ack_index]);
    if (e.mode.fixed_call_on == 1 && e.mode.fixed_call_index < d.fixed_calls.size())
        e.call = digits_to_text(d.fixed_calls[e.mode.fixed_call_index]);
    return e;
}

// ---------------------------------------------------------------- compaction

void tx_offsets_compact(std::uint8_t excluded) {
    RadioData& d = rd();
    std::array<bool, kMaxTxOffsets> marked{};
    // Taken before compact_table lowers the count, because the channel indexes remapped below
    // still follow the old numbering.
    std::size_t old_count = used(d.tx_offset_count, d.tx_offsets);
    for_each_referring_channel(excluded, [&](const Channel& ch) {
        if (ch.tx_offset_index < old_count) marked[ch.tx_offset_index] = true;
    });
    std::array<std::uint8_t, kMaxTxOffsets> map{};
    compact_table(d.tx_offsets, d.tx_offset_count, marked, map, std::uint16_t{0});
    // The excluded channel is renumbered too. If no other channel used its entry the index becomes
    // 0, so the caller has to store the new index afterwards.
    for (std::size_t i = 0; i < channels_used(); ++i) {
        Channel& ch = d.channels[i];
        if (ch.is_scan == 1) continue;
        ch.tx_offset_index = ch.tx_offset_index < old_count ? map[ch.tx_offset_index] : 0;
    }
}

// Only channels point at modes, so the renumbering touches the channels alone. The tones,
// sequences and calls that a removed mode used stay in their tables until those are compacted.
void modes_compact(std::uint8_t excluded) {
    RadioData& d = rd();
    std::array<bool, kMaxModes> marked{};
    std::size_t old_count = used(d.mode_count, d.signalling_modes);
    for_each_referring_channel(excluded, [&](const Channel& ch) {
        if (ch.mode_index < old_count) marked[ch.mode_index] = true;
    });
    std::array<std::uint8_t, kMaxModes> map{};
    compact_table(d.signalling_modes, d.mode_count, marked, map, SignallingMode{});
    for (std::size_t i = 0; i < channels_used(); ++i) {
        Channel& ch = d.channels[i];
        if (ch.is_scan == 1) continue;
        ch.mode_index = remap(map, ch.mode_index, old_count);
    }
}

// Reaches the tones in two steps, channel to mode to tone, so a tone used only by a mode that no
// counted channel refers to is dropped, even though that mode is still in its table.
void subaudio_tones_compact(std::uint8_t excluded) {
    RadioData& d = rd();
    std::array<bool, kMaxSubaudioTones> marked{};
    std::size_t old_count = used(d.subaudio_tone_count, d.subaudio_tones);
    for_each_referred_mode(excluded, [&](const SignallingMode& m) {
        if (m.subaudio_a < old_count) marked[m.subaudio_a] = true;
        if (m.subaudio_b < old_count) marked[m.subaudio_b] = true;
    });
    std::array<std::uint8_t, kMaxSubaudioTones> map{};
    compact_table(d.subaudio_tones, d.subaudio_tone_count, marked, map, std::uint16_t{0});
    // All stored modes are renumbered, including those that marked nothing; a mode left out would
    // go on pointing at an old place.
    for (std::size_t i = 0; i < used(d.mode_count, d.signalling_modes); ++i) {
        SignallingMode& m = d.signalling_modes[i];
        m.subaudio_a = m.subaudio_a < old_count ? map[m.subaudio_a] : 0;
        m.subaudio_b = m.subaudio_b < old_count ? map[m.subaudio_b] : 0;
    }
}

void ack_seqs_compact(std::uint8_t excluded) {
    RadioData& d = rd();
    std::array<bool, kMaxAckSeqs> marked{};
    std::size_t old_count = used(d.ack_seq_count, d.ack_seqs);
    for_each_referred_mode(excluded, [&](const SignallingMode& m) {
        // A mode with ack_on off keeps no sequence alive; its index is renumbered or falls to 0
        // like the others.
        if (m.ack_on == 1 && m.ack_index < old_count) marked[m.ack_index] = true;
    });
    std::array<std::uint8_t, kMaxAckSeqs> map{};
    compact_table(d.ack_seqs, d.ack_seq_count, marked, map, DigitSeq{});
    for (std::size_t i = 0; i < used(d.mode_count, d.signalling_modes); ++i) {
        SignallingMode& m = d.signalling_modes[i];
        m.ack_index = m.ack_index < old_count ? map[m.ack_index] : 0;
    }
}

void fixed_calls_compact(std::uint8_t excluded) {
    RadioData& d = rd();
    std::array<bool, kMaxFixedCalls> marked{};
    std::size_t old_count = used(d.fixed_call_count, d.fixed_calls);
    // Entry 0, once marked, stays at 0 because compaction keeps the order, so modes with flag_m07
    // need no index of their own.
    for_each_referred_mode(excluded, [&](const SignallingMode& m) {
        if (m.fixed_call_on == 1 && m.fixed_call_index < old_count) marked[m.fixed_call_index] = true;
        // Modes with flag_m07 use fixed call 0.
        if (m.flag_m07 == 1 && old_count > 0) marked[0] = true;
    });
    std::array<std::uint8_t, kMaxFixedCalls> map{};
    compact_table(d.fixed_calls, d.fixed_call_count, marked, map, DigitSeq{});
    for (std::size_t i = 0; i < used(d.mode_count, d.signalling_modes); ++i) {
        SignallingMode& m = d.signalling_modes[i];
        m.fixed_call_index = m.fixed_call_index < old_count ? map[m.fixed_call_index] : 0;
    }
}

void tables_compact_all() {
    // Tones, sequences and calls are marked through the modes that channels
    // use, so their order against the mode compaction does not matter.
    subaudio_tones_compact(kNoPosition);
    ack_seqs_compact(kNoPosition);
    fixed_calls_compact(kNoPosition);
    modes_compact(kNoPosition);
    tx_offsets_compact(kNoPosition);
}

// ---------------------------------------------------------------- find-or-add

int tx_offset_find_or_add(std::uint8_t position, std::uint16_t value, std::uint8_t& index) {
    // Compacting first gives back an offset that only this channel used: with 100 offsets stored,
    // one of them its own, 99 remain and a new value still fits.
    tx_offsets_compact(position);
    RadioData& d = rd();
    std::size_t n = used(d.tx_offset_count, d.tx_offsets);
    for (std::size_t i = 0; i < n; ++i) {
        if (d.tx_offsets[i] == value) {
            index = static_cast<std::uint8_t>(i);
            return 0;
        }
    }
    if (n > 99) return 73;
    d.tx_offsets[n] = value;
    d.tx_offset_count = static_cast<std::uint8_t>(n + 1);
    index = static_cast<std::uint8_t>(n);
    return 0;
}

namespace {
// Does not compact by itself. The pair function calls it twice, and a compaction between the calls
// would drop a newly added first tone, which no mode refers to yet.
int subaudio_find_or_add(std::uint16_t value, std::uint8_t& index, int no_room) {
    RadioData& d = rd();
    std::size_t n = used(d.subaudio_tone_count, d.subaudio_tones);
    for (std::size_t i = 0; i < n; ++i) {
        if (d.subaudio_tones[i] == value) {
            index = static_cast<std::uint8_t>(i);
            return 0;
        }
    }
    // The image tone table has 32 places for the special tone, the
    // selective-call tones and the sub-audio tones: a new tone finds room
    // while no more than 31 are in use before it (the channel's own tones
    // already taken out).
    int in_use = (special_tone_in_use() ? 1 : 0) + d.selcall_tone_count + static_cast<int>(n);
    // Tested only after the search, since a tone already in the table takes no further place. The
    // second condition guards the array itself.
    if (in_use > kToneRoomInUse || n >= d.subaudio_tones.size()) return no_room;
    d.subaudio_tones[n] = value;
    d.subaudio_tone_count = static_cast<std::uint8_t>(n + 1);
    index = static_cast<std::uint8_t>(n);
    return 0;
}
}  // namespace

// Message 74 reports no room for the first tone, 179 none for the second. After 179 the first tone
// may already be stored; the next compaction removes it if no mode has taken it up.
int subaudio_pair_find_or_add(std::uint8_t position, std::uint16_t a, std::uint16_t b, std::uint8_t& index_a,
                              std::uint8_t& index_b) {
    subaudio_tones_compact(position);
    if (int err = subaudio_find_or_add(a, index_a, 74)) return err;
    if (b == a) {
        index_b = index_a;
        return 0;
    }
    return subaudio_find_or_add(b, index_b, 179);
}

// The returned index has to reach a mode before this table is compacted again, as a new sequence
// has no reference until then. The record must not lie in the table itself, because compaction may
// move or clear it before it is copied.
int ack_find_or_add(std::uint8_t position, const DigitSeq& record, std::uint8_t& index) {
    ack_seqs_compact(position);
    return sequence_find_or_add(&rd().ack_seqs, nullptr, rd().ack_seq_count, record, index, 75);
}

int fixed_call_find_or_add(std::uint8_t position, const DigitSeq& record, std::uint8_t& index) {
    fixed_calls_compact(position);
    return sequence_find_or_add(nullptr, &rd().fixed_calls, rd().fixed_call_count, record, index, 76);
}

// Modes are equal when every field is, the indexes included, so tones, sequence and call have to
// be found or added first and their current indexes put into the record. Pass a copy, not a
// reference into the table, which is rearranged before the comparison.
int mode_find_or_add(std::uint8_t position, const SignallingMode& record, std::uint8_t& index) {
    modes_compact(position);
    RadioData& d = rd();
    std::size_t n = used(d.mode_count, d.signalling_modes);
    for (std::size_t i = 0; i < n; ++i) {
        if (d.signalling_modes[i] == record) {
            index = static_cast<std::uint8_t>(i);
            return 0;
        }
    }
    if (n >= d.signalling_modes.size()) return 77;
    d.signalling_modes[n] = record;
    d.mode_count = static_cast<std::uint8_t>(n + 1);
    index = static_cast<std::uint8_t>(n);
    return 0;
}

// ---------------------------------------------------------------- channels and scans

void scan_remove_channel(std::uint8_t number) {
    RadioData& d = rd();
    for (std::size_t s = 0; s < used(d.scan_seq_count, d.scan_seqs); ++s) {
        ScanSeq& seq = d.scan_seqs[s];
        if (seq.priority_channel == number) seq.priority_channel = kNoChannel;
        std::size_t len = std::min<std::size_t>(seq.length, kMaxScanMembers);
        std::size_t out = 0;
        // Filters in place and closes the gaps: members 5, 7, 5, 9 without 5 become 7, 9, with two
        // zeros behind them and length 2.
        for (std::size_t i = 0; i < len; ++i) {
            if (seq.members[i] != number) seq.members[out++] = seq.members[i];
        }
        for (std::size_t i = out; i < len; ++i) seq.members[i] = 0;
        if (out != len) seq.length = static_cast<std::uint8_t>(out);
    }
}

// Takes a position in the channel table, not a channel number, and does not test is_scan, so the
// caller has to know that a sequence belongs to it.
void scan_seq_remove(std::uint8_t position) {
    RadioData& d = rd();
    if (position >= channels_used()) return;
    Channel& ch = d.channels[position];
    // Kept before the channel's fields are reset, because the rest of the function works on this
    // sequence.
    std::uint8_t s = ch.scan_index;
    ch.is_scan = 0;
    ch.scan_index = 0;
    std::size_t n = used(d.scan_seq_count, d.scan_seqs);
    if (s >= n) return;
    for (std::size_t i = s; i + 1 < n; ++i) d.scan_seqs[i] = d.scan_seqs[i + 1];
    ScanSeq& last = d.scan_seqs[n - 1];
    last = ScanSeq{};
    // ScanSeq{} alone would name channel 0, a valid number, as the priority channel.
    last.priority_channel = kNoChannel;
    d.scan_seq_count = static_cast<std::uint8_t>(n - 1);
    // The sequences behind the removed one moved down by one: after sequence 0 is removed,
    // channels with scan_index 1 and 2 need 0 and 1.
    for (std::size_t i = 0; i < channels_used(); ++i) {
        Channel& other = d.channels[i];
        if (other.is_scan == 1 && other.scan_index > s) --other.scan_index;
    }
}

// The order matters: the sequence is removed while pos still names this channel, then the channels
// close up, and the compaction comes last so that entries only this channel used are no longer
// marked.
int channel_delete(std::uint8_t number) {
    std::uint8_t pos = 0;
    if (channel_find(number, pos) != 0) return 276;
    RadioData& d = rd();
    if (d.channels[pos].is_scan == 1) scan_seq_remove(pos);
    scan_remove_channel(number);
    std::size_t n = channels_used();
    for (std::size_t i = pos; i + 1 < n; ++i) d.channels[i] = d.channels[i + 1];
    // channel_find succeeded, so n is at least 1 and n - 1 does not wrap.
    d.channels[n - 1] = Channel{};
    d.channel_count = static_cast<std::uint8_t>(n - 1);
    tables_compact_all();
    return 0;
}

// new_kind 2 stands for a scan sequence, any other value for a frequency channel. Message 178
// means three sequences exist already, 271 that the position's sequence still has members or a
// priority channel, and 272 that some sequence uses this number.
int scan_kind_check(std::uint8_t number, int new_kind) {
    RadioData& d = rd();
    std::uint8_t pos = 0;
    if (channel_find(number, pos) != 0) {
        return (new_kind == 2 && d.scan_seq_count >= 3) ? 178 : 0;
    }
    const Channel& ch = d.channels[pos];
    if (new_kind != 2) {
        if (ch.is_scan == 1 && ch.scan_index < d.scan_seqs.size()) {
            const ScanSeq& seq = d.scan_seqs[ch.scan_index];
            if (seq.length != 0 || seq.priority_channel != kNoChannel) return 271;
        }
        return 0;
    }
    // A position that already is a scan sequence needs no further one, so the limit does not stop
    // it.
    if (ch.is_scan != 1 && d.scan_seq_count >= 3) return 178;
    for (std::size_t s = 0; s < used(d.scan_seq_count, d.scan_seqs); ++s) {
        const ScanSeq& seq = d.scan_seqs[s];
        if (seq.priority_channel == number) return 272;
        std::size_t len = std::min<std::size_t>(seq.length, kMaxScanMembers);
        for (std::size_t i = 0; i < len; ++i) {
            if (seq.members[i] == number) return 272;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- settings for all channels

int band_change_check(std::uint8_t band) { return (rd().channel_count > 0 && band != rd().band) ? 61 : 0; }

// Class 3 is the mixed setting that allows 1 and 2 side by side: channels of class 1 and 2 pass
// for 3, while for 1 the class 2 channel gives 64.
int class_check(std::uint8_t channel_class) {
    for (std::size_t i = 0; i < channels_used(); ++i) {
        const Channel& ch = rd().channels[i];
        if (ch.is_scan == 1) continue;
        bool differs = channel_class == 3 ? ch.channel_class == 0 : ch.channel_class != channel_class;
        if (differs) return 64;
    }
    return 0;
}

// For class 3 it raises class 0 to 1 and leaves 1 and 2 alone, so class_check with the same value
// returns 0 afterwards.
void class_set_all(std::uint8_t channel_class) {
    RadioData& d = rd();
    d.class_summary = channel_class;
    for (std::size_t i = 0; i < channels_used(); ++i) {
        Channel& ch = d.channels[i];
        if (ch.is_scan == 1) continue;  // a scan position has no class of its own
        if (channel_class == 3) {
            if (ch.channel_class == 0) ch.channel_class = 1;
        } else {
            ch.channel_class = channel_class;
        }
    }
}

// Any non-zero result of the tone check is turned into 63; the number it gave is not passed on.
int class_tone_check(std::uint8_t channel_class) {
    const RadioData& d = rd();
    for (std::size_t i = 0; i < used(d.selcall_tone_count, d.selcall_tones); ++i) {
        if (selcall_tone_check_class(channel_class, d.selcall_tones[i]) != 0) return 63;
    }
    return 0;
}

int class_special_tone_check(std::uint8_t channel_class) {
    // The special tone counts only while a user function uses it; otherwise its stored value is
    // ignored.
    if (special_tone_in_use() && selcall_tone_check_class(channel_class, rd().special_tone) != 0) return 65;
    return 0;
}

// ---------------------------------------------------------------- summary setters

namespace {

// The m07 case leaves the switch, so the return after it serves that flag and any value without a
// case. A new flag needs a case here and in mode_flag, or it would act on m07.
std::uint8_t& summary_ref(SummaryFlag which) {
    RadioData& d = rd();
    switch (which) {
        case SummaryFlag::ack_on: return d.sum_ack_on;
        case SummaryFlag::m15: return d.sum_m15;
        case SummaryFlag::m16: return d.sum_m16;
        case SummaryFlag::fixed_call_on: return d.sum_fixed_call_on;
        case SummaryFlag::m05: return d.sum_m05;
        case SummaryFlag::m07: break;
    }
    return d.sum_m07;
}

std::uint8_t SignallingMode::*mode_flag(SummaryFlag which) {
    switch (which) {
        case SummaryFlag::ack_on: return &SignallingMode::ack_on;
        case SummaryFlag::m15: return &SignallingMode::flag_m15;
        case SummaryFlag::m16: return &SignallingMode::flag_m16;
        case SummaryFlag::fixed_call_on: return &SignallingMode::fixed_call_on;
        case SummaryFlag::m05: return &SignallingMode::flag_m05;
        case SummaryFlag::m07: break;
    }
    return &SignallingMode::flag_m07;
}

}  // namespace

std::uint8_t summary_get(SummaryFlag which) { return summary_ref(which); }

// Only 0 and 1 are carried into the modes of the frequency channels; another value is just stored
// as the summary.
int summary_set(SummaryFlag which, std::uint8_t value) {
    RadioData& d = rd();
    if (value == 0 || value == 1) {
        // The shared entry that channels switched on refer to: an empty
        // acknowledge sequence or a call not yet set, for the user to fill in.
        std::uint8_t shared = 0;
        if (value == 1 && which == SummaryFlag::ack_on) {
            // The new entry has no reference yet. It survives the loop because mode_find_or_add
            // compacts modes only, and tables_compact_all removes it afterwards if no channel took
            // it.
            if (int err = ack_find_or_add(kNoPosition, DigitSeq{}, shared)) return err;
        }
        if (value == 1 &&
            (which == SummaryFlag::fixed_call_on || (which == SummaryFlag::m07 && d.fixed_call_count == 0))) {
            // For m07 the unset call is added only to an empty table, so it lands at 0, the place
            // that modes with that flag use.
            DigitSeq not_set{};
            not_set.length = kCallNotSet;
            if (int err = fixed_call_find_or_add(kNoPosition, not_set, shared)) return err;
        }
        auto flag = mode_flag(which);
        for (std::size_t i = 0; i < channels_used(); ++i) {
            Channel& ch = d.channels[i];
            if (ch.is_scan == 1) continue;
            // A copy, since other channels may share the mode and mode_find_or_add moves entries.
            // It is looked up anew for each channel because earlier turns may have renumbered
            // mode_index.
            SignallingMode m = ch.mode_index < used(d.mode_count, d.signalling_modes)
                                   ? d.signalling_modes[ch.mode_index]
                                   : SignallingMode{};
            bool was_on = m.*flag == 1;
            m.*flag = value;
            if (which == SummaryFlag::ack_on) {
                // Index 0 for a switched-off flag lets modes that differed only in it become equal
                // and merge. A channel that was on already keeps its own sequence.
                if (value == 0) m.ack_index = 0;
                else if (!was_on) m.ack_index = shared;
            }
            if (which == SummaryFlag::fixed_call_on) {
                if (value == 0) m.fixed_call_index = 0;
                else if (!was_on) m.fixed_call_index = shared;
            }
            std::uint8_t index = 0;
            // A full table ends the call here, with the channels before this one already changed
            // and the summary not yet stored.
            if (int err = mode_find_or_add(static_cast<std::uint8_t>(i), m, index)) return err;
            ch.mode_index = index;
        }
        tables_compact_all();
    }
    summary_ref(which) = value;
    return 0;
}

int decoder_off() {
    for (SummaryFlag f : {SummaryFlag::ack_on,
                          SummaryFlag::m15,
                          SummaryFlag::m16,
                          SummaryFlag::fixed_call_on,
                          SummaryFlag::m05,
                          SummaryFlag::m07}) {
        // Each pass clears one flag in the modes and compacts. Once fixed_call_on and finally m07
        // are off, nothing marks a fixed call, so that table ends up empty, like the acknowledge
        // sequences.
        if (int err = summary_set(f, 0)) return err;
    }
    RadioData& d = rd();
    // Only the count goes to 0; the old tones stay in the array but lie beyond it.
    d.selcall_tone_count = 0;
    if (d.fp09_b67 == 3) d.fp09_b67 = 0;
    if (d.fp10_b67 == 3) d.fp10_b67 = 0;
    d.code_b.fill(0);
    d.code_c.fill(0);
    d.decoder_id_count = 0;
    return 0;
}

// ---------------------------------------------------------------- consistency check

namespace {

// The mode of a frequency channel, or nullptr when its index lies outside the table.
const SignallingMode* mode_of(const Channel& ch) {
    const RadioData& d = rd();
    if (ch.is_scan == 1 || ch.mode_index >= used(d.mode_count, d.signalling_modes)) return nullptr;
    return &d.signalling_modes[ch.mode_index];
}

template <class P>
bool some_mode_has(P pred) {
    // Goes through the channels, not the mode table, so a stored mode that no channel uses raises
    // no message.
    for (std::size_t i = 0; i < channels_used(); ++i) {
        const SignallingMode* m = mode_of(rd().channels[i]);
        if (m && pred(*m)) return true;
    }
    return false;
}

// A scan sequence member or priority channel: 106 not found, 101 a scan position.
int check_scan_channel(std::uint8_t number) { return channel_usable(number); }

// Checks a sequence only through the channel position that stands for it. Message 102 covers a
// position without a sequence, an empty sequence and, while scan_no_priority is 0, a missing
// priority channel.
int check_scan_positions() {
    const RadioData& d = rd();
    for (std::size_t i = 0; i < channels_used(); ++i) {
        const Channel& ch = d.channels[i];
        if (ch.is_scan != 1) continue;
        if (ch.scan_index >= used(d.scan_seq_count, d.scan_seqs)) return 102;
        const ScanSeq& seq = d.scan_seqs[ch.scan_index];
        if (seq.length == 0) return 102;
        if (d.scan_no_priority == 0) {
            if (seq.priority_channel == kNoChannel) return 102;
            if (int err = check_scan_channel(seq.priority_channel)) return err;
        }
        std::size_t len = std::min<std::size_t>(seq.length, kMaxScanMembers);
        for (std::size_t k = 0; k < len; ++k) {
            if (int err = check_scan_channel(seq.members[k])) return err;
        }
    }
    return 0;
}

int check_sequences() {
    const RadioData& d = rd();
    // Acknowledge sequences of the channels that acknowledge.
    for (std::size_t i = 0; i < channels_used(); ++i) {
        const SignallingMode* m = mode_of(d.channels[i]);
        if (!m || m->ack_on != 1) continue;
        if (m->ack_index >= used(d.ack_seq_count, d.ack_seqs)) return 172;
        const DigitSeq& seq = d.ack_seqs[m->ack_index];
        if (seq.length == 0) return 172;
        // The text is read back only for the reader's verdict, so a stored sequence has to meet
        // the same rules as one given as text; the converted result is dropped.
        DigitSeq again;
        if (int err = ack_from_text(digits_to_text(seq), again)) return err;
    }
    // Fixed calls of the channels that send one.
    for (std::size_t i = 0; i < channels_used(); ++i) {
        const SignallingMode* m = mode_of(d.channels[i]);
        if (!m || m->fixed_call_on != 1) continue;
        if (m->fixed_call_index >= used(d.fixed_call_count, d.fixed_calls)) return 171;
        const DigitSeq& call = d.fixed_calls[m->fixed_call_index];
        // Length 0 is let through here, unlike for an acknowledge sequence, because it marks the
        // form with one code in digits[0].
        if (call.length == kCallNotSet) return 171;
        DigitSeq again;
        if (int err = fixed_call_from_text(digits_to_text(call), again)) return err;
    }
    return 0;
}

// Returns at the first step that fails, so the order of the steps decides which message is
// returned when several things are wrong.
int check_number() {
    const RadioData& d = rd();
    std::uint8_t pos = 0;

    // 1. Something to write.
    if (d.channel_count == 0) return 30;

    // 2. The start channel.
    if (d.fp09_b5 == 0) {
        // fp18_channel is looked at only while fp09_b5 is 0. The position is used at once, as step
        // 3 fills pos again.
        if (channel_find(d.fp18_channel, pos) != 0) return 31;
        if (d.channels[pos].is_scan == 1) return 35;
    }

    // 3. The channel of the special tone function.
    if (special_tone_in_use()) {
        if (channel_find(d.fp19_channel, pos) != 0) return 100;
        if (d.channels[pos].is_scan == 1) return 105;
        if (d.channels[pos].flag_c6 == 0) return 104;
    }

    // 4. Scan sequences.
    if (int err = check_scan_positions()) return err;

    // 5. Selective-call tones.
    for (std::size_t i = 0; i < used(d.selcall_tone_count, d.selcall_tones); ++i) {
        if (int err = selcall_tone_check(d.selcall_tones[i])) return err;
    }

    // 6, 7. Acknowledge sequences and fixed calls in use.
    if (int err = check_sequences()) return err;

    // 8. A fixed call needs a user function of kind 1.
    if (some_mode_has([](const SignallingMode& m) { return m.fixed_call_on == 1; }) && !user_function_has(1)) {
        return 41;
    }

    // 9. flag_m05 needs a user function of kind 2 and a valid code_c.
    if (some_mode_has([](const SignallingMode& m) { return m.flag_m05 == 1; })) {
        if (!user_function_has(2)) return 40;
        std::array<std::uint8_t, 5> codes{};
        if (int err = code_c_from_text(digits_to_text(d.code_c, 5), codes)) return err;
    }

    // 10. flag_m07 needs a user function of kind 6 and fixed call 0.
    if (some_mode_has([](const SignallingMode& m) { return m.flag_m07 == 1; })) {
        if (!user_function_has(6)) return 43;
        // The count is tested first because a freed entry 0 has length 0, which would otherwise
        // pass as the special form of a call.
        if (d.fixed_call_count == 0 || d.fixed_calls[0].length == kCallNotSet) return 94;
        DigitSeq again;
        if (int err = fixed_call_from_text(digits_to_text(d.fixed_calls[0]), again)) return err;
    }

    // 11. flag_m16 needs a valid code_b and an identity free of the reserved digit.
    const std::array<std::uint8_t, 5>& identity = d.decoder_ids[0].digits;
    if (some_mode_has([](const SignallingMode& m) { return m.flag_m16 == 1; })) {
        std::array<std::uint8_t, 5> codes{};
        if (int err = code_b_from_text(digits_to_text(d.code_b, 5), codes)) return err;
        // The identity is entry 0 of decoder_ids whatever decoder_id_count says. This test applies
        // only with flag_m16, whereas the wildcard test that ends the function runs for every data
        // set that gets this far.
        if (int err = identity_digit_check(d.fp03_b6, identity)) return err;
    }

    // 12. No wildcard on a digit 15 of an identity.
    return wildcard_digit_check(d.id_wildcard, identity);
}

}  // namespace

int radio_data_check_number() { return check_number(); }
