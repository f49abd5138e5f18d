// Help windows and the window keys: the frame help box that FRAME HELP opens,
// help text windows built from a whole help file, the substitution list that a
// frame handler fills for its help text, and what WINDOW_UP and WINDOW_DOWN
// scroll.
#pragma once

#include <string_view>

#include "screen/message.h"

inline constexpr int HELP_SUBSTITUTIONS_MAX = 10;
inline constexpr int HELP_SUBSTITUTION_LENGTH = 20;

// The frame's substitution list for its help text: emptied before each frame
// help; a handler sets entries during the HELP event. An entry is cut to 20
// characters; setting entry n makes the list at least n + 1 entries long.
int mmi_clear_help_substitutions();
int mmi_put_help_substitution(int index, std::string_view text);
Substitutions mmi_get_help_substitutions();

// FRAME HELP: the help file of the current frame (or of the frame the handler
// names during HELP) in a help box, until a key is pressed.
int mmi_frame_help();

// Builds a window from the whole help file of the module with the header, as
// a text window (type 4) of the given width, height and position, and leaves
// it up; its number comes back in `window` (-1 on failure).
int mmi_help_window(std::string_view module, std::string_view header, int row, int column, int height, int width,
                    int& window);

// The window keys: scroll the current window (a waiting box), else the text
// window, else move the menu selection of a combined frame and raise FORM
// MENU; status 1 when none of these applies.
int mmi_window_key_up();
int mmi_window_key_down();
