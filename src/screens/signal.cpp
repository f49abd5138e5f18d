// The tone system screen "zafkor\\signal": which of six tone sets the radio
// uses, the tone length and the tone of every digit code. Sets 0 to 2 are the
// standard sets and are shown only; sets 3 to 5 start as copies of them on
// every entry and may be changed. Only SAVE puts the chosen set into the
// radio data set. The rules live in signalling_rules.cpp; this file moves
// the values between them and the form.
#include <algorithm>

#include "forms/navigation.h"
#include "radio/radio_data.h"
#include "radio/values.h"
#include "screen/kit.h"
#include "screens/signalling_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

using namespace signalling;

// Fields of page 0.
constexpr int kSetField = 0;
constexpr int kLengthField = 1;
// Fields 2 to 17 hold codes 0 to 15, which belong to the chosen set; fields 18 to 32 hold codes 16
// to 30, the extra tones, which stay the same whichever set is chosen.
constexpr int kLastBaseField = kFirstToneField + kSetTones - 1;     // 17
constexpr int kLastToneField = kFirstToneField + kColumnTones - 1;  // 32
constexpr int kFirstNoteField = 33;
constexpr int kHiddenNoteField = 34;
constexpr int kLastNoteField = 35;

// Messages of "zafkor\\\\zafkor".
constexpr int kBadLength = 113;

// Working copies of all the sets, kept between events. Edits gather here, so changing to another
// set and back does not lose them.
SignalState g_state;

// Clamped because the result indexes the arrays of g_state. It is read from the form each time, so
// the option field must be set before anything that relies on it.
int chosen_set() { return std::clamp(kit::field_option(kSetField), 0, kToneSets - 1); }
bool is_tone_field(int field) { return field >= kFirstToneField && field <= kLastToneField; }
bool is_base_field(int field) { return field >= kFirstToneField && field <= kLastBaseField; }
int code_of(int field) { return field - kFirstToneField; }

ToneColumn read_column() {
    ToneColumn column{};
    for (int code = 0; code < kColumnTones; ++code) {
        const int field = kFirstToneField + code;
        ToneSlot& s = column[static_cast<std::size_t>(code)];
        int hz = 0;
        s.filled = kit::field_hertz(field, hz);
        // Limited before the cast: 70000 becomes 65535, where a bare cast would wrap it to 4464.
        s.hz = static_cast<std::uint16_t>(std::clamp(hz, 0, 0xFFFF));
        s.state = kit::field_state(field);
    }
    return column;
}

void write_slot(int code, const ToneSlot& s) {
    const int field = kFirstToneField + code;
    if (s.filled) kit::put_field_hertz(field, s.hz);
    else kit::put_field_text(field, "");
    // Only the extra fields open and grey as the column fills; the state of the set's own fields
    // is left alone here.
    if (code >= kExtraFirst && kit::field_state(field) != s.state) kit::put_field_state(field, s.state);
}

void write_column(const ToneColumn& column, int from = 0) {
    for (int code = from; code < kColumnTones; ++code) write_slot(code, column[static_cast<std::size_t>(code)]);
}

// The chosen set's tones follow the fields of codes 0 to 15.
void reload_set(const ToneColumn& column) {
    // Needed after each change to codes 0 to 15, or show_set would bring back the old tones when
    // this set is chosen again.
    g_state.sets.tones[static_cast<std::size_t>(chosen_set())] = column_set(column);
}

// Length and codes 0 to 15 of set k; only the working sets are entered.
void show_set(int k) {
    const auto set = static_cast<std::size_t>(k);
    kit::put_field_integer(kLengthField, g_state.sets.length_ms[set]);
    // The column is read from the form first and only its set part replaced; the loop below then
    // writes just codes 0 to 15, so the extra tones stay as typed.
    ToneColumn column = read_column();
    column_put_set(column, g_state.sets.tones[set]);
    for (int code = 0; code < kSetTones; ++code) write_slot(code, column[static_cast<std::size_t>(code)]);
    // Sets 0 to 2 get access 0 and sets 3 to 5 access 1, for the length and codes 0 to 15 alike.
    const int access = k >= kFixedSets ? 1 : 0;
    for (int field = kLengthField; field <= kLastBaseField; ++field) kit::put_field_access(field, access);
}

int before() {
    const RadioData& d = radio_data();
    if (!tone_signalling_present(d)) return kit::pass_over();
    g_state.reset();
    take_data_set(g_state.sets, d);
    // A stored mode outside 0 to 5 is brought into range, as it indexes the sets below.
    const int k = std::clamp<int>(d.fp15_mode, 0, kToneSets - 1);
    kit::put_field_option(kSetField, k);
    // Puts up the whole column, extra tones and field states included; it comes before show_set,
    // which reads the column back from the form.
    write_column(column_open(g_state.sets.tones[static_cast<std::size_t>(k)], d));
    show_set(k);
    for (int field = kFirstNoteField; field <= kLastNoteField; ++field) kit::put_field_access(field, 0);
    kit::put_field_state(kHiddenNoteField, kit::hidden);
    // Switched on only once the screen is really entered; save and ABANDON switch it off again, so
    // any new way out has to do the same.
    mmi_put_verify_input(1);
    return 0;
}

// INC ITEM and DEC ITEM: 1 Hz up or down, kept only when it is a valid tone.
void step_tone(int step) {
    const int field = kit::current_field();
    if (!is_tone_field(field)) return;
    int hz = 0;
    kit::field_hertz(field, hz);
    hz += step;
    // The sign is tested before the cast: -1 would otherwise reach the tone check as 65535. A
    // refused step leaves the field as it was.
    if (hz < 0 || selcall_tone_check(static_cast<std::uint16_t>(hz)) != 0) return;
    kit::put_field_hertz(field, hz);
    // The field is written first because read_column takes the tones from the form.
    if (is_base_field(field)) reload_set(read_column());
}

int verify() {
    const int key = kit::typed_character();
    if (key != '+' && key != '-') return 0;
    step_tone(key == '+' ? 1 : -1);
    // Returned for + and - even when the step was refused and the tone stayed the same; other keys
    // give 0.
    return 1;
}

int completed() {
    const int field = kit::current_field();
    if (field == kLengthField) {
        int shown_ms = 0;
        if (tone_length_ms(kit::field_integer(kLengthField), shown_ms) != 0) {
            kit::show_error(kBadLength);
            return 1;
        }
        // The form and the working set both take the value that tone_length_ms gives back, not the
        // typed one, so they cannot differ.
        kit::put_field_integer(kLengthField, shown_ms);
        g_state.sets.length_ms[static_cast<std::size_t>(chosen_set())] = shown_ms;
        return 0;
    }
    if (!is_tone_field(field)) return 0;
    ToneColumn column = read_column();
    const int code = code_of(field);
    ToneSlot& slot = column[static_cast<std::size_t>(code)];
    if (is_base_field(field)) {
        // Done before the test, so the working set follows the form even when the tone is refused
        // and the result is 1.
        reload_set(column);
        if (const int err = selcall_tone_check(slot.hz)) {
            kit::show_error(err);
            return 1;
        }
        return 0;
    }
    // An empty extra field is not an error: it closes the gap, and the extra part is written again
    // from its start.
    if (!slot.filled) {
        extra_close_gap(column, code);
        write_column(column, kExtraFirst);
        return 0;
    }
    if (const int err = selcall_tone_check(slot.hz)) {
        kit::show_error(err);
        return 1;
    }
    extra_filled(column, code);
    write_column(column, code);
    return 0;
}

int insert() {
    const int field = kit::current_field();
    if (!is_tone_field(field)) return 0;
    ToneColumn column = read_column();
    const int code = code_of(field);
    const ToneSlot& slot = column[static_cast<std::size_t>(code)];
    // An empty or invalid tone is not moved down; the column stays unchanged, and the result is 0
    // even after a message.
    if (!slot.filled) return 0;
    if (const int err = selcall_tone_check(slot.hz)) {
        kit::show_error(err);
        return 0;
    }
    if (is_base_field(field)) {
        base_insert(column, code);
        // Written from the insertion point on, since the fields above it do not change.
        write_column(column, code);
        reload_set(column);
    } else {
        extra_insert(column, code);
        write_column(column, code);
    }
    return 0;
}

int remove() {
    const int field = kit::current_field();
    if (!is_tone_field(field)) return 0;
    // Unlike insert, no tone check comes first, so a field with an invalid tone can be deleted
    // too.
    ToneColumn column = read_column();
    const int code = code_of(field);
    if (is_base_field(field)) {
        base_delete(column, code);
        write_column(column, code);
        reload_set(column);
    } else {
        extra_close_gap(column, code);
        write_column(column, kExtraFirst);
    }
    return 0;
}

int save() {
    int length = 0;
    kit::field_integer(kLengthField, length);
    const Outcome refused = tone_save(read_column(), chosen_set(), length);
    // A refusal leaves before verify input is switched off, so + and - go on working while the
    // user corrects the field.
    if (refused) return kit::refuse(refused.message, refused.field);
    mmi_put_verify_input(0);
    return 0;
}

}  // namespace

int signal_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return before();
        case event::VERIFY_INPUT: return verify();
        case event::COMPLETED_FIELD: return completed();
        case event::FIELD_OPTION:
            // The newly chosen set is shown from g_state, with whatever was changed in it since
            // entry.
            if (kit::current_field() == kSetField) show_set(chosen_set());
            return 0;
        case event::INSERT_ITEM: return insert();
        case event::DELETE_ITEM: return remove();
        case event::INC_ITEM: step_tone(1); return 0;
        case event::DEC_ITEM: step_tone(-1); return 0;
        case event::SAVE: return save();
        case event::ABANDON: mmi_put_verify_input(0); return 0;
        default: return 0;
    }
}
