// Painting the form of the current frame and its menu: the page (title line,
// bullets, prompts and field contents in the colours their states ask for,
// only what the modification bits and flags mark), the menu window (one line
// per shown option, the current option highlighted and kept in view), and the
// field cursor. The refresh cycle of screen/render.h drives all of it while
// the form layer is on (mmi_paint_form_layer and mmi_field_cursor, declared
// there).
#pragma once

// Forgets the highlighted option and the window's line map, and gives the
// form the input focus again (start-up and tests).
void mmi_paint_reset();

// Repaints the current page of the form as its bits and flags ask.
int mmi_paint_page();
// Marks the whole form for repainting, then mmi_paint_page.
int mmi_paint_page_all();

// Whether the form has the input focus (1 after a reset): the current field
// is painted in its current-field colour and carries the cursor only then.
int mmi_put_form_focus(int flag);
int mmi_get_form_focus(int& flag);

// The menu window (type 5).
// Removes an old menu window and builds a new one from the menu model. Status
// 1 when a menu frame's menu has no line to show (system error 41) or no line
// that can be chosen (system error 42); the form layer is then off. A combined
// frame in that case runs without a menu window, status 0.
int mmi_menu_window_build();
// Puts one option's line into the menu window; -1 for line or visibility
// means: take it from the model. The model's setters reach it through the
// menu_option_changed hook (shell/hooks.h).
int mmi_menu_put_option(int option, int line, int visibility);
// Places the menu window (its own position, stacked under a text window, or
// centred), moves the highlight to the current option and scrolls it into view.
int mmi_menu_window_place();
// Removes the window of type 5, if any.
int mmi_menu_window_remove();
// The option shown on a line of the menu window, -1 for none.
int mmi_menu_line_option(int line);
// The option whose line carries the highlight, 255 for none.
int mmi_menu_highlighted_option();

// The title line of a menu frame: the menu title from column 2, the menu
// prompt (its right-hand title) ending two columns before the right edge.
int mmi_menu_title_line();
