// The primary parameter screen in the real programmer on a real
// (pseudo-)terminal: the sample radio is read from the simulated radio, the
// channel class and the fixed-call switch are changed with the keys, each
// change's question is answered, the form is kept and the data set saved in
// a data file. The command-line tool then finds nothing wrong with the file
// and shows the changes.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/radiosim_process.h"
#include "vterm_harness.h"

namespace {

namespace fs = std::filesystem;
using e2e::VtermHarness;

constexpr int kLinkMs = 15000;  // a read of the radio, with its wait messages

int row_of(const VtermHarness& term, const std::string& text) {
    for (int row = 0; row < 25; ++row)
        if (term.row_text(row).find(text) != std::string::npos) return row;
    return -1;
}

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

// The highlighted option of the menu box whose options start at `column`.
int highlighted_row(const VtermHarness& term, int column) {
    for (int row = 0; row < 25; ++row) {
        const auto side = term.cell(column - 2, row);
        if (side.text == "\u2502" && term.cell(column, row).bg != side.bg) return row;
    }
    return -1;
}

// Moves the menu highlight to the option with the arrow keys, then Enter.
::testing::AssertionResult choose(VtermHarness& term, const std::string& option) {
    int target = -1;
    int column = -1;
    if (!term.wait_until([&] {
            target = row_of(term, option);
            column = target < 0 ? -1 : column_of(term, target, option);
            return target >= 0 && highlighted_row(term, column) >= 0;
        }))
        return ::testing::AssertionFailure() << "no option \"" << option << "\":\n" << term.screen_text();
    for (int moves = 0; moves < 20; ++moves) {
        const int current = highlighted_row(term, column);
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

// Moves the cursor down the form to the field after the prompt.
::testing::AssertionResult go_to_field(VtermHarness& term, const std::string& prompt) {
    const int row = row_of(term, prompt);
    if (row < 0) return ::testing::AssertionFailure() << "no field \"" << prompt << "\":\n" << term.screen_text();
    const int content = column_of(term, row, prompt) + static_cast<int>(prompt.size());
    auto there = [&] { return term.cursor_row() == row && term.cursor_column() > content; };
    for (int moves = 0; moves < 20 && !there(); ++moves) {
        const int before_row = term.cursor_row();
        const int before_column = term.cursor_column();
        term.send_key("Down");
        if (!term.wait_until([&] { return term.cursor_row() != before_row || term.cursor_column() != before_column; }, 3000))
            return ::testing::AssertionFailure() << "the cursor did not move:\n" << term.screen_text();
    }
    if (!there()) return ::testing::AssertionFailure() << "cannot reach \"" << prompt << "\"";
    return ::testing::AssertionSuccess();
}

// Standard output and exit status of a program started with an argument
// vector and one more environment entry.
std::pair<std::string, int> run_tool(const std::vector<std::string>& argv, const std::string& env_entry) {
    int out[2];
    if (::pipe(out) != 0) return {{}, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::putenv(const_cast<char*>(env_entry.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(PrimaryE2e, ChangeTheClassAndTheFixedCallThenSave) {
    test_support::TempDir root;
    const std::string system = root.path() + "/system/";
    const std::string data = root.path() + "/data/";
    fs::copy(std::string(ZAF_SOURCE_DIR) + "/resources", system, fs::copy_options::recursive);
    fs::create_directory(root.file("home"));
    fs::create_directory(root.file("work"));
    fs::create_directory(data);
    const std::string image = root.file("radio.bin");
    fs::copy_file(system + "samples/WORKS12.BIN", image);

    test_support::RadiosimProcess radio;
    ASSERT_TRUE(radio.start(image)) << radio.error();
    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color",
                           {"PROG_PORT=" + radio.slave_path(), "HOME=" + root.file("home"),
                            "WORKING=" + root.file("work") + "/", "DATAFILE=" + data, "SYSTEM=" + system}));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu"); })) << term.screen_text();

    // Read the sample radio.
    ASSERT_TRUE(choose(term, "Programme a radio"));
    ASSERT_TRUE(choose(term, "Radio and data set"));
    ASSERT_TRUE(choose(term, "Read the radio"));
    ASSERT_TRUE(term.wait_for_text("Reading replaces the data set")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Radio read: 6 channels, 146-174 MHz"); }, kLinkMs))
        << term.screen_text();

    ASSERT_TRUE(choose(term, "Edit the data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Primary parameters"));
    ASSERT_TRUE(term.wait_for_text("Channel class:  20 kHz spacing")) << term.screen_text();
    ASSERT_GE(row_of(term, "Fixed call:  Some channels"), 0) << term.screen_text();

    // The class: 20 -> 25 kHz for every channel.
    ASSERT_TRUE(go_to_field(term, "Channel class:"));
    term.send_key("Right");
    ASSERT_TRUE(term.wait_for_text("Channel class:  25 kHz spacing")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Change the channel class?")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "Change the channel class?") < 0; }));

    // The sample's channel 1 acknowledges without the call decoder, which the
    // screen shows as no acknowledge: leaving the decoder field asks to clear it.
    ASSERT_TRUE(go_to_field(term, "Call decoder:"));
    term.send_key("Down");
    ASSERT_TRUE(term.wait_for_text("Switching the acknowledge off")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "Switching the acknowledge off") < 0; }));

    // The fixed call off: the one channel that sends one loses it.
    ASSERT_TRUE(go_to_field(term, "Fixed call:"));
    term.send("N");
    ASSERT_TRUE(term.wait_for_text("Fixed call:  None")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Switching the fixed call off")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "Switching the fixed call off") < 0; }));

    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();

    // Saved in a data file on the way back.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    term.send("y");
    ASSERT_TRUE(term.wait_for_text("The data set is saved in this file.")) << term.screen_text();
    term.send_key("F3");
    term.send("PRIMARY");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Saved as PRIMARY.ZAF"); })) << term.screen_text();
    const std::string saved = data + "PRIMARY.ZAF";
    ASSERT_TRUE(fs::exists(saved)) << term.screen_text();

    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu"); })) << term.screen_text();
    ASSERT_TRUE(choose(term, "Leave the program"));
    int status = -1;
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_EQ(term.restore_problems(), "");

    const auto [check, check_status] = run_tool({e2e::bin_path("zaftool"), "check", saved}, "SYSTEM=" + system);
    EXPECT_EQ(check_status, 0) << check;
    const auto [show, show_status] = run_tool({e2e::bin_path("zaftool"), "show", saved}, "SYSTEM=" + system);
    ASSERT_EQ(show_status, 0) << show;
    EXPECT_NE(show.find("Channel class    2 on all channels"), std::string::npos) << show;
    EXPECT_NE(show.find("Fixed selective calls (0)"), std::string::npos) << show;
    EXPECT_EQ(show.find("call 12300"), std::string::npos) << show;
    EXPECT_NE(show.find("Acknowledge sequences (0)"), std::string::npos) << show;
    // No channel sends a fixed call: its user function goes with it.
    EXPECT_NE(show.find("User functions   None, Scan, None, None"), std::string::npos) << show;
}

}  // namespace
