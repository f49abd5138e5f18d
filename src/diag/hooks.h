// The ways from the diagnostics into the keyboard and the window keys, kept
// in one place so that the tracker and the boxes need not know how either is
// built. The key wait (src/screen/keywait.cpp) and the window keys
// (src/screen/help.cpp) provide them.
#pragma once

#include <string_view>

// Shows a prompt on the top line of the screen in the colour of the given
// colour entry (a negative entry: the normal prompt colour).
void mmi_diag_show_top_line(std::string_view text, int colour_entry);
// Puts the top line back as it was before the last prompt.
void mmi_diag_restore_top_line();
// Waits for one key and returns its key code (extended keys as the codes of
// the key table, 223 to 255).
int mmi_diag_wait_key();
// 1 when a key is waiting, without taking it.
int mmi_diag_key_pressed();
// Drops every key typed ahead.
void mmi_diag_flush_keys();

// The window keys: scroll the current window, else the text window; status 1
// when there is nothing to scroll.
int mmi_window_key_up();
int mmi_window_key_down();
