// What the files of field editing share: the key codes and message numbers
// they compare and show, the ways out to the frame handler and the message
// boxes, and the small field helpers every part calls. Private to the
// edit*.cpp files of this folder; the engine's entry points are in edit.h.
#pragma once

#include <string>

#include "screen/edit.h"
#include "screen/keywait.h"

namespace edit {

// Key codes in the signed form this module compares them in (extended keys
// 223 to 255 are -33 to -1).
namespace code {
constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int ESC = ::key::ESCAPE;
constexpr int CLEAR_FORM = mmi_signed_key(::key::CLEAR_FORM);
constexpr int FRAME_HELP = mmi_signed_key(::key::FRAME_HELP);
constexpr int DELETE_LINE = mmi_signed_key(::key::DELETE_LINE);
constexpr int START_AGAIN = mmi_signed_key(::key::START_AGAIN);
constexpr int SAVE = mmi_signed_key(::key::SAVE);
constexpr int HOME = mmi_signed_key(::key::HOME);
constexpr int END = mmi_signed_key(::key::END);
constexpr int UP_ARROW = mmi_signed_key(::key::UP_ARROW);
constexpr int LEFT_ARROW = mmi_signed_key(::key::LEFT_ARROW);
constexpr int RIGHT_ARROW = mmi_signed_key(::key::RIGHT_ARROW);
constexpr int DOWN_ARROW = mmi_signed_key(::key::DOWN_ARROW);
constexpr int INSERT_OVER = mmi_signed_key(::key::INSERT_OVER);
constexpr int DELETE = mmi_signed_key(::key::DELETE);
constexpr int SELECT_ITEM = mmi_signed_key(::key::SELECT_ITEM);
constexpr int INSERT_ITEM = mmi_signed_key(::key::INSERT_ITEM);
constexpr int DELETE_ITEM = mmi_signed_key(::key::DELETE_ITEM);
constexpr int SAVE_RETURN = mmi_signed_key(::key::SAVE_RETURN);
static_assert(SAVE == -9 && UP_ARROW == -16 && DELETE == -21 && SAVE_RETURN == -33);
}  // namespace code

// Messages of "mmi\\mmimess".
namespace msg {
constexpr int FIELD_MISSING = 104;
constexpr int CHANGES_NOT_SAVED = 105;
constexpr int LETTERS_ONLY = 106;
constexpr int LETTERS_DIGITS = 107;
constexpr int TEXT_CHARACTER = 108;
constexpr int PRINTABLE = 109;
constexpr int DIGITS_ONLY = 1010;
constexpr int NUMBER = 1014;
constexpr int CALL_DIGIT = 1015;
constexpr int KEY_NOT_ALLOWED = 1016;
constexpr int NO_ROOM = 1017;
constexpr int OPTION_NOT_SELECTABLE = 1018;
constexpr int SECOND_POINT = 1033;
constexpr int DIGITS_AFTER = 1034;
constexpr int DIGITS_BEFORE = 1035;
constexpr int NO_SUCH_OPTION = 1039;
constexpr int FIELD_FULL = 1040;
constexpr int END_OF_FIELD = 1041;
}  // namespace msg

// ---- Ways out and field helpers (edit.cpp) -------------------------------------

// Raises the event at the frame handler (or the test's raiser).
int raise_event(int event);
// Shows a message of "mmi\\mmimess" (or hands it to the test's sink).
void show(int number, Substitutions subs = {});
void show_with(int number, const std::string& text);

bool insert_mode();
void toggle_insert_mode();
bool just_entered(int page);

// A character code as this module compares it: extended keys negative, every
// other byte as its CP437 code.
int normalise(int k);
bool is_digit(int k);
int to_upper(int k);
int to_lower(int k);

int field_type(int page, int field);
int field_status(int page, int field);
std::string content_of(int page, int field);
int cursor_of(int page, int field);
void put_cursor(int page, int offset);
// Makes the field current with the cursor at the offset; the typed prefix of
// the field left behind goes.
void go_to(int page, int field, int offset);

// ---- The parts -----------------------------------------------------------------

// Inserts a typed character at the cursor.
void insert_character(int page, int field, int k);
// The editing keys of a field that is not an option field; false when k is
// none of them (edit_text.cpp).
bool editing_key(int page, int field, int k);
// A key in an option field: an arrow, a typed character or Enter
// (edit_options.cpp).
void option_key(int page, int field, int k);
// Completes the field and, when it may be left, moves to the next enterable
// field with the cursor at its start (edit_complete.cpp).
void complete_and_next(int page, int field);

}  // namespace edit
