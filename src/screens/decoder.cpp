// The decoder screen "zafkor\\decoder": the repeat digit, the two decoder
// selections, the radio's own identity (entry 0 of decoder_ids) with its
// wildcard positions, and the lengths of the first and following tones of a
// received call, computed or set by hand. The rules live in
// signalling_rules.cpp.
#include <string>

#include "diag/memory.h"
#include "forms/navigation.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "screen/kit.h"
#include "screen/message.h"
#include "screens/signalling_rules.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"
#include "shell/trace.h"

namespace {

using namespace signalling;

// Fields of page 0.
constexpr int kRepeatField = 0;
constexpr int kSelection1Field = 1;
constexpr int kSelection2Field = 2;
constexpr int kCodeBField = 3;
constexpr int kIdentityField = 4;
constexpr int kPatternField = 5;
// Option 1 opens the two length fields for input, option 0 leaves them greyed.
constexpr int kByHandField = 6;
constexpr int kFirstLengthField = 7;
constexpr int kFollowingLengthField = 8;

// The selection that listens for code_b is not offered by this model.
constexpr int kSelectionCodeB = 3;
// Text of "zafkor\\\\misc": the name of the own identity.
constexpr int kOwnIdentityName = 7;

// Runs on entry once the length fields are in use and again after an accepted save, so the trace
// holds the lengths before and after the edit.
void trace_lengths() {
    const RadioData& d = radio_data();
    mmi_debug_trace("first tone= %2d sub = %2d", d.first_tone, d.first_sub);
}

// The fields as BEFORE filled them: SAVE with the same fields stores
// nothing, so a screen left unchanged leaves the data set as it was (C2
// would otherwise clear a code_b that no selection listens for).
DecoderFields g_entered;

DecoderFields read_fields() {
    DecoderFields f;
    f.repeat_digit = kit::field_option(kRepeatField);
    f.selection_1 = kit::field_option(kSelection1Field);
    f.selection_2 = kit::field_option(kSelection2Field);
    f.selections_shown = kit::field_state(kSelection1Field) == kit::shown;
    f.code_b = kit::field_text(kCodeBField);
    f.code_b_shown = kit::field_state(kCodeBField) == kit::shown;
    f.identity = kit::field_text(kIdentityField);
    f.identity_shown = kit::field_state(kIdentityField) == kit::shown;
    f.pattern = kit::field_option(kPatternField);
    f.by_hand = kit::field_option(kByHandField);
    f.by_hand_greyed = kit::field_state(kByHandField) == kit::greyed;
    f.first_ms = kit::field_integer(kFirstLengthField);
    f.following_ms = kit::field_integer(kFollowingLengthField);
    return f;
}

// Changes only whether the two fields take input; the numbers in them stay as they are.
void show_lengths(bool by_hand) {
    kit::grey_field(kFirstLengthField, !by_hand);
    kit::grey_field(kFollowingLengthField, !by_hand);
}

int before() {
    const RadioData& d = radio_data();
    if (!decoder_signalling_present(d)) return kit::pass_over();
    kit::put_field_option(kRepeatField, d.fp03_b6);
    kit::put_field_option(kSelection1Field, d.fp09_b67);
    kit::put_field_option(kSelection2Field, d.fp10_b67);
    // code_b stays in its hidden field, so that a selection of the data set
    // that listens for it keeps it on SAVE.
    kit::put_field_text(kCodeBField, digits_to_text(d.code_b, 5));
    kit::put_field_state(kCodeBField, kit::hidden);
    kit::put_option_state(kSelection1Field, kSelectionCodeB, kit::hidden);
    kit::put_option_state(kSelection2Field, kSelectionCodeB, kit::hidden);
    kit::put_field_text(kIdentityField, digits_to_text(d.decoder_ids[0].digits, 5));
    kit::put_field_option(kPatternField, pattern_index());
    mmi_put_verify_input(1);
    if (d.sum_m16 == 0) {
        for (int field :
             {kRepeatField, kSelection1Field, kSelection2Field, kByHandField, kFirstLengthField, kFollowingLengthField})
            kit::put_field_state(field, kit::greyed);
        g_entered = read_fields();
        return 0;
    }
    trace_lengths();
    const bool by_hand = lengths_by_hand(d);
    kit::put_field_option(kByHandField, by_hand ? 1 : 0);
    show_lengths(by_hand);
    int first_ms = 0, following_ms = 0;
    decoder_lengths(d, first_ms, following_ms);
    kit::put_field_integer(kFirstLengthField, first_ms);
    kit::put_field_integer(kFollowingLengthField, following_ms);
    g_entered = read_fields();
    return 0;
}

// Checks single keys while typing; the text as a whole is judged in completed(). The field goes
// along because one check serves both code fields.
int verify() {
    const int field = kit::current_field();
    if (field != kCodeBField && field != kIdentityField) return 0;
    return kit::verify_character([field](char& c) { return decoder_key_check(field, c, c); });
}

// Judges the field just left and stores nothing: the parsed codes are dropped and only the error
// number counts. A result of 1 follows the error message.
int completed() {
    const int field = kit::current_field();
    int err = 0;
    if (field == kCodeBField) {
        const std::string text = kit::field_text(kCodeBField);
        std::array<std::uint8_t, 5> codes{};
        // An empty code_b, or one that starts with a blank, passes unparsed. The identity below
        // has no such exemption and is parsed even when empty.
        if (!text.empty() && text[0] != ' ') err = code_b_from_text(text, codes);
    } else if (field == kIdentityField) {
        std::array<std::uint8_t, 5> codes{};
        err = identity_from_text(kit::field_text(kIdentityField), codes);
    } else if (field == kFirstLengthField || field == kFollowingLengthField) {
        err = tone_length_check(kit::field_integer(field));
    }
    if (err == 0) return 0;
    kit::show_error(err);
    return 1;
}

// Gives an empty name when the text cannot be read, so save() goes on without it.
std::string own_identity_name() {
    TrackedString text;
    if (mmi_get_text(kit::kMisc, kOwnIdentityName, text) != 0) return {};
    return std::string(text.data(), text.size());
}

int save() {
    const DecoderFields f = read_fields();
    if (!(f == g_entered)) {
        const Outcome refused = decoder_save(f, own_identity_name());
        if (refused) return kit::refuse(refused.message, refused.field);
        trace_lengths();
    }
    mmi_put_verify_input(0);
    return 0;
}

}  // namespace

int decoder_handler(int ev) {
    switch (ev) {
        case event::BEFORE: return before();
        case event::VERIFY_INPUT: return verify();
        case event::COMPLETED_FIELD: return completed();
        case event::FIELD_OPTION:
            if (kit::current_field() == kByHandField) show_lengths(kit::field_option(kByHandField) == 1);
            return 0;
        case event::SAVE: return save();
        // Abandoning does not pass through save(), so key checking has to be switched off here
        // too.
        case event::ABANDON: mmi_put_verify_input(0); return 0;
        default: return 0;
    }
}
