// The keys of a menu frame, and the menu of a combined frame moved by the
// window keys.
#include "screen/menukey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/edit.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "../forms/forms_test_util.h"
#include "platform/screen.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "screen/paint.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/dispatch.h"

namespace {

std::vector<int>& events() {
    static std::vector<int> list;
    return list;
}
int g_answer = 0;
int record_event(int event) {
    events().push_back(event);
    return g_answer;
}

// Messages as "number substitution...".
std::vector<std::string>& shown() {
    static std::vector<std::string> list;
    return list;
}
void record_message(int number, Substitutions subs) {
    std::string text = std::to_string(number);
    for (const std::string& s : subs) text += " " + s;
    shown().push_back(text);
}

constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int BACKSPACE = 8;

class MenuKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        mmi_navigation_reset();
        mmi_free_form();
        mmi_reset_menu();
        mmi_paint_reset();
        mmi_window_table_init();
        mmi_screen_init();
        events().clear();
        g_answer = 0;
        shown().clear();
        old_hooks_ = mmi_keywait_hooks();
        mmi_keywait_hooks().dispatch = &record_event;
        mmi_keywait_hooks().user_message = &record_message;
    }
    void TearDown() override {
        mmi_keywait_hooks() = old_hooks_;
        mmi_window_table_init();
        mmi_free_form();
        mmi_reset_menu();
        mmi_navigation_reset();
    }

    void parse(std::string_view frame) {
        ASSERT_EQ(forms_test::parse_text("test\\menu", frame), 0);
        ASSERT_TRUE(reports.texts().empty()) << reports.texts().front();
        mmi_first_menu_option();
    }
    static int current() {
        int option = -1;
        mmi_get_menu_current_option(option);
        return option;
    }
    static std::string destination() {
        std::string name;
        mmi_get_next_frame(name);
        return name;
    }
    static std::vector<std::string> messages() { return shown(); }

    forms_test::Reports reports;
    KeyWaitHooks old_hooks_{};
};

// Option 1 is dimmed, option 3 hidden.
constexpr const char* kMenu = R"(M "Choose" "Main menu" 5
    "Read radio" zafkor\read
    "Write radio" zafkor\write N
    "Disk" zafkor\disk
    "Delete" zafkor\delete I
    "Dump" zafkor\dump)";

TEST_F(MenuKeyTest, ArrowsPassOverOptionsThatCannotBeChosen) {
    parse(kMenu);
    EXPECT_EQ(current(), 0);
    const int down = key::DOWN_ARROW, up = key::UP_ARROW;
    const struct {
        int key;
        int expected;
    } steps[] = {{down, 2},
                 {down, 4},
                 {down, 0},
                 {up, 4},
                 {FORM_KEY_PREVIOUS_FIELD, 2},
                 {mmi_signed_key(down), 4},
                 {FORM_KEY_NEXT_FIELD, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(mmi_menu_key(s.key), 0);
        EXPECT_EQ(current(), s.expected) << "key " << s.key;
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(MenuKeyTest, EnterAndSaveChooseEscapeAndSaveReturnLeave) {
    parse(kMenu);
    mmi_menu_key(key::DOWN_ARROW);
    EXPECT_EQ(mmi_menu_key(ENTER), 1);
    EXPECT_EQ(destination(), "zafkor\\disk");
    EXPECT_EQ(events(), std::vector<int>{event::SAVE});

    // A handler that answers SAVE with non-zero keeps the frame.
    g_answer = 1;
    EXPECT_EQ(mmi_menu_key(key::SAVE), 0);
    g_answer = 0;

    events().clear();
    EXPECT_EQ(mmi_menu_key(ESC), 1);
    EXPECT_EQ(destination(), "return");
    EXPECT_EQ(mmi_menu_key(key::SAVE_RETURN), 1);
    EXPECT_EQ(events(), (std::vector<int>{event::ABANDON, event::ABANDON}));
}

TEST_F(MenuKeyTest, ClearFormSelectsOptionZeroButEnterNeverChoosesADimmedOption) {
    // Option 0 is dimmed: the arrows never stop there.
    parse(R"(M "Choose" "Menu" 3 "Dimmed" zafkor\dimmed N "First" zafkor\first "Second" zafkor\second)");
    EXPECT_EQ(current(), 1);
    mmi_menu_key(key::DOWN_ARROW);
    EXPECT_EQ(mmi_menu_key(key::CLEAR_FORM), 0);
    EXPECT_EQ(current(), 0);
    // Enter on the dimmed option chooses nothing: the selection moves to the
    // first option that can be chosen, for the user to see before choosing it.
    mmi_put_next_frame("return");
    EXPECT_EQ(mmi_menu_key(ENTER), 0);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(destination(), "return");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(mmi_menu_key(ENTER), 1);
    EXPECT_EQ(destination(), "zafkor\\first");
}

TEST_F(MenuKeyTest, TypeAheadSelectsByTheFirstLettersWhateverTheirCase) {
    parse(kMenu);
    mmi_menu_key('d');  // Disk, the first choosable one from the current option
    EXPECT_EQ(current(), 2);
    mmi_menu_key('U');  // "du": Dump; Delete is hidden and never found
    EXPECT_EQ(current(), 4);
    int typed = 0;
    mmi_get_menu_prefix_length(typed);
    EXPECT_EQ(typed, 2);

    // A letter that starts no option says so, naming the letters as typed,
    // and keeps the selection.
    mmi_menu_key('x');
    EXPECT_EQ(current(), 4);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "1039 dUx");

    // Backspace takes one letter back: "d" then "i" finds Disk again.
    mmi_menu_key(BACKSPACE);
    mmi_menu_key('i');
    EXPECT_EQ(current(), 2);

    // An arrow forgets the typed text; a space with nothing typed steps on.
    mmi_menu_key(key::UP_ARROW);
    EXPECT_EQ(current(), 0);
    mmi_menu_key(' ');
    EXPECT_EQ(current(), 2);
    mmi_menu_key('r');  // searched from the current option on, cyclically
    EXPECT_EQ(current(), 0);
}

TEST_F(MenuKeyTest, KeysWithoutAMeaningAreRefused) {
    parse(kMenu);
    for (int k : {1, 9, key::LEFT_ARROW, key::HOME, key::DELETE_LINE}) {
        shown().clear();
        EXPECT_EQ(mmi_menu_key(k), 0);
        EXPECT_EQ(messages(), std::vector<std::string>{"1042"}) << "key " << k;
    }
    EXPECT_EQ(current(), 0);
}

TEST_F(MenuKeyTest, StartAgainAsksTheHandlerFirst) {
    parse(kMenu);
    g_answer = 1;
    EXPECT_EQ(mmi_menu_key(key::START_AGAIN), 0);
    EXPECT_EQ(events(), std::vector<int>{event::ABANDON});
}

TEST_F(MenuKeyTest, InsertOverTogglesTheInsertMode) {
    parse(kMenu);
    mmi_put_insert_mode(0);
    mmi_menu_key(key::INSERT_OVER);
    int mode = -1;
    mmi_get_insert_mode(mode);
    EXPECT_EQ(mode, 1);
    mmi_menu_key(key::INSERT_OVER);
    mmi_get_insert_mode(mode);
    EXPECT_EQ(mode, 0);
}

TEST_F(MenuKeyTest, WindowKeysMoveTheMenuOfACombinedFrameAndItsHighlight) {
    ASSERT_EQ(forms_test::parse_text("test\\combined", R"(C "Channel" 1 return "Channel screen" 0 1
        "Name" 3 2 AVG 20
        "Channels" 12 C 3 "Channel 1" none "Channel 2" none N "Channel 3" none)"),
              0);
    mmi_form_layer(1);
    ASSERT_EQ(mmi_menu_window_build(), 0);
    mmi_first_menu_option();
    mmi_screen_refresh();
    EXPECT_EQ(mmi_menu_highlighted_option(), 0);

    EXPECT_EQ(mmi_window_key_down(), 0);
    EXPECT_EQ(current(), 2);  // past the dimmed option
    EXPECT_EQ(events(), std::vector<int>{event::FORM_MENU});
    mmi_screen_refresh();
    EXPECT_EQ(mmi_menu_highlighted_option(), 2);

    EXPECT_EQ(mmi_window_key_up(), 0);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(events(), (std::vector<int>{event::FORM_MENU, event::FORM_MENU}));

    // In a menu frame with nothing to scroll the key wait has nothing to do.
    events().clear();
    parse(kMenu);
    EXPECT_EQ(mmi_window_key_down(), 1);
    EXPECT_EQ(mmi_menu_key(key::WINDOW_DOWN), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"1037"});
    EXPECT_TRUE(events().empty());
}

}  // namespace
