// The help system and the colour frame, run with their real frame files on
// the headless frame runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/form.h"
#include "platform/screen.h"
#include "screen/colour.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/dispatch.h"
#include "support/frame_runner.h"

using test_support::FrameRunner;

namespace {

const std::string kHelp = "zafkor\\help";
const std::string kColour = "zafkor\\colour";

int windows_of_type(int type) {
    int count = 0;
    for (int n = 0; n < MMI_WINDOWS; ++n) {
        int exists = 0;
        int t = -1;
        if (mmi_window_exists(n, exists) == 0 && exists && mmi_get_window_type(n, t) == 0 && t == type) ++count;
    }
    return count;
}

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST(HelpFrame, TopicTextAppearsAboveTheMenuAndScrolls) {
    FrameRunner runner;
    runner.keys("{Enter}{PgDn}{PgUp}{Esc}");
    ASSERT_TRUE(runner.run(kHelp));
    ASSERT_EQ(runner.keys_read(), 4u);
    const std::string topic = runner.screen_at(1);
    EXPECT_TRUE(shows(topic, "USING THE HELP SYSTEM"));
    EXPECT_TRUE(shows(topic, "Forms"));  // the menu is still there
    // The text sits above the menu.
    EXPECT_LT(topic.find("USING THE HELP SYSTEM"), topic.find("Using the help system"));
    const std::string scrolled = runner.screen_at(2);
    EXPECT_FALSE(shows(scrolled, "USING THE HELP SYSTEM"));
    EXPECT_TRUE(shows(scrolled, "THE TOPICS"));
    EXPECT_TRUE(shows(runner.screen_at(3), "USING THE HELP SYSTEM"));
    // Esc took the text window away before the frame was left.
    EXPECT_EQ(windows_of_type(window_type::TEXT_WINDOW), 0);
    EXPECT_TRUE(runner.reports().empty());  // the frame file parses cleanly
}

TEST(HelpFrame, ChoosingAnotherTopicLeavesOneTextWindow) {
    FrameRunner runner;
    int text_windows = -1;
    runner.keys("{Down}{Enter}{Down}{Enter}");  // "The keys", then "Menus"
    EXPECT_FALSE(runner.run(kHelp));
    text_windows = windows_of_type(window_type::TEXT_WINDOW);
    EXPECT_EQ(text_windows, 1);
    const std::string last = runner.screen_at(4);
    EXPECT_TRUE(shows(last, "MENUS"));
    EXPECT_FALSE(shows(last, "THE KEYS"));
    EXPECT_TRUE(shows(runner.screen_at(2), "THE KEYS"));
    // SAVE answered 1 each time: the frame stayed, shown once.
    EXPECT_EQ(runner.frames_entered(), std::vector<std::string>{kHelp});
}

TEST(HelpFrame, EveryTopicHasItsText) {
    const std::vector<std::string> headings = {
        "USING THE HELP SYSTEM", "THE KEYS", "MENUS", "FORMS", "GETTING STARTED"};
    for (int topic = 0; topic < static_cast<int>(headings.size()); ++topic) {
        FrameRunner runner;
        runner.keys(std::string(static_cast<std::size_t>(topic), ' ') + "{Enter}");
        runner.run(kHelp);
        EXPECT_TRUE(
            shows(runner.screen_at(static_cast<std::size_t>(topic) + 1), headings[static_cast<std::size_t>(topic)]))
            << "topic " << topic;
    }
}

TEST(HelpFrame, F1InsideTheHelpSystemSaysItIsRunning) {
    FrameRunner runner;
    runner.add_help_hot_key();
    runner.keys("{F1}{F1}{Space}{Esc}{Esc}");
    // The first F1 opens help from a menu of the runner, the second shows 3000.
    runner.add_frame("zafkor\\h12_start", "Menu \"Start\" \"Start\" 1 \"Only\" exit");
    ASSERT_TRUE(runner.run("zafkor\\h12_start"));
    EXPECT_TRUE(shows(runner.screen_at(2), "Help system is already running."));
    EXPECT_EQ(runner.frames_entered(), (std::vector<std::string>{"zafkor\\h12_start", kHelp}));
}

// ---- Colour frame --------------------------------------------------------------

int field_option(int field) {
    int option = -1;
    mmi_get_field_option(0, field, option);
    return option;
}

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ColourFrame : public ::testing::Test {
protected:
    void TearDown() override { mmi_colour_reset(); }
    FrameRunner runner;
};

TEST_F(ColourFrame, BeforeShowsTheChosenEntryAndWindowType) {
    mmi_put_colour_entry(0, 3, 4);
    runner.keys("{Right}{Right}");  // entry 1, then entry 2
    EXPECT_FALSE(runner.run(kColour));
    // Entry 2 is 0x0008 by default: foreground 8 (normal white) on black.
    EXPECT_EQ(field_option(0), 2);
    EXPECT_EQ(field_option(1), 8);
    EXPECT_EQ(field_option(2), 0);
    // Window type 0 (error box): 0x0107 three times.
    for (int field = 4; field <= 9; field += 2) {
        EXPECT_EQ(field_option(field), 7);
        EXPECT_EQ(field_option(field + 1), 1);
    }
    EXPECT_TRUE(runner.reports().empty());              // the frame file parses cleanly
    EXPECT_TRUE(shows(runner.screen_at(0), "Yellow"));  // entry 0 as set before the run
    EXPECT_TRUE(shows(runner.screen_at(0), "Blue"));
}

TEST_F(ColourFrame, FieldContentsTurnRedAtOnceAndTheSavedFileHoldsTheWord) {
    // Entry 6 (field contents): white on green -> red on green -> red on black, saved.
    runner.keys(
        "{Right}{Right}{Right}{Right}{Right}{Right}{Down}"  // entry 6, to its foreground
        "{Right}{Right}{Right}{Down}"                       // white -> normal white -> black -> red
        "{Left}{Left}{F10}Y");                              // green -> red -> black; save: yes
    ASSERT_TRUE(runner.run(kColour));
    // At the first Left the foreground was stored: the contents of a field
    // that is not current (window type, row 12) are red on green now.
    const int column = 5 + 19 + 2;  // prompt, its length, the blank before the content
    EXPECT_EQ(runner.attr_at(11, column, 12), platform::make_attr(colour::RED, colour::GREEN, true));
    EXPECT_EQ(runner.attr_at(0, column, 12), platform::make_attr(colour::WHITE, colour::GREEN, true));

    const auto bytes = read_file(runner.directory() + "/" + COLOUR_FILE_NAME);
    ASSERT_EQ(bytes.size(), COLOUR_FILE_SIZE);
    EXPECT_EQ(bytes[12] | (bytes[13] << 8), 0x0001);  // the seventh word
    EXPECT_TRUE(shows(runner.screen_at(14), "Do you wish to save the colour table"));
    // The title line confirms it.
    EXPECT_EQ(mmi_get_status_notice(), "Colours saved: the programmer starts with them next time");
}

// A save that fails tells why in the error box every writer shows for it.
TEST_F(ColourFrame, SaveThatCannotBeWrittenSaysWhy) {
    std::filesystem::create_directories(runner.directory() + "/" + COLOUR_FILE_NAME);
    runner.keys("{F10}Y{Esc}");
    ASSERT_TRUE(runner.run(kColour));
    ASSERT_EQ(runner.keys_read(), 3u);
    EXPECT_TRUE(shows(runner.screen_at(2), "Name of a directory")) << runner.screen_at(2);
    EXPECT_TRUE(std::filesystem::is_directory(runner.directory() + "/" + COLOUR_FILE_NAME));
    EXPECT_EQ(mmi_get_status_notice(), "");  // nothing was saved
}

TEST_F(ColourFrame, SavingAnsweredNoWritesNothing) {
    runner.keys("{Down}{Right}{F10}N");
    ASSERT_TRUE(runner.run(kColour));
    EXPECT_FALSE(std::ifstream(runner.directory() + "/" + COLOUR_FILE_NAME).good());
    EXPECT_EQ(mmi_get_status_notice(), "");
    // The change itself stays in the table for this run.
    int foreground = -1, background = -1;
    mmi_get_colour_entry(0, foreground, background);
    EXPECT_EQ(foreground, 8);
    EXPECT_EQ(background, 0);
}

TEST_F(ColourFrame, WindowTypeTripleIsComposedFromTheSixFields) {
    // Window type 3 (query box: 0x0003, 0x0007, 0x0007); its header background becomes red.
    runner.keys(
        "{Down}{Down}{Down}{Right}{Right}{Right}"        // to field 3, query box
        "{Down}{Down}{Down}{Down}{Right}{Down}{F10}N");  // field 7: black -> red
    ASSERT_TRUE(runner.run(kColour));
    WindowColours colours;
    mmi_get_window_colours(3, colours);
    EXPECT_EQ(colours.border, 0x0003);
    EXPECT_EQ(colours.header, 0x0107);
    EXPECT_EQ(colours.lines, 0x0007);
    WindowColours other;
    mmi_get_window_colours(0, other);
    EXPECT_EQ(other, mmi_default_colours().windows[0]);
}

}  // namespace
