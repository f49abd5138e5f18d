// The channel screen "zafkor\\channel": one channel of the data set at a
// time, with the side list beside it (the channels, the sub-audio tones, the
// acknowledge sequences or the fixed calls, following the field the cursor
// goes to). The rules live in channel_rules.cpp; this file moves values
// between them and the form and answers the events.
#include <cstdio>
#include <string>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "radio/tables.h"
#include "screen/kit.h"
#include "screens/channel_list.h"
#include "screens/channel_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

using namespace channel;
using channel_list::Kind;

// ---- Form values -------------------------------------------------------------

Values read_form() {
    // Values are taken as they stand in the fields, unchecked; the complete functions, the
    // sequence parsers and store are what refuse them later.
    Values v;
    v.number = kit::field_integer(kNumber);
    v.kind = kit::field_option(kKind);
    v.rx = kit::field_text(kRx);
    v.tx = kit::field_text(kTx);
    v.c5 = kit::field_option(kC5);
    v.channel_class = kit::field_option(kClass);
    v.tone_a = kit::field_text(kToneA);
    v.tone_b = kit::field_text(kToneB);
    v.m16 = kit::field_option(kM16);
    v.ack_on = kit::field_option(kAckOn);
    v.ack = kit::field_text(kAck);
    v.m15 = kit::field_option(kM15);
    v.fixed_on = kit::field_option(kFixedOn);
    v.call = kit::field_text(kCall);
    v.m05 = kit::field_option(kM05);
    v.m07 = kit::field_option(kM07);
    return v;
}

// Writes the same sixteen fields that read_form reads. A value added to one must be added to the
// other, or show would drop it on the way through.
void write_form(const Values& v) {
    kit::put_field_integer(kNumber, v.number);
    kit::put_field_option(kKind, v.kind);
    kit::put_field_text(kRx, v.rx);
    kit::put_field_text(kTx, v.tx);
    kit::put_field_option(kC5, v.c5);
    kit::put_field_option(kClass, v.channel_class);
    kit::put_field_text(kToneA, v.tone_a);
    kit::put_field_text(kToneB, v.tone_b);
    kit::put_field_option(kM16, v.m16);
    kit::put_field_option(kAckOn, v.ack_on);
    kit::put_field_text(kAck, v.ack);
    kit::put_field_option(kM15, v.m15);
    kit::put_field_option(kFixedOn, v.fixed_on);
    kit::put_field_text(kCall, v.call);
    kit::put_field_option(kM05, v.m05);
    kit::put_field_option(kM07, v.m07);
}

// The states depend on s.current and s.fresh as well as on v, so both must be up to date before
// this is called.
void apply_states(const Values& v) {
    const State& s = state();
    const FieldStates fs = field_states(v, channel_exists(s.current), s.fresh);
    // Fields numbered below kKind are skipped and keep the state they have.
    for (int f = kKind; f < kFieldCount; ++f) {
        kit::put_field_state(f, fs.state[static_cast<std::size_t>(f)]);
        // A negative access value means the field's access is left alone.
        if (fs.access[static_cast<std::size_t>(f)] >= 0)
            mmi_put_field_access(kit::kPage, f, fs.access[static_cast<std::size_t>(f)]);
    }
}

bool exists_or_new() { return channel_exists(state().current) || state().fresh; }

// Shows channel `number` (the current one). The form then holds what the
// data set holds, so leaving it loses nothing.
void show(int number) {
    State& s = state();
    const Values v = show_values(number, read_form());
    write_form(v);
    apply_states(v);
    // Remembered from the values just shown, because complete_rx and complete_tx need it when a
    // frequency is edited later.
    s.duplex = duplex_of(v);
    // Must follow the writes above, so that any change they mark is cleared as well.
    mmi_put_form_changed(0);
}

// ---- The side list ---------------------------------------------------------------

Kind list_for_field(int field) {
    switch (field) {
        case kToneA:
        case kToneB: return Kind::Tones;
        case kAck: return Kind::Acks;
        case kCall: return Kind::FixedCalls;
        // The frequency fields land here too: on_select copies a frequency from the channel picked
        // in this list.
        default: return Kind::Channels;
    }
}

void build_list(Kind kind) {
    State& s = state();
    switch (kind) {
        case Kind::Channels:
            // The last argument is the number of the channel being entered as new, or -1 when
            // there is none.
            channel_list::put_menu(s.texts.channels,
                                   channel_list::channel_lines(s.texts, s.current, s.fresh ? s.current : -1));
            break;
        case Kind::Tones: channel_list::put_menu(s.texts.tones, channel_list::tone_lines()); break;
        case Kind::Acks: channel_list::put_menu(s.texts.acks, channel_list::ack_lines()); break;
        case Kind::FixedCalls: channel_list::put_menu(s.texts.fixed_calls, channel_list::fixed_call_lines()); break;
        // Returns before s.list is set, so the menu and the record of what it holds stay in step.
        case Kind::None: return;
    }
    // follow relies on this to skip a rebuild, and on_select to tell whether a picked line suits
    // the field.
    s.list = kind;
    channel_list::show_menu();
}

// The list is built only when another one is on display.
void follow(Kind kind) {
    if (state().list != kind) build_list(kind);
}

// A failed store or check: the cursor to its field (when that can be
// entered), its message, and its list.
int fail(const Outcome& o) {
    if (o.field >= 0 && mmi_field_enterable(kit::kPage, o.field, mmi_get_suppression_flag(), mmi_get_user_level()))
        kit::put_current_field(o.field);
    if (o.list != Kind::None) build_list(o.list);
    kit::show_error(o.message);
    // The fixed 1 lets an event function end with "return fail(o)" and so report the failure.
    return 1;
}

// Stores the current channel when it exists or is new: true when done or
// nothing to do; false after the failure was shown.
bool store_current() {
    if (!exists_or_new()) return true;
    const Outcome o = store(read_form(), state());
    if (o.message == 0) return true;
    fail(o);
    return false;
}

// Makes `number` the current channel and shows it with the channel list.
void go_to_channel(int number) {
    // Set before show, since apply_states and channel_lines read the number from the state.
    // Callers store the old channel first, because show overwrites the form.
    state().current = number;
    show(number);
    build_list(Kind::Channels);
}

// Reads the number at the start of a menu line: "12 abc" gives 12, "abc" gives -1. Callers take a
// negative result as nothing picked.
int picked_number(const std::string& line) {
    int number = -1;
    return std::sscanf(line.c_str(), "%d", &number) == 1 ? number : -1;
}

// ---- Events ----------------------------------------------------------------------

int on_before() {
    State& s = state();
    s.reset_visit();
    s.texts = channel_list::load_texts();
    // Stays on for the whole visit; leave switches it off again.
    mmi_put_verify_input(1);
    s.current = entry_number(s.current);

    kit::put_option_state(kKind, kScan, kit::hidden);
    const int classes = radio_data().class_summary;
    for (int option = 0; option < 3; ++option) {
        // With a class summary of 3, options 1 and 2 are shown and option 0 is greyed. With any
        // other value only the option equal to it is shown, so 1 leaves just option 1.
        const bool usable = classes == 3 ? option != 0 : option == classes;
        kit::put_option_state(kClass, option, usable ? kit::shown : kit::greyed);
    }
    show(s.current);
    build_list(Kind::Channels);
    return 0;
}

// Completing the number field is what changes channel: the one being left is stored, then the
// typed number is opened, either from the data set or as a new channel. A return of 1 stops
// on_completed before it looks at the next field.
int completed_number() {
    State& s = state();
    int number = 0;
    if (!kit::field_integer(kNumber, number)) {
        kit::show_error(msg::kNotANumber);
        return 1;
    }
    if (number != s.current && exists_or_new()) {
        const Outcome o = store(read_form(), s);
        if (o.message != 0) {
            // The typed number is taken back, so the field and s.current name the same channel
            // again while the failure is dealt with.
            kit::put_field_integer(kNumber, s.current);
            return fail(o);
        }
    }
    // Retyping the current number normally reloads nothing. When the kind field is greyed the code
    // carries on instead, so a number without a channel can be opened as new by completing it.
    if (kit::field_state(kKind) != kit::greyed && number == s.current) return 0;
    s.fresh = false;
    if (!channel_exists(number)) {
        // The limit is tested only for a number not in the data set; existing channels can still
        // be opened when the table is full.
        if (radio_data().channel_count >= kModelChannels) {
            kit::put_field_integer(kNumber, s.current);
            kit::show_error(msg::kChannelsFull);
            return 1;
        }
        s.fresh = true;
    }
    s.current = number;
    show(number);
    // follow compares only the kind of list, so without this a channel list already on display
    // would not be rebuilt for the new current channel.
    s.list = Kind::None;
    return 0;
}

// Two of the results of kind_check are questions: yes removes the scan entry in the way and
// accepts the kind, no returns 1. Any other nonzero result is a plain error.
int completed_kind() {
    const int number = state().current;
    const int check = kind_check(number, kit::field_option(kKind));
    if (check == msg::kScanInUse || check == msg::kInScanSequence) {
        if (!kit::ask(check)) return 1;
        std::uint8_t position = 0;
        // The two removals take different keys: this one the channel number, the other the
        // position found by channel_find. If the channel is not found, nothing is removed.
        if (check == msg::kInScanSequence) scan_remove_channel(static_cast<std::uint8_t>(number));
        else if (channel_find(static_cast<std::uint8_t>(number), position) == 0) scan_seq_remove(position);
        return 0;
    }
    if (check != 0) {
        kit::show_error(check);
        return 1;
    }
    return 0;
}

// Works on a copy of the form. A refused text is not written back, so what was typed stays in the
// field.
int completed_field(int field) {
    State& s = state();
    Values v = read_form();
    switch (field) {
        case kNumber: return completed_number();
        case kKind: return completed_kind();
        case kRx:
            if (int err = complete_rx(v, s.duplex)) return kit::refuse(err, kRx);
            // Both frequencies are written back, as completing RX with the remembered duplex can
            // also alter TX; completing TX writes back only TX.
            kit::put_field_text(kRx, v.rx);
            kit::put_field_text(kTx, v.tx);
            return 0;
        case kTx:
            if (int err = complete_tx(v, s.duplex)) return kit::refuse(err, kTx);
            kit::put_field_text(kTx, v.tx);
            return 0;
        case kToneA:
        case kToneB: {
            std::string text = kit::field_text(field);
            if (int err = complete_tone(text)) return kit::refuse(err, field);
            kit::put_field_text(field, text);
            return 0;
        }
        case kM16:
            // Option 0 here also switches kAckOn off. The copy in v has to change along with the
            // form, because apply_states judges by v.
            if (v.m16 == 0) {
                kit::put_field_option(kAckOn, 0);
                v.ack_on = 0;
            }
            apply_states(v);
            return 0;
        case kAck: {
            // The converted sequence is thrown away: this only checks the text, which stays in the
            // form until store reads it.
            DigitSeq seq{};
            if (int err = ack_from_text(v.ack, seq)) return kit::refuse(err, kAck);
            return 0;
        }
        case kCall: {
            DigitSeq call{};
            if (int err = fixed_call_from_text(v.call, call)) return kit::refuse(err, kCall);
            return 0;
        }
        default: return 0;
    }
}

int on_completed() {
    const int field = kit::current_field();
    if (completed_field(field) != 0) return 1;
    int direction = DIRECTION_OTHER;
    mmi_get_page_direction(kit::kPage, direction);
    // Starts as the present field, so if the step sets nothing the list still suits the field the
    // cursor is in.
    int next = field;
    mmi_step_field(kit::kPage, field, direction, next);
    follow(list_for_field(next));
    return 0;
}

int on_select() {
    State& s = state();
    const int field = kit::current_field();
    int options = 0;
    mmi_get_menu_number_options(options);
    // A pick counts only when the list on display belongs to this field. Otherwise a channel line
    // starting with 12 could be entered in a tone field as 12 Hz.
    if (options <= 0 || s.list != list_for_field(field)) return 0;
    std::string line;
    if (mmi_get_menu_option_text(kit::chosen_option(), line) != 0) return 0;
    const RadioData& d = radio_data();
    switch (field) {
        case kNumber: {
            const int number = picked_number(line);
            if (number < 0 || number == s.current) return 0;
            // On failure the message has been shown and neither the number field nor s.current has
            // changed.
            if (!store_current()) return 0;
            kit::put_field_integer(kNumber, number);
            go_to_channel(number);
            return 0;
        }
        case kRx:
        case kTx: {
            std::uint8_t pos = 0;
            const int number = picked_number(line);
            if (number < 0 || channel_find(static_cast<std::uint8_t>(number), pos) != 0) return 0;
            const Channel& ch = d.channels[pos];
            if (ch.is_scan == 1) return 0;
            // Starts from empty values rather than read_form, so the frequency comes from the
            // picked channel and not from what is typed.
            const Values picked = show_values(number, Values{});
            // RX is always copied, TX only from a channel whose flag_c6 is 1.
            if (field == kRx) kit::put_field_text(kRx, picked.rx);
            else if (ch.flag_c6 == 1) kit::put_field_text(kTx, picked.tx);
            return 0;
        }
        case kToneA:
        case kToneB: {
            double hz = 0;
            // Only the number at the start of the line is used; a line that does not start with
            // one leaves the field alone.
            if (std::sscanf(line.c_str(), "%lf", &hz) == 1) mmi_put_field_hertz(kit::kPage, field, hz);
            return 0;
        }
        case kAck:
        case kCall: kit::put_field_text(field, line); return 0;
        default: return 0;
    }
}

// Shared by the increase and decrease events and by the + and - keys that on_verify catches in the
// number field.
int on_step(bool up) {
    const int field = kit::current_field();
    switch (field) {
        case kNumber:
            // The edits must be stored before go_to_channel overwrites the form; if that fails,
            // the step is given up.
            if (!store_current()) return 0;
            {
                // Steps from the current channel, not from a number typed but not yet completed.
                const int number = step_number(state().current, up);
                kit::put_field_integer(kNumber, number);
                go_to_channel(number);
            }
            return 0;
        case kRx:
        case kTx:
            kit::put_field_text(field, step_frequency(kit::field_text(field), kit::field_option(kClass), up));
            return 0;
        case kToneA:
        case kToneB: kit::put_field_text(field, step_tone(kit::field_text(field), up)); return 0;
        default: return 0;
    }
}

int on_verify() {
    const int field = kit::current_field();
    const int typed = kit::typed_character();
    if (field == kNumber) {
        if (typed == '+' || typed == '-') {
            on_step(typed == '+');
            // Returns 1 whatever the step did, while other characters in this field return 0.
            return 1;
        }
        return 0;
    }
    if (field != kAck && field != kCall) return 0;
    // The character is passed by reference, so the check can replace it as well as judge it.
    return kit::verify_character([field](char& c) { return verify_sequence_character(field, c); });
}

int on_delete() {
    State& s = state();
    int number = s.current;
    // The number in the field counts, even if typed but not yet completed, so it can differ from
    // s.current.
    kit::field_integer(kNumber, number);
    const bool exists = channel_exists(number);
    // Only a channel in the data set, or the current one being entered as new, can be deleted.
    if (!exists && !(s.fresh && number == s.current)) return 0;
    if (!kit::ask(msg::kAskDelete, {std::to_string(number)})) return 0;
    s.fresh = false;
    // Worked out while the channel is still in the data set, since the deletion may leave nothing
    // to count back from.
    const int noted = preceding_number(number);
    // A new channel that was not stored yet has nothing to remove; clearing s.fresh was enough.
    if (exists) channel_delete(static_cast<std::uint8_t>(number));
    s.current = noted;
    kit::put_field_integer(kNumber, noted);
    show(noted);
    // F6 may be pressed in any field; one that the channel now shown greys
    // is left for the channel number, with its list.
    if (!mmi_field_enterable(kit::kPage, kit::current_field(), mmi_get_suppression_flag(), mmi_get_user_level())) {
        kit::put_current_field(kNumber);
        build_list(Kind::Channels);
    } else if (s.list != Kind::None) {
        // The deleted channel's sequences, calls and tones may have gone
        // with it: whichever list is on display is built again.
        build_list(s.list);
    }
    return 0;
}

// Undoes the set-up of on_before. Called only once nothing can refuse the exit any more, as a
// refusal keeps the user on the screen with its texts still needed.
void leave() {
    mmi_put_verify_input(0);
    state().texts = channel_list::Texts{};
}

int on_abandon() {
    State& s = state();
    // Only a new channel brings up a question; for an existing one the form is left without being
    // stored.
    if (s.fresh) {
        if (!kit::ask(msg::kAskAbandonNew, {std::to_string(s.current)})) return 1;
        s.fresh = false;
    }
    leave();
    return 0;
}

int on_save() {
    // The current channel is stored first, so that start_channel_check judges the data set with it
    // included. If that check fails the stored values remain, and the screen stays open.
    if (exists_or_new()) {
        const Outcome o = store(read_form(), state());
        if (o.message != 0) return fail(o);
    }
    if (int err = start_channel_check()) {
        kit::show_error(err);
        return 1;
    }
    leave();
    return 0;
}

}  // namespace

int channel_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return on_before();
        case event::VERIFY_INPUT: return on_verify();
        case event::COMPLETED_FIELD: return on_completed();
        case event::ABANDON: return on_abandon();
        case event::SAVE: return on_save();
        case event::FIELD_OPTION: {
            const int field = kit::current_field();
            // These three options decide which other fields can be used, so the states are renewed
            // as soon as the option changes, without waiting for the field to be completed.
            if (field == kKind || field == kAckOn || field == kFixedOn) apply_states(read_form());
            return 0;
        }
        case event::SELECT_ITEM: return on_select();
        case event::DELETE_ITEM: return on_delete();
        case event::INC_ITEM: return on_step(true);
        case event::DEC_ITEM: return on_step(false);
        default: return 0;
    }
}
