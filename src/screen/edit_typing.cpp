// Typed characters: each field type takes the characters it allows (letters,
// digits, text, call digits, numbers) and says which it wants otherwise; an
// accepted character goes into the text at the cursor, the others are the
// editing keys of the field. The frame handler may see every typed character
// first.
#include <string>

#include "forms/form.h"
#include "forms/navigation.h"
#include "shell/dispatch.h"
#include "screen/edit.h"
#include "screen/edit_internal.h"

using namespace edit;

namespace {

constexpr int POUND = 0x9C;

bool is_ascii_letter(int k) { return (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z'); }
bool is_printable(int k) { return (k >= 32 && k <= 126) || k == POUND; }
bool is_letter_like(int k) { return is_ascii_letter(k) || k == POUND || k == '-' || k == '\''; }
bool is_text_punctuation(int k) {
    switch (k) {
        case '/':
        case ',':
        case '.':
        case ':':
        case ' ':
        case '-':
        case '\'':
        case '&':
        case POUND: return true;
        default: return false;
    }
}

enum class Outcome { Rejected, Accepted, Consumed };

Outcome refuse(int& error, int message) {
    error = message;
    return Outcome::Rejected;
}

// What a field of `type` makes of the typed character `k`, which it may turn
// to upper case: taken into the text, taken as a command (an option field's
// keys, + and - on a number), or refused with the message in `error`.
Outcome classify(int type, int page, int field, int offset, int& k, int& error) {
    switch (type) {
        case 'A':
            if (!is_letter_like(k)) return refuse(error, msg::LETTERS_ONLY);
            if (offset == 0) k = to_upper(k);
            return Outcome::Accepted;
        case 'C': {
            if (!is_letter_like(k) && !is_digit(k) && !is_text_punctuation(k))
                return refuse(error, msg::TEXT_CHARACTER);
            std::string text = content_of(page, field);
            char before = offset > 0 && static_cast<std::size_t>(offset) <= text.size()
                              ? text[static_cast<std::size_t>(offset) - 1]
                              : '\0';
            if (offset == 0 || before == ' ' || before == ',' || before == '.') k = to_upper(k);
            return Outcome::Accepted;
        }
        case 'G':
        case 'S':
            if (is_printable(k)) return Outcome::Accepted;
            return refuse(error, msg::PRINTABLE);
        case 'H':
        case 'M':
            if (k == '-' || k == '+') {
                raise_event(k == '-' ? event::DEC_ITEM : event::INC_ITEM);
                return Outcome::Consumed;
            }
            if (is_digit(k) || k == '.') return Outcome::Accepted;
            return refuse(error, msg::NUMBER);
        case 'I':
        case 'T':
            if (is_digit(k)) return Outcome::Accepted;
            return refuse(error, msg::DIGITS_ONLY);
        case 'O': option_key(page, field, k); return Outcome::Consumed;
        case 'Q':
            if (!is_digit(k)) k = to_upper(k);
            if (is_digit(k) || (k >= 'A' && k <= 'Z' && k != 'I' && k != 'X')) return Outcome::Accepted;
            return refuse(error, msg::CALL_DIGIT);
        case 'W':
            if (is_letter_like(k) || is_digit(k)) return Outcome::Accepted;
            return refuse(error, msg::LETTERS_DIGITS);
        default: return Outcome::Rejected;
    }
}

}  // namespace

// ---- Typed characters -----------------------------------------------------------

int mmi_type_character(int page, int field, int typed) {
    int k = normalise(typed);
    Field* record = nullptr;
    if (mmi_get_field_info(page, field, record)) {
        forms_report("mmi_type_character");
        return 1;
    }
    int type = record->type;
    int error = msg::KEY_NOT_ALLOWED;
    int offset = cursor_of(page, field);

    const Outcome outcome = classify(type, page, field, offset, k, error);

    // The frame handler may look at (and replace, or swallow) every typed
    // character while the frame's verify flag is on.
    int verify = 0;
    mmi_get_verify_input(verify);
    if (verify && k >= 32 && k <= 126) {
        mmi_put_verify_character(k);
        if (raise_event(event::VERIFY_INPUT)) return 0;
        int replaced = k;
        mmi_get_verify_character(replaced);
        k = replaced;
    }

    if (outcome == Outcome::Accepted) {
        // The first character typed at the start of a field just entered
        // replaces what the field held: a value typed over another is the
        // typed one, not the typed one with the old tail.
        if (type != 'G' && offset == 0 && just_entered(page)) mmi_put_field_content(page, field, "");
        insert_character(page, field, k);
        mmi_put_page_just_entered(page, 0);
        return 0;
    }
    if (outcome == Outcome::Consumed) return 0;
    if (!editing_key(page, field, k)) {
        show(error);
        return 0;
    }
    // Once the cursor has been moved or the content edited, typing overwrites
    // or inserts; Enter has gone on to the next field, which is just entered.
    if (k != code::ENTER) mmi_put_page_just_entered(page, 0);
    return 0;
}
