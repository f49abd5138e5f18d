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

// ---- Ways out, for tests -----------------------------------------------------
// Events go to the frame handler through mmi_dispatch_event; tests may take them.
using MenuEventRaiser = int (*)(int event);
MenuEventRaiser mmi_menu_set_event_raiser(MenuEventRaiser raiser);  // nullptr: the dispatcher
// The user's mistakes are shown as numbered messages of "mmi\\mmimess"; tests
// may take them instead.
using MenuMessageSink = void (*)(int number, Substitutions subs);
MenuMessageSink mmi_menu_set_message_sink(MenuMessageSink sink);  // nullptr: the boxes
