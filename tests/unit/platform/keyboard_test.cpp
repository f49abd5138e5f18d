// Key names, the decoding of terminal input into PC keys, and scripted keys.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"

#include <ncursesw/curses.h>

namespace {

using platform::Key;

// A Key pairs a character code with a BIOS scan code, and keys that type nothing have 0 for the
// character. F11 and F12 stand outside the run of F1 to F10 in each group: counting on from
// Shift-F1, 0x54 + 11 would give 0x5F, which is Ctrl-F2, while Shift-F12 is 0x88.
TEST(KeyByName, NamesGiveTheBiosKeys) {
    struct Case {
        const char* name;
        Key key;
    };
    const Case cases[] = {
        {"F1", {0, 0x3B}},       {"F10", {0, 0x44}},       {"F11", {0, 0x85}},       {"F12", {0, 0x86}},
        {"Shift-F1", {0, 0x54}}, {"Shift-F10", {0, 0x5D}}, {"Shift-F12", {0, 0x88}}, {"Ctrl-F1", {0, 0x5E}},
        {"Alt-F1", {0, 0x68}},   {"alt-f12", {0, 0x8C}},   {"Alt-K", {0, 0x25}},     {"Alt-S", {0, 0x1F}},
        {"alt-s", {0, 0x1F}},    {"Alt-1", {0, 0x78}},     {"Ctrl-C", {3, 0x2E}},    {"Esc", {27, 0x01}},
        {"Enter", {13, 0x1C}},   {"PgDn", {0, 0x51}},      {"Shift-Tab", {0, 0x0F}}, {"Del", {0, 0x53}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::key_by_name(c.name), c.key) << c.name;
    // In turn: function key numbers out of range, an unknown modifier, a modifier with no key, an
    // empty name, a character without an Alt code, and a valid name with something after it.
    for (const char* bad : {"F13", "F0", "Hyper-X", "Ctrl-", "", "Alt-!", "F1x"})
        EXPECT_EQ(platform::key_by_name(bad), std::nullopt) << bad;
}

TEST(KeyFromChar, TypedCharactersAreCp437OrDropped) {
    EXPECT_EQ(platform::key_from_char(U'A'), (Key{'A', 0x1E}));
    EXPECT_EQ(platform::key_from_char(U'£'), (Key{0x9C, 0}));
    EXPECT_EQ(platform::key_from_char(U'é'), (Key{0x82, 0}));
    EXPECT_EQ(platform::key_from_char(U'€'), std::nullopt);
    // The smiley is byte 0x01 in CP437, so as a key it would read as Ctrl-A.
    EXPECT_EQ(platform::key_from_char(U'☺'), std::nullopt) << "a CP437 glyph in the control range is no key";
    EXPECT_EQ(platform::key_from_char(0x7F), (Key{8, 0x0E})) << "DEL from the Backspace key";
    EXPECT_EQ(platform::key_from_char(3), (Key{3, 0x2E}));
    // Alt keys ignore the case of the letter and carry no character.
    EXPECT_EQ(platform::alt_key(U'k'), (Key{0, 0x25}));
    EXPECT_EQ(platform::alt_key(U'S'), (Key{0, 0x1F}));
    EXPECT_EQ(platform::alt_key(U'['), std::nullopt);
}

TEST(KeyFromCurses, FunctionKeyNumberingFollowsTheTerminal) {
    // With false the modifiers come in blocks of twelve, so 13 - 12 is Shift-F1; with true Shift
    // starts ten higher, so 13 - 10 is Shift-F3, 0x54 + 2.
    EXPECT_EQ(platform::key_from_curses(KEY_F(13), "", false), (Key{0, 0x54}));  // xterm Shift-F1
    EXPECT_EQ(platform::key_from_curses(KEY_F(13), "", true), (Key{0, 0x56}));   // console Shift-F3
    EXPECT_EQ(platform::key_from_curses(KEY_F(25), "", false), (Key{0, 0x5E}));  // Ctrl-F1
    EXPECT_EQ(platform::key_from_curses(KEY_F(49), "", false), (Key{0, 0x68}));  // Alt-F1
    // A key press that cannot be named still gives a key, 0xFF, whereas a resize is no key press
    // and gives nothing.
    EXPECT_EQ(platform::key_from_curses(KEY_F(30), "", true), (Key{0, 0xFF}));
    EXPECT_EQ(platform::key_from_curses(KEY_NPAGE, "", false), (Key{0, 0x51}));
    EXPECT_EQ(platform::key_from_curses(KEY_A1, "", false), (Key{0, 0x47})) << "keypad Home";
    EXPECT_EQ(platform::key_from_curses(KEY_RESIZE, "", false), std::nullopt);
    // Curses hands out such codes at run time, so the capability name has to decide: kUP5 is
    // Ctrl-Up.
    EXPECT_EQ(platform::key_from_curses(0x7000, "kUP5", false), (Key{0, 0x8D}));
    EXPECT_EQ(platform::key_from_curses(0x7001, "kWHAT", false), (Key{0, 0xFF}));
}

class ScriptedKeys : public ::testing::Test {
protected:
    void SetUp() override { platform::set_clock(&clock_); }
    void TearDown() override {
        // The platform holds pointers to members of this fixture, so both must be cleared before
        // the members are destroyed.
        platform::set_clock(nullptr);
        platform::set_key_source(nullptr);
    }
    platform::VirtualClock clock_;
    platform::ScriptedKeySource script_;
};

TEST_F(ScriptedKeys, ScriptsMixTextAndNamedKeys) {
    // Five keys: the doubled brace stands for one literal brace, and the third brace opens the
    // name Alt-S.
    ASSERT_TRUE(script_.push_keys("a{F1}{{{Alt-S}\x9C"));
    // The x before the bad name must not be queued either, which the count below proves.
    EXPECT_FALSE(script_.push_keys("x{NoSuchKey}")) << "an unknown name";
    EXPECT_FALSE(script_.push_keys("{F1"));
    EXPECT_EQ(script_.keys_left(), 5u) << "a failed script pushes nothing";
    EXPECT_EQ(script_.read_key(), (Key{'a', 0x1E}));
    EXPECT_EQ(script_.read_key(), (Key{0, 0x3B}));
    EXPECT_EQ(script_.read_key(), (Key{'{', 0x1A}));
    EXPECT_EQ(script_.read_key(), (Key{0, 0x1F}));
    script_.flush();
    EXPECT_TRUE(script_.key_waiting()) << "flush leaves the script alone";
    EXPECT_EQ(script_.read_key(), (Key{0x9C, 0}));
    EXPECT_FALSE(script_.key_waiting());
    // An empty script throws instead of waiting, so a test that reads too many keys fails rather
    // than hangs.
    EXPECT_THROW(script_.read_key(), platform::KeyScriptExhausted);
    EXPECT_THROW(script_.wait_key(100), platform::KeyScriptExhausted);
}

TEST_F(ScriptedKeys, PausesPassOnTheVirtualClock) {
    script_.push_pause(30000);
    script_.push_named("Enter");
    int waits = 0;
    while (!script_.wait_key(1000)) ++waits;
    // The first 29 waits end at 29000 ms with no key; the 30th reaches the end of the pause and
    // finds Enter.
    EXPECT_EQ(waits, 29);
    EXPECT_EQ(clock_.now_ms(), 30000);
    EXPECT_EQ(script_.read_key(), (Key{13, 0x1C}));

    // Reading straight through a pause lets its time pass too.
    script_.push_pause(500);
    script_.push_text("z");
    EXPECT_EQ(script_.read_key(), (Key{'z', 0x2C}));
    EXPECT_EQ(clock_.now_ms(), 30500);
}

TEST_F(ScriptedKeys, KeySourceIsTheOneSetElseAnEmptyScript) {
    // SetUp installs no key source, so this reads from the fallback.
    EXPECT_THROW(platform::key_source().read_key(), platform::KeyScriptExhausted);
    script_.push_text("q");
    platform::set_key_source(&script_);
    EXPECT_EQ(&platform::key_source(), &script_);
    EXPECT_EQ(platform::key_source().read_key().ascii, 'q');
}

}  // namespace

TEST(KeyboardChars, CharactersSharingTheExtendedKeyCodesAreDropped) {
    // 0xE1 is INSERT_ITEM as a key code: typing a sharp s must not insert an item.
    EXPECT_EQ(platform::key_from_char(U'ß'), std::nullopt);
    EXPECT_EQ(platform::key_from_char(U'°'), std::nullopt);
    EXPECT_EQ(platform::key_from_char(U'▀'), std::nullopt) << "0xDF, the first extended key code";
    // CP437 has this block at 0xDB, just below 0xDF, so it stays a key, while the sharp s (0xE1)
    // and the degree sign (0xF8) lie above it.
    EXPECT_EQ(platform::key_from_char(U'█'), (Key{0xDB, 0}));
}
