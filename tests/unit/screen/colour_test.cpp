// The colour table: entries and triples, names, the 88-byte "colours.db"
// (layout, load, save through a temporary file) and the shipped colour files.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "support/env_guard.h"

namespace {

using ColourTest = ScreenTest;

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into the result.
std::vector<unsigned char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates, so the file ends up with exactly these bytes whatever it held
// before.
void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The index counts 16-bit words, low byte first, and is not range checked: the vector must hold at
// least 2 * index + 2 bytes.
int word_at(const std::vector<unsigned char>& bytes, int index) {
    return bytes[static_cast<std::size_t>(2 * index)] | (bytes[static_cast<std::size_t>(2 * index + 1)] << 8);
}

// True when at least one bit of ALL is set. The flags build up until mmi_screen_refresh clears
// them, so tests refresh before the change they want to observe.
bool modified_all() {
    int flags = 0;
    get_screen_modified(flags);
    return flags & screen_modified::ALL;
}

TEST_F(ColourTest, SavedFileHoldsEntriesThenTriplesWordByWord) {
    mmi_put_colour_entry(colour_entry::FIELD, colour::RED, colour::BLACK);
    // Six different bytes make a swap of border, header and lines, or of the two bytes in a word,
    // show up in the file.
    mmi_put_window_colours(window_type::HELP_BOX, {0x0102, 0x0304, 0x0506});
    ASSERT_EQ(mmi_save_colours(), 0);
    const auto bytes = read_bytes(dir.file("colours.db"));
    ASSERT_EQ(bytes.size(), 88u);
    const ColourTable& d = mmi_default_colours();
    // FIELD is entry 6, and red (1) on black (0) makes the word 0x0001. The other entries must
    // still hold their defaults.
    for (int i = 0; i < COLOUR_ENTRIES; ++i)
        EXPECT_EQ(word_at(bytes, i), i == 6 ? 0x0001 : d.entries[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(bytes[12], 0x01);  // little-endian: foreground first
    EXPECT_EQ(bytes[13], 0x00);
    for (int type = 0; type < COLOUR_WINDOW_TYPES; ++type) {
        const WindowColours want = type == 1 ? WindowColours{0x0102, 0x0304, 0x0506}
                                             : d.windows[static_cast<std::size_t>(type)];
        // The triples follow the 20 entry words, three words for each window type, so the help box
        // (type 1) occupies words 23 to 25.
        EXPECT_EQ(word_at(bytes, 20 + 3 * type), want.border) << type;
        EXPECT_EQ(word_at(bytes, 21 + 3 * type), want.header) << type;
        EXPECT_EQ(word_at(bytes, 22 + 3 * type), want.lines) << type;
    }
    // The next start reads it back.
    mmi_colour_reset();
    ASSERT_EQ(mmi_load_colours(), 0);
    int fg = -1, bg = -1;
    mmi_get_colour_entry(colour_entry::FIELD, fg, bg);
    EXPECT_EQ(fg, colour::RED);
    EXPECT_EQ(bg, colour::BLACK);
    WindowColours help;
    mmi_get_window_colours(window_type::HELP_BOX, help);
    EXPECT_EQ(help, (WindowColours{0x0102, 0x0304, 0x0506}));
}

TEST_F(ColourTest, LoadRefusesMissingOrMisSizedFilesAndFindsAnyCase) {
    // The table is moved away from its defaults first, so a failed load that fell back to them
    // would be noticed, as would one that copied part of the file.
    mmi_put_colour_entry(0, 3, 4);
    const ColourTable before = mmi_colour_table();
    EXPECT_EQ(mmi_load_colours(), 1);  // no file
    for (std::size_t size : {0u, 87u, 89u}) {
        write_bytes(dir.file("colours.db"), std::vector<unsigned char>(size, 0x11));
        EXPECT_EQ(mmi_load_colours(), 1) << size;
        EXPECT_EQ(mmi_colour_table(), before);
    }
    // The lower-case file has to go, so that only the upper-case name is left to be found.
    std::filesystem::remove(dir.file("colours.db"));
    std::vector<unsigned char> bytes(88, 0);
    bytes[0] = 5;
    write_bytes(dir.file("COLOURS.DB"), bytes);
    ASSERT_EQ(mmi_load_colours(), 0);
    EXPECT_EQ(mmi_colour_table().entries[0], 5);
    // Saving replaces that same file rather than adding a second one.
    ASSERT_EQ(mmi_save_colours(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("colours.db")));
    EXPECT_EQ(read_bytes(dir.file("COLOURS.DB")).size(), 88u);
}

TEST_F(ColourTest, SaveGoesThroughATemporaryFileAndRename) {
    write_bytes(dir.file("colours.db"), std::vector<unsigned char>(88, 0));
    chmod(dir.file("colours.db").c_str(), 0640);
    struct stat old_stat {};
    ASSERT_EQ(stat(dir.file("colours.db").c_str(), &old_stat), 0);
    ASSERT_EQ(mmi_save_colours(), 0);
    struct stat new_stat {};
    ASSERT_EQ(stat(dir.file("colours.db").c_str(), &new_stat), 0);
    EXPECT_NE(new_stat.st_ino, old_stat.st_ino);  // a new file was renamed over the old one
    EXPECT_EQ(new_stat.st_mode & 07777, 0640u);
    EXPECT_EQ(word_at(read_bytes(dir.file("colours.db")), 0), mmi_default_colours().entries[0]);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    names.erase("mmi.log");
    EXPECT_EQ(names, (std::set<std::string>{"colours.db", "interact"}));

    // When the rename cannot happen the temporary file goes and the status says so.
    std::filesystem::remove(dir.file("colours.db"));
    std::filesystem::create_directories(dir.file("colours.db/inside"));
    EXPECT_EQ(mmi_save_colours(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("colours.db/inside")));
    names.clear();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    names.erase("mmi.log");
    EXPECT_EQ(names, (std::set<std::string>{"colours.db", "interact"}));
    // No system directory at all.
    mmi_put_directory(DIR_SYSTEM, dir.file("missing") + "/");
    EXPECT_EQ(mmi_save_colours(), 1);
}

// With the package's own resources the table is the user's: saved to the
// per-user directory and read from there first; the package's file is never
// rewritten.
TEST_F(ColourTest, WithTheBuiltInResourcesTheTableIsTheUsersOwn) {
    // HOME points into the test directory, so the save below does not touch the home directory of
    // whoever runs the tests.
    test_support::EnvGuard home("HOME", dir.file("home"));
    const std::string builtin = mmi_builtin_resource_directory();
    const std::string shipped = builtin + COLOUR_FILE_NAME;
    const auto shipped_bytes = read_bytes(shipped);
    ASSERT_EQ(shipped_bytes.size(), 88u);
    struct Restore {  // should the package's file be rewritten after all
        const std::string& path;
        const std::vector<unsigned char>& bytes;
        // The destructor also runs when an ASSERT leaves the test early. It holds references, so
        // the path and bytes must be declared before it and outlive it.
        ~Restore() {
            if (read_bytes(path) != bytes) write_bytes(path, bytes);
        }
    } restore{shipped, shipped_bytes};
    mmi_put_directory(DIR_SYSTEM, builtin);

    // No table of the user's yet: the package's is read.
    ASSERT_EQ(mmi_load_colours(), 0);
    EXPECT_EQ(mmi_colour_table().entries[0], word_at(shipped_bytes, 0));
    mmi_put_colour_entry(colour_entry::FIELD, colour::RED, colour::BLACK);
    ASSERT_EQ(mmi_save_colours(), 0);
    const std::string users = dir.file("home") + "/.local/share/zafkor/" + COLOUR_FILE_NAME;
    ASSERT_EQ(read_bytes(users).size(), 88u);
    // Entries come first in the file, so an entry number is also its word index.
    EXPECT_EQ(word_at(read_bytes(users), colour_entry::FIELD), 0x0001);
    EXPECT_EQ(read_bytes(shipped), shipped_bytes);
    // The next start reads the user's table.
    mmi_colour_reset();
    ASSERT_EQ(mmi_load_colours(), 0);
    int word = 0;
    mmi_get_colour_word(colour_entry::FIELD, word);
    EXPECT_EQ(word, 0x0001);
}

TEST_F(ColourTest, EntryChangesMarkTheScreenOnlyWhenTheWordChanges) {
    int fg = 0, bg = 0;
    mmi_get_colour_entry(colour_entry::PROMPT, fg, bg);
    mmi_screen_refresh();
    mmi_put_colour_entry(colour_entry::PROMPT, fg, bg);
    EXPECT_FALSE(modified_all());
    // PROMPT must not already have a cyan background, or the word would stay the same and nothing
    // would be marked.
    mmi_put_colour_entry(colour_entry::PROMPT, -1, colour::CYAN);  // -1 keeps the foreground
    EXPECT_TRUE(modified_all());
    int word = 0;
    mmi_get_colour_word(colour_entry::PROMPT, word);
    EXPECT_EQ(word, colour::word(fg, colour::CYAN));
    mmi_screen_refresh();
    WindowColours same;
    mmi_get_window_colours(window_type::ERROR_BOX, same);
    // Writing back an identical triple must not cause a redraw either.
    mmi_put_window_colours(window_type::ERROR_BOX, same);
    EXPECT_FALSE(modified_all());
    // Valid entries run from 0 to 19, so 20 is the first illegal one; it is both refused and
    // reported.
    EXPECT_EQ(mmi_put_colour_entry(20, 1, 1), 1);
    EXPECT_EQ(reported().back(), "mmi_put_colour_entry: Illegal colour entry 20");
}

// A window takes its colours when it is created. The box opened before the change keeps the
// default border, while the one created afterwards gets 0x0201, colour 1 on background 2.
TEST_F(ColourTest, NewTriplesReachOnlyNewWindows) {
    int open_box = -1;
    mmi_window_create(window_type::ERROR_BOX, open_box);
    mmi_put_window_colours(window_type::ERROR_BOX, {0x0201, 0x0201, 0x0201});
    int border = 0, later = -1;
    mmi_get_window_border_colour(open_box, border);
    EXPECT_EQ(border, mmi_default_colours().windows[0].border);
    mmi_window_create(window_type::ERROR_BOX, later);
    mmi_get_window_border_colour(later, border);
    EXPECT_EQ(border, 0x0201);
}

TEST_F(ColourTest, ColourNames) {
    // The position of a name in this list is its colour number, so the order matters.
    const char* names[] = {"BLACK", "RED", "GREEN", "YELLOW", "BLUE", "MAGENTA", "CYAN", "WHITE"};
    for (int i = 0; i < 8; ++i) {
        int value = -1;
        EXPECT_EQ(mmi_colour_by_name(names[i], value), 0);
        EXPECT_EQ(value, i);
        // Background names are shifted into the high byte, so adding the two forms gives a full
        // word: RED plus WHITE_BACKGROUND is 1 + 7 * 256 = 0x0701.
        EXPECT_EQ(mmi_colour_by_name(std::string(names[i]) + "_BACKGROUND", value), 0);
        EXPECT_EQ(value, i * 256);
    }
    // An unknown name, or a known one in lower case, returns 1 and leaves the caller's value as it
    // was.
    int value = 42;
    EXPECT_EQ(mmi_colour_by_name("white", value), 1);
    EXPECT_EQ(mmi_colour_by_name("PINK", value), 1);
    EXPECT_EQ(value, 42);
}

TEST_F(ColourTest, EntryColourGoesToTheScreen) {
    mmi_put_colour_entry(colour_entry::TITLE, colour::YELLOW, colour::BLUE);
    // Selecting the entry sets the colours for the text written next, so it has to come before the
    // output call.
    mmi_colour_entry(colour_entry::TITLE);
    mmi_screen_text(3, 1, "x");
    // Text positions count from 1 with the column first, while the attribute lookup counts from 0
    // with the row first: (3, 1) becomes (0, 2).
    EXPECT_EQ(platform::screen_attr_at(0, 2), platform::make_attr(colour::YELLOW, colour::BLUE, true));
}

// The shipped files: 88 bytes each; "colours.db" is the VGA file. Each has
// three looks that tell at a glance what can be typed into: editable field
// contents, contents that cannot be entered (totals, computed values), and
// the page text (prompts, headings, hints); the current field and the
// current menu option stand out from the rest. The monochrome file keeps to
// black, white and normal white, never normal white on white (which cannot
// be read).
TEST_F(ColourTest, ShippedColourFiles) {
    const std::string resources = std::string(ZAF_SOURCE_DIR) + "/resources/";
    EXPECT_EQ(read_bytes(resources + "colours.db"), read_bytes(resources + "vgacol.db"));
    for (const char* name : {"vgacol.db", "egacol.db", "cgacol.db", "moncol.db"}) {
        SCOPED_TRACE(name);
        const auto bytes = read_bytes(resources + name);
        ASSERT_EQ(bytes.size(), 88u);
        ColourTable table;
        ASSERT_EQ(mmi_colours_decode(bytes, table), 0);
        const auto& e = table.entries;
        const int editable = e[colour_entry::FIELD];
        const int fixed = e[colour_entry::FIELD_NOT_ENTERABLE];
        for (const int page_text : {e[colour_entry::BULLET],
                                    e[colour_entry::BULLET_NOT_ENTERABLE],
                                    e[colour_entry::PROMPT],
                                    e[colour_entry::PROMPT_NOT_ENTERABLE]}) {
            EXPECT_NE(page_text, editable);
            EXPECT_NE(page_text, fixed);
        }
        EXPECT_NE(editable, fixed);
        EXPECT_NE(e[colour_entry::FIELD_CURRENT], editable);
        EXPECT_NE(e[colour_entry::OPTION_CURRENT], editable);
        EXPECT_NE(e[colour_entry::MENU_CURRENT], e[colour_entry::MENU_OPTION]);
    }
    const auto mono = read_bytes(resources + "moncol.db");
    for (int i = 0; i < 44; ++i) {
        const int word = word_at(mono, i);
        const int fg = word & 0xFF, bg = word >> 8;
        EXPECT_TRUE(fg == 0 || fg == 7 || fg == 8) << i;
        EXPECT_TRUE(bg == 0 || bg == 7) << i;
        EXPECT_FALSE(fg == 8 && bg == 7) << i;
        if (i != colour_entry::BLANK) {
            EXPECT_FALSE(fg == 0 && bg == 0) << i;
        }
    }
}

}  // namespace
