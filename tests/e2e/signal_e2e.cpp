// The tone system screen in the real programmer on a pseudo-terminal: a
// technician reads the sample data file, opens the tone system from the edit
// menu, takes the first user tone set, changes the tone length and one tone,
// keeps the set and saves the data set in a new data file. The image that
// zaftool makes of that file carries the new tone in its tone table and the
// new length in byte 24.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "radio/radio_data.h"
#include "radio/values.h"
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

bool title_is(const VtermHarness& term, const std::string& name) {
    return term.row_text(0).find(name) != std::string::npos;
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

// Moves the highlight to the option with the arrow keys and takes it with Enter.
::testing::AssertionResult take(VtermHarness& term, const std::string& option) {
    int target = -1;
    int column = -1;
    if (!term.wait_until([&] {
            target = row_of(term, option);
            column = target < 0 ? -1 : column_of(term, target, option);
            return target >= 0 && highlighted_row(term, column) >= 0;
        }))
        return ::testing::AssertionFailure() << "no option \"" << option << "\":\n" << term.screen_text();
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

std::string run_tool(const std::vector<std::string>& argv, const std::string& system) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("SYSTEM", system.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "signal";
}

TEST(SignalE2e, ChangedUserToneSetReachesTheImage) {
    test_support::TempDir root;
    const std::string system = root.path() + "/system/";
    const std::string data = root.path() + "/data/";
    fs::copy(std::string(ZAF_SOURCE_DIR) + "/resources", system, fs::copy_options::recursive);
    fs::create_directory(root.file("home"));
    fs::create_directory(root.file("work"));
    fs::create_directory(data);
    fs::copy_file(system + "samples/WORKS12.ZAF", data + "WORKS12.ZAF");

    VtermHarness term;
    ASSERT_TRUE(term.start({e2e::bin_path("ZAF__KOR")}, "xterm-256color",
                           {"HOME=" + root.file("home"), "WORKING=" + root.file("work") + "/", "DATAFILE=" + data,
                            "SYSTEM=" + system}));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Main menu") && row_of(term, "Programme a radio") > 0; }))
        << term.screen_text();

    // The sample data file, read from the disk menu.
    ASSERT_TRUE(take(term, "Programme a radio"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(take(term, "Data files on disk"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Disk menu"); })) << term.screen_text();
    ASSERT_TRUE(take(term, "Read a data file"));
    ASSERT_TRUE(term.wait_for_text("The file replaces the data set.")) << term.screen_text();
    term.send("WORKS12");
    ASSERT_TRUE(term.wait_for_text("File name:  WORKS12")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data file WORKS12.ZAF read:"); })) << term.screen_text();

    // On to the tone system.
    ASSERT_TRUE(take(term, "Back to the programmer menu"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
    ASSERT_TRUE(take(term, "Radio and data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Data menu"); })) << term.screen_text();
    ASSERT_TRUE(take(term, "Edit the data set"));
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();
    ASSERT_TRUE(take(term, "Tone system"));
    ASSERT_TRUE(term.wait_for_text("Selective-call tones")) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("Standard 1 (70 ms)")) << term.screen_text();

    // User set 1, tone length 80 ms (the radio keeps 79), digit code 5 at 1545 Hz.
    for (int i = 0; i < 3; ++i) term.send_key("Right");
    ASSERT_TRUE(term.wait_for_text("User set 1, from standard 1")) << term.screen_text();
    term.send_key("Enter");
    term.send("80");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Tone length:   79 ")) << term.screen_text();
    for (int i = 0; i < 5; ++i) term.send_key("Enter");
    term.send("1545");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("5:  1545 Hz")) << term.screen_text();
    term.send_key("F10");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Edit menu"); })) << term.screen_text();

    // Back in the data menu the programmer offers to save: into a new file.
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Save it in a data file now?")) << term.screen_text();
    ASSERT_TRUE(term.press_until("y", [&] { return row_of(term, "The data set is saved in this file.") >= 0; }))
        << term.screen_text();
    // The name of the file read is offered; typed over, it becomes the new name.
    ASSERT_TRUE(term.wait_for_text("File name:  WORKS12")) << term.screen_text();
    term.send("TONES12");
    ASSERT_TRUE(term.wait_for_text("File name:  TONES12 ")) << term.screen_text();
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Saved as TONES12.ZAF"); })) << term.screen_text();
    ASSERT_TRUE(fs::exists(data + "TONES12.ZAF"));

    // The image of the new file.
    const std::string image_path = root.file("tones.bin");
    ASSERT_EQ(run_tool({e2e::bin_path("zaftool"), "encode", data + "TONES12.ZAF", image_path}, system), "0");
    std::ifstream in(image_path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), kImageSize);
    std::array<std::uint8_t, kImageSize> image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    const std::size_t tone_block = 2u * image[39];
    ASSERT_LT(tone_block, kImageSize);
    const std::span<const std::uint8_t> tones(image.data() + tone_block, kImageSize - tone_block);
    EXPECT_EQ(tone_get(tones, 5), 1545);
    EXPECT_EQ(tone_get(tones, 4), 1400);  // the other tones of the set
    std::uint8_t length = 0;
    ASSERT_EQ(ms_to_fp24(80, length), 0);
    EXPECT_EQ(image[24], length);

    term.send_key("Esc");
    ASSERT_TRUE(term.wait_until([&] { return title_is(term, "Programmer"); })) << term.screen_text();
}

}  // namespace
