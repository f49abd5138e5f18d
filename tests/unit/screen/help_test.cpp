// Frame help from the help files, help text windows built from a whole help
// file, and what the window keys scroll.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "keywait_fixture.h"
#include "support/frame_runner.h"

using namespace keywait_test;

namespace {

// Both values are set after the base set-up, which resets the engine. The menu tests below give
// their options level 1, the same level as the user's.
class HelpTest : public KeyWaitTest {
protected:
    void SetUp() override {
        KeyWaitTest::SetUp();
        mmi_put_user_level(1);
        mmi_put_suppression_flag(1);
    }
    // Opens the log afresh at each call, so a test sees what has been written up to that moment.
    // If the log does not exist, the result is an empty string.
    std::string log() const {
        std::ifstream in(dir.file("mmi.log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int lines_of(int window) {
        // Starts at -1 so that a call that leaves the value alone cannot pass for a window of 0
        // lines.
        int lines = -1;
        mmi_get_window_number_line(window, lines);
        return lines;
    }
};

TEST_F(HelpTest, FrameHelpShowsTheFramesHelpFileWithPlaceholdersRemoved) {
    // The %0 is followed by a digit and counts as a placeholder, while the % in "100% sure" is
    // plain text and has to stay.
    write_interact("zafkor/help/demo.hlp", "L\nHelp for the %0demo frame.\nEvery 100% sure.\n");
    mmi_put_current_frame("zafkor\\demo");
    mmi_put_help_substitution(0, "stale ");  // emptied before the handler is asked
    script("x");
    EXPECT_EQ(mmi_frame_help(), 0);
    EXPECT_EQ(recorded().events, (std::vector<int>{event::HELP}));
    // screen_at(0) was noted just before the x was taken, so it still holds the box. The live
    // screen further down is the one after the box has closed.
    const std::string box = screen_at(0);
    EXPECT_TRUE(shows(box, " HELP "));
    EXPECT_TRUE(shows(box, "Help for the demo frame."));
    EXPECT_TRUE(shows(box, "Every 100% sure."));
    EXPECT_FALSE(shows(platform::screen_dump_text(), "Help for the"));  // gone after the key
}

TEST_F(HelpTest, TheHandlerMayNameAnotherFrameAndFillPlaceholders) {
    write_interact("zafkor/help/demo.hlp", "L\nThe demo's own help\n");
    // The first line limits the reading to 2 lines, so the third text line must not reach the box.
    write_interact("zafkor/help/other.hlp", "2\nAbout %0 and %1.\nSecond line\nNot read\n");
    mmi_put_current_frame("zafkor\\demo");
    recorded().on_event = [](int e) {
        if (e == event::HELP) {
            mmi_put_help_frame("zafkor\\other");
            // The first 20 characters are "channel 3 of the rad". Nothing is put in for %1, so it
            // becomes empty text and the line ends in "and .".
            mmi_put_help_substitution(0, "channel 3 of the radio set");  // cut to 20
        }
        return 0;
    };
    script("x");
    EXPECT_EQ(mmi_frame_help(), 0);
    const std::string box = screen_at(0);
    EXPECT_TRUE(shows(box, "About channel 3 of the rad and ."));
    EXPECT_TRUE(shows(box, "Second line"));
    EXPECT_FALSE(shows(box, "Not read"));
    EXPECT_FALSE(shows(box, "own help"));
}

TEST_F(HelpTest, AFrameWithoutHelpShowsTheFallBackText) {
    // No help file is written for this frame. The text comes from the resources directory, which
    // the fixture lists after the scratch directory.
    mmi_put_current_frame("zafkor\\nohelp");
    script("x");
    EXPECT_EQ(mmi_frame_help(), 0);
    EXPECT_TRUE(shows(screen_at(0), "No help is installed for this screen."));
}

TEST_F(HelpTest, NoHelpFileAtAllIsReportedAsAMissingFrame) {
    // This replaces the fixture's two directories with the scratch one alone, so the fall-back
    // text cannot be found either. The log is then switched on, because the error is looked for
    // there.
    mmi_put_directory(DIR_INTERACT, dir.file("interact") + "/");  // not even the fall-back
    mmi_run_flags().debug_logging = 1;
    mmi_put_current_frame("zafkor\\nohelp");
    EXPECT_EQ(mmi_frame_help(), 1);
    EXPECT_NE(log().find("mmi_derror_message( Unable to find frame zafkor\\nohelp )"), std::string::npos);
    // Starts at a plausible window number, so the -1 below proves that the failed call overwrote
    // it.
    int w = 5;
    // This name holds two backslash characters where the current frame's name holds one. The log
    // shows each name just as it was given.
    EXPECT_EQ(mmi_help_window("zafkor\\\\absent", "", 0, 0, 15, 0, w), 1);
    EXPECT_EQ(w, -1);
    EXPECT_NE(log().find("mmi_derror_message( Unable to find frame zafkor\\\\absent )"), std::string::npos);
    int found = -1;
    mmi_find_window_of_type(window_type::TEXT_WINDOW, found);
    EXPECT_EQ(found, -1);
}

TEST_F(HelpTest, HelpWindowOfFortyLinesScrollsByElevenLines) {
    // The first line is the count, so the file has 41 lines and the window gets 40.
    std::string text = "40\n";
    for (int i = 1; i <= 40; ++i) text += "Line " + std::to_string(i) + "\n";
    write_interact("zafkor/help/long.hlp", text);
    int w = -1;
    ASSERT_EQ(mmi_help_window("zafkor\\\\long", "", 0, 0, 15, 0, w), 0);
    ASSERT_GE(w, 0);
    int type = -1, height = -1;
    mmi_get_window_type(w, type);
    mmi_get_window_height(w, height);
    EXPECT_EQ(type, window_type::TEXT_WINDOW);
    EXPECT_EQ(height, 15);
    EXPECT_EQ(lines_of(w), 40);
    // Lines are counted from 0, so 39 is the last of the 40.
    int justify = 0;
    mmi_get_window_line_justify(w, 39, justify);
    // The name before :: is looked up among namespaces and types only, so the local variable
    // justify does not hide the one that holds CENTRE.
    EXPECT_EQ(justify, justify::CENTRE);

    // The window keys take no window number; they find the window to scroll themselves. A height
    // of 15 moves by 11 lines, while a height of 5 moves by 4 in the tests with smaller windows.
    EXPECT_EQ(mmi_window_key_down(), 0);
    int top = -1;
    mmi_get_window_top_line(w, top);
    EXPECT_EQ(top, 11);
    // Lines 11 to 25 counted from 0: the texts "Line 12" to "Line 26".
    const std::string screen = platform::screen_dump_text();
    EXPECT_TRUE(shows(screen, "Line 12"));
    EXPECT_TRUE(shows(screen, "Line 26"));
    EXPECT_FALSE(shows(screen, "Line 11"));
    EXPECT_FALSE(shows(screen, "Line 27"));
    EXPECT_EQ(mmi_window_key_up(), 0);
    mmi_get_window_top_line(w, top);
    EXPECT_EQ(top, 0);
}

TEST_F(HelpTest, TheFirstLineOfAWholeHelpFileSaysHowMuchToRead) {
    // A number is the most lines to read: 3 drops the "d". With C the reading ends at the "@2"
    // line, giving 2, while with L that line counts as text, giving 3. Zero, a word that is no
    // number and an empty file all give an open window with no lines. Colour names on their own
    // lines are not counted, so the last case gives 2.
    const struct {
        const char* file;
        int lines;
    } cases[] = {
        {"3\na\nb\nc\nd\n", 3},
        {"C\na\nb\n@2\nc\n", 2},
        {"L\na\n@2\nb\n", 3},
        {"R\na\nb\n", 2},
        {"0\na\nb\n", 0},
        {"many\na\n", 0},
        {"", 0},
        {"L\nRED\nred line\nBLUE_BACKGROUND\non blue\n", 2},
    };
    for (const auto& c : cases) {
        // The table is emptied for each case, so windows of earlier cases do not pile up and the
        // new one gets the first number.
        mmi_window_table_init();
        write_interact("zafkor/help/count.hlp", c.file);
        int w = -1;
        ASSERT_EQ(mmi_help_window("zafkor\\\\count", " Topic ", 2, 0, 10, 0, w), 0) << c.file;
        EXPECT_EQ(lines_of(w), c.lines) << c.file;
    }
    int red = 0, blue = 0, colour = 0;
    mmi_colour_by_name("RED", red);
    mmi_colour_by_name("BLUE_BACKGROUND", blue);
    // The w of the loop is out of scope. Number 0 is the window of the last case, the one with
    // colours, since the table was emptied just before it was opened.
    int w = 0;
    mmi_get_window_line_colour(w, 0, colour);
    EXPECT_EQ(colour, red);
    mmi_get_window_line_colour(w, 1, colour);
    // A background name changes only the bits under 0xFF00. The red set for the line before stays
    // in force for the second line as well.
    EXPECT_EQ(colour, (blue & 0xFF00) | red);
}

TEST_F(HelpTest, WindowKeysPreferTheWaitingBoxToTheTextWindow) {
    int text = -1, box = -1;
    ASSERT_EQ(mmi_text_window_open("", 3, 0, 5, 20, text), 0);
    ASSERT_EQ(mmi_window_open(window_type::MESSAGE_BOX, "", 12, 0, 5, 20, box), 0);
    // Twenty lines in windows of height 5 leave both with something to scroll, so only the order
    // of preference decides which one moves.
    for (int i = 0; i < 20; ++i) {
        mmi_put_window_line(text, i, "Text %d", i);
        mmi_put_window_line(box, i, "Box %d", i);
    }
    mmi_put_current_window(box);
    EXPECT_EQ(mmi_window_key_down(), 0);
    int top_text = -1, top_box = -1;
    mmi_get_window_top_line(text, top_text);
    mmi_get_window_top_line(box, top_box);
    EXPECT_EQ(top_text, 0);
    EXPECT_EQ(top_box, 4);

    // With the box gone the same key falls through to the text window, which moves from 0 to 4.
    mmi_window_remove(box);  // the current window no longer exists
    EXPECT_EQ(mmi_window_key_down(), 0);
    mmi_get_window_top_line(text, top_text);
    EXPECT_EQ(top_text, 4);

    mmi_window_remove(text);
    // With neither window left the keys return 1 and do not call the event handler.
    EXPECT_EQ(mmi_window_key_down(), 1);
    EXPECT_EQ(mmi_window_key_up(), 1);
    EXPECT_TRUE(recorded().events.empty());
}

TEST_F(HelpTest, WindowKeysMoveTheMenuOfACombinedFrame) {
    mmi_put_frame_kind(FRAME_COMBINED);
    mmi_put_menu_number_options(3);
    for (int o = 0; o < 3; ++o) {
        mmi_put_menu_option_attribute(o, mattr::SHOWN);
        mmi_put_menu_option_level(o, 1);
    }
    // Option 1 must be passed over in both directions: down goes from 0 to 2, up goes from 2 back
    // to 0. Each move raises one FORM_MENU event.
    mmi_put_menu_option_visibility(1, mattr::GREYED);  // shown, not choosable
    EXPECT_EQ(mmi_window_key_down(), 0);
    int option = -1;
    mmi_get_menu_current_option(option);
    EXPECT_EQ(option, 2);
    EXPECT_EQ(mmi_window_key_up(), 0);
    mmi_get_menu_current_option(option);
    EXPECT_EQ(option, 0);
    EXPECT_EQ(recorded().events, (std::vector<int>{event::FORM_MENU, event::FORM_MENU}));

    // The menu data is still there, but in a plain form the window keys do not use it.
    mmi_put_frame_kind(FRAME_FORM);
    EXPECT_EQ(mmi_window_key_down(), 1);
}

// A combined frame whose menu has nothing to choose runs as a plain form:
// the window keys then find nothing to move and say so.
TEST_F(HelpTest, WindowKeysInACombinedFrameWithoutAChoosableOption) {
    struct Case {
        const char* name;
        int options;
        int visibility;  // of every option
    };
    for (const Case c : {Case{"no options", 0, mattr::SHOWN},
                         Case{"all hidden", 2, mattr::HIDDEN},
                         Case{"all dimmed", 2, mattr::GREYED}}) {
        SCOPED_TRACE(c.name);
        // Events and menu are cleared in each pass, so one case cannot lend its options or events
        // to the next.
        recorded().events.clear();
        mmi_reset_menu();
        mmi_put_frame_kind(FRAME_COMBINED);
        mmi_put_menu_number_options(c.options);
        for (int o = 0; o < c.options; ++o) {
            mmi_put_menu_option_attribute(o, c.visibility);
            mmi_put_menu_option_level(o, 1);
        }
        EXPECT_EQ(mmi_window_key_down(), 1);
        EXPECT_EQ(mmi_window_key_up(), 1);
        EXPECT_TRUE(recorded().events.empty());
    }
    // In the key wait the user sees messages 1037 and 1036.
    script("{PgDn}x{PgUp}xz");
    // The last case, two dimmed options, is still set up here. The keys are read as PgDn, x, PgUp,
    // x, z, so the boxes are on the screen at reads 1 and 3, and each x closes one.
    EXPECT_EQ(mmi_key_wait(), 'z');
    EXPECT_TRUE(recorded().events.empty());
    EXPECT_TRUE(shows(screen_at(1), "There is nothing to scroll down."));
    EXPECT_TRUE(shows(screen_at(3), "There is nothing to scroll up."));
}

TEST_F(HelpTest, SubstitutionNumbersOutsideTheListAreRefused) {
    script("xx");  // two report boxes
    EXPECT_EQ(mmi_put_help_substitution(10, "x"), 1);
    EXPECT_EQ(mmi_put_help_substitution(-1, "x"), 1);
    // The refused numbers added nothing, so the list grows from empty to 4 entries here, with 0 to
    // 2 as empty text. The size is asserted first because the lines after it index into the list.
    EXPECT_EQ(mmi_put_help_substitution(3, "d"), 0);
    ASSERT_EQ(mmi_get_help_substitutions().size(), 4u);
    EXPECT_EQ(mmi_get_help_substitutions()[0], "");
    EXPECT_EQ(mmi_get_help_substitutions()[3], "d");
}

TEST(FrameHelpInAFrame, FrameHelpKeyShowsTheHelpOfTheMenuAndTheMenuComesBack) {
    test_support::FrameRunner runner;
    runner.add_frame("zafkor\\h9_menu", "Menu \"Pick one\" \"Outer menu\" 1 \"Only choice\" exit");
    runner.add_help("zafkor\\\\h9_menu", "L\nHow to use %0 this menu.\n");
    runner.on_frame("zafkor\\h9_menu", [](int e) {
        if (e == event::HELP) mmi_put_help_substitution(0, "all of");
        return 0;
    });
    // F2 is read on the menu, x in the help box and Esc on the menu again. The single BEFORE event
    // shows that the menu resumes and is not entered a second time.
    runner.keys("{F2}x{Esc}");
    EXPECT_TRUE(runner.run("zafkor\\h9_menu"));
    EXPECT_EQ(runner.events_of("zafkor\\h9_menu"), (std::vector<int>{event::BEFORE, event::HELP, event::ABANDON}));
    EXPECT_NE(runner.screen_at(1).find("How to use all of this menu."), std::string::npos);
    EXPECT_NE(runner.screen_at(1).find(" HELP "), std::string::npos);
    EXPECT_EQ(runner.screen_at(2).find("How to use"), std::string::npos);
    EXPECT_NE(runner.screen_at(2).find("Only choice"), std::string::npos);
}

}  // namespace

namespace {

TEST(WindowKeysInAFrame, CombinedFrameWithAnEmptyMenuSaysThereIsNothingToScroll) {
    test_support::FrameRunner runner;
    runner.add_frame("zafkor\\h9_comb", R"(C "Channel" 1 return "Channel screen" 0 1 "Name" 3 2 AVG 20
                                          "Channels" 12 C 0)");
    runner.keys("{PgDn}x{PgUp}x{Esc}");
    runner.run("zafkor\\h9_comb");
    const std::vector<int> events = runner.events_of("zafkor\\h9_comb");
    EXPECT_EQ(std::count(events.begin(), events.end(), event::FORM_MENU), 0);
    // Reads 1 and 3 are the ones with a box on the screen, so at least four reads are needed
    // before those screens are looked at.
    ASSERT_GE(runner.keys_read(), 4u);
    EXPECT_NE(runner.screen_at(1).find("There is nothing to scroll down."), std::string::npos);
    EXPECT_NE(runner.screen_at(3).find("There is nothing to scroll up."), std::string::npos);
}

}  // namespace
