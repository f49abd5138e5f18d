// The keys of a menu frame: choosing (Enter, SAVE), leaving (Esc,
// SAVE_RETURN), moving between the options that can be chosen (the arrows),
// CLEAR FORM, and the type-ahead search that makes current the first option
// whose text begins with what was typed.
#pragma once

#include "screen/message.h"

// Handles one key of a menu (a key code as the key wait delivers it, 0 to
// 255, or its signed form, -51 to -1). Returns 1 when the frame is to be left
// (the destination has been set), else 0.
int mmi_menu_key(int key);
// One turn of the menu key loop: waits for a key and handles it.
int mmi_menu_wait_key();

// Events go to the frame handler and the user's mistakes to numbered
// messages of "mmi\\mmimess" through the hooks of the forms control
// (screen/keywait.h).
