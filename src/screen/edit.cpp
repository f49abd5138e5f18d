// Field editing: form keys, typed characters, completion of fields, option
// fields with type-ahead and the flowing text of multi-line groups. Each part
// has a file of its own:
//   edit_keys.cpp      the keys of a form: between fields, save, abandon, help
//   edit_typing.cpp    a typed character checked against the field's type
//   edit_complete.cpp  a field being left: its content normalised and checked
//   edit_options.cpp   option fields: the arrows and the typed prefix
//   edit_text.cpp      the text of a field and of a multi-line group
// This file holds what they share (edit_internal.h): the ways out to the frame
// handler and the message boxes (the hooks of the forms control,
// screen/keywait.h) and the small field helpers.
#include "screen/edit.h"

#include <algorithm>
#include <string>

#include "forms/form.h"
#include "shell/dispatch.h"
#include "screen/edit_internal.h"
#include "screen/keywait.h"

namespace edit {

int raise_event(int event) { return mmi_keywait_hooks().dispatch(event); }

void show(int number, Substitutions subs) { mmi_user_message(number, subs); }

void show_with(int number, const std::string& text) {
    std::string subs[1] = {text};
    show(number, Substitutions(subs));
}

bool insert_mode() {
    int mode = 0;
    mmi_get_insert_mode(mode);
    return mode != 0;
}

void toggle_insert_mode() { mmi_put_insert_mode(insert_mode() ? 0 : 1); }

bool just_entered(int page) {
    int flag = 0;
    mmi_get_page_just_entered(page, flag);
    return flag != 0;
}

// A character code as this module compares it: extended keys negative, every
// other byte as its CP437 code.
int normalise(int k) {
    if (k >= 223 && k <= 255) return k - 256;
    if (k >= -128 && k < -33 && k != FORM_KEY_NEXT_FIELD && k != FORM_KEY_PREVIOUS_FIELD) return k + 256;
    return k;
}

bool is_digit(int k) { return k >= '0' && k <= '9'; }
int to_upper(int k) { return (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k; }
int to_lower(int k) { return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k; }

// A type that cannot be read comes back as 0, which matches none of the type letters, so the
// callers need no error path.
int field_type(int page, int field) {
    int type = 0;
    if (mmi_get_field_type(page, field, type)) return 0;
    return type;
}

// A status that cannot be read counts as having no flag set.
int field_status(int page, int field) {
    int status = 0;
    if (mmi_get_field_status(page, field, status)) return 0;
    return status;
}

// Option fields have no typed text here and give an empty string, as does a field that cannot be
// read.
std::string content_of(int page, int field) {
    std::string text;
    if (field_type(page, field) == 'O' || mmi_get_field_content(page, field, text)) return {};
    return text;
}

int cursor_of(int page, int field) {
    int offset = 0;
    mmi_get_field_cursor_offset(page, field, offset);
    return offset;
}

// Guards the lower end only; the callers keep the offset within the field's length.
void put_cursor(int page, int offset) { mmi_put_page_cursor_offset(page, std::max(offset, 0)); }

// Makes the field current with the cursor at the offset; the typed prefix of
// the field left behind goes.
void go_to(int page, int field, int offset) {
    int current = -1;
    mmi_get_page_current_field(page, current);
    // Moving within the same field keeps the prefix.
    if (current != field) mmi_clear_option_prefix();
    mmi_put_page_current_field(page, field);
    // The offset is put on the page, not on a field, so it follows the change of the current
    // field.
    put_cursor(page, offset);
}

}  // namespace edit

// ---- Ways out ------------------------------------------------------------------

void mmi_edit_reset() { mmi_clear_option_prefix(); }
