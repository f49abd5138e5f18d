// The handlers of the help system ("zafkor\help", a menu of five topics whose
// texts appear in a text window above the menu) and of the colour frame
// ("zafkor\colour", a form of ten option fields that edits the colour table).
#include <array>
#include <string_view>

#include "forms/form.h"
#include "forms/menu.h"
#include "screen/colour.h"
#include "screen/help.h"
#include "screen/kit.h"
#include "screen/message.h"
#include "screen/window.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

// ---- Help system -----------------------------------------------------------

constexpr std::array<std::string_view, 5> kHelpTopics = {"zafkor\\\\hhelp",
                                                         "zafkor\\\\hkey",
                                                         "zafkor\\\\hmenu",
                                                         "zafkor\\\\hform",
                                                         "zafkor\\\\hstart"};
constexpr int kHelpTextHeight = 15;

// The topic's text window. A nested loop (a hot key) may have emptied the
// window table since it was built; the window then is not taken down twice.
// Made on first use, after the window table, so that it is gone before the
// table at exit.
kit::ScreenWindow& help_text() {
    static kit::ScreenWindow window;
    return window;
}

// ---- Colour frame ----------------------------------------------------------

namespace colour_field {
constexpr int ENTRY = 0;
constexpr int ENTRY_FOREGROUND = 1;
constexpr int ENTRY_BACKGROUND = 2;
constexpr int WINDOW_TYPE = 3;
constexpr int BORDER_FOREGROUND = 4;  // then border background, header pair, lines pair
constexpr int LAST = 9;
}  // namespace colour_field

constexpr int kForegroundOptions = 9;  // 0-7 and 8, normal white
constexpr int kBackgroundOptions = 8;
constexpr int kColoursSavedText = 1115;  // the title-line notice, "zafkor\\misc"

int chosen_entry() {
    const int entry = kit::field_option(colour_field::ENTRY);
    return entry >= 0 && entry < COLOUR_ENTRIES ? entry : 0;
}

int chosen_type() {
    const int type = kit::field_option(colour_field::WINDOW_TYPE);
    return type >= 0 && type < COLOUR_WINDOW_TYPES ? type : 0;
}

// A colour number as the option of a field; a number the field does not list
// (a hand-made colours.db) shows the first option.
void show_colour(int field, int value, int options) {
    kit::put_field_option(field, value >= 0 && value < options ? value : 0);
}

void show_word(int foreground_field, int word) {
    show_colour(foreground_field, word & 0xFF, kForegroundOptions);
    show_colour(foreground_field + 1, (word >> 8) & 0xFF, kBackgroundOptions);
}

int word_of(int foreground_field) {
    return colour::word(kit::field_option(foreground_field), kit::field_option(foreground_field + 1));
}

void show_entry() {
    int word = 0;
    mmi_get_colour_word(chosen_entry(), word);
    show_word(colour_field::ENTRY_FOREGROUND, word);
}

void show_window_type() {
    WindowColours colours;
    mmi_get_window_colours(chosen_type(), colours);
    show_word(colour_field::BORDER_FOREGROUND, colours.border);
    show_word(colour_field::BORDER_FOREGROUND + 2, colours.header);
    show_word(colour_field::BORDER_FOREGROUND + 4, colours.lines);
}

}  // namespace

int help_handler(int event) {
    switch (event) {
        case event::ABANDON: help_text().close(); return 0;
        case event::SAVE: {
            help_text().close();
            const int option = kit::chosen_option();
            if (option < 0 || option >= static_cast<int>(kHelpTopics.size())) return 0;
            int window = -1;
            if (mmi_help_window(kHelpTopics[static_cast<std::size_t>(option)], "", 0, 0, kHelpTextHeight, 0, window) ==
                0)
                help_text().adopt(window);
            return 1;  // the menu stays, with the text above it
        }
        default: return 0;
    }
}

int colour_handler(int event) {
    int page = 0;
    if (mmi_get_current_page(page) != 0 || page != 0) return 0;
    switch (event) {
        case event::BEFORE:
            show_entry();
            show_window_type();
            return 0;
        case event::FIELD_OPTION: {
            const int field = kit::current_field();
            if (field == colour_field::ENTRY) show_entry();
            else if (field == colour_field::WINDOW_TYPE) show_window_type();
            return 0;
        }
        case event::COMPLETED_FIELD: {
            const int field = kit::current_field();
            if (field == colour_field::ENTRY_FOREGROUND || field == colour_field::ENTRY_BACKGROUND) {
                mmi_put_colour_entry(chosen_entry(),
                                     kit::field_option(colour_field::ENTRY_FOREGROUND),
                                     kit::field_option(colour_field::ENTRY_BACKGROUND));
            } else if (field >= colour_field::BORDER_FOREGROUND && field <= colour_field::LAST) {
                WindowColours colours;
                colours.border = static_cast<std::uint16_t>(word_of(colour_field::BORDER_FOREGROUND));
                colours.header = static_cast<std::uint16_t>(word_of(colour_field::BORDER_FOREGROUND + 2));
                colours.lines = static_cast<std::uint16_t>(word_of(colour_field::BORDER_FOREGROUND + 4));
                mmi_put_window_colours(chosen_type(), colours);
            }
            return 0;
        }
        case event::SAVE: {
            int answer = 0;
            mmi_ask_question(answer, "Save colours", "Do you wish to save the colour table\nto disc ?");
            if (answer != 1) return 0;
            if (mmi_save_colours() != 0) kit::show_error(mmi_colours_save_message());
            else kit::notice(kColoursSavedText);
            return 0;
        }
        default: return 0;
    }
}
