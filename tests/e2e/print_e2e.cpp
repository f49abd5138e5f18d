// The print frame in the real programmer on a real (pseudo-)terminal: with
// the sample data file read, the data menu's print option with PRINTER naming
// a file writes the same bytes as `zaftool report` of that data file; a FIFO
// that nobody reads leaves Esc alive and ends in error 500 naming it.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace {

using namespace e2e;

// The workshop with the sample data file in its data directory, read into
// the programmer, which is then in the data menu.
void start_with_sample(Workshop& shop, VtermHarness& term, const std::vector<std::string>& env) {
    fs::copy_file(shop.system + "samples/WORKS12.ZAF", shop.data + "WORKS12.ZAF");
    ASSERT_TRUE(shop.start(term, env));
    read_data_file(term, "WORKS12");
}

// From the data menu into the print frame, and Enter to print.
void print_from_frame(VtermHarness& term, const std::string& where) {
    ASSERT_TRUE(choose(term, "Print the data set"));
    ASSERT_TRUE(term.wait_for_text("While it prints, Esc stops it.")) << term.screen_text();
    ASSERT_GE(row_of(term, where), 0) << "where the report goes\n" << term.screen_text();
    term.send_key("Enter");
}

TEST(PrintE2e, ThePrintFrameWritesTheSameBytesAsZaftoolReport) {
    Workshop shop;
    const std::string printed = shop.root.file("printed.txt");
    VtermHarness term;
    start_with_sample(shop, term, {"PRINTER=" + printed});
    if (HasFatalFailure()) return;
    print_from_frame(term, "printed.txt");
    if (HasFatalFailure()) return;
    // Back in the data menu once the report is out.
    ASSERT_TRUE(term.wait_until([&] { return row_of(term, "Report printed") >= 0; }, 15000)) << term.screen_text();

    const std::string tool = shop.root.file("tool.txt");
    ASSERT_EQ(zaftool({"report", shop.data + "WORKS12.ZAF", "--output", tool}, shop.system).status, 0);
    const std::string expected = read_file(tool);
    ASSERT_NE(expected.find("Data file: WORKS12.ZAF"), std::string::npos);
    EXPECT_EQ(read_file(printed), expected);
}

TEST(PrintE2e, AFifoNobodyReadsLeavesEscAliveAndEndsInError500) {
    Workshop shop;
    const std::string fifo = shop.root.file("printer.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    VtermHarness term;
    start_with_sample(shop, term, {"PRINTER=" + fifo});
    if (HasFatalFailure()) return;
    print_from_frame(term, "printer.fifo");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(term.wait_for_text("Press Esc to stop printing.")) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Stop printing the report now?")) << term.screen_text();
    term.send("n");
    ASSERT_TRUE(term.wait_for_text("it took nothing for 5 seconds", 15000)) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("printer.fifo")) << term.screen_text();
    term.send_key("Esc");
    // The frame stays, for another destination.
    EXPECT_TRUE(term.wait_until([&] { return row_of(term, "Printer not available") < 0 &&
                                             row_of(term, "While it prints, Esc stops it.") >= 0; }))
        << term.screen_text();
}

}  // namespace
