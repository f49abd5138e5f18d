// The key wait on scripted keys: the key table, refused keys, the debug keys,
// suspend and resume, the time-out on a virtual clock, the window keys,
// hot-key frames in a nested loop, key names and the insert mode.
#include "keywait_fixture.h"

using namespace keywait_test;

namespace {

// Hot keys are registered by scan code, not by the translated codes of the key table, where F1 is
// 255 and F2 is 252.
constexpr int F1_SCAN = 0x3B;
constexpr int F2_SCAN = 0x3C;

TEST_F(KeyWaitTest, ExtendedKeysAreTranslatedThroughTheKeyTable) {
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"F1", 255},
        {"F2", 252},
        {"F3", 251},
        {"F4", 226},
        {"F5", 225},
        {"F6", 224},
        {"F7", 248},
        {"F8", 253},
        {"F9", 223},
        {"F10", 247},
        {"F11", 255},
        {"F12", 255},
        {"Alt-K", 246},
        {"Alt-S", 245},
        {"Home", 244},
        {"End", 243},
        {"PgUp", 242},
        {"PgDn", 241},
        {"Up", 240},
        {"Left", 239},
        {"Right", 238},
        {"Down", 237},
        {"Ins", 236},
        {"Del", 235},
        {"Shift-F1", 255},  // not in the table: the code of its last entry
        {"Esc", 27},
        {"Enter", 13},
        {"Ctrl-C", 3},
        {"Tab", key::TAB},
        {"Shift-Tab", key::BACK_TAB},  // Shift-Tab: the engine's previous-field code
    };
    for (const auto& c : cases) {
        // Empties the queue so that a key left over from a failed case cannot answer for the next
        // one.
        keys.clear();
        ASSERT_TRUE(keys.push_named(c.name)) << c.name;
        // The first 0 keeps hot keys out of it, so F1 too goes through the table.
        EXPECT_EQ(mmi_get_key(0, 0), c.code) << c.name;
    }
    keys.push_text("a\x9C");  // the pound sign in CP437
    EXPECT_EQ(mmi_read_key(0), 'a');
    EXPECT_EQ(mmi_read_key(0), 0x9C);
    // Codes from the table are above 127 and turn negative as signed bytes: 242 - 256 = -14 and
    // 241 - 256 = -15.
    EXPECT_EQ(mmi_signed_key(key::WINDOW_UP), -14);
    EXPECT_EQ(mmi_signed_key(key::WINDOW_DOWN), -15);
}

TEST_F(KeyWaitTest, RefusedKeysShowMessage1038AndAreNotHandedOn) {
    for (const char* name : {"Ctrl-D", "Ctrl-L", "Ctrl-Q", "Alt-K", "F11", "F12", "Shift-F1"}) {
        keys.clear();
        // The noted screens are cleared together with the keys, because screen_at counts from the
        // start of the list. In each pass read 0 is the refused key, read 1 the x in the box and
        // read 2 the z.
        keys.screens.clear();
        script(std::string("{") + name + "}xz");  // x closes the box
        EXPECT_EQ(mmi_key_wait(), 'z') << name;
        EXPECT_TRUE(shows(screen_at(1), "This key has no use here.")) << name;
        EXPECT_FALSE(shows(platform::screen_dump_text(), "This key has no use here.")) << name;
    }
    // Debug mode is not on in this test, so the debug keys in the list were refused as well and
    // must not have switched their flags.
    EXPECT_EQ(mmi_run_flags().debug_output, 0);
    EXPECT_EQ(mmi_run_flags().debug_logging, 0);
    EXPECT_EQ(mmi_run_flags().memory_debugging, 0);
}

TEST_F(KeyWaitTest, DebugKeysToggleTheirFlagsAndSayWhich) {
    mmi_run_flags().debug = 1;
    // There is no x between the keys: these messages do not wait to be closed, and each is seen at
    // the next read. Ctrl-D comes twice, so its flag ends at 0 while the other two end at 1.
    script("{Ctrl-D}{Ctrl-D}{Ctrl-L}{Ctrl-Q}z");
    EXPECT_EQ(mmi_key_wait(), 'z');
    EXPECT_TRUE(shows(screen_at(1), "Debugging ON"));
    EXPECT_TRUE(shows(screen_at(2), "Debugging OFF"));
    EXPECT_TRUE(shows(screen_at(3), "Debug logging ON"));
    EXPECT_TRUE(shows(screen_at(4), "Memory debugging ON"));
    EXPECT_EQ(mmi_run_flags().debug_output, 0);
    EXPECT_EQ(mmi_run_flags().debug_logging, 1);
    EXPECT_EQ(mmi_run_flags().memory_debugging, 1);
    // Ctrl-L switched the log on; it goes off again before the tear-down code calls the engine.
    mmi_run_flags().debug_logging = 0;
}

TEST_F(KeyWaitTest, CtrlCTellsHowToLeaveAndIsNotHandedOn) {
    // Debug mode is off, so Ctrl-C only shows its own message, which differs from the one for
    // refused keys. The x closes that box and z is the first key handed on.
    script("{Ctrl-C}xz");
    EXPECT_EQ(mmi_key_wait(), 'z');
    EXPECT_TRUE(shows(screen_at(1), "Use the menus to leave it."));
    EXPECT_FALSE(shows(screen_at(1), "This key has no use here."));
}

TEST_F(KeyWaitTest, InDebugModeASecondCtrlCEndsTheProgram) {
    mmi_run_flags().debug = 1;
    // The x closes the box of the first Ctrl-C. The second one ends the wait through the
    // end_program hook, whose exception takes the place of a returned key.
    script("{Ctrl-C}x");
    script("{Ctrl-C}");
    EXPECT_THROW(mmi_key_wait(), ProgramEnded);
    EXPECT_TRUE(shows(screen_at(1), "Use the menus to leave it."));
}

TEST_F(KeyWaitTest, KeyboardHelpNamesEachKeyUntilEscape) {
    // Without debug mode Alt-K is one of the refused keys, and the keyboard help would not start.
    mmi_run_flags().debug = 1;
    // A key is named on the screen of the read after it: a is read 1 and its name is on screen 2.
    // F2 is only named and opens no help, and Esc ends the keyboard help without reaching the
    // caller.
    script("{Alt-K}a7; {F2}{Shift-F1}{Esc}z");
    EXPECT_EQ(mmi_key_wait(), 'z');
    EXPECT_TRUE(shows(screen_at(1), "Press <ESC> to finish"));
    EXPECT_TRUE(shows(screen_at(2), "Press <ESC> to finish - Alphabetic key"));
    EXPECT_TRUE(shows(screen_at(3), "Press <ESC> to finish - Digit key"));
    EXPECT_TRUE(shows(screen_at(4), "Press <ESC> to finish - Punctuation key"));
    EXPECT_TRUE(shows(screen_at(5), "Press <ESC> to finish - Space key"));
    EXPECT_TRUE(shows(screen_at(6), "Press <ESC> to finish - FRAME HELP key"));
    // mmi_get_key turns Shift-F1 into 255, which mmi_key_name calls DO_NOTHING, yet the keyboard
    // help reports it as unknown.
    EXPECT_TRUE(shows(screen_at(7), "Press <ESC> to finish - Unknown key"));
    EXPECT_TRUE(shows(screen_at(8), "Completed keyboard help"));
}

TEST_F(KeyWaitTest, KeyNames) {
    // Besides the named keys this covers the classes of characters. 0x9C, the pound sign, counts
    // as alphabetic; Enter (13) and the hot-key code 204 have no name.
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {252, "FRAME HELP"},
        {245, "SUSPEND/RESUME"},
        {253, "CLEAR FORM"},
        {255, "DO_NOTHING"},
        {'q', "Alphabetic"},
        {'0', "Digit"},
        {'!', "Punctuation"},
        {' ', "Space"},
        {0, "NULL"},
        {13, "Unknown"},
        {0x9C, "Alphabetic"},
        {204, "Unknown"},
    };
    for (const auto& c : cases) EXPECT_STREQ(mmi_key_name(c.code), c.name) << c.code;
}

TEST_F(KeyWaitTest, SuspendBlanksTheFormAreaAndChirpsUntilResumed) {
    mmi_put_title_text("  The title");
    mmi_screen_refresh();
    mmi_screen_text(10, 5, "Form text");
    int w = -1;
    ASSERT_EQ(mmi_text_window_open("", 15, 0, 2, 20, w), 0);
    mmi_put_window_line(w, 0, "Window text");
    // Title, form text and window are painted first, so their absence on the suspended screen is
    // the work of Alt-S.
    mmi_screen_refresh();
    // Alt-S is read 0, q read 1, F10 read 2, the second Alt-S read 3 and z read 4. Screen 1 is
    // thus the suspended one and screen 4 the first after resuming.
    script("{Alt-S}q{F10}{Alt-S}z");
    EXPECT_EQ(mmi_key_wait(), 'z');
    const std::string suspended = screen_at(1);
    EXPECT_TRUE(shows(suspended, "..... SUSPENDED ....."));
    EXPECT_FALSE(shows(suspended, "Form text"));
    EXPECT_FALSE(shows(suspended, "Window text"));
    EXPECT_EQ(tones.lists, 2);  // q and F10, not the Alt-S that resumes
    EXPECT_TRUE(shows(screen_at(4), "The title"));
    EXPECT_FALSE(shows(platform::screen_dump_text(), "SUSPENDED"));
    mmi_screen_refresh();  // everything was marked for repainting
    EXPECT_TRUE(shows(platform::screen_dump_text(), "Window text"));
}

TEST_F(KeyWaitTest, TimeoutReachesTheHandlerEveryThirtySeconds) {
    mmi_put_key_timeout(30);
    // The pause moves the virtual clock, not real time. In 95 seconds the time-out falls due at
    // 30, 60 and 90; the key comes before 120.
    keys.push_pause(95000);
    script("a");
    EXPECT_EQ(mmi_key_wait(), 'a');
    EXPECT_EQ(recorded().events, (std::vector<int>{event::TIMEOUT, event::TIMEOUT, event::TIMEOUT}));
    EXPECT_EQ(recorded().event_times, (std::vector<long long>{30000, 60000, 90000}));
}

// Counts the looks at the keyboard and how long each may sleep.
class CountingKeys : public RecordingKeys {
public:
    bool wait_key(int timeout_ms) override {
        // Notes the longest sleep that was asked for, then lets the scripted source move the
        // clock.
        waits.push_back(timeout_ms);
        return RecordingKeys::wait_key(timeout_ms);
    }
    std::vector<int> waits;
};

TEST_F(KeyWaitTest, AnIdleWaitSleepsUntilTheClockMinuteOrTheTimeout) {
    CountingKeys counting;
    // Takes the place of the fixture's key source. The object is local, so the fixture's own
    // source has to be put back before the test ends.
    platform::set_key_source(&counting);
    counting.push_pause(20000);  // into the first minute, so the boundary is not at the start
    ASSERT_TRUE(counting.push_keys("a"));
    EXPECT_EQ(mmi_key_wait(), 'a');
    counting.waits.clear();

    // Five idle minutes: one sleep per minute of the clock, none shorter.
    counting.push_pause(300000);
    ASSERT_TRUE(counting.push_keys("b"));
    EXPECT_EQ(mmi_key_wait(), 'b');
    EXPECT_LE(counting.waits.size(), 7u);
    for (int ms : counting.waits) EXPECT_GE(ms, 20000);
    // 320 seconds is 5 minutes and 20 seconds, so the footer has to read 0:05 by the time b is
    // taken.
    EXPECT_TRUE(shows(counting.screens.back(), "0:05")) << "the clock kept up: " << counting.screens.back();

    // With a time-out of 30 seconds the wait wakes for it as well.
    counting.waits.clear();
    mmi_put_key_timeout(30);
    counting.push_pause(300000);
    ASSERT_TRUE(counting.push_keys("c"));
    EXPECT_EQ(mmi_key_wait(), 'c');
    // The wait runs from 320 s to 620 s, and the time-outs fall at 350, 380 and so on to 590 s.
    EXPECT_EQ(recorded().events.size(), 9u);  // at 30 s to 270 s; the key comes at 300 s
    // Nine time-outs, five minute boundaries (360 to 600 s) and the last sleep before the key make
    // 15, just under the limit. A wait that polled would go far beyond it.
    EXPECT_LE(counting.waits.size(), 17u);
    platform::set_key_source(&keys);
}

TEST_F(KeyWaitTest, NoTimeoutWhenNoneIsSetAndANonZeroAnswerEndsTheProgram) {
    // Two minutes pass with no time-out set, and they also put the clock at 120000 for the second
    // half.
    keys.push_pause(120000);
    script("a");
    EXPECT_EQ(mmi_key_wait(), 'a');
    EXPECT_TRUE(recorded().events.empty());

    mmi_put_key_timeout(5);
    recorded().on_event = [](int) { return 1; };
    // The time-out counts from the start of this wait: 120000 + 5000 = 125000, one second before
    // the key would come. The answer 1 then ends the program, so the a is not read.
    keys.push_pause(6000);
    script("a");
    EXPECT_THROW(mmi_key_wait(), ProgramEnded);
    EXPECT_EQ(recorded().event_times, (std::vector<long long>{125000}));
}

TEST_F(KeyWaitTest, AKeyWaitInsideTheTimeoutHandlerRaisesNoFurtherTimeout) {
    mmi_put_key_timeout(10);
    int inner = -1;
    recorded().on_event = [&](int) {
        // Only the first time-out asks for a key. At the second one inner already holds 'i', and
        // the handler returns at once.
        if (inner < 0) inner = mmi_key_wait();  // the handler asks the user something
        return 0;
    };
    keys.push_pause(10000);
    // This pause is spent in the handler's own wait, from 10 s to 55 s. The outer wait then counts
    // its 10 seconds anew and times out at 65 s, half a second before the o.
    keys.push_pause(45000);  // the handler's wait: 45 seconds without a TIMEOUT
    script("i");
    keys.push_pause(10500);
    script("o");
    EXPECT_EQ(mmi_key_wait(), 'o');
    EXPECT_EQ(inner, 'i');
    EXPECT_EQ(recorded().event_times, (std::vector<long long>{10000, 65000}));
}

TEST_F(KeyWaitTest, WindowKeysWithNothingToScrollShowTheirMessages) {
    // The boxes are open at reads 1 and 3, where the x closes them. Neither PgDn nor PgUp is
    // returned to the caller.
    script("{PgDn}x{PgUp}xz");
    EXPECT_EQ(mmi_key_wait(), 'z');
    EXPECT_TRUE(shows(screen_at(1), "There is nothing to scroll down."));
    EXPECT_TRUE(shows(screen_at(3), "There is nothing to scroll up."));
}

TEST_F(KeyWaitTest, WindowKeysScrollTheTextWindowAndGoOnWaiting) {
    int w = -1;
    ASSERT_EQ(mmi_text_window_open("", 3, 0, 5, 20, w), 0);
    for (int i = 0; i < 20; ++i) mmi_put_window_line(w, i, "Line %d", i + 1);
    script("{PgDn}{PgDn}{PgUp}z");
    // The three window keys are used up inside the wait; the caller gets only the z.
    EXPECT_EQ(mmi_key_wait(), 'z');
    int top = -1;
    mmi_get_window_top_line(w, top);
    EXPECT_EQ(top, 4);  // down 4, down 4, up 4 with a height of 5
    EXPECT_TRUE(shows(platform::screen_dump_text(), "Line 5"));
    EXPECT_EQ(tones.lists, 0);
}

TEST_F(KeyWaitTest, TheKeyWaitHidesTheCursorAndPutsItBack) {
    mmi_cursor_state(cursor_state::UNDERLINE);
    script("z");
    EXPECT_EQ(mmi_key_wait(), 'z');
    int cursor = 0;
    mmi_get_cursor_state(cursor);
    EXPECT_EQ(cursor, cursor_state::UNDERLINE);
}

TEST_F(KeyWaitTest, APromptGivesWayToTheTitleAfterAKey) {
    mmi_put_title_text("  The title");
    mmi_screen_refresh();
    mmi_status_prompt("A prompt");
    script("z");
    EXPECT_EQ(mmi_key_wait(), 'z');
    // The key only ends the prompt's claim on the row; the title is looked for after this repaint.
    mmi_screen_refresh();
    EXPECT_TRUE(shows(row_text(1), "The title"));
}

// ---- Hot-key frames ---------------------------------------------------------

class HotKeyTest : public KeyWaitTest {
protected:
    void SetUp() override {
        KeyWaitTest::SetUp();
        // F1 is the first entry of the table in these tests. It has to be both registered and
        // enabled before it runs a frame.
        mmi_add_hot_key(F1_SCAN, "zafkor\\HELP", "Help system");
        mmi_enable_hot_keys(1);
    }
};

TEST_F(HotKeyTest, F1RunsTheHelpFrameAndF1InsideItShowsMessage3000) {
    // The current frame, the history and the form title are given known values here, to see that
    // the nested run starts without them and that they are back afterwards.
    mmi_put_current_frame("zafkor\\main");
    int found = 0;
    mmi_history_push("zafkor\\main", found);
    mmi_put_form_title("The outer form");
    int inner_key = -1;
    std::string inner_title = "unset";
    int inner_state = -9;
    int inner_history = -1;
    // Takes the place of the nested frame loop and looks at the state such a frame would start
    // with: an empty history, no form title and 0 as the hot-key state.
    recorded().in_frame = [&] {
        inner_history = mmi_history_size();
        mmi_get_form_title(inner_title);
        inner_state = mmi_hot_key_state();
        inner_key = mmi_key_wait();  // the help frame's own key wait
    };
    // Read 0 starts the help frame, read 1 is F1 inside it, read 2 closes the box, read 3 (Esc)
    // ends the inner wait with 27 and read 4 goes to the outer wait.
    script("{F1}{F1}x{Esc}z");
    EXPECT_EQ(mmi_hot_key_state(), -1);
    EXPECT_EQ(mmi_key_wait(), 'z');  // nothing of the hot-key run reaches the caller
    // One entry only: the F1 inside the help frame showed its message and did not start a second
    // run.
    EXPECT_EQ(recorded().frames_run, (std::vector<std::string>{"zafkor\\HELP"}));
    EXPECT_EQ(inner_state, 0);
    EXPECT_EQ(inner_history, 0);
    EXPECT_EQ(mmi_history_size(), 1);
    EXPECT_EQ(inner_title, "");
    EXPECT_EQ(inner_key, 27);
    EXPECT_TRUE(shows(screen_at(2), "Help system is already running."));
    EXPECT_EQ(mmi_hot_key_state(), -1);
    std::string frame;
    mmi_get_current_frame(frame);
    EXPECT_EQ(frame, "zafkor\\main");
    std::string title;
    mmi_get_form_title(title);
    EXPECT_EQ(title, "The outer form");
}

// The windows of the frame below survive the hot-key frame under their own
// numbers: a screen that removes "its" window afterwards removes its own, not
// one that the hot-key frame opened in the same slot.
TEST_F(HotKeyTest, TheWindowsBelowComeBackUnderTheirNumbers) {
    int picture = -1, side = -1;
    ASSERT_EQ(mmi_text_window_open("Picture", 6, 2, 2, 20, picture), 0);
    mmi_put_window_line(picture, 0, "%s", "picture line");
    ASSERT_EQ(mmi_text_window_open("Side list", 6, 40, 2, 20, side), 0);
    // The side list, not the first window, is made current, so a restored current window can be
    // told from a mere default.
    mmi_put_current_window(side);
    mmi_form_layer(1);  // a frame is on the screen: a whole repaint blanks its area
    mmi_screen_refresh();
    int inner_first = -1, inner_current = 0;
    recorded().in_frame = [&] {
        mmi_get_current_window(inner_current);
        // The hot-key frame's own windows; it leaves one open.
        int menu = -1;
        mmi_window_open(window_type::MENU_WINDOW, "Help menu", 14, 0, 3, 30, menu);
        inner_first = menu;
        mmi_screen_refresh();
        mmi_key_wait();
    };
    script("{F1}{Esc}z");
    EXPECT_EQ(mmi_key_wait(), 'z');
    // The same number was given out twice, once below and once in the nested run, which is
    // possible only because the nested run starts with an empty table.
    EXPECT_EQ(inner_first, picture);  // the nested run had the whole table
    EXPECT_EQ(inner_current, -1);

    int current = -1;
    mmi_get_current_window(current);
    EXPECT_EQ(current, side);
    std::string header;
    mmi_get_window_header(picture, header);
    EXPECT_EQ(header, "Picture");
    int found = -1;
    mmi_find_window_of_type(window_type::MENU_WINDOW, found);
    EXPECT_EQ(found, -1);  // what the hot-key frame left open is gone
    // Painted again over the repainted screen; removed, the picture takes
    // nothing of the hot-key frame with it.
    EXPECT_TRUE(shows(platform::screen_dump_text(), "picture line"));
    EXPECT_TRUE(shows(platform::screen_dump_text(), "Side list")) << platform::screen_dump_text();
    EXPECT_FALSE(shows(platform::screen_dump_text(), "Help menu"));
    // Uses the number given out before the hot-key frame. It must still mean the picture, and the
    // side list has to survive the removal.
    EXPECT_EQ(mmi_window_remove(picture), 0);
    mmi_screen_refresh();
    EXPECT_FALSE(shows(platform::screen_dump_text(), "picture line"));
    EXPECT_FALSE(shows(platform::screen_dump_text(), "Help menu"));
    int exists = 0;
    mmi_window_exists(side, exists);
    EXPECT_EQ(exists, 1);
}

TEST_F(HotKeyTest, AnotherHotKeyInsideAHotKeyFrameShowsMessage3001) {
    mmi_add_hot_key(F2_SCAN, "zafkor\\other", "Other tool");
    recorded().in_frame = [] { mmi_key_wait(); };
    // F2 is read 1, inside the frame started by F1, so the refusal is on the screen at read 2.
    // Only the F1 frame is run.
    script("{F1}{F2}x{Esc}z");
    EXPECT_EQ(mmi_key_wait(), 'z');
    EXPECT_TRUE(shows(screen_at(2), "Other tool cannot be started while Help system is running."));
    EXPECT_EQ(recorded().frames_run.size(), 1u);
}

TEST_F(HotKeyTest, BeforeHotKeysAreEnabledMessage3002IsShown) {
    // The entry for F1 stays in the table, so the key is still known as a hot key and gets its own
    // message instead of the refused-key one.
    mmi_enable_hot_keys(0);
    script("{F1}xz");
    EXPECT_EQ(mmi_key_wait(), 'z');
    EXPECT_TRUE(shows(screen_at(1), "This key cannot be used while the program is starting."));
    EXPECT_TRUE(recorded().frames_run.empty());
}

TEST_F(HotKeyTest, GetKeyReturns204OrReadsOnAfterAHotKey) {
    // The first argument allows hot keys. The second decides what happens after one has run: 1
    // returns HOT_KEY_RAN to the caller, 0 reads the next key, here q. The count of frames goes to
    // 2 and stays there once hot keys are not allowed.
    script("{F1}");
    EXPECT_EQ(mmi_get_key(1, 1), key::HOT_KEY_RAN);
    script("{F1}q");
    EXPECT_EQ(mmi_get_key(1, 0), 'q');
    EXPECT_EQ(recorded().frames_run.size(), 2u);
    script("{F1}");
    EXPECT_EQ(mmi_get_key(0, 0), key::DO_NOTHING);  // hot keys not allowed: F1 is a table key
    EXPECT_EQ(recorded().frames_run.size(), 2u);
}

TEST_F(HotKeyTest, TheInsertModeComesBackAfterTheFrame) {
    mmi_put_insert_mode(1);
    // The frame leaves the mode at 0, so the 1 found afterwards must have been put back by the
    // hot-key run.
    recorded().in_frame = [] { mmi_put_insert_mode(0); };
    script("{F1}");
    EXPECT_EQ(mmi_get_key(1, 1), key::HOT_KEY_RAN);
    int mode = -1;
    mmi_get_insert_mode(mode);
    EXPECT_EQ(mode, 1);
    // The mode has to reach the cursor too, not only the stored value: mode 1 is the block shape.
    mmi_cursor_state(cursor_state::LAST_VISIBLE);
    EXPECT_EQ(platform::screen().cursor_shape(), platform::CursorShape::Block);
}

TEST_F(HotKeyTest, TheTableIsFreedAndCountsEntries) {
    EXPECT_EQ(mmi_hot_key_count(), 1);
    mmi_add_hot_key(F2_SCAN, std::string(100, 'f'), std::string(100, 'd'));
    EXPECT_EQ(mmi_hot_key_count(), 2);
    EXPECT_EQ(mmi_free_hot_keys(), 0);
    EXPECT_EQ(mmi_hot_key_count(), 0);
    // Once the table is freed the state is -3, apart from the -1 of a table with no hot key
    // running.
    EXPECT_EQ(mmi_hot_key_state(), -3);
    EXPECT_EQ(mmi_free_hot_keys(), 0);  // never set up again: nothing to do
    script("{F1}");
    // Hot keys are allowed in this call, but without a table F1 is an ordinary key again and gets
    // its code from the key table.
    EXPECT_EQ(mmi_get_key(1, 1), key::DO_NOTHING);
}

TEST_F(KeyWaitTest, InsertModeSetsTheCursorShapeAndKeepsAHiddenCursorHidden) {
    mmi_cursor_state(cursor_state::HIDDEN);
    // The new shape is remembered while the cursor stays hidden, and is seen when the cursor is
    // shown again. With a visible cursor, as further down, the change is at once.
    mmi_put_insert_mode(1);
    EXPECT_FALSE(platform::screen().cursor_visible());
    mmi_cursor_state(cursor_state::LAST_VISIBLE);
    EXPECT_TRUE(platform::screen().cursor_visible());
    EXPECT_EQ(platform::screen().cursor_shape(), platform::CursorShape::Block);
    mmi_put_insert_mode(0);
    EXPECT_EQ(platform::screen().cursor_shape(), platform::CursorShape::Underline);
    EXPECT_TRUE(platform::screen().cursor_visible());
}

}  // namespace

// ---- In a real frame, through the navigation loop --------------------------

#include "support/frame_runner.h"

namespace {

TEST(KeyWaitInAFrame, SuspendBlanksTheMenuAndResumeBringsItBack) {
    test_support::FrameRunner runner;
    runner.add_frame("zafkor\\h9_menu",
                     "Menu \"Pick one\" \"Suspend test\" 2 \"First choice\" exit "
                     "\"Second choice\" exit");
    // Screen 0 is the menu before suspending and screen 1 the blanked one, where q has no effect
    // on the menu. Screen 3 comes after the second Alt-S, and its Esc leaves the menu.
    runner.keys("{Alt-S}q{Alt-S}{Esc}");
    EXPECT_TRUE(runner.run("zafkor\\h9_menu"));
    EXPECT_NE(runner.screen_at(0).find("First choice"), std::string::npos);
    EXPECT_NE(runner.screen_at(1).find("SUSPENDED"), std::string::npos);
    EXPECT_EQ(runner.screen_at(1).find("First choice"), std::string::npos);
    EXPECT_NE(runner.screen_at(3).find("First choice"), std::string::npos);
    EXPECT_EQ(runner.screen_at(3).find("SUSPENDED"), std::string::npos);
}

TEST(KeyWaitInAFrame, F1RunsTheHelpFrameAndF1InsideItShowsMessage3000) {
    test_support::FrameRunner runner;
    runner.add_frame("zafkor\\h9_menu", "Menu \"Pick one\" \"Outer menu\" 1 \"Only choice\" exit");
    runner.add_help_hot_key();
    // The first Esc, read 3, leaves the help frame and the second, read 4, leaves the menu. Screen
    // 4 must therefore show the menu again, without a new entry in frames_entered.
    runner.keys("{F1}{F1}x{Esc}{Esc}");
    EXPECT_TRUE(runner.run("zafkor\\h9_menu"));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{"zafkor\\h9_menu", "zafkor\\help"}));
    EXPECT_NE(runner.screen_at(1).find("Using the help system"), std::string::npos);
    EXPECT_NE(runner.screen_at(2).find("Help system is already running."), std::string::npos);
    EXPECT_NE(runner.screen_at(4).find("Only choice"), std::string::npos);
    EXPECT_EQ(runner.screen_at(4).find("Using the help system"), std::string::npos);
}

}  // namespace
