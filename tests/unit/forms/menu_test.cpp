/*
 * Checks the menu model, which is one shared state reached through free functions rather than an
 * object. Tests fill it with put calls and read it back with get calls, where a return of 0 means
 * accepted and 1 refused. Because that state outlives a test, each test starts from make_menu,
 * which resets before it fills. The later tests build on the attribute rules checked first: what
 * makes an option selectable decides where the arrow and first-option searches stop.
 */
#include "forms/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/form.h"

namespace {

// A menu of n visible options of level 1.
void make_menu(int n) {
    // The reset must come first: it also clears locks, and a locked option would ignore the
    // visibility put below.
    mmi_reset_menu();
    // The count comes before the options because an option number past the entry after the last is
    // refused; with a count of 0, option 1 could not be filled.
    mmi_put_menu_number_options(n);
    for (int o = 0; o < n; ++o) {
        mmi_put_menu_option_attribute(o, mattr::SHOWN);
        mmi_put_menu_option_level(o, 1);
        mmi_put_menu_option_text(o, "Option %d", o);
    }
}

int current() {
    int o = -1;
    mmi_get_menu_current_option(o);
    return o;
}

TEST(MenuTest, ResetEmptiesTheModel) {
    make_menu(3);
    mmi_put_menu_position(4, 5);
    mmi_put_menu_rows(5);
    mmi_put_menu_option_attribute(0, mattr::HIDDEN | mattr::LOCK);
    mmi_reset_menu();
    int row = 0, column = 0, rows = 0, number = -1, attribute = 0;
    mmi_get_menu_position(row, column);
    mmi_get_menu_rows(rows);
    mmi_get_menu_number_options(number);
    EXPECT_EQ(row, MENU_AUTOMATIC);
    EXPECT_EQ(column, MENU_AUTOMATIC);
    EXPECT_EQ(rows, MENU_ROWS_DEFAULT);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(current(), 0);
    // The menu has no options now, yet option 0 can still be read, being the entry after the last.
    mmi_get_menu_option_attribute(0, attribute);
    EXPECT_EQ(attribute, mattr::SHOWN);  // flags and lock cleared

    // 255 reads back as -1, the value its low eight bits have as a signed byte.
    mmi_put_menu_position(255, 255);
    mmi_get_menu_position(row, column);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
}

TEST(MenuTest, OptionNumbersUpToTheEntryAfterTheLast) {
    make_menu(2);
    // With options 0 and 1 present, 2 is the entry after the last and is accepted; 3 and -1 are
    // refused.
    EXPECT_EQ(mmi_put_menu_option_text(2, "third"), 0);
    EXPECT_EQ(mmi_put_menu_option_text(3, "fourth"), 1);
    EXPECT_EQ(mmi_put_menu_option_text(-1, "none"), 1);
    std::string text;
    EXPECT_EQ(mmi_get_menu_option_text(3, text), 1);
    EXPECT_EQ(mmi_put_menu_current_option(3), 1);
    EXPECT_EQ(current(), 0);

    // Too large a count is cut to the maximum, not refused. At that size option 99 is accepted and
    // 100 is not.
    mmi_put_menu_number_options(150);
    int number = 0;
    mmi_get_menu_number_options(number);
    EXPECT_EQ(number, MENU_OPTIONS_MAX);
    EXPECT_EQ(mmi_put_menu_option_level(99, 1), 0);
    EXPECT_EQ(mmi_put_menu_option_level(100, 1), 1);
}

TEST(MenuTest, TextsAreFormattedAndCut) {
    make_menu(1);
    // The text is a printf format, so a literal percent sign has to be doubled or passed through
    // %s.
    mmi_put_menu_option_text(0, "%d%% of %s", 100, "all");
    std::string text;
    mmi_get_menu_option_text(0, text);
    EXPECT_EQ(text, "100% of all");
    mmi_put_menu_option_text(0, "%s", std::string(100, 'x').c_str());
    mmi_get_menu_option_text(0, text);
    EXPECT_EQ(text.size(), MENU_OPTION_TEXT_MAX);

    mmi_put_menu_prompt(std::string(50, 'p'));
    mmi_get_menu_prompt(text);
    EXPECT_EQ(text.size(), MENU_PROMPT_MAX);

    mmi_put_menu_option_destination(0, "ZAFKOR\\Main");
    mmi_get_menu_option_destination(0, text);
    EXPECT_EQ(text, "zafkor\\main");
    mmi_put_menu_option_destination(0, "RETURN");
    mmi_get_menu_option_destination(0, text);
    EXPECT_EQ(text, "return");
}

TEST(MenuTest, LockKeepsTheVisibility) {
    make_menu(1);
    mmi_put_menu_option_attribute(0, mattr::GREYED | mattr::LOCK);
    // The lock makes this put have no effect, so the option stays greyed.
    mmi_put_menu_option_visibility(0, mattr::SHOWN);
    int visibility = 0, attribute = 0;
    mmi_get_menu_option_visibility(0, visibility);
    EXPECT_EQ(visibility, mattr::GREYED);
    // The suppressed bit is still set on a locked option.
    mmi_put_menu_option_attribute(0, mattr::HIDDEN | mattr::SUPPRESSED);
    mmi_get_menu_option_attribute(0, attribute);
    EXPECT_EQ(attribute, mattr::GREYED | mattr::LOCK | mattr::SUPPRESSED);

    make_menu(1);
    mmi_put_menu_option_attribute(0, mattr::SHOWN | mattr::SUPPRESSED);
    // Only the visibility bits are replaced; the suppressed bit set before survives.
    mmi_put_menu_option_visibility(0, mattr::HIDDEN);
    mmi_get_menu_option_attribute(0, attribute);
    EXPECT_EQ(attribute, mattr::HIDDEN | mattr::SUPPRESSED);
}

TEST(MenuTest, SelectableAndShown) {
    make_menu(5);
    mmi_put_menu_option_visibility(1, mattr::GREYED);
    mmi_put_menu_option_visibility(2, mattr::HIDDEN);
    mmi_put_menu_option_level(3, 2);
    mmi_put_menu_option_attribute(4, mattr::SHOWN | mattr::SUPPRESSED);
    // Greyed and suppressed options are shown but cannot be chosen; the hidden one and the one of
    // level 2 are neither shown nor selectable.
    const int selectable[] = {1, 0, 0, 0, 0};
    const int shown[] = {1, 1, 0, 0, 1};
    for (int o = 0; o < 5; ++o) {
        EXPECT_EQ(mmi_menu_option_selectable(o), selectable[o]) << o;
        EXPECT_EQ(mmi_menu_option_shown(o), shown[o]) << o;
    }
    mmi_put_suppression_flag(0);
    EXPECT_EQ(mmi_menu_option_selectable(4), 1);
    mmi_put_suppression_flag(1);
    EXPECT_EQ(mmi_menu_option_selectable(5), 0);  // beyond the last option
}

TEST(MenuTest, ArrowsPassOverOptionsThatCannotBeChosen) {
    make_menu(4);
    mmi_put_menu_option_visibility(1, mattr::GREYED);
    mmi_put_menu_option_visibility(2, mattr::HIDDEN);
    // From 0 the search skips 1 and 2 and stops at 3, then wraps to 0; going back takes the same
    // path in reverse.
    mmi_next_menu_option();
    EXPECT_EQ(current(), 3);
    mmi_next_menu_option();
    EXPECT_EQ(current(), 0);
    mmi_previous_menu_option();
    EXPECT_EQ(current(), 3);
    mmi_previous_menu_option();
    EXPECT_EQ(current(), 0);
}

TEST(MenuTest, FirstOptionIsAtOrAfterTheCurrentOne) {
    make_menu(4);
    mmi_put_menu_option_visibility(0, mattr::GREYED);
    mmi_put_menu_option_visibility(2, mattr::GREYED);
    mmi_first_menu_option();
    EXPECT_EQ(current(), 1);
    // A greyed option may be made current directly; only the search moves off it, here from 2 to
    // 3.
    mmi_put_menu_current_option(2);
    mmi_first_menu_option();
    EXPECT_EQ(current(), 3);
    mmi_put_menu_current_option(3);
    mmi_first_menu_option();
    EXPECT_EQ(current(), 3);

    // No option can be chosen: the search ends and the current option stays.
    for (int o = 0; o < 4; ++o) mmi_put_menu_option_visibility(o, mattr::GREYED);
    mmi_put_menu_current_option(2);
    mmi_first_menu_option();
    mmi_next_menu_option();
    EXPECT_EQ(current(), 2);
    mmi_reset_menu();
    mmi_first_menu_option();
    EXPECT_EQ(current(), 0);
}

TEST(MenuTest, SaveAndRestoreAroundANestedMenu) {
    make_menu(3);
    mmi_put_menu_current_option(2);
    mmi_put_menu_title("Outer");
    // Saving hands the whole model to the caller and leaves an empty one for the nested menu.
    // Restoring takes ownership back and replaces whatever the nested menu left.
    TrackedPtr<Menu> saved = mmi_menu_save();
    int number = -1;
    mmi_get_menu_number_options(number);
    EXPECT_EQ(number, 0);
    make_menu(1);
    mmi_menu_restore(std::move(saved));
    mmi_get_menu_number_options(number);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(current(), 2);
    std::string title;
    mmi_get_menu_title(title);
    EXPECT_EQ(title, "Outer");
}

}  // namespace
