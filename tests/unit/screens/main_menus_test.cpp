// The main menus and the identity list on the headless screen: handlers
// called with their events on the parsed frame files, and walks through the
// menu tree with the frame runner. The programmer's error and message files
// are fixtures whose boxes are headed "Error N" and "Question N"; the menus,
// the banner and the shipped texts are the real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/datafile.h"
#include "files/disk.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "radio/radio_data.h"
#include "screen/message.h"
#include "screen/render.h"
#include "support/env_guard.h"
#include "screen/window.h"
#include "radio/state.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "shell/handlers.h"
#include "support/handler_fixture.h"

namespace fs = std::filesystem;

namespace {

using test_support::kResources;

class MenusTest : public test_support::HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        error_boxes({23, 24, 30, 84, 87, 89, 175, 303, 304});
        question_boxes({3, 4, 5, 18, 21, 22, 34, 1010});
    }

    static int option_visibility(int option) {
        int v = 0;
        mmi_get_menu_option_visibility(option, v);
        return v;
    }
    static void choose(int option, const std::string& destination) {
        mmi_put_menu_current_option(option);
        mmi_put_next_frame(destination);
    }
    std::string next() const { return runner_.next_frame(); }
};

// ---- Frame files and texts -------------------------------------------------

TEST_F(MenusTest, EveryFrameFileParsesCleanly) {
    for (const char* name : {"main",
                             "mainm",
                             "data",
                             "edit",
                             "variant",
                             "qwkor",
                             "rdisk",
                             "wdisk",
                             "ddisk",
                             "fdisk",
                             "tdisk",
                             "dir",
                             "chdir",
                             "format"}) {
        SCOPED_TRACE(name);
        load(("zafkor\\" + std::string(name)).c_str());
        if (testing::Test::HasFatalFailure()) return;
    }
}

// The menu tree: every menu option leads to a frame of the package, "exit",
// "return" or "none"; every frame named has a handler or is one of the
// package's frames built elsewhere.
TEST_F(MenusTest, MenusLeadWhereTheHandlersExpect) {
    struct Expect {
        const char* frame;
        int options;
        std::vector<std::pair<int, const char*>> destinations;
    };
    const std::vector<Expect> tree = {
        {"zafkor\\main", 4, {{0, "zafkor\\qwkor"}, {1, "zafkor\\colour"}, {2, "zafkor\\help"}, {3, "exit"}}},
        {"zafkor\\qwkor", 3, {{0, "zafkor\\data"}, {1, "zafkor\\main"}, {2, "zafkor\\mainm"}}},
        {"zafkor\\mainm",
         9,
         {{0, "zafkor\\rdisk"},
          {1, "zafkor\\wdisk"},
          {2, "zafkor\\dir"},
          {3, "zafkor\\qwkor"},
          {4, "zafkor\\ddisk"},
          {5, "zafkor\\fdisk"},
          {6, "zafkor\\tdisk"},
          {7, "zafkor\\chdir"},
          {8, "zafkor\\format"}}},
        {"zafkor\\data",
         9,
         {{0, "zafkor\\upload"},
          {1, "zafkor\\download"},
          {2, "zafkor\\mask"},
          {3, "zafkor\\admin"},
          {4, "zafkor\\edit"},
          {5, "zafkor\\variant"},
          {6, "zafkor\\print"},
          {8, "zafkor\\squelch"}}},
        {"zafkor\\edit",
         13,
         {{0, "zafkor\\primary"},
          {1, "zafkor\\channel"},
          {2, "zafkor\\scanner"},
          {3, "zafkor\\user"},
          {4, "zafkor\\signal"},
          {5, "zafkor\\decoder"},
          {6, "zafkor\\encoder"},
          {7, "zafkor\\speaker"},
          {10, "zafkor\\emerge"},
          {11, "zafkor\\config"},
          {12, "zafkor\\admin"}}},
    };
    for (const Expect& menu : tree) {
        SCOPED_TRACE(menu.frame);
        load(menu.frame);
        int count = 0;
        mmi_get_menu_number_options(count);
        EXPECT_EQ(count, menu.options);
        for (const auto& [option, destination] : menu.destinations) {
            std::string text;
            mmi_get_menu_option_destination(option, text);
            EXPECT_EQ(text, destination) << "option " << option;
            if (text.rfind("zafkor\\", 0) == 0) {
                EXPECT_NE(mmi_find_frame_handler(text), nullptr) << text;
            }
        }
    }
}

TEST_F(MenusTest, ShippedTextsHoldEverySectionTheseScreensUse) {
    const struct {
        const char* file;
        std::vector<int> numbers;
    } files[] = {
        {"zafkor/text/misc.txt", {1, 2, 3, 4, 5, 6, 7, 8, 9, 1000}},
        {"zafkor/message/zafkor.m", {3, 4, 5, 18, 21, 22, 34, 1010, 300, 305, 424, 425, 426}},
        {"zafkor/error/zafkor.e",
         {23, 24, 25, 84, 87, 89, 175, 301, 302, 303, 304, 306, 307, 308, 420, 421, 422, 423, 430}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::vector<int> found = test_support::section_numbers(kResources + f.file);
        const std::set<int> unique(found.begin(), found.end());
        EXPECT_EQ(unique.size(), found.size()) << "a section number appears twice";
        for (int n : f.numbers) EXPECT_TRUE(unique.count(n)) << "no section " << n;
    }
    // The footer's left text fits its 32 columns.
    TrackedString footer;
    ASSERT_EQ(mmi_get_text("zafkor\\\\misc", 1, footer), 0);
    EXPECT_LE(footer.size(), 32u);
}

// ---- Main menu and disk menu -------------------------------------------------

TEST_F(MenusTest, MainMenuIsARootWithItsBanner) {
    keys("{Esc}{Up}{Enter}");
    EXPECT_TRUE(runner_.run("zafkor\\main"));
    const std::string first = runner_.screen_at(0);
    EXPECT_NE(first.find("RADIO PROGRAMMER"), std::string::npos) << first;
    EXPECT_NE(first.find("Programme a radio"), std::string::npos);
    EXPECT_EQ(runner_.returnable(), 0);
    // Esc does not leave it but says how to; the last option ends the program.
    EXPECT_NE(runner_.screen_at(1).find("To end the program choose Leave the program"), std::string::npos)
        << runner_.screen_at(1);
    EXPECT_EQ(runner_.frames_entered(), std::vector<std::string>{"zafkor\\main"});
    EXPECT_EQ(runner_.history().size(), 0u);
    int window = -1;
    mmi_find_window_of_type(window_type::TEXT_WINDOW, window);
    EXPECT_EQ(window, -1);  // the banner went with the choice
    EXPECT_EQ(main_handler(event::CLEAN_UP), 1);
}

TEST_F(MenusTest, LeavingWithUnsavedDataAsksQuestion18) {
    for (const char* frame : {"zafkor\\main", "zafkor\\mainm"}) {
        SCOPED_TRACE(frame);
        const FrameHandler handler = mmi_find_frame_handler(frame);
        load(frame);
        EXPECT_EQ(handler(event::BEFORE), 0);
        int returnable = 1;
        mmi_get_frame_returnable(returnable);
        EXPECT_EQ(returnable, 0);
        EXPECT_EQ(handler(event::ABANDON), 1);
        EXPECT_NE(mmi_get_status_notice().find("To "), std::string::npos) << mmi_get_status_notice();

        menu_put_unsaved_data(0);
        choose(3, "exit");
        EXPECT_EQ(handler(event::SAVE), 0);
        EXPECT_EQ(next(), "exit");

        menu_put_unsaved_data(1);
        keys("n");
        EXPECT_EQ(handler(event::SAVE), 0);
        EXPECT_EQ(next(), "exit");
        keys("y");
        EXPECT_EQ(handler(event::SAVE), 0);
        EXPECT_EQ(next(), "zafkor\\wdisk");

        // Other options ask nothing.
        choose(0, "zafkor\\qwkor");
        EXPECT_EQ(handler(event::SAVE), 0);
        EXPECT_EQ(next(), "zafkor\\qwkor");
    }
    EXPECT_EQ(times_shown("Question 18"), 4);
    EXPECT_TRUE(all_keys_used());
}

// "Leave the program" with a save: the data set is saved and the program
// ends. A save put off there (Esc in the write frame) leaves no order
// behind: a later save from the disk menu goes back to that menu.
TEST_F(MenusTest, LeavingWithASaveSavesAndThenEnds) {
    const std::string data = runner_.directory() + "/data/";
    menu_put_unsaved_data(1);
    keys(
        "{Down}{Down}{Down}{Enter}"  // main menu: leave the program
        "y"                          // 18: save first
        "LEFT{Enter}");              // write frame: the name
    EXPECT_TRUE(runner_.run("zafkor\\main"));
    EXPECT_EQ(runner_.frames_entered(), (std::vector<std::string>{"zafkor\\main", "zafkor\\wdisk"}));
    EXPECT_TRUE(fs::exists(data + "LEFT.ZAF"));
    EXPECT_EQ(menu_get_unsaved_data(), 0);
    EXPECT_TRUE(all_keys_used());

    menu_put_unsaved_data(1);
    keys(
        "{Down}{Down}{Down}{Enter}"  // main menu: leave the program
        "y"                          // 18: save first
        "{Esc}"                      // write frame: not now
        "{Enter}"                    // main menu: programme a radio
        "{Down}{Down}{Enter}"        // programmer menu: data files on disk
        "{Down}{Enter}"              // disk menu: save the data set
        "LATER{Enter}");
    EXPECT_FALSE(runner_.run("zafkor\\main"));  // still running: waits in the disk menu
    EXPECT_TRUE(fs::exists(data + "LATER.ZAF"));
    const std::vector<std::string> frames = runner_.frames_entered();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames.back(), "zafkor\\mainm");
    EXPECT_EQ(frames[frames.size() - 2], "zafkor\\wdisk");
}

// A diskette is formatted only in drive A or B: the option is greyed while
// neither names a host directory.
TEST_F(MenusTest, FormatIsGreyedUnlessADisketteDriveIsMapped) {
    struct Case {
        const char* a;
        const char* b;
        int state;
    };
    const std::string somewhere = runner_.directory();
    for (const Case& c : {Case{nullptr, nullptr, mattr::GREYED},
                          Case{"", nullptr, mattr::GREYED},
                          Case{somewhere.c_str(), nullptr, mattr::SHOWN},
                          Case{nullptr, somewhere.c_str(), mattr::SHOWN}}) {
        SCOPED_TRACE(std::string(c.a ? c.a : "-") + " " + (c.b ? c.b : "-"));
        test_support::EnvGuard a("ZAF_DRIVE_A", c.a ? std::optional<std::string>(c.a) : std::nullopt);
        test_support::EnvGuard b("ZAF_DRIVE_B", c.b ? std::optional<std::string>(c.b) : std::nullopt);
        load("zafkor\\mainm");
        EXPECT_EQ(mainm_handler(event::BEFORE), 0);
        EXPECT_EQ(option_visibility(8), c.state);
        EXPECT_EQ(option_visibility(7), mattr::SHOWN);
    }
}

// ---- Data menu ---------------------------------------------------------------

TEST_F(MenusTest, DataMenuOptions) {
    load("zafkor\\data");
    EXPECT_EQ(data_handler(event::BEFORE), 0);
    EXPECT_EQ(option_visibility(5), mattr::GREYED);  // no signalling in a new data set

    // Read the radio with unsaved data: question 3, yes goes to the disk first.
    menu_put_unsaved_data(1);
    choose(0, "zafkor\\upload");
    keys("n");
    EXPECT_EQ(data_handler(event::SAVE), 0);
    EXPECT_EQ(next(), "zafkor\\upload");
    keys("y");
    EXPECT_EQ(data_handler(event::SAVE), 0);
    EXPECT_EQ(next(), "zafkor\\wdisk");
    EXPECT_TRUE(shown("Question 3 "));

    // A new data set: question 4; no resets the data set and goes on.
    ASSERT_EQ(data_file_read(kResources + "samples/WORKS12.ZAF"), 0);
    choose(3, "zafkor\\admin");
    keys("y");
    EXPECT_EQ(data_handler(event::SAVE), 0);
    EXPECT_EQ(next(), "zafkor\\wdisk");
    EXPECT_EQ(radio_data().channel_count, 6);
    EXPECT_EQ(mmi_get_status_notice(), "");
    keys("n");
    choose(3, "zafkor\\admin");
    EXPECT_EQ(data_handler(event::SAVE), 0);
    EXPECT_EQ(next(), "zafkor\\admin");
    EXPECT_EQ(radio_data().channel_count, 0);
    EXPECT_EQ(mmi_get_status_notice(), "New data set: the defaults of the 146-174 MHz band");
    EXPECT_EQ(menu_get_unsaved_data(), 0);
    EXPECT_EQ(menu_get_save_question(), 1);
    EXPECT_TRUE(shown("Question 4 "));

    // Editing and the identity list set the save question.
    for (int option : {4, 5}) {
        menu_put_save_question(0);
        choose(option, "zafkor\\edit");
        EXPECT_EQ(data_handler(event::SAVE), 0);
        EXPECT_EQ(menu_get_save_question(), 1);
    }
    EXPECT_TRUE(all_keys_used());
}

TEST_F(MenusTest, CheckDataStaysInTheMenu) {
    load("zafkor\\data");
    // The new data set has no channels: the check shows its own finding.
    choose(7, "none");
    keys("{Esc}");
    EXPECT_EQ(data_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Error 30"));
    EXPECT_FALSE(shown("Question 34"));
    int current = -1;
    mmi_get_menu_current_option(current);
    EXPECT_EQ(current, 0);

    ASSERT_EQ(data_file_read(kResources + "samples/WORKS12.ZAF"), 0);
    choose(7, "none");
    keys("{Esc}");
    EXPECT_EQ(data_handler(event::SAVE), 1);
    EXPECT_TRUE(shown("Question 34"));
    EXPECT_TRUE(all_keys_used());
}

TEST_F(MenusTest, SaveQuestionAfterEditingIsAskedOnce) {
    // Yes: the data menu is passed over on the way to the disk.
    load("zafkor\\data");
    menu_put_save_question(1);
    radio_data().channel_count = 1;  // edited since the question was raised
    keys("y");
    EXPECT_EQ(data_handler(event::BEFORE), 1);
    EXPECT_EQ(next(), "zafkor\\wdisk");
    EXPECT_EQ(menu_get_go_to_write(), 0);
    EXPECT_EQ(menu_get_unsaved_data(), 1);
    EXPECT_EQ(menu_get_save_question(), 0);
    EXPECT_EQ(data_handler(event::BEFORE), 0);  // asked once

    // While the question waits, the data set counts as unsaved (the footer's
    // mark, the recovery file of a terminal closed on the question).
    menu_state_reset();
    menu_put_save_question(1);
    radio_data().channel_count = 5;
    mmi_put_footer_status([] { return std::string(menu_get_unsaved_data() != 0 ? "*UNSAVED" : "SAVED"); });
    keys("y");
    const std::size_t asked = runner_.keys_read();
    EXPECT_EQ(data_handler(event::BEFORE), 1);
    ASSERT_EQ(runner_.keys_read(), asked + 1);
    EXPECT_NE(runner_.screen_at(asked).find("*UNSAVED"), std::string::npos) << runner_.screen_at(asked);
    mmi_put_footer_status(nullptr);

    // No: the data stay marked unsaved.
    menu_state_reset();
    menu_put_save_question(1);
    radio_data().channel_count = 2;
    keys("n");
    EXPECT_EQ(data_handler(event::BEFORE), 0);
    EXPECT_EQ(menu_get_unsaved_data(), 1);
    EXPECT_EQ(menu_get_go_to_write(), 0);

    // START_AGAIN through the data menu asks as well, and stops there on yes.
    menu_state_reset();
    menu_put_save_question(1);
    radio_data().channel_count = 3;
    keys("y");
    EXPECT_EQ(data_handler(event::CLEAN_UP), 1);
    EXPECT_EQ(menu_get_go_to_write(), 1);
    EXPECT_EQ(data_handler(event::BEFORE), 1);
    EXPECT_EQ(next(), "zafkor\\wdisk");
    EXPECT_EQ(data_handler(event::CLEAN_UP), 0);
    EXPECT_EQ(times_shown("Question 1010"), 4);
    EXPECT_TRUE(all_keys_used());

    // Nothing changed since the question was raised (a screen opened and
    // left, or an answer given already for this state): nothing is asked.
    menu_state_reset();
    menu_put_save_question(1);
    EXPECT_EQ(data_handler(event::BEFORE), 0);
    EXPECT_EQ(menu_get_save_question(), 0);
    menu_put_save_question(1);
    radio_data().channel_count = 4;
    keys("n");
    EXPECT_EQ(data_handler(event::BEFORE), 0);
    menu_put_save_question(1);  // the screen entered again and left unchanged
    EXPECT_EQ(data_handler(event::BEFORE), 0);
    EXPECT_EQ(times_shown("Question 1010"), 5);
    EXPECT_EQ(menu_get_unsaved_data(), 1);
}

// Through the menus with unsaved data: editing without a change, back to the
// data menu (no question), to the disk menu and leaving it (18).
TEST_F(MenusTest, WalkFromEditingToLeavingTheDiskMenu) {
    menu_put_unsaved_data(1);
    keys(
        "{Enter}"                          // programmer menu: radio and data set
        "{Down}{Down}{Down}{Down}{Enter}"  // data menu: edit
        "{Esc}"                            // edit menu: back, nothing changed
        "{Esc}"                            // data menu: back
        "{Down}{Down}{Enter}"              // programmer menu: data files on disk
        "{Down}{Down}{Down}{Enter}"        // disk menu: back to the programmer menu
        "n");                              // 18: not now
    runner_.run("zafkor\\qwkor");
    EXPECT_EQ(times_shown("Question 1010"), 0);
    EXPECT_EQ(times_shown("Question 18"), 1);
    EXPECT_EQ(menu_get_unsaved_data(), 1);
    const std::vector<std::string> expected = {"zafkor\\qwkor",
                                               "zafkor\\data",
                                               "zafkor\\edit",
                                               "zafkor\\data",
                                               "zafkor\\qwkor",
                                               "zafkor\\mainm",
                                               "zafkor\\qwkor"};
    EXPECT_EQ(runner_.frames_entered(), expected);
}

// ---- Edit menu ---------------------------------------------------------------

// Back from a screen the edit menu stands on it, so Enter opens it again.
TEST_F(MenusTest, EditMenuStandsOnTheScreenJustLeft) {
    keys(
        "{Down}{Enter}"  // edit menu: channels
        "{Esc}"          // channel screen: back, nothing changed
        "{Enter}"        // edit menu: the channels again
        "{Esc}{Esc}");
    runner_.run("zafkor\\edit");
    const std::vector<std::string> expected = {
        "zafkor\\edit", "zafkor\\channel", "zafkor\\edit", "zafkor\\channel", "zafkor\\edit"};
    EXPECT_EQ(runner_.frames_entered(), expected);
}

// Back from a screen the data menu stands on the option just used: after
// the edit menu, Enter opens it again.
TEST_F(MenusTest, DataMenuStandsOnTheOptionJustUsed) {
    keys(
        "{Down}{Down}{Down}{Down}{Enter}"  // data menu: edit the data set
        "{Esc}"                            // edit menu: back
        "{Enter}"                          // data menu: the edit menu again
        "{Esc}{Esc}");
    runner_.run("zafkor\\data");
    const std::vector<std::string> expected = {
        "zafkor\\data", "zafkor\\edit", "zafkor\\data", "zafkor\\edit", "zafkor\\data"};
    EXPECT_EQ(runner_.frames_entered(), expected);
}

TEST_F(MenusTest, EditMenuGreysWhatTheDataSetLacks) {
    struct Case {
        const char* name;
        std::uint8_t used, m16, ack, m15, fixed, m05, m07;
        int tone, decoder, encoder;
    };
    const int on = mattr::SHOWN, grey = mattr::GREYED;
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, 0, 0, 0, grey, grey, grey},
        {"not in use", 0, 1, 1, 1, 1, 1, 1, grey, grey, grey},
        {"m16 only", 1, 1, 0, 0, 0, 0, 0, on, on, grey},
        {"m05 only", 1, 0, 0, 0, 0, 1, 0, on, grey, on},
        {"acknowledge", 1, 0, 1, 0, 0, 0, 0, on, on, on},
        {"used, no feature", 1, 0, 0, 0, 0, 0, 0, grey, grey, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioData& d = radio_data();
        d.signalling_used = c.used;
        d.sum_m16 = c.m16;
        d.sum_ack_on = c.ack;
        d.sum_m15 = c.m15;
        d.sum_fixed_call_on = c.fixed;
        d.sum_m05 = c.m05;
        d.sum_m07 = c.m07;
        load("zafkor\\edit");
        EXPECT_EQ(edit_handler(event::BEFORE), 0);
        EXPECT_EQ(option_visibility(4), c.tone);
        EXPECT_EQ(option_visibility(5), c.decoder);
        EXPECT_EQ(option_visibility(6), c.encoder);
        EXPECT_EQ(option_visibility(8), mattr::HIDDEN);
        EXPECT_EQ(option_visibility(9), mattr::HIDDEN);
        EXPECT_EQ(option_visibility(0), mattr::SHOWN);
    }
    // Scanner and emergency, whose screens would be passed over, are dimmed.
    RadioData& d = radio_data();
    d.scan_seq_count = 0;
    d.user_function.fill(0);
    load("zafkor\\edit");
    edit_handler(event::BEFORE);
    EXPECT_EQ(option_visibility(2), grey);
    EXPECT_EQ(option_visibility(10), grey);
    d.scan_seq_count = 1;
    d.user_function[1] = kUserFunctionSpecialTone;
    load("zafkor\\edit");
    edit_handler(event::BEFORE);
    EXPECT_EQ(option_visibility(2), on);
    EXPECT_EQ(option_visibility(10), on);

    menu_put_save_question(0);
    EXPECT_EQ(edit_handler(event::SAVE), 0);
    EXPECT_EQ(menu_get_save_question(), 1);
}

// ---- Identity list -------------------------------------------------------------

class VariantTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        radio_data().selcall_tone_count = 16;
    }

    static void set_ids(int count) {
        RadioData& d = radio_data();
        d.decoder_id_count = static_cast<std::uint8_t>(count);
        for (int i = 0; i < count; ++i) {
            DecoderId& id = d.decoder_ids[static_cast<std::size_t>(i)];
            id.digits = {1, 2, 3, 4, static_cast<std::uint8_t>(i % 10)};
            std::snprintf(id.name.data(), id.name.size(), "Car %d", i);
        }
    }
    static std::string name_of(int entry) {
        return radio_data().decoder_ids[static_cast<std::size_t>(entry)].name.data();
    }
    void open() {
        load("zafkor\\variant");
        ASSERT_EQ(variant_handler(event::BEFORE), 0);
    }
    static std::string content(int field) {
        std::string text;
        mmi_get_field_content(0, field, text);
        return text;
    }
    static int visibility(int field) {
        int v = 0;
        mmi_get_field_visibility(0, field, v);
        return v;
    }
    static int options() {
        int n = 0;
        mmi_get_field_number_options(0, 0, n);
        return n;
    }
    static int current_field() {
        int f = -1;
        mmi_get_page_current_field(0, f);
        return f;
    }
    // The user moves field 0 to another entry.
    static void move_to(int option) {
        mmi_put_page_current_field(0, 0);
        mmi_put_field_option(0, 0, option);
        variant_handler(event::FIELD_OPTION);
    }
    // A key typed into the code field: 1 when refused, else the character stored.
    static int typed(char c, char& stored) {
        mmi_put_page_current_field(0, 2);
        mmi_put_verify_character(static_cast<unsigned char>(c));
        const int refused = variant_handler(event::VERIFY_INPUT);
        int character = 0;
        mmi_get_verify_character(character);
        stored = static_cast<char>(character);
        return refused;
    }
};

TEST_F(VariantTest, OnlyTheOwnIdentityShowsTheNewEntryLine) {
    set_ids(1);
    open();
    EXPECT_EQ(options(), 1);
    EXPECT_EQ(content(1), "");
    EXPECT_EQ(visibility(1), fstatus::GREYED);
    EXPECT_EQ(visibility(2), fstatus::GREYED);
    int verify = 0;
    mmi_get_verify_input(verify);
    EXPECT_EQ(verify, 1);

    // Insert and delete do nothing there (no question is asked).
    EXPECT_EQ(variant_handler(event::INSERT_ITEM), 0);
    EXPECT_EQ(variant_handler(event::DELETE_ITEM), 0);
    EXPECT_EQ(radio_data().decoder_id_count, 1);
    // Saving on the new-entry line stores nothing and leaves.
    EXPECT_EQ(variant_handler(event::SAVE), 0);

    // Completing field 0 on it makes a real entry.
    mmi_put_page_current_field(0, 0);
    EXPECT_EQ(variant_handler(event::COMPLETED_FIELD), 0);
    EXPECT_EQ(radio_data().decoder_id_count, 2);
    EXPECT_EQ(options(), 2);
    EXPECT_EQ(visibility(1), fstatus::SHOWN);
    EXPECT_EQ(visibility(2), fstatus::SHOWN);

    mmi_put_field_content(0, 1, "Workshop");
    mmi_put_field_content(0, 2, "5F123");
    EXPECT_EQ(variant_handler(event::SAVE), 0);
    EXPECT_EQ(name_of(1), "Workshop");
    EXPECT_EQ(radio_data().decoder_ids[1].digits, (std::array<std::uint8_t, 5>{5, 15, 1, 2, 3}));
    mmi_get_verify_input(verify);
    EXPECT_EQ(verify, 0);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(VariantTest, AnEmptyListStartsWithTheOwnIdentity) {
    set_ids(0);
    menu_put_variant_index(5);
    open();
    EXPECT_EQ(radio_data().decoder_id_count, 1);
    EXPECT_EQ(options(), 1);
    EXPECT_EQ(menu_get_variant_index(), 0);
    EXPECT_EQ(radio_data().selcall_tone_count, 16);
}

TEST_F(VariantTest, AFullListRefusesInsertWithMessage23) {
    set_ids(100);
    open();
    EXPECT_EQ(options(), 99);
    EXPECT_EQ(content(1), "Car 1");
    keys("{Esc}");
    EXPECT_EQ(variant_handler(event::INSERT_ITEM), 0);
    EXPECT_TRUE(shown("Error 23"));
    EXPECT_EQ(radio_data().decoder_id_count, 100);

    // The last option is a real entry, not a new-entry line.
    move_to(98);
    EXPECT_EQ(content(1), "Car 99");
    EXPECT_EQ(visibility(1), fstatus::SHOWN);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(VariantTest, CodeKeysAreCheckedAndMadeCanonical) {
    set_ids(2);
    open();
    char stored = 0;
    EXPECT_EQ(typed('f', stored), 0);
    EXPECT_EQ(stored, 'F');
    EXPECT_EQ(typed('7', stored), 0);
    EXPECT_EQ(stored, '7');
    keys("{Esc}{Esc}{Esc}{Esc}");
    EXPECT_EQ(typed('A', stored), 1);
    EXPECT_EQ(typed('e', stored), 1);
    EXPECT_EQ(typed('*', stored), 1);
    EXPECT_EQ(times_shown("Error 175"), 3);

    // With the repeat digit in use, 0 is reserved when fp03_b6 is 0.
    radio_data().sum_m16 = 1;
    radio_data().fp03_b6 = 0;
    EXPECT_EQ(typed('0', stored), 1);
    EXPECT_TRUE(shown("Error 24"));
    radio_data().fp03_b6 = 1;
    EXPECT_EQ(typed('0', stored), 0);

    // Keys in the name field are not the handler's.
    mmi_put_page_current_field(0, 1);
    mmi_put_verify_character('A');
    EXPECT_EQ(variant_handler(event::VERIFY_INPUT), 0);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(VariantTest, MovingStoresTheEntryShownOrKeepsIt) {
    set_ids(3);
    open();
    EXPECT_EQ(content(1), "Car 1");
    EXPECT_EQ(content(2), "12341");

    mmi_put_field_content(0, 1, "Renamed");
    mmi_put_field_content(0, 2, "99F99");
    move_to(1);
    EXPECT_EQ(name_of(1), "Renamed");
    EXPECT_EQ(menu_get_variant_index(), 1);
    EXPECT_EQ(content(1), "Car 2");

    // A code that is no identity: the entry stays, the cursor goes to the code.
    mmi_put_field_content(0, 2, "12A4");
    keys("{Esc}");
    move_to(0);
    EXPECT_TRUE(shown("Error 84"));
    int option = -1;
    mmi_get_field_option(0, 0, option);
    EXPECT_EQ(option, 1);
    EXPECT_EQ(menu_get_variant_index(), 1);
    EXPECT_EQ(current_field(), 2);
    EXPECT_EQ(name_of(2), "Car 2");

    // The same check when the code field is completed, and on saving.
    keys("{Esc}{Esc}");
    EXPECT_EQ(variant_handler(event::COMPLETED_FIELD), 1);
    EXPECT_EQ(variant_handler(event::SAVE), 1);
    EXPECT_EQ(times_shown("Error 84"), 3);
    EXPECT_TRUE(all_keys_used());
}

TEST_F(VariantTest, RepeatDigitAndWildcardRules) {
    set_ids(2);
    RadioData& d = radio_data();
    d.signalling_used = 1;
    d.sum_m16 = 1;
    d.fp03_b6 = 5;  // 5 is the reserved digit
    d.id_wildcard = {0, 0, 0, 0, 1};
    open();
    mmi_put_page_current_field(0, 2);
    struct Case {
        const char* code;
        const char* error;
    };
    for (const Case& c : {Case{"12345", "Error 87"}, Case{"1234F", "Error 89"}}) {
        SCOPED_TRACE(c.code);
        mmi_put_field_content(0, 2, c.code);
        keys("{Esc}");
        EXPECT_EQ(variant_handler(event::COMPLETED_FIELD), 1);
        EXPECT_TRUE(shown(c.error));
    }
    mmi_put_field_content(0, 2, "12F34");
    EXPECT_EQ(variant_handler(event::COMPLETED_FIELD), 0);
    EXPECT_TRUE(all_keys_used());
}

// An F of another identity at one wildcard position does not hide this
// code's own F at another.
TEST_F(VariantTest, OwnWildcardFIsFoundBehindAnotherIdentitysF) {
    set_ids(3);
    RadioData& d = radio_data();
    d.signalling_used = 1;
    d.sum_ack_on = 1;
    d.id_wildcard = {1, 0, 0, 0, 1};
    d.decoder_ids[1].digits = {15, 2, 3, 4, 1};
    open();
    move_to(1);
    mmi_put_page_current_field(0, 2);
    mmi_put_field_content(0, 2, "1234F");
    keys("{Esc}{Esc}");
    EXPECT_EQ(variant_handler(event::COMPLETED_FIELD), 1);
    EXPECT_TRUE(shown("Error 89"));
    EXPECT_EQ(variant_handler(event::SAVE), 1);
    EXPECT_EQ(d.decoder_ids[2].digits[4], 2);  // the entry kept its code
}

TEST_F(VariantTest, InsertAndDeleteMoveTheEntries) {
    set_ids(4);  // own identity and Car 1 to Car 3
    open();
    move_to(1);  // Car 2
    keys("n");
    EXPECT_EQ(variant_handler(event::INSERT_ITEM), 0);
    EXPECT_EQ(radio_data().decoder_id_count, 4);

    keys("y");
    EXPECT_EQ(variant_handler(event::INSERT_ITEM), 0);
    EXPECT_TRUE(shown("Question 21"));
    EXPECT_EQ(radio_data().decoder_id_count, 5);
    EXPECT_EQ(options(), 5);
    EXPECT_EQ(content(1), "");
    EXPECT_EQ(content(2), "");
    EXPECT_EQ(name_of(1), "Car 1");
    EXPECT_EQ(name_of(3), "Car 2");
    EXPECT_EQ(name_of(4), "Car 3");

    mmi_put_field_content(0, 1, "New");
    mmi_put_field_content(0, 2, "55555");
    move_to(3);
    EXPECT_EQ(name_of(2), "New");
    EXPECT_EQ(content(1), "Car 3");

    keys("y");
    EXPECT_EQ(variant_handler(event::DELETE_ITEM), 0);
    EXPECT_TRUE(shown("Question 22"));
    EXPECT_EQ(radio_data().decoder_id_count, 4);
    EXPECT_EQ(options(), 4);
    EXPECT_EQ(name_of(3), "Car 2");
    // The entry now at index 3 is the new-entry line.
    EXPECT_EQ(content(1), "");
    EXPECT_EQ(visibility(1), fstatus::GREYED);
    EXPECT_EQ(radio_data().decoder_ids[4].name[0], '\0');
    EXPECT_TRUE(all_keys_used());
}

TEST_F(VariantTest, AnInsertedEntryLeftWithoutACodeIsDroppedOnLeaving) {
    set_ids(3);  // own identity, Car 1 and Car 2
    open();
    move_to(1);
    keys("y");
    EXPECT_EQ(variant_handler(event::INSERT_ITEM), 0);
    EXPECT_EQ(radio_data().decoder_id_count, 4);
    // Leaving without typing the new entry's code.
    EXPECT_EQ(variant_handler(event::ABANDON), 0);
    EXPECT_EQ(radio_data().decoder_id_count, 3);
    EXPECT_EQ(name_of(1), "Car 1");
    EXPECT_EQ(name_of(2), "Car 2");
    EXPECT_TRUE(all_keys_used());
}

}  // namespace
