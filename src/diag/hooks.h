// The ways from the diagnostics into the screen and the key wait, kept in one
// place so that the tracker and the boxes need not know how either is built.
#pragma once

#include <string_view>

// Shows a prompt on the top line of the screen in the colour of the given
// colour entry (a negative entry: the normal prompt colour).
void mmi_diag_show_top_line(std::string_view text, int colour_entry);
// Puts the top line back as it was before the last prompt.
void mmi_diag_restore_top_line();
// Waits for one key through the key wait and returns its key code.
int mmi_diag_wait_key();
