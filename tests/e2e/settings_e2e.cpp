// The administration and memory screens in the real programmer on a real
// (pseudo-)terminal. A new data set starts on the administration screen; the
// texts typed there are kept and go into the data file saved afterwards. The
// memory screen shows, for the sample data set read from its file, the bytes
// the programmer's own calculation gives it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "files/datafile.h"
#include "radio/memory_calc.h"
#include "shell/directory.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

TEST(SettingsE2e, NewDataSetStartsWithTheAdministrationTexts) {
    Workshop shop;
    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    ASSERT_TRUE(choose(term, "Programme a radio"));
    to_data_menu(term);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(choose(term, "New data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "New data set: the defaults of the 146-174 MHz band"); }))
        << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("Customer")) << term.screen_text();
    term.send("Harbour Board");
    ASSERT_TRUE(term.wait_for_text("Harbour Board")) << term.screen_text();
    term.send_key("Enter");
    term.send("Pilot boats");
    ASSERT_TRUE(term.wait_for_text("Pilot boats")) << term.screen_text();
    term.send_key("F10");

    // Back in the data menu, which asks to save the new data set at once.
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "The data set is saved in this file.") >= 0; }))
        << term.screen_text();
    term.send("HARBOUR");
    ASSERT_TRUE(term.wait_for_text("File name:  HARBOUR")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Saved as HARBOUR.ZAF"); })) << term.screen_text();
    leave_the_program(term);

    // The file's administration block holds the texts in their order.
    const std::string file = read_file(shop.data + "HARBOUR.ZAF");
    const auto block = file.find("@R\r\n");
    ASSERT_NE(block, std::string::npos) << file;
    EXPECT_EQ(file.compare(block + 4, 28, "Harbour Board\r\nPilot boats\r\n"), 0) << file.substr(block, 80);
}

TEST(SettingsE2e, MemoryScreenShowsTheSampleDataSet) {
    Workshop shop;
    fs::copy_file(shop.system + "samples/WORKS12.ZAF", shop.data + "WORKS12.ZAF");
    // What the programmer's calculation gives the sample.
    mmi_put_directory(DIR_SYSTEM, shop.system);
    ASSERT_EQ(data_file_read(shop.data + "WORKS12.ZAF"), 0);
    const MemoryUsage expected = memory_usage_current();
    ASSERT_GT(expected.total(), 54);

    VtermHarness term;
    ASSERT_TRUE(shop.start(term));
    read_data_file(term, "WORKS12");
    if (HasFatalFailure()) return;
    edit(term, "Memory usage");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Memory usage"); })) << term.screen_text();

    // The data set's column: channels, total and share, beside an empty plan.
    const int total_row = row_of(term, "Total");
    ASSERT_GE(total_row, 0) << term.screen_text();
    const std::string total = term.row_text(total_row);
    EXPECT_NE(total.find("54          " + std::to_string(expected.total())), std::string::npos) << term.screen_text();
    EXPECT_NE(term.row_text(total_row + 1).find("10.5 %      " + memory_percent_text(expected.total())),
              std::string::npos)
        << term.screen_text();
    const std::string channels = term.row_text(row_of(term, "Channels"));
    EXPECT_NE(channels.find(" " + std::to_string(expected.counts[usage::CHANNELS]) + " "), std::string::npos)
        << channels;
    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();
}

}  // namespace
