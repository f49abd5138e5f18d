// The loudspeaker screen ("zafkor\\speaker"): how long the loudspeaker stays
// open (fp12_low, in steps of 4 s), how the speaker key works (the two nibbles
// of speaker_mode) and the loudspeaker volume (pair_index).
//
// The key settings belong to a user function of kind 3 or 5; without one
// the loudspeaker needs a time and the mode is 0, already on entry.
#include "screen/kit.h"
#include "screens/fixed_screens.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace speaker_screen {

namespace {

constexpr std::uint8_t kDefaultTime = 4;
constexpr int kNoTimeLimit = 0;  // option of field 0 that only the speaker key can end
constexpr int kModeHold = 1;     // speaker_mode: the low nibble
constexpr int kModeToggle = 16;  // speaker_mode: the high nibble

// The toggling key and the holding key exclude each other.
void toggle_state(int hold) { kit::grey_field(TOGGLE, hold != 0); }

int before() {
    RadioData& d = radio_data();
    kit::put_field_option(VOLUME, d.pair_index);
    const bool speaker = has_speaker_function(d);
    if (!speaker) {
        kit::put_option_state(TIME, kNoTimeLimit, kit::greyed);
        kit::put_field_state(HOLD, kit::greyed);
        kit::put_field_state(TOGGLE, kit::greyed);
        entry_defaults(d);
    }
    const Values v = values_of(d);
    kit::put_field_option(TIME, v.time);
    kit::put_field_option(HOLD, v.hold);
    kit::put_field_option(TOGGLE, v.toggle);
    if (speaker) toggle_state(v.hold);
    return 0;
}

int field_option() {
    if (kit::current_field() == HOLD) toggle_state(kit::field_option(HOLD));
    return 0;
}

int save() {
    Values v;
    v.time = kit::field_option(TIME);
    v.hold = kit::field_option(HOLD);
    v.toggle = kit::field_option(TOGGLE);
    v.volume = kit::field_option(VOLUME);
    const ScreenFinding found = save_check(v);
    if (found.message != 0) return kit::refuse(found.message, found.field);
    save_apply(radio_data(), v);
    return 0;
}

}  // namespace

bool has_speaker_function(const RadioData& d) {
    for (std::uint8_t kind : d.user_function)
        if (kind == user_screen::kind::SPEAKER || kind == user_screen::kind::SCAN_SPEAKER) return true;
    return false;
}

void entry_defaults(RadioData& d) {
    if (d.fp12_low == 0) d.fp12_low = kDefaultTime;
    d.speaker_mode = 0;
}

Values values_of(const RadioData& d) {
    Values v;
    v.time = d.fp12_low;
    v.hold = d.speaker_mode & 0x0F;
    v.toggle = d.speaker_mode >> 4;
    v.volume = d.pair_index;
    return v;
}

// A toggled loudspeaker has no time after which it closes.
ScreenFinding save_check(const Values& v) {
    if (v.time > 0 && v.hold == 0 && v.toggle == 1) return {msg::NOT_POSSIBLE, 0, TIME};
    return {};
}

void save_apply(RadioData& d, const Values& v) {
    d.pair_index = static_cast<std::uint8_t>(v.volume);
    d.fp12_low = static_cast<std::uint8_t>(v.time);
    d.speaker_mode = static_cast<std::uint8_t>(v.hold == 1 ? kModeHold : v.toggle * kModeToggle);
}

}  // namespace speaker_screen

int speaker_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return speaker_screen::before();
        case event::FIELD_OPTION: return speaker_screen::field_option();
        case event::SAVE: return speaker_screen::save();
        default: return 0;
    }
}
