// The administration and memory screens in the real programmer on a real
// (pseudo-)terminal. A new data set starts on the administration screen; the
// texts typed there are kept and go into the data file saved afterwards. The
// memory screen shows, for the sample data set read from its file, the bytes
// the programmer's own calculation gives it.
//
// Options are chosen as a user does: the arrow keys move the highlight of the
// menu to the option, Enter takes it.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "files/datafile.h"
#include "radio/memory_calc.h"
#include "shell/directory.h"
#include "support/radiosim_process.h"
#include "vterm_harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::VtermHarness;

int row_of(const VtermHarness& term, const std::string& text) {
    for (int row = 0; row < 25; ++row)
        if (term.row_text(row).find(text) != std::string::npos) return row;
    return -1;
}

// Screen column of the text in the row (line box characters take several
// bytes of the row's UTF-8).
int column_of(const VtermHarness& term, int row, const std::string& text) {
    const std::string line = term.row_text(row);
    const auto at = line.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

bool title_is(const VtermHarness& term, const std::string& name) {
    return term.row_text(0).find(name) != std::string::npos;
}

// The highlighted row of the menu box whose options start at `column`.
int highlighted_row(const VtermHarness& term, int column) {
    for (int row = 0; row < 25; ++row) {
        const auto side = term.cell(column - 2, row);
        if (side.text == "\u2502" && term.cell(column, row).bg != side.bg) return row;
    }
    return -1;
}

::testing::AssertionResult choose(VtermHarness& term, const std::string& option) {
    int target = -1;
    int column = -1;
    const bool shown = term.wait_until([&] {
        target = row_of(term, option);
        column = target < 0 ? -1 : column_of(term, target, option);
        return target >= 0 && highlighted_row(term, column) >= 0;
    });
    if (!shown) return ::testing::AssertionFailure() << "no option \"" << option << "\":\n" << term.screen_text();
    for (int moves = 0; moves < 20; ++moves) {
        int current = -1;
        if (!term.wait_until([&] { return (current = highlighted_row(term, column)) >= 0; }, 3000))
            return ::testing::AssertionFailure() << "no highlighted option:\n" << term.screen_text();
        if (current == target) {
            term.send_key("Enter");
            return ::testing::AssertionSuccess();
        }
        term.send_key(current < target ? "Down" : "Up");
        if (!term.wait_until([&] {
                const int now = highlighted_row(term, column);
                return now >= 0 && now != current;
            }, 3000))
            return ::testing::AssertionFailure() << "the highlight did not move:\n" << term.screen_text();
    }
    return ::testing::AssertionFailure() << "cannot reach \"" << option << "\":\n" << term.screen_text();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The package's resources as the system directory, a home, working and data
// directory; no radio.
struct Workshop {
    test_support::TempDir root;
    std::string system = root.path() + "/system/";
    std::string data = root.path() + "/data/";

    Workshop() {
        fs::copy(std::string(ZAF_SOURCE_DIR) + "/resources", system, fs::copy_options::recursive);
        fs::create_directory(root.file("home"));
        fs::create_directory(root.file("work"));
        fs::create_directory(data);
    }

    ::testing::AssertionResult start(VtermHarness& term) {
        if (!term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color",
                        {"HOME=" + root.file("home"), "WORKING=" + root.file("work") + "/", "DATAFILE=" + data,
                         "SYSTEM=" + system}))
            return ::testing::AssertionFailure() << "the programmer did not start";
        if (!term.wait_until([&] { return title_is(term, "Main menu") && row_of(term, "Programme a radio") > 0; }))
            return ::testing::AssertionFailure() << "no main menu:\n" << term.screen_text();
        return ::testing::AssertionSuccess();
    }
};

void to_data_menu(VtermHarness& term) {
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Radio and data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data menu"); })) << term.screen_text();
}

void leave(VtermHarness& term) {
    int status = -1;
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Leave the program"));
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(term.restore_problems(), "");
}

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
    leave(term);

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
    ASSERT_TRUE(choose(term, "Programme a radio"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Data files on disk"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Disk menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Read a data file"));
    ASSERT_TRUE(term.wait_for_text("WORKS12.ZAF")) << term.screen_text();
    term.send("WORKS12");
    ASSERT_TRUE(term.wait_for_text("File name:  WORKS12")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data file WORKS12.ZAF read:"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Back to the programmer menu"));
    to_data_menu(term);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(choose(term, "Edit the data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Memory usage"));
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
