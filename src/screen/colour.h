// The colour table: twenty colour entries for the elements of forms, menus and
// the fixed lines, and a border/header/lines triple for each window type; the
// colour names of message texts; "colours.db" in the system directory.
//
// A colour word holds the foreground in its low byte and the background in its
// high byte, each 0-7 in ANSI order; foreground 8 is normal (not bright) white.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int COLOUR_ENTRIES = 20;
inline constexpr int COLOUR_WINDOW_TYPES = 8;
inline constexpr std::size_t COLOUR_FILE_SIZE = 88;
inline constexpr const char* COLOUR_FILE_NAME = "colours.db";

namespace colour {
inline constexpr int BLACK = 0;
inline constexpr int RED = 1;
inline constexpr int GREEN = 2;
inline constexpr int YELLOW = 3;
inline constexpr int BLUE = 4;
inline constexpr int MAGENTA = 5;
inline constexpr int CYAN = 6;
inline constexpr int WHITE = 7;
inline constexpr int NORMAL_WHITE = 8;  // foreground only
inline constexpr int word(int foreground, int background) { return ((background & 0xFF) << 8) | (foreground & 0xFF); }
}  // namespace colour

// Colour entries.
namespace colour_entry {
inline constexpr int MENU_OPTION = 0;
inline constexpr int MENU_CURRENT = 1;
inline constexpr int MENU_UNCHOOSABLE = 2;
inline constexpr int PROMPT = 3;
inline constexpr int PROMPT_NOT_ENTERABLE = 4;
inline constexpr int FIELD_CURRENT = 5;
inline constexpr int FIELD = 6;
inline constexpr int FIELD_NOT_ENTERABLE = 7;
inline constexpr int OPTION_CURRENT = 8;
inline constexpr int OPTION_CURRENT_UNCHOOSABLE = 9;
inline constexpr int BULLET_NOT_ENTERABLE = 10;
inline constexpr int BULLET = 11;
inline constexpr int TOP_PROMPT = 12;
inline constexpr int TOP_ERROR_PROMPT = 13;
inline constexpr int SPARE = 14;
inline constexpr int STATUS_ERROR = 15;
inline constexpr int TITLE = 16;
inline constexpr int FOOTER = 17;
inline constexpr int FOOTER_UNSUPPRESSED = 18;
inline constexpr int BLANK = 19;
}  // namespace colour_entry

struct WindowColours {
    std::uint16_t border = 0;
    std::uint16_t header = 0;
    std::uint16_t lines = 0;
    bool operator==(const WindowColours&) const = default;
};

struct ColourTable {
    std::array<std::uint16_t, COLOUR_ENTRIES> entries{};
    std::array<WindowColours, COLOUR_WINDOW_TYPES> windows{};
    bool operator==(const ColourTable&) const = default;
};

// The built-in defaults.
const ColourTable& mmi_default_colours();
// Puts the defaults back (start-up and tests).
void mmi_colour_reset();
const ColourTable& mmi_colour_table();

// The 88 bytes of "colours.db": 20 entries, then 8 triples, little-endian words.
std::array<unsigned char, COLOUR_FILE_SIZE> mmi_colours_encode(const ColourTable& table);
// Status 1 (table unchanged) unless exactly 88 bytes are given.
int mmi_colours_decode(std::span<const unsigned char> bytes, ColourTable& table);

// "colours.db" in the system directory. When that is the package's own
// resource tree, the file is kept in the per-user directory instead (read from
// there first, the package's file otherwise) and the package's is never
// rewritten. Load: status 1 when the file cannot be read (the table keeps its
// contents). Save: written to a temporary file in the same directory and
// renamed over the old one; status 1 on failure, the old file then untouched.
int mmi_load_colours();
int mmi_save_colours();
// The message of "zafkor\\zafkor" that tells why the last save failed (0
// after a save that succeeded).
int mmi_colours_save_message();

// Sends the entry's colour to the screen.
int mmi_colour_entry(int entry);
int mmi_get_colour_word(int entry, int& colour);
int mmi_get_colour_entry(int entry, int& foreground, int& background);
// -1 for either part keeps it; marks the whole screen modified when the word changes.
int mmi_put_colour_entry(int entry, int foreground, int background);
int mmi_get_window_colours(int type, WindowColours& colours);
int mmi_put_window_colours(int type, const WindowColours& colours);
// Status 1 for a name that is not in the table.
int mmi_colour_by_name(std::string_view name, int& colour);
