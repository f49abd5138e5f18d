// Typing on the channel screen of the real programmer: a frequency typed over
// another is the typed one, the footer shows the typing mode, and on a
// terminal of 24 lines, where the footer line cannot be seen, the title line
// carries the unsaved mark.
#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using namespace e2e;

TEST(TypingE2e, AFrequencyTypedOverAnotherIsTheTypedOne) {
    Workshop shop(Workshop::Radio::sample);
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_the_radio(term);
    if (HasFatalFailure()) return;
    edit(term, "Channels");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.wait_for_text("156.01250 MHz")) << term.screen_text();

    term.send_key("Down");
    term.send_key("Down");  // into the Rx frequency of channel 1
    term.send("151.1");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("151.10000 MHz")) << term.screen_text();
    EXPECT_EQ(term.screen_text().find("151.11250"), std::string::npos) << term.screen_text();
    EXPECT_NE(term.row_text(24).find(" OVR "), std::string::npos) << term.row_text(24);

    // Without its footer line the screen shows the unsaved mark on the title
    // line, two blanks before the form's title.
    term.resize(80, 24);
    ASSERT_TRUE(term.wait_until([&] { return term.row_text(0).find("*not saved  Channels") != std::string::npos; }))
        << term.screen_text();
    term.resize(80, 25);
    ASSERT_TRUE(term.wait_until([&] { return term.row_text(0).find("not saved") == std::string::npos; }))
        << term.screen_text();
}

}  // namespace
