/*
 * Keeps a form model (View) and the shared radio data set in step while the user edits fields.
 * view_of_data loads a View, completed runs after a field is left, and save writes the values
 * back. Most edited values stay in the View until save, but a yes to a question in completed
 * changes the data set at once. A refusal takes the field's old value from State::accepted, which
 * view_of_data does not fill, so the caller has to load it before the first call of completed.
 * Table operations that can fail run under a Change, which restores the data set on an error.
 */
#include "screens/primary_rules.h"

#include <algorithm>
#include <cstddef>

#include "radio/radio_data.h"
#include "radio/tables.h"
#include "screens/signalling_rules.h"

namespace primary {

namespace {

// Digit code of "Y" in sequences and calls.
constexpr std::uint8_t kDigitY = 64;

// The summary and the mode flag behind each feature field, with the
// questions of setting it to 0 and to 1.
struct Feature {
    SummaryFlag summary;
    std::uint8_t SignallingMode::*flag;
    int ask_off;
    int ask_on;
};

// The rows stand in the order of the Field enum from kSumM16 on, since the field number is the
// index: kSumM15 is 11, and 11 - 9 gives row 2. Other fields give null.
const Feature* feature_of(int field) {
    static const std::array<Feature, 6> features = {{
        {SummaryFlag::m16, &SignallingMode::flag_m16, msg::kAskM16Off, msg::kAskM16On},
        {SummaryFlag::ack_on, &SignallingMode::ack_on, msg::kAskAckOff, msg::kAskAckOn},
        {SummaryFlag::m15, &SignallingMode::flag_m15, msg::kAskM15Off, msg::kAskM15On},
        {SummaryFlag::fixed_call_on, &SignallingMode::fixed_call_on, msg::kAskFixedCallOff, msg::kAskFixedCallOn},
        {SummaryFlag::m05, &SignallingMode::flag_m05, msg::kAskM05Off, msg::kAskM05On},
        {SummaryFlag::m07, &SignallingMode::flag_m07, msg::kAskM07Off, msg::kAskM07On},
    }};
    if (field < kSumM16 || field > kSumM07) return nullptr;
    return &features[static_cast<std::size_t>(field - kSumM16)];
}

// Looks only at the first mode_count entries, limited to the array's size. With no modes the
// answer is false, so no feature question comes up.
template <class P>
bool some_mode(P pred) {
    const RadioData& d = radio_data();
    const std::size_t n = std::min<std::size_t>(d.mode_count, d.signalling_modes.size());
    return std::any_of(d.signalling_modes.begin(), d.signalling_modes.begin() + static_cast<std::ptrdiff_t>(n), pred);
}

bool some_mode_has(std::uint8_t SignallingMode::*flag, std::uint8_t value) {
    return some_mode([&](const SignallingMode& m) { return m.*flag == value; });
}

// A fixed call in use holds a Y digit code.
bool fixed_call_with_y() {
    const RadioData& d = radio_data();
    const std::size_t n = std::min<std::size_t>(d.fixed_call_count, d.fixed_calls.size());
    for (std::size_t i = 0; i < n; ++i) {
        const DigitSeq& call = d.fixed_calls[i];
        // Both length values mark a call without digits, so neither may be read as a digit count.
        if (call.length == 0 || call.length == kCallNotSet) continue;
        const std::size_t len = std::min<std::size_t>(call.length, kMaxSeqDigits);
        if (std::find(call.digits.begin(), call.digits.begin() + static_cast<std::ptrdiff_t>(len), kDigitY) !=
            call.digits.begin() + static_cast<std::ptrdiff_t>(len))
            return true;
    }
    return false;
}

// Tells whether switching signalling off would lose anything worth a question. Up to 16 selcall
// tones do not count, because save itself fills the table to 16 whenever signalling is on.
bool decoder_data_present() {
    const RadioData& d = radio_data();
    const bool flags = some_mode([](const SignallingMode& m) {
        return m.flag_m15 || m.flag_m16 || m.flag_m05 || m.fixed_call_on || m.ack_on || m.flag_m07;
    });
    const bool code_b = std::any_of(d.code_b.begin(), d.code_b.end(), [](std::uint8_t c) { return c != 0; });
    return d.selcall_tone_count > 16 || flags || code_b || d.decoder_id_count != 0;
}

bool subaudio_tone_in_use() {
    const RadioData& d = radio_data();
    const std::size_t tones = std::min<std::size_t>(d.subaudio_tone_count, d.subaudio_tones.size());
    // An index past the table and an entry holding 0 both mean no tone. This is why
    // clear_subaudio_tones can point modes at entry 0 once that entry is 0.
    auto nonzero = [&](std::uint8_t index) { return index < tones && d.subaudio_tones[index] != 0; };
    return some_mode([&](const SignallingMode& m) { return nonzero(m.subaudio_a) || nonzero(m.subaudio_b); });
}

// Every channel's mode without sub-audio tones, entry 0 of the tone table 0.
int clear_subaudio_tones() {
    RadioData& d = radio_data();
    if (d.subaudio_tone_count == 0) return 0;
    d.subaudio_tones[0] = 0;
    const std::size_t channels = std::min<std::size_t>(d.channel_count, d.channels.size());
    for (std::size_t i = 0; i < channels; ++i) {
        Channel& ch = d.channels[i];
        // Scan entries keep their mode index untouched.
        if (ch.is_scan == 1) continue;
        // A channel whose mode index lies outside the table starts from a blank mode instead of
        // reading past the modes in use.
        SignallingMode m = ch.mode_index < std::min<std::size_t>(d.mode_count, d.signalling_modes.size())
                               ? d.signalling_modes[ch.mode_index]
                               : SignallingMode{};
        m.subaudio_a = 0;
        m.subaudio_b = 0;
        std::uint8_t index = 0;
        // An error here leaves entry 0 and the earlier channels already changed, so the caller
        // must hold a Change to undo them.
        if (int err = mode_find_or_add(static_cast<std::uint8_t>(i), m, index)) return err;
        ch.mode_index = index;
    }
    tables_compact_all();
    return 0;
}

void delete_all_channels() {
    // Goes through every possible channel number, not positions in the channel list; channel_find
    // shows that the two differ.
    for (int n = 0; n < static_cast<int>(kMaxChannels); ++n) channel_delete(static_cast<std::uint8_t>(n));
}

// The field states that follow single fields.
void start_channel_state(View& v) { v.state[kFp18Channel] = v.value[kFp09b5] != 0 ? kit::greyed : kit::shown; }
void fp07_state(View& v) { v.state[kFp07b7] = v.value[kSubaudioUsed] != 0 ? kit::shown : kit::greyed; }
// Option 0 stays open in either case; only options 1 and 2 follow the flag.
void m05_options(View& v, bool grey) { v.m05_options[1] = v.m05_options[2] = grey ? kit::greyed : kit::shown; }
// Mixes two sources: the feature value comes from the view, the fixed calls from the data set.
void y_option(View& v) { v.y_option = v.value[kSumM05] != 0 || fixed_call_with_y() ? kit::greyed : kit::shown; }

// Every rule again, after a refused change put a value back.
void refresh(View& v) {
    // ack_choice must run before field16_access, because it can change the acknowledge value that
    // the latter reads.
    start_channel_state(v);
    feature_fields(v);
    m05_options(v, v.value[kFp08b5] != 0);
    y_option(v);
    fp07_state(v);
    ack_choice(v);
    field16_access(v);
}

// Changes to the radio data set that either happen whole or not at all.
class Change {
public:
    // Copies the whole data set, so the object has to exist before the first write it should
    // cover. Going out of scope restores nothing; only fail with a nonzero error does.
    Change() : before_(radio_data()) {}
    // A failed table operation: the data set as it was.
    int fail(int err) {
        if (err != 0) radio_data() = before_;
        return err;
    }

private:
    RadioData before_;
};

// Puts back this one field, then runs all display rules, since completed may already have adapted
// other fields to the refused value. Message 0 stands for a plain no, anything else for a table
// error.
Outcome refuse(View& v, int field, const State& s, int message = 0) {
    v.value[static_cast<std::size_t>(field)] = s.accepted[static_cast<std::size_t>(field)];
    refresh(v);
    return {1, message};
}

// The question of feature field `field` for its value, and on yes the flag
// set in every mode. False when the question was refused or the tables had
// no room (message).
bool feature_change(View& v, int field, const Ask& ask, int& message) {
    const int question = feature_question(field, v.value[static_cast<std::size_t>(field)]);
    // No question means the modes already agree or the value is 2, so the flags stay as they are.
    // It also keeps the null of feature_of from being dereferenced below.
    if (question == 0) return true;
    if (!ask(question)) return false;
    Change change;
    message = change.fail(
        summary_set(feature_of(field)->summary, static_cast<std::uint8_t>(v.value[static_cast<std::size_t>(field)])));
    return message == 0;
}

}  // namespace

View::View() {
    state.fill(kit::shown);
    access.fill(1);
    ack_options.fill(kit::shown);
    m05_options.fill(kit::shown);
    // 0 is a valid channel number, so an empty field needs a value of its own.
    value[kFp18Channel] = kEmpty;
}

State& state() {
    static State s;
    return s;
}

void feature_fields(View& v) {
    for (int f = kSumM16; f <= kSumM07; ++f)
        v.state[static_cast<std::size_t>(f)] = v.value[kSignallingUsed] != 0 ? kit::shown : kit::greyed;
    // Has to follow the loop, which would otherwise make these two fields visible again.
    v.state[kSumM05] = v.state[kSumM07] = kit::hidden;
}

void ack_choice(View& v) {
    switch (v.value[kSumM16]) {
        case 0:
            v.value[kSumAckOn] = 0;
            v.ack_options = {kit::shown, kit::greyed, kit::greyed};
            break;
        case 1: v.ack_options = {kit::shown, kit::shown, kit::shown}; break;
        default:
            // When only some modes have the m16 flag, acknowledge cannot be on in all of them: a
            // value of 1 becomes 2, and option 1 is greyed.
            if (v.value[kSumAckOn] == 1) v.value[kSumAckOn] = 2;
            v.ack_options = {kit::shown, kit::greyed, kit::shown};
            break;
    }
    v.access[kSumAckOn] = 1;
}

void field16_access(View& v) {
    bool features = false;
    // Starts after kSumM16 on purpose of the rule: that feature alone does not open field 16.
    for (int f = kSumAckOn; f <= kSumM07; ++f) features = features || v.value[static_cast<std::size_t>(f)] != 0;
    if (v.value[kSignallingUsed] != 0 && features) {
        v.access[kFp07b7] = 1;
    } else {
        // Closing the field also clears its value, so save stores 0 and not a leftover setting.
        v.value[kFp07b7] = 0;
        v.access[kFp07b7] = 0;
    }
}

View view_of_data() {
    const RadioData& d = radio_data();
    View v;
    // The list is positional and must follow the Field enum; a member out of place would land in
    // another field without any compile error.
    v.value = {d.band,
               d.fp04_b7,
               d.class_summary,
               d.fp08_b5,
               d.fp14_b67,
               d.fp04_b6,
               d.fp09_b5,
               d.fp18_channel,
               d.signalling_used,
               d.sum_m16,
               d.sum_ack_on,
               d.sum_m15,
               d.sum_fixed_call_on,
               d.sum_m05,
               d.sum_m07,
               d.subaudio_used,
               d.fp07_b7};
    start_channel_state(v);
    feature_fields(v);
    m05_options(v, d.fp08_b5 != 0);
    v.y_option = d.sum_m05 != 0 || fixed_call_with_y() ? kit::greyed : kit::shown;
    fp07_state(v);
    field16_access(v);
    ack_choice(v);
    v.state[kFp08b5] = kit::hidden;
    return v;
}

// Adjusts the display only. Questions and changes to the data set wait for completed.
void field_option(View& v, int field) {
    switch (field) {
        case kFp09b5: start_channel_state(v); break;
        case kSignallingUsed: feature_fields(v); break;
        case kSubaudioUsed: fp07_state(v); break;
        default: break;
    }
}

int feature_question(int field, int v) {
    const Feature* f = feature_of(field);
    if (!f || v == 2) return 0;
    // Asks only when a flag would really change. With flag_m15 at 1 in one mode and 0 in another,
    // value 0 raises question 52 and value 1 raises 53; with 1 in both, only value 0 asks.
    if (v == 0) return some_mode_has(f->flag, 1) ? f->ask_off : 0;
    return some_mode([&](const SignallingMode& m) { return m.*(f->flag) != 1; }) ? f->ask_on : 0;
}

Outcome completed(View& v, int field, State& s, const Ask& ask) {
    // A field number outside the form reads as 0 and falls through to the default case.
    const int value = field >= 0 && field < kFieldCount ? v.value[static_cast<std::size_t>(field)] : 0;
    int message = 0;
    switch (field) {
        case kBand:
            if (band_change_check(static_cast<std::uint8_t>(value)) != 0) {
                if (!ask(msg::kAskBand)) return refuse(v, field, s);
                // Only the channels go here; the new band itself is stored by save.
                delete_all_channels();
            }
            break;
        case kClassSummary: {
            // Both questions come before either change: a no to the special
            // tone puts the old class back into the field, so the channels
            // must still have their old classes then.
            const auto c = static_cast<std::uint8_t>(value);
            const bool other_class = class_check(c) != 0;
            const bool tone = class_special_tone_check(c) != 0;
            if (other_class && !ask(msg::kAskClass)) return refuse(v, field, s);
            if (tone && !ask(msg::kAskSpecialTone)) return refuse(v, field, s);
            if (other_class) class_set_all(c);
            if (tone) radio_data().special_tone = kSafeSpecialTone;
            break;
        }
        case kFp08b5: m05_options(v, value != 0); break;
        case kFp18Channel: {
            std::uint8_t pos = 0;
            // The range test comes before the cast, which would turn kEmpty (-1) into 255. pos may
            // be used only after channel_find has returned 0. Unlike a refused question, this exit
            // leaves the typed number in the field.
            if (value >= 0 && value < static_cast<int>(kMaxChannels) &&
                channel_find(static_cast<std::uint8_t>(value), pos) == 0 && radio_data().channels[pos].is_scan == 1)
                return {1, msg::kStartIsScan};
            break;
        }
        case kSignallingUsed:
            feature_fields(v);
            if (value == 0) {
                if (decoder_data_present()) {
                    if (!ask(msg::kAskSignallingOff)) return refuse(v, field, s);
                    Change change;
                    if (int err = change.fail(decoder_off())) return refuse(v, field, s, err);
                }
                // The feature values follow the data set to 0 first; ack_choice and field16_access
                // then work from the cleared values.
                for (int f = kSumM16; f <= kSumM07; ++f) v.value[static_cast<std::size_t>(f)] = 0;
                ack_choice(v);
            }
            field16_access(v);
            break;
        case kSumM16:
            if (value == 0) {
                // Without the decoder there is no acknowledge either: both
                // questions first, then both flags cleared.
                const int ask_m16 = feature_question(kSumM16, 0);
                const int ask_ack = feature_question(kSumAckOn, 0);
                if (ask_m16 && !ask(ask_m16)) return refuse(v, field, s);
                if (ask_ack && !ask(ask_ack)) return refuse(v, field, s);
                // One Change covers both flags, so a failure on the second also brings back the
                // first.
                Change change;
                int err = ask_ack ? summary_set(SummaryFlag::ack_on, 0) : 0;
                if (err == 0 && ask_m16) err = summary_set(SummaryFlag::m16, 0);
                if (change.fail(err)) return refuse(v, field, s, err);
            } else if (!feature_change(v, field, ask, message)) {
                return refuse(v, field, s, message);
            }
            ack_choice(v);
            field16_access(v);
            break;
        case kSumAckOn:
        case kSumM15:
        case kSumFixedCallOn:
        case kSumM05:
        case kSumM07:
            if (!feature_change(v, field, ask, message)) return refuse(v, field, s, message);
            field16_access(v);
            // Only this feature has a part in the y option; the others leave it alone.
            if (field == kSumM05) y_option(v);
            break;
        case kSubaudioUsed:
            if (value == 0 && subaudio_tone_in_use()) {
                if (!ask(msg::kAskSubaudioOff)) return refuse(v, field, s);
                Change change;
                if (int err = change.fail(clear_subaudio_tones())) return refuse(v, field, s, err);
            }
            break;
        default: break;
    }
    // Accepts the whole array, not just this field, because the rules may have altered others,
    // such as acknowledge going from 1 to 2. Every refusal returns earlier and keeps the old
    // values.
    s.accepted = v.value;
    return {};
}

int abandon_check(const View& v) { return class_tone_check(static_cast<std::uint8_t>(v.value[kClassSummary])); }

int save(const View& v) {
    // The result is only a warning: everything below is stored whatever it says.
    const int warning = class_tone_check(static_cast<std::uint8_t>(v.value[kClassSummary]));
    RadioData& d = radio_data();
    auto u8 = [&](int field) {
        // Raises negative values to 0, so an empty start channel is stored as 0 and not as 255.
        return static_cast<std::uint8_t>(std::max(0, v.value[static_cast<std::size_t>(field)]));
    };

    d.band = u8(kBand);
    d.fp04_b7 = u8(kFp04b7);
    class_set_all(u8(kClassSummary));
    d.fp08_b5 = u8(kFp08b5);
    d.fp14_b67 = u8(kFp14b67);
    d.fp04_b6 = u8(kFp04b6);
    d.fp09_b5 = u8(kFp09b5);
    d.fp18_channel = d.fp09_b5 != 0 ? 0 : u8(kFp18Channel);

    d.signalling_used = u8(kSignallingUsed);
    if (d.signalling_used != 0) {
        d.sum_ack_on = u8(kSumAckOn);
        d.sum_m15 = u8(kSumM15);
        d.sum_m16 = u8(kSumM16);
        d.sum_fixed_call_on = u8(kSumFixedCallOn);
        d.sum_m05 = u8(kSumM05);
        d.sum_m07 = u8(kSumM07);
        // Signalling switched on without a single feature is stored as off. A value of 2 (some) in
        // one summary is enough to keep it on.
        if ((d.sum_ack_on | d.sum_m15 | d.sum_m16 | d.sum_fixed_call_on | d.sum_m05 | d.sum_m07) == 0)
            d.signalling_used = 0;
    } else {
        d.sum_ack_on = d.sum_m15 = d.sum_m16 = d.sum_fixed_call_on = d.sum_m05 = d.sum_m07 = 0;
    }

    // Must come after the summaries are settled, since they may just have turned signalling off.
    if (d.signalling_used == 0) {
        d.selcall_tone_count = 0;
    } else if (d.selcall_tone_count < 16) {
        // The entries the count now takes in get the tones of the data set's
        // standard tone set: left as they were (0xFFFF after reading an
        // image) they would stop the next write to the radio.
        const signalling::SetTones& standard = signalling::standard_tones(d.fp15_mode);
        // A count of 10 fills codes 10 to 15 and leaves the first ten tones alone; a table of 16
        // or more entries is not touched.
        for (std::size_t code = d.selcall_tone_count; code < 16; ++code) d.selcall_tones[code] = standard[code];
        d.selcall_tone_count = 16;
    }

    // User functions 1, 2 and 6 depend on a feature and fall back to 0 when that feature is off in
    // all modes.
    for (std::uint8_t& kind : d.user_function) {
        if ((kind == 1 && d.sum_fixed_call_on == 0) || (kind == 2 && d.sum_m05 == 0) || (kind == 6 && d.sum_m07 == 0))
            kind = 0;
    }

    // Without this feature the setting 3 is not kept in either field, and code_b is emptied, so
    // decoder_data_present no longer finds anything in it.
    if (d.sum_m16 == 0) {
        if (d.fp09_b67 == 3) d.fp09_b67 = 0;
        if (d.fp10_b67 == 3) d.fp10_b67 = 0;
        d.code_b.fill(0);
    }
    // The three features share code_c, so it is cleared only when all of them are off.
    if (d.sum_m05 == 0 && d.sum_fixed_call_on == 0 && d.sum_m07 == 0) d.code_c.fill(0);

    d.subaudio_used = u8(kSubaudioUsed);
    d.fp07_b7 = u8(kFp07b7);
    return warning;
}

}  // namespace primary
