#include "screens/channel_rules.h"

#include <algorithm>
#include <cstdio>

#include "radio/codes.h"
#include "radio/radio_data.h"
#include "radio/tables.h"
#include "radio/values.h"
#include "screen/kit.h"

namespace channel {

namespace {

using channel_list::Kind;

// Rasters in Hz as freq_to_steps hands them back. The code tests only against the narrow one, so
// any other value sets the 6.25 kHz flag.
constexpr std::int32_t kRasterWide = 6250;
constexpr std::int32_t kRasterNarrow = 5000;
// Tuning steps of INC and DEC by channel class.
constexpr std::int32_t kClassStep[3] = {12500, 20000, 25000};

RadioData& rd() { return radio_data(); }

std::size_t channels_used() { return std::min<std::size_t>(rd().channel_count, rd().channels.size()); }

// The range test comes before the cast, because 256 would otherwise wrap to 0 and find channel 0.
// Callers use the position only when the result is true.
bool find(int number, std::uint8_t& position) {
    return number >= 0 && number <= 255 && channel_find(static_cast<std::uint8_t>(number), position) == 0;
}

// Only summary 1 presets a flag to on. Summary 2, for which field_states gives access 1, starts at
// off like the rest.
int flag_of_summary(std::uint8_t summary) { return summary == 1 ? 1 : 0; }

// Puts the last entry of `channels` into its place in ascending number
// order: entries with a larger or equal number move up by one from the end.
void move_last_into_order() {
    RadioData& d = rd();
    const std::size_t n = channels_used();
    if (n < 2) return;
    // Copied out first, because the first shift overwrites the slot it stands in.
    const Channel last = d.channels[n - 1];
    std::size_t j = n - 1;
    // Numbers 2, 5, 9, 4 become 2, 4, 5, 9. After a store that replaced an entry in an ordered
    // table, the last number is already the largest and nothing moves.
    while (j > 0 && d.channels[j - 1].number >= last.number) {
        d.channels[j] = d.channels[j - 1];
        --j;
    }
    d.channels[j] = last;
}

// The Rx and Tx steps on one raster, or 170.
int read_frequencies(const Values& v, std::uint16_t& rx, std::uint16_t& tx, std::int32_t& raster) {
    // Both frequencies must be counted on one raster, since the entry keeps a single raster flag
    // and stores Tx as a difference of steps. Rx picks the raster first and Tx is tried on it; if
    // that fails, Tx picks and Rx is tried on that. The second order matters when Rx fits both
    // rasters but Tx only the one Rx did not pick.
    freq_to_steps(v.rx, 0, rx, raster);
    if (freq_to_steps(v.tx, raster, tx, raster) == 0) return 0;
    if (freq_to_steps(v.tx, 0, tx, raster) == 0 && freq_to_steps(v.rx, raster, rx, raster) == 0) return 0;
    if (v.kind == kRxOnly) {
        // A channel without Tx frequency cannot have its greyed Tx field
        // corrected; its offset is then 0.
        freq_to_steps(v.rx, 0, rx, raster);
        tx = rx;
        return 0;
    }
    return msg::kNoCommonRaster;
}

// A frequency text checked against the band and the rasters and rewritten
// as the screen shows it: 0, 173 or 174.
int complete_frequency(std::string& text) {
    std::uint16_t steps = 0;
    std::int32_t raster = 0;
    // An error returns before the text is touched, so a refused input stays as typed.
    if (int err = freq_to_steps(text, 0, steps, raster)) return err;
    text = channel_freq_text(steps, raster != kRasterNarrow ? 1 : 0);
    return 0;
}

std::string without_blanks_at_end(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Two tone texts of the same value (a text that is no tone equals only itself).
bool same_tone(const std::string& a, const std::string& b) {
    std::uint16_t x = 0, y = 0;
    if (subaudio_from_text(a, x) != 0 || subaudio_from_text(b, y) != 0)
        return without_blanks_at_end(a) == without_blanks_at_end(b);
    return x == y;
}

// True when `v` holds the values that channel `v.number` holds: the same
// frequencies and tones whatever their text, the same options, and the
// sequences in use as they are shown.
bool holds_same(const Values& v) {
    if (!channel_exists(v.number)) return false;
    const Values held = show_values(v.number, Values{});
    const bool options = v.kind == held.kind && v.c5 == held.c5 && v.channel_class == held.channel_class &&
                         v.m16 == held.m16 && v.ack_on == held.ack_on && v.m15 == held.m15 &&
                         v.fixed_on == held.fixed_on && v.m05 == held.m05 && v.m07 == held.m07;
    if (!options) return false;
    if (freq_from_text(v.rx) != freq_from_text(held.rx) || freq_from_text(v.tx) != freq_from_text(held.tx))
        return false;
    if (!same_tone(v.tone_a, held.tone_a) || !same_tone(v.tone_b, held.tone_b)) return false;
    if (v.ack_on == 1 && without_blanks_at_end(v.ack) != without_blanks_at_end(held.ack)) return false;
    if (v.fixed_on == 1 && without_blanks_at_end(v.call) != without_blanks_at_end(held.call)) return false;
    return true;
}

// The store proper; on a non-zero result the caller puts the data set back.
Outcome store_into_tables(const Values& v, std::uint8_t slot, bool exists) {
    // The entry is built aside and copied into its slot at the end, but the shared tables change
    // along the way. That is why a failure here needs the caller's snapshot.
    RadioData& d = rd();
    Channel entry{};
    entry.number = static_cast<std::uint8_t>(v.number);

    if (int err = kind_check(v.number, v.kind)) return {err, kKind, Kind::Channels};

    if (v.kind == kScan) {
        entry.raster_6k25 = 1;
        entry.channel_class = static_cast<std::uint8_t>(v.channel_class);
        entry.flag_c6 = 1;
        entry.flag_c5 = 1;
        entry.is_scan = 1;
        // A channel that is already a scan position keeps its sequence; any other one gets a
        // cleared sequence appended.
        if (exists && d.channels[slot].is_scan == 1) {
            entry.scan_index = d.channels[slot].scan_index;
        } else {
            const std::size_t s = std::min<std::size_t>(d.scan_seq_count, d.scan_seqs.size());
            if (s >= d.scan_seqs.size()) return {msg::kScanFull, kKind, Kind::Channels};
            d.scan_seqs[s] = ScanSeq{};
            // Zero is a possible channel number, so a cleared sequence needs kNoChannel to say
            // that it has no priority channel.
            d.scan_seqs[s].priority_channel = kNoChannel;
            d.scan_seq_count = static_cast<std::uint8_t>(s + 1);
            entry.scan_index = static_cast<std::uint8_t>(s);
        }
        // The entry is counted and written before the tables are compacted, so that compacting
        // starts from the channel's new state.
        if (!exists) d.channel_count = static_cast<std::uint8_t>(slot + 1);
        d.channels[slot] = entry;
        // The entries the channel used as a frequency channel go.
        tables_compact_all();
        return {};
    }

    // Runs while the old scan entry still stands in the slot, since the new entry is written there
    // only at the end.
    if (exists && d.channels[slot].is_scan == 1) scan_seq_remove(slot);
    entry.flag_c6 = v.kind == kWithTx ? 1 : 0;

    std::uint16_t rx = 0, tx = 0;
    std::int32_t raster = kRasterWide;
    if (int err = read_frequencies(v, rx, tx, raster)) return {err, kTx, Kind::Channels};
    entry.raster_6k25 = raster != kRasterNarrow ? 1 : 0;
    entry.steps = rx;
    // The difference wraps in 16 bits: Rx 800 and Tx 0 are kept as 64736, and show_values gets 0
    // back by adding 800 and cutting to 16 bits again.
    if (tx_offset_find_or_add(slot, static_cast<std::uint16_t>(tx - rx), entry.tx_offset_index) != 0)
        return {msg::kTxOffsetsFull, kTx, Kind::Channels};

    entry.flag_c5 = static_cast<std::uint8_t>(v.c5);
    entry.channel_class = static_cast<std::uint8_t>(v.channel_class);

    std::uint16_t tone_a = 0, tone_b = 0;
    if (subaudio_from_text(v.tone_a, tone_a) != 0) return {msg::kBadTone, kToneA, Kind::Tones};
    if (subaudio_from_text(v.tone_b, tone_b) != 0) return {msg::kBadTone, kToneB, Kind::Tones};
    SignallingMode mode{};
    // Field 7 first: no room for it is 74, no room for the tone of field 6 179.
    if (int err = subaudio_pair_find_or_add(slot, tone_b, tone_a, mode.subaudio_b, mode.subaudio_a))
        return {err, err == msg::kNoRoomToneB ? kToneB : kToneA, Kind::Tones};

    mode.flag_m15 = static_cast<std::uint8_t>(v.m15);
    mode.flag_m16 = static_cast<std::uint8_t>(v.m16);
    mode.flag_m05 = static_cast<std::uint8_t>(v.m05);
    // A channel without Tx frequency sends no fixed call: its greyed field
    // could not be switched off, and the call would point at no entry.
    mode.fixed_call_on = v.kind == kRxOnly ? 0 : static_cast<std::uint8_t>(v.fixed_on);
    mode.ack_on = static_cast<std::uint8_t>(v.ack_on);
    mode.flag_m07 = static_cast<std::uint8_t>(v.m07);

    // The sequence is parsed only when the acknowledge is on, so text left in a switched-off field
    // cannot fail the store.
    if (mode.ack_on == 1) {
        DigitSeq seq{};
        if (int err = ack_from_text(v.ack, seq)) return {err, kAck, Kind::Acks};
        if (seq.length == 0) return {msg::kAckEmpty, kAck, Kind::Acks};
        if (ack_find_or_add(slot, seq, mode.ack_index) != 0) return {msg::kAcksFull, kAck, Kind::Acks};
    } else {
        // show_values does not read the index while the switch is off. Setting it to 0 keeps
        // otherwise equal modes from differing by an unused value.
        mode.ack_index = 0;
        ack_seqs_compact(slot);
    }
    if (mode.fixed_call_on == 1 && v.kind != kRxOnly) {
        DigitSeq call{};
        if (int err = fixed_call_from_text(v.call, call)) return {err, kCall, Kind::FixedCalls};
        // The length is compared with a marker value, which is a different constant from the
        // message msg::kCallNotSet returned beside it.
        if (call.length == kCallNotSet) return {msg::kCallNotSet, kCall, Kind::FixedCalls};
        if (fixed_call_find_or_add(slot, call, mode.fixed_call_index) != 0)
            return {msg::kCallsFull, kCall, Kind::FixedCalls};
    } else {
        mode.fixed_call_index = 0;
        fixed_calls_compact(slot);
    }
    // Comes after the tone, acknowledge and fixed-call steps because the mode contains the indices
    // they settle.
    if (mode_find_or_add(slot, mode, entry.mode_index) != 0) return {msg::kModesFull, kToneB, Kind::Tones};

    if (!exists) d.channel_count = static_cast<std::uint8_t>(slot + 1);
    d.channels[slot] = entry;
    return {};
}

}  // namespace

void State::reset_visit() {
    fresh = false;
    duplex = 0;
    list = Kind::None;
    texts = channel_list::Texts{};
}

State& state() {
    static State s;
    return s;
}

void state_reset() {
    state().reset_visit();
    state().current = 0;
}

bool channel_exists(int number) {
    std::uint8_t position = 0;
    return find(number, position);
}

// ---- Showing ---------------------------------------------------------------

Values show_values(int number, const Values& shown) {
    const RadioData& d = rd();
    Values v = shown;
    v.number = number;
    std::uint8_t pos = 0;
    if (find(number, pos)) {
        const Channel& ch = d.channels[pos];
        ChannelEntries e = channel_entries(d, ch);
        const SignallingMode& mode = e.mode;
        v.kind = ch.is_scan == 1 ? kScan : (ch.flag_c6 == 1 ? kWithTx : kRxOnly);
        v.rx = std::move(e.rx);
        v.tx = std::move(e.tx);
        v.c5 = ch.flag_c5;
        v.channel_class = ch.channel_class;
        v.tone_a = std::move(e.tone_a);
        v.tone_b = std::move(e.tone_b);
        v.m15 = mode.flag_m15;
        v.m16 = mode.flag_m16;
        v.m05 = mode.flag_m05;
        v.fixed_on = mode.fixed_call_on;
        v.ack_on = mode.ack_on;
        v.m07 = mode.flag_m07;
        v.call = std::move(e.call);
        v.ack = std::move(e.ack);
        return v;
    }
    if (d.channel_count == 0) {
        const int c = d.class_summary == 3 ? 1 : d.class_summary;
        const std::uint8_t raster = c == 1 ? 0 : 1;
        v.channel_class = c;
        v.rx = v.tx = channel_freq_text(0, raster);
        v.kind = kWithTx;
        v.c5 = 1;
        v.tone_a = v.tone_b = subaudio_to_text(0);
        v.m15 = flag_of_summary(d.sum_m15);
        v.m16 = flag_of_summary(d.sum_m16);
        v.ack_on = flag_of_summary(d.sum_ack_on);
        v.fixed_on = flag_of_summary(d.sum_fixed_call_on);
        v.m05 = flag_of_summary(d.sum_m05);
        v.m07 = flag_of_summary(d.sum_m07);
        v.ack.clear();
        v.call.clear();
        return v;
    }
    if (v.kind == kScan) v.kind = kWithTx;
    return v;
}

// Negative when Tx lies below Rx: 450 MHz against 460 MHz gives -10000000.
std::int32_t duplex_of(const Values& v) { return freq_from_text(v.tx) - freq_from_text(v.rx); }

// Works from the strongest rule to the weakest and returns as soon as the remaining rules no
// longer matter; access then stays at -1. The greyed ranges follow the order of the Field enum, so
// a field inserted between two others falls under the ranges that span it.
FieldStates field_states(const Values& v, bool current_exists, bool fresh) {
    const RadioData& d = rd();
    FieldStates fs;
    fs.state.fill(kit::shown);
    fs.access.fill(-1);
    auto set = [&](int from, int to, int state) {
        for (int f = from; f <= to; ++f) fs.state[static_cast<std::size_t>(f)] = state;
    };
    // The greyed ranges below end at kCall, which comes before both of these fields, so they stay
    // hidden on every path.
    fs.state[kM05] = fs.state[kM07] = kit::hidden;
    if (!current_exists && !fresh) {
        set(kKind, kCall, kit::greyed);
        return fs;
    }
    if (v.kind == kScan) {
        set(kRx, kCall, kit::greyed);
        return fs;
    }
    // Does not return here, because the tone and signalling rules below still apply to a channel
    // without Tx.
    if (v.kind == kRxOnly) {
        fs.state[kTx] = kit::greyed;
        set(kM15, kCall, kit::greyed);
    }
    if (d.subaudio_used == 0) fs.state[kToneA] = fs.state[kToneB] = kit::greyed;
    if (d.signalling_used == 0) {
        set(kM16, kCall, kit::greyed);
        return fs;
    }
    // Summary 2 gives access 1, any other value 0.
    auto access = [](std::uint8_t summary) { return summary == 2 ? 1 : 0; };
    fs.access[kM15] = access(d.sum_m15);
    fs.access[kM16] = access(d.sum_m16);
    fs.access[kM05] = access(d.sum_m05);
    fs.access[kFixedOn] = access(d.sum_fixed_call_on);
    fs.access[kM07] = access(d.sum_m07);
    // The acknowledge switch also depends on m16 as shown, so the states have to be worked out
    // again when that field changes.
    fs.access[kAckOn] = d.sum_ack_on == 2 && v.m16 != 0 ? 1 : 0;
    // A sequence text is open only while its own switch is neither greyed nor off, so this has to
    // follow the greying above.
    fs.state[kAck] = fs.state[kAckOn] != kit::greyed && v.ack_on == 1 ? kit::shown : kit::greyed;
    fs.state[kCall] = fs.state[kFixedOn] != kit::greyed && v.fixed_on == 1 ? kit::shown : kit::greyed;
    return fs;
}

// ---- Storing -----------------------------------------------------------------

Outcome store_channel(const Values& v) {
    RadioData& d = rd();
    // Storing what the channel holds changes nothing: its entries stay where
    // they are, so that stepping through the channels leaves the data set
    // as it was.
    if (holds_same(v)) return {};
    std::uint8_t slot = 0;
    const bool exists = find(v.number, slot);
    if (!exists) {
        slot = d.channel_count;
        if (slot >= d.channels.size()) return {msg::kChannelsFull, kNumber, Kind::Channels};
    }

    // The whole data set is kept, so that a store failing half-way leaves
    // every table as it was, entry for entry.
    static RadioData kept;
    kept = d;
    Outcome out = store_into_tables(v, slot, exists);
    if (out.message != 0) {
        d = kept;
        return out;
    }
    move_last_into_order();
    return out;
}

Outcome store(const Values& v, State& s) {
    Values on_screen = v;
    // The current number replaces the one in the number field, so a store made while another
    // number is already typed there still goes to the channel being edited.
    on_screen.number = s.current;
    const Outcome out = store_channel(on_screen);
    if (out.message == 0) s.fresh = false;
    return out;
}

// Texts are rewritten in place as the checks proceed, so after a failure the fields before the
// reported one already have their new form.
Outcome check_channel(Values& v) {
    if (v.number < 0 || v.number > 99) return {msg::kNotANumber, kNumber, Kind::Channels};
    // As the screen refuses a new number once the model's channels are there.
    if (!channel_exists(v.number) && rd().channel_count >= kModelChannels)
        return {msg::kChannelsFull, kNumber, Kind::Channels};
    if (int err = kind_check(v.number, v.kind)) return {err, kKind, Kind::Channels};
    // The remaining fields are not used when a scan position is stored, so their contents are not
    // checked.
    if (v.kind == kScan) return {};
    if (int err = complete_frequency(v.rx)) return {err, kRx, Kind::Channels};
    if (v.kind == kWithTx || !v.tx.empty()) {
        if (int err = complete_frequency(v.tx)) return {err, kTx, Kind::Channels};
    }
    if (int err = complete_tone(v.tone_a)) return {err, kToneA, Kind::Tones};
    if (int err = complete_tone(v.tone_b)) return {err, kToneB, Kind::Tones};
    struct Sequence {
        int field;
        // A reference, so the copies of Sequence made by the loop still rewrite the texts inside
        // v.
        std::string& text;
        Kind list;
    };
    for (Sequence seq : {Sequence{kAck, v.ack, Kind::Acks}, Sequence{kCall, v.call, Kind::FixedCalls}}) {
        // Each character is first replaced by its canonical form, and the parser below then reads
        // the sequence as a whole. Both sequences are checked even when their switches are off,
        // unlike in store_into_tables.
        for (char& c : seq.text)
            if (int err = verify_sequence_character(seq.field, c)) return {err, seq.field, seq.list};
        DigitSeq parsed{};
        const int err = seq.field == kAck ? ack_from_text(seq.text, parsed) : fixed_call_from_text(seq.text, parsed);
        if (err) return {err, seq.field, seq.list};
    }
    return {};
}

int kind_check(int number, int kind) {
    // A number that does not fit a byte cannot be in the table, and the cast below would turn it
    // into another channel's number.
    if (number < 0 || number > 255) return 0;
    return scan_kind_check(static_cast<std::uint8_t>(number), kind);
}

// ---- Completed fields ---------------------------------------------------------

int complete_rx(Values& v, std::int32_t duplex) {
    std::uint16_t steps = 0;
    std::int32_t raster = 0;
    if (int err = freq_to_steps(v.rx, 0, steps, raster)) return err;
    v.rx = channel_freq_text(steps, raster != kRasterNarrow ? 1 : 0);
    // Summed in 64 bits, because a large duplex could overflow 32; the range test then makes the
    // cast back lossless. Rx 160000000 with duplex -4600000 gives Tx 155400000. If the result is
    // no valid frequency, the Tx text stays as it was and Rx is still accepted.
    const std::int64_t tx_hz = static_cast<std::int64_t>(freq_from_text(v.rx)) + duplex;
    if (tx_hz >= 0 && tx_hz <= INT32_MAX) {
        std::uint16_t tx_steps = 0;
        std::int32_t tx_raster = 0;
        if (freq_to_steps(freq_to_text(static_cast<std::int32_t>(tx_hz)), 0, tx_steps, tx_raster) == 0)
            v.tx = channel_freq_text(tx_steps, tx_raster != kRasterNarrow ? 1 : 0);
    }
    return 0;
}

int complete_tx(Values& v, std::int32_t& duplex) {
    std::uint16_t steps = 0;
    std::int32_t raster = 0;
    if (int err = freq_to_steps(v.tx, 0, steps, raster)) return err;
    v.tx = channel_freq_text(steps, raster != kRasterNarrow ? 1 : 0);
    // Taken from the rewritten Tx text, so the next complete_rx moves Tx by the distance now
    // shown. On an error above, the old difference is kept.
    duplex = duplex_of(v);
    return 0;
}

int complete_tone(std::string& text) {
    std::uint16_t value = 0;
    if (int err = subaudio_from_text(text, value)) return err;
    text = subaudio_to_text(value);
    return 0;
}

// ---- INC and DEC ---------------------------------------------------------------

std::string step_frequency(const std::string& text, int channel_class, bool up) {
    std::uint16_t steps = 0;
    std::int32_t raster = 0;
    // Only a text outside the band is left alone; one that is merely off the raster can still be
    // stepped.
    if (freq_to_steps(text, 0, steps, raster) == msg::kOutsideBand) return text;
    // The clamp keeps an unexpected class inside the three-entry table. For class 0, INC takes
    // 160000000 Hz to 160012500 Hz.
    const std::int32_t step = kClassStep[std::clamp(channel_class, 0, 2)];
    const std::int32_t hz = freq_from_text(text) + (up ? step : -step);
    freq_to_steps(freq_to_text(hz), 0, steps, raster);
    return channel_freq_text(steps, raster != kRasterNarrow ? 1 : 0);
}

std::string step_tone(const std::string& text, bool up) {
    std::uint16_t value = 0;
    if (subaudio_from_text(text, value) != 0) return text;
    // Tone values count in 1/8 Hz, so 8 is 1 Hz: 67.0 Hz is 536 and goes up to 544, or 68.0 Hz.
    // Going down, values below 8 stay put, since the subtraction would wrap to a large number.
    if (up) value = static_cast<std::uint16_t>(value + 8);
    else if (value > 7) value = static_cast<std::uint16_t>(value - 8);
    const std::string stepped = subaudio_to_text(value);
    std::uint16_t check = 0;
    // The new text is read back as if typed, and the old one is returned when it is refused; this
    // sets the upper end of the range.
    return subaudio_from_text(stepped, check) == 0 ? stepped : text;
}

int step_number(int current, bool up) {
    const RadioData& d = rd();
    const std::size_t n = channels_used();
    if (n == 0) return 1;
    std::uint8_t pos = 0;
    if (!find(current, pos)) return d.channels[0].number;
    // Going down adds n - 1 instead of subtracting 1, so position 0 does not drop below zero: with
    // 6 channels it gives 5.
    const std::size_t next = up ? (pos + 1) % n : (pos + n - 1) % n;
    return d.channels[next].number;
}

int preceding_number(int number) {
    const RadioData& d = rd();
    const std::size_t n = channels_used();
    if (n == 0) return number;
    std::uint8_t pos = 0;
    if (find(number, pos)) {
        if (n == 1) return number;
        return d.channels[(pos + n - 1) % n].number;
    }
    // A number not in the table: the last entry below it, wrapping to the last.
    int before = d.channels[n - 1].number;
    // Depends on ascending order, where the last match is the nearest number below. With channels
    // 2, 5 and 9, number 7 gives 5, while number 1 matches nothing and keeps the 9 set above.
    for (std::size_t i = 0; i < n; ++i)
        if (d.channels[i].number < number) before = d.channels[i].number;
    return before;
}

// ---- Typed characters -------------------------------------------------------------

int verify_sequence_character(int field, char& c) {
    std::uint8_t code = 0;
    if (int err = char_to_digit(c, code)) return err;
    if (field == kAck) {
        // These codes have a digit character but no place in an acknowledge sequence. In a fixed
        // call, Y is refused only while fp08_b5 is 1.
        if (code == kDigitY || code == kDigitUnset || code == kDigitBang) return msg::kBadCharacter;
    } else {
        if (code == kDigitUnset) return msg::kBadCharacter;
        if (code == kDigitY && rd().fp08_b5 == 1) return msg::kYRefused;
    }
    // Written only after the checks, so a refused character stays as typed.
    c = digit_char(code);
    return 0;
}

// ---- Entering and leaving ------------------------------------------------------------

int entry_number(int current) {
    const RadioData& d = rd();
    // With no channels the current number is ignored and the result is 1 or 0, depending on
    // whether fp18_channel is set.
    if (d.channel_count == 0) return d.fp18_channel != 0 ? 1 : 0;
    if (!channel_exists(current)) return d.channels[0].number;
    return current;
}

int start_channel_check() {
    const RadioData& d = rd();
    // A non-zero fp09_b5 skips the check, so fp18_channel may then name a channel that is not in
    // the table.
    if (d.fp09_b5 != 0) return 0;
    std::uint8_t pos = 0;
    // Must succeed before the scan test, which uses the position it finds.
    if (channel_find(d.fp18_channel, pos) != 0) return msg::kStartMissing;
    if (d.channels[pos].is_scan == 1) return msg::kStartIsScan;
    return 0;
}

}  // namespace channel
