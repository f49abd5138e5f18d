// Field editing: the keyboard of a form. Each key either moves between
// fields, edits the current field, ends the form or raises an event for the
// frame handler. Typed characters are checked against the field's type,
// contents are normalised and checked when a field is left, and the lines of
// a multi-line group (type G) keep their text flowing like a small word
// processor.
#pragma once

#include <string>
#include <string_view>

#include "screen/message.h"

// Codes the engine uses between fields; no key produces them. They are
// treated like DOWN_ARROW and UP_ARROW.
inline constexpr int FORM_KEY_NEXT_FIELD = -50;
inline constexpr int FORM_KEY_PREVIOUS_FIELD = -51;

// Handles one key of a form (a key code as the key wait delivers it, 0 to
// 255, or a signed code -51 to -1). Returns 1 when the form is to be left
// (the destination has been set), else 0.
int mmi_form_key(int key);
// One turn of the form key loop: waits for a key and handles it.
int mmi_form_wait_key();

// Normalises, checks and stores the content of a field, then raises
// COMPLETED FIELD. Returns 1 when the field may be left, else 0.
int mmi_complete_field(int page, int field);

// The typed-character path of one key in one field.
int mmi_type_character(int page, int field, int key);

// The text of the group that starts at the field: each line's content
// followed by 0x01 when the line is split, else by a line feed. The number of
// the group's last line goes to *last_line when it is given. Status 0 or 1.
int mmi_get_field_group(int page, int field, std::string& buffer, int* last_line = nullptr);
// The reverse: the text is cut at each 0x01 or line feed and the pieces fill
// the group's lines (0x01 marks the line split); lines left over are emptied,
// pieces left over dropped.
int mmi_put_field_group(int page, int field, std::string_view text, int* last_line = nullptr);

// Content normalisation of a completed field.
// Squeezes the blanks of a text: none at either end, one between words, none
// around hyphens or before a comma or full stop, a run of hyphens as one.
std::string mmi_squeeze_spaces(std::string_view text);
// Leading zeros go, but a zero that ends the text or stands before a
// non-digit stays ("007" -> "7", "000" -> "0", "0.5" -> "0.5").
std::string mmi_remove_leading_zeros(std::string_view text);
// Number check of the real-number types: normalises the text in place
// (leading zeros, trailing full stops) and returns 0 or the number of the
// message of "mmi\\mmimess" that says what is wrong (1033, 1034, 1035), with
// the cursor position that goes with it.
int mmi_number_check(std::string& text, int digits_before, int digits_after, int& position);

// The typed prefix of the option field being searched, and its reset.
const std::string& mmi_option_prefix();
void mmi_clear_option_prefix();

// The events go to the frame handler and the user errors to numbered boxes
// of "mmi\\mmimess" through the hooks of the forms control (screen/keywait.h).
// Forgets the typed prefix (tests start clean).
void mmi_edit_reset();
