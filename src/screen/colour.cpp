// The colour table, its names and the file "colours.db".
#include "screen/colour.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "diag/write_message.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "screen/message.h"
#include "screen/render.h"
#include "shell/directory.h"

namespace {

// Each word reads as background then foreground: 0x0107 is foreground 7 on background 1, white on
// red. The rows of the second part are window types 0 to 7, each giving border, header and lines
// in that order.
constexpr ColourTable kDefaults = {
    {0x0007, 0x0107, 0x0008, 0x0007, 0x0008, 0x0107, 0x0207, 0x0208, 0x0407, 0x0408,
     0x0208, 0x0207, 0x0207, 0x0207, 0x0407, 0x0107, 0x0207, 0x0207, 0x0001, 0x0000},
    {{{0x0107, 0x0107, 0x0107},
      {0x0003, 0x0003, 0x0003},
      {0x0407, 0x0407, 0x0407},
      {0x0003, 0x0007, 0x0007},
      {0x0004, 0x0007, 0x0007},
      {0x0007, 0x0007, 0x0007},
      {0x0007, 0x0007, 0x0007},
      {0x0003, 0x0007, 0x0007}}},
};

struct ColourName {
    std::string_view name;
    int value;
};

// The background values are the foreground ones shifted up by eight bits, so one of each can be
// added to form a colour word: RED + WHITE_BACKGROUND is 1 + 1792 = 1793, or 0x0701.
constexpr ColourName kNames[] = {
    {"BLACK", 0},
    {"RED", 1},
    {"GREEN", 2},
    {"YELLOW", 3},
    {"BLUE", 4},
    {"MAGENTA", 5},
    {"CYAN", 6},
    {"WHITE", 7},
    {"BLACK_BACKGROUND", 0},
    {"RED_BACKGROUND", 256},
    {"GREEN_BACKGROUND", 512},
    {"YELLOW_BACKGROUND", 768},
    {"BLUE_BACKGROUND", 1024},
    {"MAGENTA_BACKGROUND", 1280},
    {"CYAN_BACKGROUND", 1536},
    {"WHITE_BACKGROUND", 1792},
};

// The one live table, filled from the defaults on first use. The functions that change it write
// through this reference; outside code gets a const reference or copies of its values.
ColourTable& table() {
    static ColourTable t = kDefaults;
    return t;
}

// Callers test the number before casting it to std::size_t, where a negative one would turn into a
// huge index.
bool valid_entry(int entry) { return entry >= 0 && entry < COLOUR_ENTRIES; }
bool valid_type(int type) { return type >= 0 && type < COLOUR_WINDOW_TYPES; }

// Writes the low byte first by arithmetic, so the file layout does not depend on the byte order of
// the machine: 0x0107 becomes 07 01.
void put_word(unsigned char* out, std::uint16_t word) {
    out[0] = static_cast<unsigned char>(word & 0xFF);
    out[1] = static_cast<unsigned char>(word >> 8);
}

std::uint16_t get_word(const unsigned char* in) { return static_cast<std::uint16_t>(in[0] | (in[1] << 8)); }

constexpr int kSaveFailed = 333;  // "Colour table not saved"

// Holds the outcome of the latest save for mmi_colours_save_message; it is 0 until a save has
// failed.
int& last_save_message() {
    static int number = 0;
    return number;
}

std::string system_directory() {
    std::string dir;
    mmi_get_directory(DIR_SYSTEM, dir);
    return dir;
}

// The native form of a directory of the table ("./" for an empty one).
std::optional<std::string> native_directory(const std::string& dir) {
    if (dir.empty()) return std::string("./");
    std::optional<std::string> native = platform::find_path_nocase(dir);
    if (!native) return std::nullopt;
    // The closing slash lets callers append a file name directly.
    if (native->back() != '/') *native += '/';
    return native;
}

// The colour table belongs to the user when the system directory is the
// package's own resource tree (a source tree or an installed package, never
// to be rewritten): it is then kept in the per-user directory. Otherwise it
// is the one of the system directory, as in an installation directory of the
// kit, which is the technician's own.
std::optional<std::string> user_colour_directory() {
    if (!mmi_builtin_resources_are_shared()) return std::nullopt;
    const auto system = native_directory(system_directory());
    const auto builtin = native_directory(mmi_builtin_resource_directory());
    if (!system || !builtin || !platform::same_file(*system, *builtin)) return std::nullopt;
    const std::string user = mmi_user_directory();
    // The result has three cases. No value means that the system directory's table is used, an
    // empty string that the table belongs to the user but there is no directory for it, and other
    // text is the directory. The save must tell the first two apart, or it would write into the
    // shared resource tree.
    return user.empty() ? std::optional<std::string>(std::string()) : std::optional<std::string>(user);
}

// The native path of "colours.db" in `dir`: an existing file whatever the
// case of its name, else the name in the (existing) directory.
std::optional<std::string> colour_file_in(const std::string& dir) {
    // Looking for an existing file first makes a save replace a file named "COLOURS.DB" instead of
    // putting a second one beside it.
    if (auto found = platform::find_path_nocase(dir + COLOUR_FILE_NAME)) return found;
    const auto native = native_directory(dir);
    if (!native) return std::nullopt;
    return *native + COLOUR_FILE_NAME;
}

}  // namespace

int mmi_colours_save_message() { return last_save_message(); }

const ColourTable& mmi_default_colours() { return kDefaults; }

// Marks nothing modified on the screen, unlike a load or a changed entry.
void mmi_colour_reset() { table() = kDefaults; }

const ColourTable& mmi_colour_table() { return table(); }

// The entries take 20 * 2 = 40 bytes and the windows 8 * 6 = 48, which gives the 88 of
// COLOUR_FILE_SIZE. The triple of window type n therefore starts at byte 40 + 6n. A change to
// either count or to WindowColours must change that size and the decoder as well.
std::array<unsigned char, COLOUR_FILE_SIZE> mmi_colours_encode(const ColourTable& t) {
    std::array<unsigned char, COLOUR_FILE_SIZE> bytes{};
    unsigned char* out = bytes.data();
    for (std::uint16_t word : t.entries) {
        put_word(out, word);
        out += 2;
    }
    for (const WindowColours& w : t.windows) {
        put_word(out, w.border);
        put_word(out + 2, w.header);
        put_word(out + 4, w.lines);
        out += 6;
    }
    return bytes;
}

int mmi_colours_decode(std::span<const unsigned char> bytes, ColourTable& t) {
    // This one test covers all the reads below, which advance through the bytes without further
    // bounds checks.
    if (bytes.size() != COLOUR_FILE_SIZE) return 1;
    ColourTable decoded;
    const unsigned char* in = bytes.data();
    for (auto& word : decoded.entries) {
        word = get_word(in);
        in += 2;
    }
    for (auto& w : decoded.windows) {
        w.border = get_word(in);
        w.header = get_word(in + 2);
        w.lines = get_word(in + 4);
        in += 6;
    }
    t = decoded;
    return 0;
}

int mmi_load_colours() {
    // The user's own table comes first; without one, the system directory's.
    std::optional<std::string> path;
    // Falls through to the system directory in three cases: the table is not the user's, there is
    // no user directory, or the user has not saved a file yet.
    if (const auto user = user_colour_directory(); user && !user->empty())
        path = platform::find_path_nocase(*user + COLOUR_FILE_NAME);
    if (!path) path = colour_file_in(system_directory());
    if (!path) return 1;
    std::FILE* file = std::fopen(path->c_str(), "rb");
    if (!file) return 1;
    // One byte more than the layout, so that a longer file is noticed.
    std::array<unsigned char, COLOUR_FILE_SIZE + 1> bytes{};
    // A short file gives fewer than 88 bytes and a longer one gives 89, so the decoder's size test
    // rejects both.
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    ColourTable loaded;
    if (mmi_colours_decode(std::span<const unsigned char>(bytes.data(), got), loaded)) return 1;
    // The live table is replaced only after the whole file has decoded, so each failure above
    // leaves the colours as they were.
    table() = loaded;
    put_screen_modified(screen_modified::ALL);
    return 0;
}

int mmi_save_colours() {
    // A reference, so that each way out below records its message before returning.
    int& message = last_save_message();
    std::optional<std::string> path;
    if (const auto user = user_colour_directory()) {
        if (user->empty()) {  // no home directory to keep it in
            message = write_msg::kNoDirectory;
            return 1;
        }
        // The error code is dropped here; whether the directory can be used is judged by the path
        // lookup and the write that follow.
        std::error_code ignored;
        std::filesystem::create_directories(*user, ignored);
        path = colour_file_in(*user);
    } else {
        path = colour_file_in(system_directory());
    }
    if (!path) {
        message = write_msg::kNoDirectory;
        return 1;
    }
    const auto bytes = mmi_colours_encode(table());
    const auto error = platform::write_file_atomically(
        *path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The status is derived from the message number, so the two agree: status 0 goes with message
    // 0.
    message = write_msg::message_for(error, kSaveFailed);
    return message == 0 ? 0 : 1;
}

// An illegal entry gives status 1 without a diagnostic message, unlike the get and put functions
// below. Otherwise the status is that of the screen call.
int mmi_colour_entry(int entry) {
    if (!valid_entry(entry)) return 1;
    return mmi_screen_colour(table().entries[static_cast<std::size_t>(entry)]);
}

int mmi_get_colour_word(int entry, int& colour) {
    if (!valid_entry(entry)) {
        mmi_derror_message("mmi_get_colour_word: Illegal colour entry %d", entry);
        return 1;
    }
    colour = table().entries[static_cast<std::size_t>(entry)];
    return 0;
}

int mmi_get_colour_entry(int entry, int& foreground, int& background) {
    if (!valid_entry(entry)) {
        mmi_derror_message("mmi_get_colour_entry: Illegal colour entry %d", entry);
        return 1;
    }
    const std::uint16_t word = table().entries[static_cast<std::size_t>(entry)];
    // Splits the word: 0x0208 gives foreground 8 and background 2.
    foreground = word & 0xFF;
    background = word >> 8;
    return 0;
}

int mmi_put_colour_entry(int entry, int foreground, int background) {
    if (!valid_entry(entry)) {
        mmi_derror_message("mmi_put_colour_entry: Illegal colour entry %d", entry);
        return 1;
    }
    std::uint16_t& word = table().entries[static_cast<std::size_t>(entry)];
    // The test for -1 must come before the mask, which would turn it into 255. With 0x0107 stored,
    // foreground 3 and background -1 give 0x0103.
    const int fg = foreground == -1 ? (word & 0xFF) : (foreground & 0xFF);
    const int bg = background == -1 ? (word >> 8) : (background & 0xFF);
    const auto changed = static_cast<std::uint16_t>(colour::word(fg, bg));
    // Writing the same colours again costs no redraw of the screen.
    if (changed != word) {
        word = changed;
        put_screen_modified(screen_modified::ALL);
    }
    return 0;
}

int mmi_get_window_colours(int type, WindowColours& colours) {
    if (!valid_type(type)) {
        mmi_derror_message("mmi_get_window_colours: Illegal window type %d", type);
        return 1;
    }
    colours = table().windows[static_cast<std::size_t>(type)];
    return 0;
}

int mmi_put_window_colours(int type, const WindowColours& colours) {
    if (!valid_type(type)) {
        mmi_derror_message("mmi_put_window_colours: Illegal window type %d", type);
        return 1;
    }
    WindowColours& stored = table().windows[static_cast<std::size_t>(type)];
    // Compares all three words, so a change in any one of them marks the screen modified.
    if (stored != colours) {
        stored = colours;
        put_screen_modified(screen_modified::ALL);
    }
    return 0;
}

int mmi_colour_by_name(std::string_view name, int& colour) {
    // The match is exact, including case, and an unknown name leaves the caller's colour
    // untouched.
    for (const ColourName& n : kNames) {
        if (n.name == name) {
            colour = n.value;
            return 0;
        }
    }
    return 1;
}
