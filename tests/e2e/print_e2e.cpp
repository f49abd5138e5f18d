// The print frame in the real programmer on a real (pseudo-)terminal: after
// reading the simulated radio, the data menu's print option with PRINTER
// naming a file writes the same bytes as `zaftool report` of the radio's image.
#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using namespace e2e;

TEST(PrintE2e, ThePrintFrameWritesTheSameBytesAsZaftoolReport) {
    Workshop shop(Workshop::Radio::sample);
    const std::string printed = shop.root.file("printed.txt");
    VtermHarness term;
    ASSERT_TRUE(shop.start(term, {"PRINTER=" + printed}));
    read_the_radio(term);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(choose(term, "Print the data set"));
    ASSERT_TRUE(term.wait_for_text("While it prints, Esc stops it.")) << term.screen_text();
    term.send_key("Enter");
    // Back in the data menu once the report is out.
    ASSERT_TRUE(term.wait_until([&] { return row_of(term, "Print the data set") >= 0 &&
                                             row_of(term, "While it prints") < 0; }, 15000))
        << term.screen_text();

    const std::string tool = shop.root.file("tool.txt");
    ASSERT_EQ(zaftool({"report", shop.image, "--output", tool}, shop.system).status, 0);
    const std::string expected = read_file(tool);
    ASSERT_NE(expected.find("CHANNELS"), std::string::npos);
    EXPECT_TRUE(term.wait_until([&] { return read_file(printed) == expected; }, 5000))
        << "printed " << read_file(printed).size() << " bytes, zaftool " << expected.size();
}

}  // namespace
