// Frame help, help text windows and the window keys.
#include "screen/help.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

#include "diag/sections.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "screen/colour.h"
#include "screen/keywait.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/dispatch.h"

namespace {


struct HelpSubstitutions {
    std::array<std::string, HELP_SUBSTITUTIONS_MAX> entries;
    int count = 0;
};

HelpSubstitutions& substitutions() {
    static HelpSubstitutions s;
    return s;
}

// A help window has no substitutions: every placeholder (% and digits) is
// removed; a "%" before anything else stays, with the character after it.
std::string without_placeholders(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out += line[i];
        } else if (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
            while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
        } else {
            out += line[i];
            if (i + 1 < line.size()) out += line[++i];
        }
    }
    return out;
}

// Fills the window from a whole help file: the first line says how many lines
// follow (a number, "C" up to the next "@" line, "L" or "R" to the end);
// colour-name lines set the colour of the lines after them; every line is
// centred.
void fill_from_help_file(int window, const TrackedBlock& file) {
    SectionReader reader(file.data(), file.size());
    std::string line;
    if (!reader.next(line)) line.clear();
    long count = -1;
    bool stop_at_section = false;
    if (line == "C") {
        stop_at_section = true;
    } else if (line != "L" && line != "R") {
        count = std::strtol(line.c_str(), nullptr, 10);
        if (count < 0) count = 0;
    }
    int next = 0;
    int colour = -1;
    while (count != 0 && next < MMI_WINDOW_LINES && reader.next(line)) {
        if (count > 0) --count;
        if (stop_at_section && !line.empty() && line[0] == '@') break;
        int value = 0;
        if (mmi_colour_by_name(line, value) == 0) {
            if (colour < 0) colour = 0;
            if (value < 256) colour = (colour & 0xFF00) | value;
            else colour = (colour & 0x00FF) | (value & 0xFF00);
            continue;
        }
        const std::string text = without_placeholders(line);
        mmi_put_window_line(window, next, "%s", text.c_str());
        mmi_put_window_line_justify(window, next, justify::CENTRE);
        if (colour >= 0) mmi_put_window_line_colour(window, next, colour);
        ++next;
    }
}

// Scrolls a window and repaints it at once.
void scroll_window(int window, bool up) {
    if (up) mmi_window_scroll_up(window);
    else mmi_window_scroll_down(window);
    mmi_window_draw(window);
    mmi_screen_refresh();
}

bool has_choosable_option() {
    int options = 0;
    mmi_get_menu_number_options(options);
    for (int option = 0; option < options; ++option)
        if (mmi_menu_option_selectable(option)) return true;
    return false;
}

int window_key(bool up) {
    int window = -1;
    int exists = 0;
    mmi_get_current_window(window);
    if (window >= 0 && mmi_window_exists(window, exists) == 0 && exists) {
        scroll_window(window, up);
        return 0;
    }
    window = -1;
    if (mmi_find_window_of_type(window_type::TEXT_WINDOW, window) == 0 && window >= 0) {
        scroll_window(window, up);
        return 0;
    }
    int kind = 0;
    mmi_get_frame_kind(kind);
    // A combined frame whose menu has nothing to choose runs as a form without
    // a menu window: there is then no selection to move.
    if (kind == FRAME_COMBINED && has_choosable_option()) {
        if (up) mmi_previous_menu_option();
        else mmi_next_menu_option();
        mmi_keywait_hooks().dispatch(event::FORM_MENU);
        return 0;
    }
    return 1;
}

}  // namespace

int mmi_clear_help_substitutions() {
    HelpSubstitutions& s = substitutions();
    for (std::string& entry : s.entries) entry.clear();
    s.count = 0;
    return 0;
}

int mmi_put_help_substitution(int index, std::string_view text) {
    if (index < 0 || index >= HELP_SUBSTITUTIONS_MAX) {
        mmi_derror_message("mmi_put_help_substitution: Illegal substitution number - %d", index);
        return 1;
    }
    HelpSubstitutions& s = substitutions();
    s.entries[static_cast<std::size_t>(index)].assign(text.substr(0, HELP_SUBSTITUTION_LENGTH));
    if (index >= s.count) s.count = index + 1;
    return 0;
}

Substitutions mmi_get_help_substitutions() {
    const HelpSubstitutions& s = substitutions();
    return Substitutions(s.entries.data(), static_cast<std::size_t>(s.count));
}

int mmi_frame_help() {
    std::string frame;
    mmi_get_current_frame(frame);
    mmi_put_help_frame(frame);
    mmi_clear_help_substitutions();
    mmi_keywait_hooks().dispatch(event::HELP);
    mmi_get_help_frame(frame);
    // A missing help file has been reported by the box ("Unable to find frame").
    return mmi_show_message(frame, box::HELP, " HELP ", mmi_get_help_substitutions(), 0, 0, nullptr);
}

int mmi_help_window(std::string_view module, std::string_view header, int row, int column, int height, int width,
                    int& window) {
    window = -1;
    const std::string name(module);
    TrackedBlock file;
    std::string path;
    if (mmi_load_help_file(module, path, file) != 0) {
        mmi_derror_message("Unable to find frame %s", name.c_str());
        return 1;
    }
    int number = -1;
    if (mmi_window_create(window_type::HELP_BOX, number) != 0) {
        mmi_derror_message("Unable to create window for frame %s", name.c_str());
        return 1;
    }
    mmi_put_window_header(number, header);
    fill_from_help_file(number, file);
    mmi_put_window_type(number, window_type::TEXT_WINDOW);
    mmi_put_window_width(number, width);
    mmi_put_window_height(number, height);
    mmi_put_window_position(number, row, column);
    window = number;
    return 0;
}

int mmi_window_key_up() { return window_key(true); }

int mmi_window_key_down() { return window_key(false); }
