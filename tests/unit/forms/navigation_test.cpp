/*
 * Checks the navigation state: the current, first, next and help frame names, a few flags, and the
 * history of frames on the way to the current one. The history works as a stack without
 * duplicates: pushing a frame already in it cuts back to that frame, and popping returns the frame
 * below the top. All of this is shared between tests, so the fixture resets it before and after
 * each one. Nested use goes through a save that leaves an empty state and a restore that brings
 * the old one back.
 */
#include "forms/navigation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "forms_test_util.h"

using forms_test::Reports;

namespace {

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override { mmi_navigation_reset(); }
    void TearDown() override { mmi_navigation_reset(); }

    // Copies the history by index, oldest frame first, so that a test can compare order and
    // content at once.
    static std::vector<std::string> history() {
        std::vector<std::string> names;
        for (int i = 0; i < mmi_history_size(); ++i) {
            std::string name;
            mmi_history_entry(i, name);
            names.push_back(name);
        }
        return names;
    }

    Reports reports;
};

TEST_F(NavigationTest, NamesAreStoredCanonical) {
    // Two backslashes reach the call here and are stored as one, besides the change to lower case.
    mmi_put_next_frame("ZAFKOR\\\\Channel");
    std::string name;
    mmi_get_next_frame(name);
    EXPECT_EQ(name, "zafkor\\channel");
    for (const char* special : {"RETURN", "Exit", "none"}) {
        mmi_put_next_frame(special);
        mmi_get_next_frame(name);
        std::string lower(special);
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // may hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, lower);
    }
    mmi_put_current_frame("zafkor\\main");
    mmi_put_first_frame("Zafkor\\Main");
    mmi_put_help_frame("zafkor\\help");
    std::string current, first, help;
    mmi_get_current_frame(current);
    mmi_get_first_frame(first);
    mmi_get_help_frame(help);
    EXPECT_EQ(current, "zafkor\\main");
    EXPECT_EQ(first, "zafkor\\main");
    EXPECT_EQ(help, "zafkor\\help");
}

TEST_F(NavigationTest, FlagsAndKind) {
    mmi_put_frame_kind(FRAME_COMBINED);
    mmi_put_frame_returnable(1);
    mmi_put_frame_reentered(1);
    mmi_put_verify_input(1);
    mmi_put_verify_character('x');
    int kind = 0, returnable = 0, reentered = 0, verify = 0, character = 0;
    mmi_get_frame_kind(kind);
    mmi_get_frame_returnable(returnable);
    mmi_get_frame_reentered(reentered);
    mmi_get_verify_input(verify);
    mmi_get_verify_character(character);
    EXPECT_EQ(kind, FRAME_COMBINED);
    EXPECT_EQ(returnable + reentered + verify, 3);
    EXPECT_EQ(character, 'x');
}

TEST_F(NavigationTest, PushingAFrameOnTheWayCutsTheHistoryBackToIt) {
    // Starting from -1 shows that a push of a new frame really writes 0.
    int found = -1;
    mmi_history_push("zafkor\\main", found);
    EXPECT_EQ(found, 0);
    mmi_history_push("zafkor\\channel", found);
    mmi_history_push("zafkor\\scanner", found);
    EXPECT_EQ(history(), (std::vector<std::string>{"zafkor\\main", "zafkor\\channel", "zafkor\\scanner"}));
    // The frame sits at index 0, so both entries above it are dropped and no second copy is added;
    // found tells the caller that this happened.
    mmi_history_push("zafkor\\main", found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(history(), std::vector<std::string>{"zafkor\\main"});
}

TEST_F(NavigationTest, PopLeavesTheFirstFrame) {
    int found = 0;
    // A refused pop must leave its argument alone, which this text makes visible.
    std::string name = "untouched";
    EXPECT_EQ(mmi_history_pop(name), 1);
    mmi_history_push("a\\one", found);
    EXPECT_EQ(mmi_history_pop(name), 1);
    EXPECT_EQ(name, "untouched");
    mmi_history_push("a\\two", found);
    mmi_history_push("a\\three", found);
    // The top entry is dropped and the new top is returned: removing a\three gives a\two.
    EXPECT_EQ(mmi_history_pop(name), 0);
    EXPECT_EQ(name, "a\\two");
    EXPECT_EQ(mmi_history_pop(name), 0);
    EXPECT_EQ(name, "a\\one");
    EXPECT_EQ(mmi_history_pop(name), 1);
    EXPECT_EQ(mmi_history_size(), 1);
}

TEST_F(NavigationTest, TwentyFirstFrameIsSystemError33) {
    int found = 0;
    // Fills the history with distinct names, so that a\f20 below is a new frame and needs an entry
    // of its own.
    for (int i = 0; i < HISTORY_MAX; ++i) {
        ASSERT_EQ(mmi_history_push("a\\f" + std::to_string(i), found), 0);
    }
    EXPECT_TRUE(reports.texts(FormsReport::SystemError).empty());
    // The push is refused whole: system error 33 is reported, found is 0 and no older entry is
    // given up to make room.
    EXPECT_EQ(mmi_history_push("a\\f20", found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(reports.texts(FormsReport::SystemError), std::vector<std::string>{"33"});
    EXPECT_EQ(mmi_history_size(), HISTORY_MAX);
    // A frame already on the way is still found.
    EXPECT_EQ(mmi_history_push("a\\f3", found), 0);
    EXPECT_EQ(found, 1);
    // The cut keeps f0 to f3, which is four entries.
    EXPECT_EQ(mmi_history_size(), 4);
}

TEST_F(NavigationTest, ClearAndNestedSaveReleaseTheEntries) {
    // Counted before the first push, so that an equal count at the end proves that both the outer
    // and the nested entries were released.
    const auto blocks = mmi_memory_blocks();
    int found = 0;
    mmi_history_push(std::string(60, 'n'), found);
    mmi_history_push("b\\second", found);
    mmi_put_current_frame("b\\second");

    TrackedPtr<NavigationState> saved = mmi_navigation_save();
    EXPECT_EQ(mmi_history_size(), 0);
    mmi_history_push("zafkor\\help", found);
    mmi_put_current_frame("zafkor\\help");
    mmi_history_clear();
    mmi_navigation_restore(std::move(saved));

    EXPECT_EQ(history(), (std::vector<std::string>{std::string(60, 'n'), "b\\second"}));
    std::string current;
    mmi_get_current_frame(current);
    EXPECT_EQ(current, "b\\second");
    // The restored entries are allocated blocks too and must go before the counts are compared.
    mmi_history_clear();
    EXPECT_EQ(mmi_history_size(), 0);
    EXPECT_EQ(mmi_memory_blocks(), blocks);
}

}  // namespace
