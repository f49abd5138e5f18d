// The emergency screen ("zafkor\\emerge"): the channel of the emergency
// function (fp19_channel), its two options (fp02_b7, and fp02_b6, which only
// goes with the first) and the frequency of the special tone, 2800 or 885 Hz.
// The screen belongs to a user function of kind 7; without one the frame is
// passed over.
#include "radio/tables.h"
#include "screen/kit.h"
#include "screens/fixed_screens.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace emerge_screen {

namespace {

constexpr int kOn = 1;  // option value 1 of the option fields

// Option "on" of field 2 can be chosen only while field 1 is on (and the
// data set carries signalling).
void second_option_state(bool first_on) {
    const bool usable = first_on && radio_data().signalling_used != 0;
    kit::put_option_state(FP02_B6, kOn, usable ? kit::shown : kit::greyed);
}

int before() {
    if (!special_tone_in_use()) return kit::pass_over();
    const RadioData& d = radio_data();
    const Values v = values_of(d);
    kit::put_field_integer(CHANNEL, v.channel);
    kit::put_field_option(FP02_B7, v.fp02_b7);
    kit::put_field_option(FP02_B6, v.fp02_b6);
    kit::put_field_option(HIGH_TONE, v.high_tone);
    if (d.signalling_used == 0) {
        kit::put_option_state(FP02_B7, kOn, kit::greyed);
        kit::put_option_state(FP02_B6, kOn, kit::greyed);
    }
    if (v.fp02_b7 == 0 && v.fp02_b6 == 0) second_option_state(false);
    if (d.class_summary == 0) kit::put_option_state(HIGH_TONE, kOn, kit::greyed);
    return 0;
}

int completed() {
    switch (kit::current_field()) {
        case CHANNEL: {
            int number = 0;
            const bool readable = kit::field_integer(CHANNEL, number);
            if (const int error = channel_check(readable, number)) {
                kit::show_error(error);
                return 1;
            }
            return 0;
        }
        case FP02_B7: {
            const int first = kit::field_option(FP02_B7);
            const int second = kit::field_option(FP02_B6);
            if (first != 0) {
                second_option_state(true);
            } else if (second == 0) {
                second_option_state(false);
            } else {
                if (!kit::ask(msg::ASK_FP02_B6_OFF)) return 1;
                kit::put_field_option(FP02_B6, 0);
                second_option_state(false);
            }
            return 0;
        }
        default: return 0;
    }
}

int save() {
    Values v;
    v.channel = kit::field_integer(CHANNEL);
    v.fp02_b7 = kit::field_option(FP02_B7);
    v.fp02_b6 = kit::field_option(FP02_B6);
    v.high_tone = kit::field_option(HIGH_TONE);
    save_apply(radio_data(), v);
    return 0;
}

}  // namespace

Values values_of(const RadioData& d) {
    Values v;
    v.channel = d.fp19_channel;
    v.fp02_b7 = d.fp02_b7;
    v.fp02_b6 = d.fp02_b6;
    v.high_tone = d.class_summary != 0 && d.special_tone != kLowTone ? 1 : 0;
    return v;
}

int channel_check(bool readable, int number) {
    std::uint8_t position = 0;
    if (!readable || number < 0 || number > 255 || channel_find(static_cast<std::uint8_t>(number), position) != 0)
        return msg::CHANNEL_MISSING;
    const Channel& c = radio_data().channels[position];
    if (c.is_scan == 1) return msg::SCAN_POSITION;
    if (c.flag_c6 != 1) return msg::NO_TX_FREQUENCY;
    return 0;
}

void save_apply(RadioData& d, const Values& v) {
    d.fp19_channel = static_cast<std::uint8_t>(v.channel);
    d.fp02_b7 = static_cast<std::uint8_t>(v.fp02_b7);
    d.fp02_b6 = static_cast<std::uint8_t>(v.fp02_b6);
    d.special_tone = v.high_tone == 1 ? kHighTone : kLowTone;
}

}  // namespace emerge_screen

int emerge_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return emerge_screen::before();
        case event::COMPLETED_FIELD: return emerge_screen::completed();
        case event::SAVE: return emerge_screen::save();
        default: return 0;
    }
}
