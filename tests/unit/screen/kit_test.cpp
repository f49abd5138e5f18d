// The screen kit on the real engine: windows of a screen, the pass-over of a
// frame, the answer to a typed character, and fields and options by number on
// a shipped frame.
#include <gtest/gtest.h>

#include <string>

#include "forms/form.h"
#include "forms/navigation.h"
#include "screen/help.h"
#include "screen/kit.h"
#include "screen/window.h"
#include "support/handler_fixture.h"

namespace {

using KitTest = test_support::HandlerTest;

bool window_exists(int number) {
    int exists = 0;
    return mmi_window_exists(number, exists) == 0 && exists == 1;
}

std::string first_line(int number) {
    std::string text;
    mmi_get_window_line(number, 0, text);
    return text;
}

TEST_F(KitTest, ScreenWindowGoesWithItsScopeAndSparesAWindowThatTookItsNumber) {
    int number = -1;
    {
        kit::ScreenWindow window;
        ASSERT_TRUE(window.open("", 0, 0, "first\nsecond"));
        number = window.number();
        ASSERT_TRUE(window_exists(number));
        EXPECT_EQ(first_line(number), "first");
    }
    EXPECT_FALSE(window_exists(number));

    // A full clear drops the window; a window of the same type then gets its
    // number and must outlive the first window's object.
    kit::ScreenWindow stale;
    ASSERT_TRUE(stale.open("", 0, 0, "banner"));
    mmi_window_table_init();
    int other = -1;
    ASSERT_EQ(mmi_text_window_open("", 2, 2, 0, 0, other), 0);
    ASSERT_EQ(other, stale.number());
    int next = 0;
    mmi_window_put_text(other, 0, "note", next);
    stale.close();
    EXPECT_FALSE(stale.is_open());
    EXPECT_TRUE(window_exists(other));
    EXPECT_EQ(first_line(other), "note");
    mmi_window_remove(other);

    // Opening again closes what the object held; a window opened elsewhere
    // is taken over and goes with the object.
    kit::ScreenWindow held;
    ASSERT_TRUE(held.open("", 0, 0, "one"));
    const int one = held.number();
    int help = -1;
    ASSERT_EQ(mmi_help_window("zafkor\\\\hhelp", "", 0, 0, 15, 0, help), 0);
    held.adopt(help);
    EXPECT_FALSE(window_exists(one));
    EXPECT_EQ(held.number(), help);
    held.close();
    EXPECT_FALSE(window_exists(help));
    held.adopt(-1);
    EXPECT_FALSE(held.is_open());

    // A text number that the module lacks opens nothing.
    kit::ScreenWindow missing;
    EXPECT_FALSE(missing.open_text(kit::kMisc, 99999, 0, 0));
    EXPECT_FALSE(missing.is_open());
    EXPECT_TRUE(kit::ScreenWindow().open_text(kit::kMisc, 1000, 0, 0));  // the banner
}

TEST_F(KitTest, PassOverGoesBackOnlyWhenTheFrameWasReentered) {
    for (const int reentered : {0, 1}) {
        SCOPED_TRACE(reentered);
        mmi_put_next_frame("zafkor\\data");
        mmi_put_frame_reentered(reentered);
        EXPECT_EQ(kit::pass_over(), 1);
        EXPECT_EQ(runner_.next_frame(), reentered ? "return" : "zafkor\\data");
    }
}

TEST_F(KitTest, VerifyCharacterShowsTheRulesRefusalOrLetsTheRewrittenCharacterIn) {
    error_boxes({175});
    const auto hex_upper = [](char& c) {
        if (c < 'a' || c > 'f') return 175;
        c = static_cast<char>(c - 'a' + 'A');
        return 0;
    };
    mmi_put_verify_character('x');
    keys("{Esc}");
    EXPECT_EQ(kit::verify_character(hex_upper), 1);
    EXPECT_TRUE(shown("Error 175"));
    EXPECT_TRUE(all_keys_used());
    EXPECT_EQ(kit::typed_character(), 'x');  // refused as typed
    mmi_put_verify_character('b');
    EXPECT_EQ(kit::verify_character(hex_upper), 0);
    EXPECT_EQ(kit::typed_character(), 'B');
}

TEST_F(KitTest, FieldsAndOptionsByNumberRoundTrip) {
    load("zafkor\\variant");
    kit::put_field_text(1, "Depot");
    EXPECT_EQ(kit::field_text(1), "Depot");
    kit::put_field_option(0, 3);
    EXPECT_EQ(kit::field_option(0), 3);
    kit::put_current_field(2);
    EXPECT_EQ(kit::current_field(), 2);

    for (const int state : {kit::hidden, kit::greyed, kit::shown}) {
        SCOPED_TRACE(state);
        kit::put_field_state(1, state);
        EXPECT_EQ(kit::field_state(1), state);
        kit::put_option_state(0, 4, state);
        EXPECT_EQ(kit::option_state(0, 4), state);
    }
    kit::show_field(2, false);
    EXPECT_EQ(kit::field_state(2), kit::hidden);
    kit::grey_field(2, true);
    EXPECT_EQ(kit::field_state(2), kit::greyed);

    // A field the page lacks is reported and reads as empty.
    const std::size_t reports = runner_.reports().size();
    EXPECT_EQ(kit::field_text(7), "");
    int value = -1;
    EXPECT_FALSE(kit::field_integer(7, value));
    EXPECT_EQ(value, 0);
    EXPECT_GT(runner_.reports().size(), reports);

    runner_.add_frame("zafkor\\kit_count", "Form\n\"Kit\"\n1\nreturn\n\"Count\"\n0 1\n\"Count:\" 3 3 IVG 6\n");
    load("zafkor\\kit_count");
    kit::put_field_integer(0, 4711);
    EXPECT_EQ(kit::field_text(0), "4711");
    EXPECT_EQ(kit::field_integer(0), 4711);
    kit::put_field_text(0, "");
    EXPECT_EQ(kit::field_integer(0), 0);
    kit::put_field_text(0, "12x");
    EXPECT_FALSE(kit::field_integer(0, value));

    load("zafkor\\data");
    for (const int state : {kit::greyed, kit::hidden, kit::shown}) {
        kit::put_menu_option_state(5, state);
        EXPECT_EQ(kit::menu_option_state(5), state);
    }
    mmi_put_menu_current_option(7);
    EXPECT_EQ(kit::chosen_option(), 7);
}

}  // namespace
