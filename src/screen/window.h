// The table of ten text windows laid over the form, and every get and put
// operation on a window's properties. Nothing here draws: a change marks the
// window modified and the refresh cycle (screen/render.h) repaints it.
//
// All operations return 0 for success and 1 for failure (a failure has been
// reported through mmi_derror_message); results come back through the
// reference parameters.
#pragma once

#include <string>
#include <string_view>

#include "diag/memory.h"

inline constexpr int MMI_WINDOWS = 10;
inline constexpr int MMI_WINDOW_LINES = 128;
inline constexpr int MMI_WINDOW_TEXT = 74;  // characters per line, header and width
inline constexpr int MMI_WINDOW_MAX_HEIGHT = 16;

// Window types.
namespace window_type {
inline constexpr int ERROR_BOX = 0;
inline constexpr int HELP_BOX = 1;
inline constexpr int MESSAGE_BOX = 2;
inline constexpr int QUERY_BOX = 3;
inline constexpr int TEXT_WINDOW = 4;
inline constexpr int MENU_WINDOW = 5;
inline constexpr int SPARE = 6;
inline constexpr int QUESTION_BOX = 7;
}  // namespace window_type

// Modified flags of a window.
namespace window_modified {
inline constexpr int BORDER = 1;
inline constexpr int HEADER = 2;
inline constexpr int LINES = 4;         // every line
inline constexpr int MARKED_LINES = 8;  // the lines whose own mark is set
inline constexpr int SCROLL = 16;
inline constexpr int ALL = 31;  // size or place changed
}  // namespace window_modified

// Justification codes of lines and of a window's column; 0 or more is an offset.
namespace justify {
inline constexpr int CENTRE = -1;
inline constexpr int RIGHT = -2;
inline constexpr int LEFT = -3;
}  // namespace justify

// Empties all ten slots (freeing any records without touching the screen) and
// sets the current window to none, forgetting any tables put aside. Start-up
// and tests use it.
void mmi_window_table_init();
// A nested run of frames (a hot-key frame) gets an empty table of its own:
// push puts the windows open now aside, with the current window, and empties
// the table; pop frees what the nested run left open and brings the windows
// put aside back under their own numbers, to be painted afresh (what lay under
// them has been painted over meanwhile). Pop without a push does nothing.
void mmi_window_table_push();
void mmi_window_table_pop();

// Life of a window.
int mmi_window_create(int type, int& number);
int mmi_window_open(int type, std::string_view header, int row, int column, int height, int width, int& number);
int mmi_text_window_open(std::string_view header, int row, int column, int height, int width, int& number);
int mmi_window_remove(int number);
int mmi_window_remove_all();
// Flag 1 when the slot is occupied; a number outside 0..9 gives flag 0 and
// status 4, without a message.
int mmi_window_exists(int number, int& flag);
int mmi_find_window_of_type(int type, int& number);
int mmi_window_clear(int number);
// Splits the text at each newline or control character 1 into consecutive lines.
int mmi_window_put_text(int number, int first_line, std::string_view text, int& next_line);
int mmi_window_scroll_up(int number);
int mmi_window_scroll_down(int number);
// Flags 31 on every window, after the whole screen was cleared: what was saved
// under a window is gone with it, so the windows count as no longer shown.
int mmi_windows_modified_all();
int mmi_put_current_window(int number);
int mmi_get_current_window(int& number);

// Properties.
int mmi_get_window_displayed(int number, int& flag);
int mmi_put_window_displayed(int number, int flag);
int mmi_get_window_displayable(int number, int& flag);
int mmi_put_window_displayable(int number, int flag);
int mmi_get_window_type(int number, int& type);
int mmi_put_window_type(int number, int type);
int mmi_get_window_border_colour(int number, int& colour);
int mmi_put_window_border_colour(int number, int colour);
int mmi_get_window_has_header(int number, int& flag);
int mmi_put_window_has_header(int number, int flag);
int mmi_get_window_header(int number, std::string& text);
int mmi_put_window_header(int number, std::string_view text);
int mmi_get_window_header_colour(int number, int& colour);
int mmi_put_window_header_colour(int number, int colour);
int mmi_get_window_number_line(int number, int& lines);
int mmi_put_window_number_lines(int number, int lines);
// A line equal to the number of lines reads as an empty text.
int mmi_get_window_line(int number, int line, std::string& text);
int mmi_put_window_line(int number, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
int mmi_get_window_line_justify(int number, int line, int& code);
int mmi_put_window_line_justify(int number, int line, int code);
int mmi_get_window_line_colour(int number, int line, int& colour);
int mmi_put_window_line_colour(int number, int line, int colour);
// Derived width: the stored width, or (0 = automatic) the maximum width.
int mmi_get_window_width(int number, int& width);
int mmi_put_window_width(int number, int width);
int mmi_get_window_full_width(int number, int& width);
int mmi_put_window_full_width(int number, int width);
int mmi_get_window_max_width(int number, int& width);
int mmi_put_window_max_width(int number, int width);
// Derived height: the stored height, or (-1 = automatic) the number of lines, at most 16.
int mmi_get_window_height(int number, int& height);
int mmi_put_window_height(int number, int height);
int mmi_get_window_full_height(int number, int& height);
int mmi_put_window_full_height(int number, int height);
// Derived position of the text area (1-based screen row and column).
int mmi_get_window_position(int number, int& row, int& column);
int mmi_put_window_position(int number, int row, int column);
int mmi_get_window_full_position(int number, int& row, int& column);
int mmi_put_window_full_position(int number, int row, int column);
int mmi_get_window_top_line(int number, int& line);
int mmi_put_window_top_line(int number, int line);
// Derived: the stored scroll height when above 0, else 2 * height / 3 + 1.
int mmi_get_window_scroll_height(int number, int& lines);
int mmi_put_window_scroll_height(int number, int lines);
int mmi_get_scroll_bar_position(int number, int& row, int& column);
// 1 when the window holds more lines than it shows.
int mmi_get_window_scrollable(int number, int& flag);
// The saved background: the cells under the window and their rectangle. The
// get hands out the window's own block (empty when nothing is saved); the put
// replaces it, freeing the old one.
int mmi_get_window_buffer(int number, TrackedBlock*& buffer, int& row, int& column, int& height, int& width);
int mmi_put_window_buffer(int number, TrackedBlock buffer, int row, int column, int height, int width);

// Modification markers.
int get_window_modified(int number, int& flags);
// ORs the bits in; exactly 31 on a displayed window hides it at once.
int put_window_modified(int number, int flags);
int window_not_modified(int number);
int get_window_line_modified(int number, int line, int& flag);
int put_window_line_modified(int number, int line);
// The line check of the line readers.
int check_window_line(int number, int line);
