// Painting the 80x25 text screen: low-level output (text at a place, colours,
// blank rectangles, line boxes), the title line and the footer with its page
// indicator and clock, the windows of screen/window.h with the saving and
// restoring of what lies under them, the cursor, and the refresh cycle that
// repaints what the modified flags ask for. Rows and columns count from 1.
//
// Everything draws into platform::screen(); the refresh cycle shows it.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "diag/memory.h"

// Screen flags.
namespace screen_flag {
inline constexpr int FORM_LAYER = 0x8000;  // form, menu and field cursor take part in the refresh
inline constexpr int PROMPT = 1;           // the top line shows a prompt, not the title
}  // namespace screen_flag

// Screen modified flags.
namespace screen_modified {
inline constexpr int ALL = 1;
inline constexpr int TITLE = 2;
inline constexpr int FOOTER = 4;
}  // namespace screen_modified

// Cursor states.
namespace cursor_state {
inline constexpr int LAST_VISIBLE = 0;
inline constexpr int HIDDEN = 1;
inline constexpr int UNDERLINE = 2;   // overwrite mode
inline constexpr int HALF_BLOCK = 3;  // insert mode
}  // namespace cursor_state

// The single-line frame set: top-left, top, top-right, left, inside ('.' = not
// filled), right, bottom-left, bottom, bottom-right.
inline constexpr char MMI_FRAME_CHARS[] = "\332\304\277\263.\263\300\304\331";
inline constexpr char MMI_BLANK_CHARS[] = "         ";

// Sets up the screen (the whole screen blank, every fixed line and flag reset,
// the cursor hidden). Also the reset for tests.
int mmi_screen_init();
int mmi_get_screen_size(int& columns, int& rows);

// Low-level output.
// Formats into at most screen-width characters; a negative column is a
// justification code against the screen width.
int mmi_screen_text(int row, int column, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Writes the text in the current colour like mmi_screen_text, except that a
// cell under a displayed window goes into the window's saved background (of
// the lowest window there), so that the window stays whole and the text shows
// when it is taken away. The form page paints through it.
int mmi_screen_text_below_windows(int row, int column, std::string_view text);
// Sends a colour word: foreground (low byte) then background (high byte).
int mmi_screen_colour(int colour);
// The foreground and background last sent.
int mmi_get_screen_colour(int& foreground, int& background);
// Blanks the rectangle; nothing when left >= right.
int mmi_screen_clear_area(int top, int left, int bottom, int right);
// Draws a box in the current colour with nine characters (see MMI_FRAME_CHARS).
int mmi_screen_box(int left, int top, int right, int bottom, std::string_view chars);
// With flag 2, blanks the rectangle first; then the single-line box.
int mmi_screen_frame(int left, int top, int right, int bottom, int flags);
// Saves the cells of the rectangle into a buffer of 1 + cells * 2 bytes: a
// flag byte (1 when all cells are blanks of one attribute), then attribute and
// character of each cell, row by row.
int mmi_screen_save_area(int top, int left, int bottom, int right, TrackedBlock& buffer);
int mmi_screen_restore_area(int top, int left, int bottom, int right, const TrackedBlock& buffer);

// Windows.
int mmi_window_draw(int number);
int mmi_window_draw_all();
// If displayed: puts the saved background back, frees it, marks not displayed.
int mmi_window_hide(int number);

// The screen as a whole.
int mmi_screen_refresh();
int mmi_screen_clear();
int mmi_screen_clear_form_area();
int mmi_screen_restore();
int get_screen_modified(int& flags);
int put_screen_modified(int flags);  // ORs the bits in
int mmi_get_screen_flags(int& flags);
int mmi_put_screen_flags(int flags);  // replaces all flags (start-up and frame parsing clear them)
int mmi_form_layer(int on);

// Fixed lines.
int mmi_put_title_text(std::string_view text);  // 80 characters, row 1
int mmi_get_title_text(std::string& text);
int mmi_put_footer_text(std::string_view text);  // 79 characters, last row
int mmi_get_footer_text(std::string& text);
int mmi_put_footer_left_text(std::string_view text);  // 32 characters from column 2
// "Page %d of %d" (page counted from 1) centred in the footer; with fewer
// than two pages the indicator is blanked.
int mmi_put_footer_page(int page, int pages);
// What the program shows of its state in the footer, just before the clock
// (the data file in use, a mark for unsaved data): the provider is asked each
// time the footer is painted. The text is cut on the left to the room
// between the left text (or the page indicator) and the clock. nullptr: none.
using FooterStatus = std::string (*)();
void mmi_put_footer_status(FooterStatus provider);
int mmi_status_prompt(const char* format, ...) __attribute__((format(printf, 1, 2)));
int mmi_status_error_prompt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A prompt on the top line in the colour of any colour entry.
int mmi_status_prompt_in(int colour_entry, std::string_view text);
// A notice on the top line: a prompt that stays through the painting of the
// next frame (a whole-screen repaint shows it again over the title) and gives
// way, as a prompt does, once the next key has been read. Another prompt
// replaces it.
int mmi_status_notice(std::string_view text);
// The notice standing, empty when none.
const std::string& mmi_get_status_notice();
int mmi_restore_title_line();
// A key has been read: a prompt on the top line gives way to the title at the
// next refresh.
int mmi_prompt_key_seen();

// Cursor.
int mmi_cursor_state(int state);
int mmi_get_cursor_state(int& state);

// Clock: repaints the footer and clock when the minute has changed.
int mmi_screen_clock();
// " %s %d%s %s %d:%02d": weekday, day, suffix, month, hour, minute.
std::string mmi_clock_text(std::time_t when);
const char* mmi_day_suffix(int day);

// Hooks of the form painting, called by the refresh cycle while the form
// layer is on: paint the current page and menu window as the modified flags
// ask, and place the field cursor (or hide it).
void mmi_paint_form_layer();
int mmi_field_cursor();
// The typing mode the footer shows while a form has the focus (the texts
// "INS" and "OVR" of "mmi\\mmitext"); empty otherwise.
std::string mmi_form_mode_text();
