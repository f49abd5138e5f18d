// The print frame in the real programmer on a real (pseudo-)terminal: after
// reading the simulated radio, the data menu's print option with PRINTER
// naming a file writes the same bytes as `zaftool report` of the radio's image.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/radiosim_process.h"
#include "vterm_harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::VtermHarness;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int row_of(const VtermHarness& term, const std::string& text) {
    for (int row = 0; row < 25; ++row)
        if (term.row_text(row).find(text) != std::string::npos) return row;
    return -1;
}

// Screen column of the text in the row; the line box characters take several
// bytes each in the row's UTF-8.
int column_of(const VtermHarness& term, int row, const std::string& text) {
    const std::string line = term.row_text(row);
    const auto at = line.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

// The row of the highlighted option of the menu box whose options start at
// `column`: its background differs from that of the box's side line.
int highlighted_row(const VtermHarness& term, int column) {
    for (int row = 0; row < 25; ++row) {
        const auto side = term.cell(column - 2, row);
        if (side.text == "\u2502" && term.cell(column, row).bg != side.bg) return row;
    }
    return -1;
}

// As in the walk test: moves the highlight to the option with the arrow keys and takes it with Enter.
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

int run(const std::vector<std::string>& argv, const std::string& env_entry) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::putenv(const_cast<char*>(env_entry.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PrintE2e, ThePrintFrameWritesTheSameBytesAsZaftoolReport) {
    test_support::TempDir root;
    const std::string system = root.path() + "/system/";
    fs::copy(std::string(ZAF_SOURCE_DIR) + "/resources", system, fs::copy_options::recursive);
    fs::create_directory(root.file("home"));
    fs::create_directory(root.file("work"));
    fs::create_directory(root.file("data"));
    const std::string image = root.file("radio.bin");
    fs::copy_file(system + "samples/WORKS12.BIN", image);
    const std::string printed = root.file("printed.txt");

    test_support::RadiosimProcess radio;
    ASSERT_TRUE(radio.start(image)) << radio.error();
    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color",
                           {"PROG_PORT=" + radio.slave_path(), "HOME=" + root.file("home"),
                            "WORKING=" + root.file("work") + "/", "DATAFILE=" + root.file("data") + "/",
                            "SYSTEM=" + system, "PRINTER=" + printed}));
    ASSERT_TRUE(term.wait_for_text("Programme a radio", 15000)) << term.screen_text();
    ASSERT_TRUE(choose(term, "Programme a radio"));
    ASSERT_TRUE(choose(term, "Radio and data set"));
    ASSERT_TRUE(choose(term, "Read the radio"));
    ASSERT_TRUE(term.wait_for_text("Reading replaces the data set")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Print the data set", 15000)) << term.screen_text();
    ASSERT_TRUE(choose(term, "Print the data set"));
    ASSERT_TRUE(term.wait_for_text("While it prints, Esc stops it.")) << term.screen_text();
    term.send_key("Enter");
    // Back in the data menu once the report is out.
    ASSERT_TRUE(term.wait_until([&] { return row_of(term, "Print the data set") >= 0 &&
                                             row_of(term, "While it prints") < 0; }, 15000))
        << term.screen_text();

    const std::string tool = root.file("tool.txt");
    ASSERT_EQ(run({e2e::bin_path("zaftool"), "report", image, "--output", tool}, "SYSTEM=" + system), 0);
    const std::string expected = read_file(tool);
    ASSERT_NE(expected.find("CHANNELS"), std::string::npos);
    EXPECT_TRUE(term.wait_until([&] { return read_file(printed) == expected; }, 5000))
        << "printed " << read_file(printed).size() << " bytes, zaftool " << expected.size();
}

}  // namespace
