// The menu of the current frame: a list of up to 100 options, each leading to
// a destination frame. The frame parser fills it, handlers of list screens
// build it at run time. Option numbers run from 0; a number is accepted when
// it is 0 to 99 and not above the number of options (so the entry just after
// the last can be filled before the number is raised); a refused number
// returns 1 and changes nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "diag/memory.h"

inline constexpr int MENU_OPTIONS_MAX = 100;
inline constexpr int MENU_ROWS_DEFAULT = 11;
inline constexpr std::size_t MENU_PROMPT_MAX = 40;
inline constexpr std::size_t MENU_TITLE_MAX = 80;
inline constexpr std::size_t MENU_OPTION_TEXT_MAX = 74;
inline constexpr int MENU_AUTOMATIC = -1;  // row (or column) 255: automatic placement

// Option attribute bits, the form in which options are read and written.
namespace mattr {
inline constexpr int SUPPRESSED = 1;
inline constexpr int SHOWN = 128;
inline constexpr int HIDDEN = 256;
inline constexpr int GREYED = 512;  // shown but not selectable
inline constexpr int LOCK = 1024;
inline constexpr int VISIBILITY = SHOWN | HIDDEN | GREYED;
}  // namespace mattr

struct MenuOption {
    int flags = 0;  // bit 0 suppressed; bits 1-2 visibility code (0 shown, 1 hidden, 2 greyed)
    std::string text;
    std::string destination;
    int level = 0;
    int line = -1;  // window row where the option was last placed
    int lock = 0;
};

struct Menu {
    std::string prompt;
    std::string title;
    int row = MENU_AUTOMATIC;
    int column = MENU_AUTOMATIC;
    int number_options = 0;
    int current_option = 0;
    int width = 0;
    int rows = MENU_ROWS_DEFAULT;
    int prefix_length = 0;
    std::array<MenuOption, MENU_OPTIONS_MAX> options{};
};

int mmi_reset_menu();
int mmi_put_menu_prompt(std::string_view prompt);
int mmi_get_menu_prompt(std::string& prompt);
int mmi_put_menu_title(std::string_view title);
int mmi_get_menu_title(std::string& title);
// Row and column of the menu window, each a signed 8-bit value (255 is -1, automatic).
int mmi_put_menu_position(int row, int column);
int mmi_get_menu_position(int& row, int& column);
int mmi_put_menu_number_options(int number);
int mmi_get_menu_number_options(int& number);
int mmi_put_menu_current_option(int option);
int mmi_get_menu_current_option(int& option);
int mmi_put_menu_width(int width);
int mmi_get_menu_width(int& width);
int mmi_put_menu_rows(int rows);
int mmi_get_menu_rows(int& rows);
int mmi_put_menu_prefix_length(int length);
int mmi_get_menu_prefix_length(int& length);
int mmi_put_menu_option_attribute(int option, int attribute);
int mmi_get_menu_option_attribute(int option, int& attribute);
int mmi_put_menu_option_visibility(int option, int visibility);
int mmi_get_menu_option_visibility(int option, int& visibility);
int mmi_put_menu_option_level(int option, int level);
int mmi_get_menu_option_level(int option, int& level);
// The text is formatted (at most 512 characters), then cut to 74.
int mmi_put_menu_option_text(int option, const char* format, ...) __attribute__((format(printf, 2, 3)));
int mmi_get_menu_option_text(int option, std::string& text);
int mmi_put_menu_option_destination(int option, std::string_view destination);
int mmi_get_menu_option_destination(int option, std::string& destination);
int mmi_put_menu_option_line(int option, int line);
int mmi_get_menu_option_line(int option, int& line);

// 1 when the option can be chosen / is shown, with the engine's suppression flag and user level.
int mmi_menu_option_selectable(int option);
int mmi_menu_option_shown(int option);
// Moves the current option to the next / previous selectable one, cyclically;
// it stays when no option is selectable.
int mmi_next_menu_option();
int mmi_previous_menu_option();
// Selects the first selectable option at or after the current one.
int mmi_first_menu_option();

// The model itself, for the painting of the menu window.
const Menu& mmi_menu_model();
// Takes the menu out (leaving an empty one) and puts it back, around a nested loop.
TrackedPtr<Menu> mmi_menu_save();
void mmi_menu_restore(TrackedPtr<Menu> saved);
