// The user function screen ("zafkor\\user"): the kinds of the radio's
// function keys (user_function) and five option bits, with a drawing of the
// radio's front beside the form (text 600 of "zafkor\\\\pict") while the form
// is shown.
//
// Saving checks, in this order, that the special tone finds room in the tone
// table, that every signalling feature the modes use keeps its user function
// (a feature no mode uses any more may be switched off in all modes, after a
// question), and that scan positions keep a scan function. A refused save
// changes nothing: the features are switched off only when every check has
// passed.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "radio/tables.h"
#include "screen/kit.h"
#include "screens/fixed_screens.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace user_screen {

namespace {

constexpr std::string_view kPictures = "zafkor\\\\pict";
constexpr int kPictureText = 600;
constexpr int kPictureRow = 5;
constexpr int kPictureColumn = 55;
constexpr int kKinds = 9;  // option values 0 to 8 of the function fields
constexpr int kToneTableSize = 32;

struct State {
    kit::ScreenWindow picture;
    void reset() { picture.close(); }
};

State& state() {
    static State s;
    return s;
}

bool some_mode_has(const RadioData& d, std::uint8_t SignallingMode::*flag) {
    const std::size_t count = std::min<std::size_t>(d.mode_count, kMaxModes);
    for (std::size_t i = 0; i < count; ++i)
        if (d.signalling_modes[i].*flag == 1) return true;
    return false;
}

bool scan_position_exists(const RadioData& d) {
    const std::size_t count = std::min<std::size_t>(d.channel_count, kMaxChannels);
    for (std::size_t i = 0; i < count; ++i)
        if (d.channels[i].is_scan == 1) return true;
    return false;
}

bool any_of_kind(const Values& v, std::uint8_t kind) {
    return std::find(v.functions.begin(), v.functions.end(), kind) != v.functions.end();
}

// A feature in use needs its user function; a feature that only the modes
// still carry may be switched off in all of them.
ScreenFinding feature_check(bool function_set, std::uint8_t summary, bool in_modes, int message, int question,
                            int field) {
    if (function_set) return {};
    if (summary != 0) return {message, 0, field};
    if (in_modes) return {0, question, field};
    return {};
}

Values read_fields() {
    Values v;
    for (std::size_t f = 0; f < v.functions.size(); ++f)
        v.functions[f] = static_cast<std::uint8_t>(kit::field_option(static_cast<int>(f)));
    v.fp06_b7 = static_cast<std::uint8_t>(kit::field_option(FP06_B7));
    v.fp05_b6 = static_cast<std::uint8_t>(kit::field_option(FP05_B6));
    v.fp03_b7 = static_cast<std::uint8_t>(kit::field_option(FP03_B7));
    v.fp05_b7 = static_cast<std::uint8_t>(kit::field_option(FP05_B7));
    v.fp08_b6 = static_cast<std::uint8_t>(kit::field_option(FP08_B6));
    return v;
}

int before() {
    const RadioData& d = radio_data();
    const Values v = values_of(d);
    for (std::size_t f = 0; f < v.functions.size(); ++f) kit::put_field_option(static_cast<int>(f), v.functions[f]);
    kit::put_field_option(FP06_B7, v.fp06_b7);
    kit::put_field_option(FP05_B6, v.fp05_b6);
    kit::put_field_option(FP03_B7, v.fp03_b7);
    kit::put_field_option(FP05_B7, v.fp05_b7);
    kit::put_field_option(FP08_B6, v.fp08_b6);
    kit::put_field_state(FUNCTION_3, kit::hidden);
    kit::put_field_state(FUNCTION_4, kit::hidden);
    if (d.signalling_used == 0) kit::put_field_state(FP03_B7, kit::greyed);
    for (int f = FUNCTION_1; f <= FUNCTION_4; ++f) {
        for (int k = 0; k < kKinds; ++k) {
            const auto option = static_cast<std::uint8_t>(k);
            if (kind_hidden(f, option)) kit::put_option_state(f, k, kit::hidden);
            else if (kind_greyed(d, option)) kit::put_option_state(f, k, kit::greyed);
        }
    }
    state().picture.open_text(kPictures, kPictureText, kPictureRow, kPictureColumn);
    return 0;
}

int save() {
    const Values v = read_fields();
    SaveChanges changes;
    for (SaveStep step : kSaveSteps) {
        const ScreenFinding found = save_check(step, radio_data(), v);
        if (found.message != 0) return kit::refuse(found.message, found.field);
        if (found.question == 0) continue;
        kit::put_current_field(found.field);
        if (kit::ask(found.question)) {
            if (step == SaveStep::m05) changes.m05_off = true;
            if (step == SaveStep::fixed_call) changes.fixed_call_off = true;
            if (step == SaveStep::m07) changes.m07_off = true;
        } else if (refused_on_no(step)) {
            return 1;
        }
    }
    save_apply(v, changes);
    state().picture.close();
    return 0;
}

}  // namespace

Values values_of(const RadioData& d) {
    Values v;
    v.functions = d.user_function;
    v.fp06_b7 = d.fp06_b7;
    v.fp05_b6 = d.fp05_b6;
    v.fp03_b7 = d.fp03_b7;
    v.fp05_b7 = d.fp05_b7;
    v.fp08_b6 = d.fp08_b6;
    return v;
}

bool kind_greyed(const RadioData& d, std::uint8_t k) {
    if (d.signalling_used == 0 && (k == kind::FIXED_CALL || k == kind::M05 || k == kind::M07)) return true;
    return (k == kind::M05 && d.sum_m05 == 0) || (k == kind::FIXED_CALL && d.sum_fixed_call_on == 0) ||
           (k == kind::M07 && d.sum_m07 == 0);
}

bool kind_hidden(int field, std::uint8_t k) {
    return (field == FUNCTION_1 || field == FUNCTION_2) &&
           (k == kind::M05 || k == kind::SCAN || k == kind::SCAN_SPEAKER || k == kind::M07);
}

ScreenFinding save_check(SaveStep step, const RadioData& d, const Values& v) {
    switch (step) {
        case SaveStep::special_tone: {
            // The special tone takes a place of the tone table, where an empty
            // sub-audio list still holds its one entry.
            const int places = std::max<int>(d.subaudio_tone_count, 1) + d.selcall_tone_count;
            if (places < kToneTableSize) return {};
            for (int f : {FUNCTION_3, FUNCTION_4, FUNCTION_1, FUNCTION_2}) {
                if (v.functions[static_cast<std::size_t>(f)] != kind::SPECIAL_TONE) continue;
                // The hidden keys cannot take the cursor: it goes to key 1.
                const int cursor = f == FUNCTION_2 ? FUNCTION_2 : FUNCTION_1;
                return {msg::NO_TONE_ROOM, 0, cursor};
            }
            return {};
        }
        case SaveStep::m05:
            return feature_check(any_of_kind(v, kind::M05),
                                 d.sum_m05,
                                 some_mode_has(d, &SignallingMode::flag_m05),
                                 msg::M05_IN_USE,
                                 msg::ASK_M05_OFF,
                                 FUNCTION_2);
        case SaveStep::fixed_call:
            return feature_check(any_of_kind(v, kind::FIXED_CALL),
                                 d.sum_fixed_call_on,
                                 some_mode_has(d, &SignallingMode::fixed_call_on),
                                 msg::FIXED_CALL_IN_USE,
                                 msg::ASK_FIXED_CALL_OFF,
                                 FUNCTION_1);
        case SaveStep::m07:
            return feature_check(any_of_kind(v, kind::M07),
                                 d.sum_m07,
                                 some_mode_has(d, &SignallingMode::flag_m07),
                                 msg::M07_IN_USE,
                                 msg::ASK_M07_OFF,
                                 FUNCTION_1);
        case SaveStep::scan:
            if (any_of_kind(v, kind::SCAN) || any_of_kind(v, kind::SCAN_SPEAKER)) return {};
            if (scan_position_exists(d)) return {msg::SCAN_IN_USE, 0, FUNCTION_1};
            return {};
    }
    return {};
}

bool refused_on_no(SaveStep step) { return step == SaveStep::m05; }

void save_apply(const Values& v, const SaveChanges& changes) {
    if (changes.m05_off) summary_set(SummaryFlag::m05, 0);
    if (changes.fixed_call_off) summary_set(SummaryFlag::fixed_call_on, 0);
    if (changes.m07_off) summary_set(SummaryFlag::m07, 0);
    RadioData& d = radio_data();
    d.user_function = v.functions;
    d.fp06_b7 = v.fp06_b7;
    d.fp05_b6 = v.fp05_b6;
    d.fp03_b7 = v.fp03_b7;
    d.fp05_b7 = v.fp05_b7;
    d.fp08_b6 = v.fp08_b6;
}

void reset() { state().reset(); }

}  // namespace user_screen

int user_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return user_screen::before();
        case event::ABANDON: user_screen::reset(); return 0;
        case event::SAVE: return user_screen::save();
        default: return 0;
    }
}
