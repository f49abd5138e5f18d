// The encoder screen "zafkor\\encoder": four encoder options and the radio's
// own fixed selective call, kept as entry 0 of fixed_calls. Entering the
// screen already gives code_c its wildcards (signalling_rules.cpp).
#include <string>

#include "forms/navigation.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "screen/kit.h"
#include "screens/signalling_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

using namespace signalling;

// Fields of page 0: the options of fp06_b6, fp07_b6, fp12_b67, fp13_b67,
// then code_c (always hidden) and the own fixed call.
constexpr int kFirstOptionField = 0;
constexpr int kOptionFields = 4;
// The last of the four option fields, filled from fp13_b67; before() greys it when sum_m15 is 0.
constexpr int kM15OptionField = 3;
constexpr int kCodeCField = 4;

// The fields as BEFORE filled them: SAVE with the same fields stores
// nothing (storing the own call again would move the other fixed calls
// when entry 0 is used by no channel).
EncoderFields g_entered;

EncoderFields read_fields() {
    EncoderFields fields;
    for (int i = 0; i < kOptionFields; ++i)
        fields.options[static_cast<std::size_t>(i)] = kit::field_option(kFirstOptionField + i);
    fields.own_call = kit::field_text(kEncoderCallField);
    return fields;
}

int before() {
    RadioData& d = radio_data();
    if (!encoder_signalling_present(d)) return kit::pass_over();
    const int options[kOptionFields] = {d.fp06_b6, d.fp07_b6, d.fp12_b67, d.fp13_b67};
    for (int i = 0; i < kOptionFields; ++i) kit::put_field_option(kFirstOptionField + i, options[i]);
    if (code_c_in_use(d)) {
        code_c_prepare(d);
        kit::put_field_text(kCodeCField, digits_to_text(d.code_c, 5));
    } else {
        kit::put_field_state(kCodeCField, kit::greyed);
    }
    kit::put_field_state(kCodeCField, kit::hidden);
    const bool own_call = d.sum_m07 != 0;
    kit::put_field_text(kEncoderCallField, own_call && d.fixed_call_count != 0 ? digits_to_text(d.fixed_calls[0]) : "");
    if (!own_call) kit::put_field_state(kEncoderCallField, kit::hidden);
    if (d.sum_m15 == 0) kit::put_field_state(kM15OptionField, kit::greyed);
    g_entered = read_fields();
    mmi_put_verify_input(1);
    return 0;
}

int verify() {
    if (kit::current_field() != kEncoderCallField) return 0;
    // Checks one key at a time; the complete call is judged in completed().
    return kit::verify_character([](char& c) { return fixed_call_key_check(c, c); });
}

// Parses the call only to find an error. The digits are dropped, and save() reads the text from
// the field again.
int completed() {
    if (kit::current_field() != kEncoderCallField) return 0;
    DigitSeq call{};
    if (const int err = fixed_call_from_text(kit::field_text(kEncoderCallField), call)) {
        kit::show_error(err);
        return 1;
    }
    return 0;
}

int save() {
    const EncoderFields fields = read_fields();
    if (kit::field_state(kFirstOptionField) == kit::shown && !(fields == g_entered)) {
        const Outcome refused = encoder_save(fields);
        if (refused) return kit::refuse(refused.message, refused.field);
    }
    mmi_put_verify_input(0);
    return 0;
}

}  // namespace

int encoder_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return before();
        case event::VERIFY_INPUT: return verify();
        case event::COMPLETED_FIELD: return completed();
        case event::SAVE: return save();
        // Leaves without save(), so the key checking begun in before() is ended here.
        case event::ABANDON: mmi_put_verify_input(0); return 0;
        default: return 0;
    }
}
