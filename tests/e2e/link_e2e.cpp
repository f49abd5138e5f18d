// The link frames in the real programmer on a real (pseudo-)terminal, against
// the radio simulator: reading the radio with the wait window counting the
// bytes, writing the data set back so that the simulator's image is the image
// sent, and a radio that does not answer.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using e2e::row_of;
using e2e::VtermHarness;
using test_support::RadioImage;

const std::string kSample = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN";

bool shows(const VtermHarness& term, const std::string& text) { return row_of(term, text) >= 0; }

// The count of the wait window's progress line ("N of 512 bytes"), -1 when
// the line is not on the screen.
int progress_count(const VtermHarness& term) {
    static const std::regex line(R"((\d+) of 512 bytes)");
    std::smatch match;
    const std::string text = term.screen_text();
    if (!std::regex_search(text, match, line)) return -1;
    return std::stoi(match[1].str());
}

// Every count the wait window showed, from its first appearance until it is
// gone again.
std::vector<int> watch_progress(VtermHarness& term, int timeout_ms) {
    std::vector<int> seen;
    term.wait_until(
        [&] {
            const int count = progress_count(term);
            if (count >= 0 && (seen.empty() || seen.back() != count)) seen.push_back(count);
            return count < 0 && !seen.empty();
        },
        timeout_ms);
    return seen;
}

// An EEPROM.UP or EEPROM.DWN log: 512 values of two hexadecimal digits each.
std::vector<std::uint8_t> read_dump(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    std::string word;
    while (in >> word) bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A system directory copied from the package's resources, a home directory
// and a working directory for the logs, and a copy of the sample radio's
// image as the simulator's EEPROM: nothing in the source tree is touched.
struct Bench {
    test_support::TempDir dir;
    test_support::RadiosimProcess sim;
    VtermHarness term;

    Bench() {
        std::filesystem::copy(
            std::string(ZAF_SOURCE_DIR) + "/resources", dir.file("system"), std::filesystem::copy_options::recursive);
        std::filesystem::create_directory(dir.file("work"));
        std::filesystem::copy_file(kSample, image());
    }
    std::string image() const { return dir.file("radio.bin"); }
    std::string log(const std::string& name) const { return dir.file("work/" + name); }

    // Starts the programmer with /DUMP and the port at the simulator. The
    // working directory, where the logs go, is the test's own, and the
    // program is started in it.
    bool start(const std::string& first_frame, const std::vector<std::string>& extra_env = {}) {
        std::vector<std::string> env = {"SYSTEM=" + dir.file("system") + "/",
                                        "HOME=" + dir.path(),
                                        "WORKING=" + dir.file("work") + "/",
                                        "FIRST_FRAME=" + first_frame,
                                        "PROG_PORT=" + sim.slave_path()};
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        const auto here = std::filesystem::current_path();
        std::filesystem::current_path(dir.file("work"));
        const bool started = term.start({e2e::bin_path("ZAF__KOR"), "/DUMP"}, "xterm-256color", env);
        std::filesystem::current_path(here);
        return started;
    }

    void expect_clean_exit() {
        int status = -1;
        ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(term.restore_problems(), "");
    }
};

TEST(LinkE2e, ReadingShowsTheBytesCountingUpAndDecodesTheRadio) {
    Bench bench;
    ASSERT_TRUE(bench.sim.start(bench.image(), {"--pace"})) << bench.sim.error();
    ASSERT_TRUE(bench.start("zafkor\\upload"));
    VtermHarness& term = bench.term;
    ASSERT_TRUE(term.wait_for_text("Enter or F10: read the radio")) << term.screen_text();

    term.send_key("F10");
    ASSERT_TRUE(term.wait_for_text("Reading the radio.")) << term.screen_text();
    const std::vector<int> seen = watch_progress(term, 15000);
    ASSERT_FALSE(seen.empty()) << term.screen_text();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int n) { return n > 0 && n < 512; }))
        << "no count between 0 and 512 was shown";
    EXPECT_LE(seen.back(), 512);

    // A read that decodes ends the frame with no box to acknowledge; the read
    // frame was the first, so the program ends. A failure from the decoding
    // on would stand in an error box waiting for a key.
    bench.expect_clean_exit();
    EXPECT_EQ(read_dump(bench.log("EEPROM.UP")), read_bytes(kSample));
}

TEST(LinkE2e, DataMenuReadsTheRadioAndWritesItBack) {
    Bench bench;
    ASSERT_TRUE(bench.sim.start(bench.image(), {"--pace"})) << bench.sim.error();
    ASSERT_TRUE(bench.start("zafkor\\data"));
    VtermHarness& term = bench.term;
    ASSERT_TRUE(term.wait_for_text("Squelch command")) << term.screen_text();

    // Options are chosen as a user does, by typing the start of their text.
    // Before the read the data set holds the defaults: no identity to show.
    term.send("Wr");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Identity:")) << term.screen_text();
    const int code_row = row_of(term, "Code:");
    ASSERT_GE(code_row, 0);
    EXPECT_EQ(term.row_text(code_row).find("12312"), std::string::npos) << term.screen_text();
    term.send_key("Esc");
    ASSERT_TRUE(term.wait_for_text("Squelch command")) << term.screen_text();

    // Read the radio from the menu; the menu is back when the read is done.
    term.send("Re");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_for_text("Enter or F10: read the radio")) << term.screen_text();
    term.send_key("F10");
    ASSERT_TRUE(term.wait_for_text("Reading the radio.")) << term.screen_text();
    EXPECT_FALSE(watch_progress(term, 15000).empty());
    ASSERT_TRUE(term.wait_until([&] { return shows(term, "Squelch command") && !shows(term, "Reading"); }))
        << term.screen_text();

    // The write frame shows the identity of the radio just read: the sample
    // radio's one identity, code 12312, with no name.
    term.send("Wr");
    term.send_key("Enter");
    ASSERT_TRUE(term.wait_until([&] {
        const int row = row_of(term, "Code:");
        return row >= 0 && term.row_text(row).find("12312") != std::string::npos;
    })) << term.screen_text();
    EXPECT_TRUE(shows(term, "Own identity")) << term.screen_text();

    struct stat before {};
    ASSERT_EQ(::stat(bench.image().c_str(), &before), 0);
    term.send_key("F10");
    // The radio was read in this run: the write first lists what it changes.
    ASSERT_TRUE(term.wait_for_text("nothing: the radio holds this data set already")) << term.screen_text();
    term.send("y");
    ASSERT_TRUE(term.wait_for_text("Writing the radio.")) << term.screen_text();
    const std::vector<int> seen = watch_progress(term, 15000);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int n) { return n > 0 && n < 512; }));
    ASSERT_TRUE(term.wait_until([&] { return shows(term, "Squelch command") && !shows(term, "Writing"); }))
        << term.screen_text();

    term.send_key("Esc");
    bench.expect_clean_exit();

    // The simulator saves its EEPROM after a completed write (through a new
    // file); bytes 1 to 511 are the ones sent (byte 0 is never sent), and the
    // sample radio comes back exactly as it was read.
    struct stat after {};
    ASSERT_EQ(::stat(bench.image().c_str(), &after), 0);
    const bool saved = before.st_ino != after.st_ino || before.st_mtim.tv_sec != after.st_mtim.tv_sec ||
                       before.st_mtim.tv_nsec != after.st_mtim.tv_nsec;
    EXPECT_TRUE(saved) << "the simulator did not save a write";
    const std::vector<std::uint8_t> sent = read_dump(bench.log("EEPROM.DWN"));
    const std::vector<std::uint8_t> radio = read_bytes(bench.image());
    ASSERT_EQ(sent.size(), 512u);
    ASSERT_EQ(radio.size(), 512u);
    EXPECT_TRUE(std::equal(sent.begin() + 1, sent.end(), radio.begin() + 1));
    EXPECT_EQ(radio, read_bytes(kSample));
}

TEST(LinkE2e, RadioThatDoesNotAnswerGivesError330AndTheProgramGoesOn) {
    Bench bench;
    ASSERT_TRUE(bench.sim.start(bench.image(), {"--fault", "no-answer"})) << bench.sim.error();
    ASSERT_TRUE(bench.start("zafkor\\upload", {"ZAF_BYTE_TIMEOUT_MS=100"}));
    VtermHarness& term = bench.term;
    ASSERT_TRUE(term.wait_for_text("Enter or F10: read the radio")) << term.screen_text();

    // Twice: the second read shows the program still answers keys and the
    // port is still usable after the first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        term.send_key("F10");
        ASSERT_TRUE(term.wait_for_text("Press any key to continue")) << term.screen_text();
        EXPECT_TRUE(shows(term, "Radio link failed")) << term.screen_text();
        EXPECT_TRUE(shows(term, "The radio does not answer. Check the cable")) << term.screen_text();
        EXPECT_FALSE(shows(term, "Reading the radio.")) << term.screen_text();
        term.send_key("Enter");
        ASSERT_TRUE(term.wait_until([&] { return !shows(term, "Radio link failed"); })) << term.screen_text();
        EXPECT_TRUE(shows(term, "Enter or F10: read the radio")) << term.screen_text();
    }

    term.send_key("Esc");
    bench.expect_clean_exit();
    EXPECT_FALSE(std::filesystem::exists(bench.log("EEPROM.UP")));
    EXPECT_EQ(read_bytes(bench.image()), read_bytes(kSample));
}

}  // namespace
