// The typing mode in the footer: shown while a form has the focus, following
// the Ins key at once, and not shown on a menu.
#include <gtest/gtest.h>

#include <string>

#include "screen/keywait.h"
#include "support/frame_runner.h"

namespace {

std::string footer_of(const std::string& screen) {
    const std::size_t start = screen.rfind('\n', screen.size() - 2);
    return screen.substr(start + 1);
}

TEST(FormModeInTheFooter, FollowsTheInsKeyOnFormsAndStaysOffMenus) {
    test_support::FrameRunner runner;
    runner.add_frame("zafkor\\m9_form", "Form \"Name\" 1 return \"Name\" 0 1 \"Name:\" 3 2 SVG 20");
    runner.add_frame("zafkor\\m9_menu", "Menu \"Pick one\" \"A menu\" 1 \"Only choice\" exit");
    mmi_put_insert_mode(0);
    runner.keys("{Ins}{Ins}{Esc}");
    ASSERT_TRUE(runner.run("zafkor\\m9_form"));
    ASSERT_EQ(runner.keys_read(), 3u);
    EXPECT_NE(footer_of(runner.screen_at(0)).find(" OVR "), std::string::npos) << runner.screen_at(0);
    EXPECT_NE(footer_of(runner.screen_at(1)).find(" INS "), std::string::npos) << runner.screen_at(1);
    EXPECT_NE(footer_of(runner.screen_at(2)).find(" OVR "), std::string::npos);

    runner.keys("{Esc}");
    ASSERT_TRUE(runner.run("zafkor\\m9_menu"));
    const std::string menu = footer_of(runner.screen_at(3));
    EXPECT_EQ(menu.find("OVR"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("INS"), std::string::npos) << menu;
    mmi_put_insert_mode(0);
}

// A box opened from a form may wait past the minute: the clock then paints
// the footer while the form layer is off, and the mode comes back with the
// form once the box is gone.
TEST(FormModeInTheFooter, ComesBackAfterABoxThatWaitedPastTheMinute) {
    test_support::FrameRunner runner;
    runner.add_frame("zafkor\\m9_digits", "Form \"Number\" 1 return \"Number\" 0 1 \"Number:\" 3 2 IVG 3");
    mmi_put_insert_mode(0);
    ASSERT_TRUE(runner.keys("x"));
    runner.key_script().push_pause(61'000);
    ASSERT_TRUE(runner.keys(" {Esc}"));
    ASSERT_TRUE(runner.run("zafkor\\m9_digits"));
    ASSERT_EQ(runner.keys_read(), 3u);
    EXPECT_NE(footer_of(runner.screen_at(2)).find(" OVR "), std::string::npos) << runner.screen_at(2);
}

}  // namespace
