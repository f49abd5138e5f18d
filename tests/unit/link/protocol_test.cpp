/*
 * Runs the radio commands and whole image transfers against the simulator and compares the bytes
 * on both ends. start loads an EEPROM image and opens the port, an operation then returns 0 or a
 * message number, and file_image shows what the simulated radio has kept. Message 330 stands for
 * an exchange that broke off, with the cause held in radio_last_failure and radio_failure_text
 * until a later operation; 331 stands for a wrong echo after a write that was carried to its end.
 * A table of simulator faults covers the error paths, and the last tests check the hex log of a
 * transfer.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "link/port.h"
#include "link/protocol.h"
#include "link_fixture.h"
#include "platform/env.h"
#include "shell/directory.h"
#include "shell/flags.h"

using test_support::pattern_image;
using test_support::RadioImage;

namespace {

// Filling with 0xFF gives byte 0 a known value, which the write tests rely on to see that it was
// left alone.
RadioImage erased_image() {
    RadioImage image;
    image.fill(0xFF);
    return image;
}

}  // namespace

TEST_F(LinkTest, ReadsTheWholeImageByteForByteWithProgress) {
    RadioImage sent = pattern_image(3);
    start(sent);
    // Starts from zeros, so bytes the read failed to store would differ from the pattern.
    RadioImage got{};
    std::vector<int> progress;
    ASSERT_EQ(radio_read_image(got,
                               [&](int done, int total) {
                                   EXPECT_EQ(total, 512);
                                   progress.push_back(done);
                               }),
              0);
    EXPECT_EQ(got, sent);
    // At least one report must lie between the first at 0 and the last at 512, so that a progress
    // display moves during the transfer.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 512);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(LinkTest, WritesBytesOneTo511AndReadsThemBack) {
    start(erased_image());
    RadioImage image = pattern_image(7);
    // A start value of -1 tells a callback that never ran from one that reported 0.
    int last = -1;
    ASSERT_EQ(radio_write_image(image, [&](int done, int) { last = done; }), 0);
    // Progress counts up to the full image size, although only 511 bytes go over the line.
    EXPECT_EQ(last, 512);

    // Byte 0 is never sent: the radio keeps its own.
    RadioImage expected = image;
    expected[0] = 0xFF;
    EXPECT_EQ(file_image(), expected);

    RadioImage back{};
    ASSERT_EQ(radio_read_image(back), 0);
    EXPECT_EQ(back, expected);
}

TEST_F(LinkTest, PacedLineCarriesTheSameBytes) {
    start(erased_image(), {"--pace"});
    RadioImage image = pattern_image(11);
    ASSERT_EQ(radio_write_image(image), 0);
    RadioImage back{};
    ASSERT_EQ(radio_read_image(back), 0);
    // Changed only after the write, so the image handed over still had the pattern's own byte 0.
    // The radio must answer with its old 0xFF there.
    image[0] = 0xFF;
    EXPECT_EQ(back, image);
}

TEST_F(LinkTest, ShortCommandsAnswerTheirDigits) {
    start(pattern_image(), {"--kind", "7", "--mask", "4"});
    // 99 is no possible digit, so a command that returned 0 without storing its answer would be
    // noticed.
    std::uint8_t kind = 99, digit = 99;
    EXPECT_EQ(radio_query_kind(kind), 0);
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(radio_check(digit), 0);
    EXPECT_EQ(digit, 4);
    EXPECT_EQ(radio_squelch(), 0);
}

TEST_F(LinkTest, FirstReadOfACommandThrowsAwayALeftOverByte) {
    start(pattern_image(), {"--kind", "1", "--mask", "4"});
    // An m whose answer nobody reads leaves "4" waiting on the line; the
    // short first read of the next command still takes it.
    ASSERT_EQ(prog_port_put('m'), 0);
    // Gives the answer time to arrive before the next command starts. If it came later, the short
    // first read could end too early and the 4 would be taken for the kind.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::uint8_t kind = 99;
    EXPECT_EQ(radio_query_kind(kind), 0);
    // The stale byte would have made this 4, which is why the kind and the mask are set to
    // different digits.
    EXPECT_EQ(kind, 1);
}

// Each fault of the radio and the message the operation gives for it.
struct FaultCase {
    const char* name;
    std::vector<std::string> args;
    std::function<std::uint16_t()> operation;
    std::uint16_t expected;
    // The rows that expect 331 leave this at none, since a wrong echo is not recorded as a failure
    // of the link.
    LinkFailure failure = LinkFailure::none;  // why a 330 came
    const char* text = "";                    // part of the reason in words
};

// GoogleTest finds this by argument type and prints the case's name. Without it a failure would
// show the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LinkFaultTest : public LinkTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkFaultTest, GivesItsMessage) {
    const FaultCase& c = GetParam();
    start(pattern_image(), c.args);
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(c.operation(), c.expected);
    // Read straight after the operation, before another command can replace the record.
    EXPECT_EQ(radio_last_failure().kind, c.failure);
    const std::string text = radio_failure_text();
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    // The first and the last position are equal when the advice occurs once, and also when it does
    // not occur at all. Only a text that repeats it fails.
    if (c.expected == link_msg::kNoAnswer) {
        EXPECT_EQ(text.find("try again"), text.rfind("try again")) << text;
    }
    // Whatever the fault, the exchange ends soon after the byte that does not
    // come: the discarded first read and one failed wait, no more.
    EXPECT_LT(elapsed_ms(begin), 3.0 * kTestByteTimeoutMs + 1000);
}

namespace {

// These wrappers bring the commands to one signature without arguments, so that the table can hold
// them. The output values are dropped because the fault table looks only at the message and its
// reason.
std::uint16_t check_op() {
    std::uint8_t d = 0;
    return radio_check(d);
}
std::uint16_t kind_op() {
    std::uint8_t k = 0;
    return radio_query_kind(k);
}
std::uint16_t read_op() {
    RadioImage image{};
    return radio_read_image(image);
}
std::uint16_t write_op() { return radio_write_image(pattern_image(9)); }

}  // namespace

// Byte positions start at 0, but a write begins with byte 1, so equal positions give different
// counts. With silent-from=200 a read has received bytes 0 to 199, which is 200 of 512. With
// silent-from=300 a write has finished bytes 1 to 299, which is 299 of 511, and hangup=1 breaks
// off before the first byte is written.
INSTANTIATE_TEST_SUITE_P(
    Faults, LinkFaultTest,
    ::testing::Values(
        FaultCase{"EchoMIsNoAnswer", {"--fault", "echo-m"}, check_op, 330, LinkFailure::no_answer, "does not answer"},
        FaultCase{"CheckNoAnswer",
                  {"--fault", "no-answer"},
                  check_op,
                  330,
                  LinkFailure::no_answer,
                  "The radio does not answer. Check the cable"},
        FaultCase{"KindNoAnswer", {"--fault", "no-answer"}, kind_op, 330, LinkFailure::no_answer, "does not answer"},
        FaultCase{"ReadNoAnswer",
                  {"--fault", "no-answer"},
                  read_op,
                  330,
                  LinkFailure::no_answer,
                  "stopped answering after 0 of 512"},
        FaultCase{"WriteNoAnswer",
                  {"--fault", "no-answer"},
                  write_op,
                  330,
                  LinkFailure::no_answer,
                  "stopped answering after 0 of 511"},
        FaultCase{"SquelchNoAnswer",
                  {"--fault", "no-answer"},
                  radio_squelch,
                  330,
                  LinkFailure::no_answer,
                  "does not answer"},
        FaultCase{"ReadStopsMidway",
                  {"--fault", "silent-from=200"},
                  read_op,
                  330,
                  LinkFailure::no_answer,
                  "stopped answering after 200 of 512 bytes"},
        FaultCase{"WriteStopsMidway",
                  {"--fault", "silent-from=300"},
                  write_op,
                  330,
                  LinkFailure::no_answer,
                  "stopped answering after 299 of 511 bytes"},
        FaultCase{"ReadHangsUp",
                  {"--fault", "hangup=100"},
                  read_op,
                  330,
                  LinkFailure::hung_up,
                  "broke off after 100 of 512 bytes had arrived"},
        FaultCase{"WriteHangsUp",
                  {"--fault", "hangup=1"},
                  write_op,
                  330,
                  LinkFailure::hung_up,
                  "broke off after 0 of 511 bytes had been written"},
        FaultCase{"WrongEcho", {"--fault", "wrong-echo=100"}, write_op, 331},
        FaultCase{"WrongLastEcho", {"--fault", "wrong-echo=511"}, write_op, 331}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A radio answering every byte inside the limit per byte, but too slowly for
// the transfer as a whole: the paced line needs over a second, the limit here
// is a fraction of that.
TEST_F(LinkTest, TransferOverItsOverallLimitEndsAsTooSlow) {
    start(erased_image(), {"--pace"});
    // Longer than the 150 ms allowed for one byte, so a steady but slow radio passes each single
    // wait and is stopped by the total.
    platform::set_env("ZAF_TRANSFER_TIMEOUT_MS", "300");
    RadioImage image{};
    EXPECT_EQ(radio_read_image(image), 330);
    EXPECT_EQ(radio_last_failure().kind, LinkFailure::too_slow);
    // A count strictly between the ends shows that bytes were arriving when the limit struck,
    // which separates this case from a silent radio.
    EXPECT_GT(radio_last_failure().done, 0);
    EXPECT_LT(radio_last_failure().done, 512);
    EXPECT_NE(radio_failure_text().find("answered too slowly"), std::string::npos) << radio_failure_text();
    EXPECT_NE(radio_failure_text().find("latency timer"), std::string::npos) << radio_failure_text();

    // A radio of its own for the write: this one is still inside its read.
    sim.stop();
    prog_port_reset();
    start(erased_image(), {"--pace"});
    EXPECT_EQ(radio_write_image(pattern_image(2)), 330);
    EXPECT_EQ(radio_last_failure().kind, LinkFailure::too_slow);
    EXPECT_NE(radio_failure_text().find("answered too slowly"), std::string::npos) << radio_failure_text();
    // TearDown does not clear this variable, so the limit would otherwise stay in force for later
    // tests in the same process.
    platform::unset_env("ZAF_TRANSFER_TIMEOUT_MS");
    // The write that was cut off must not have changed the stored image.
    EXPECT_EQ(file_image(), erased_image());
}

TEST_F(LinkTest, WrongEchoStillSendsEveryRemainingByte) {
    // The two faults lie far apart. A write that gave up at byte 5 would leave the rest of the
    // file at 0xFF, so the comparison below shows that sending went on past both.
    start(erased_image(), {"--fault", "wrong-echo=5", "--fault", "wrong-echo=400"});
    RadioImage image = pattern_image(5);
    EXPECT_EQ(radio_write_image(image), 331);
    RadioImage expected = image;
    expected[0] = 0xFF;
    EXPECT_EQ(file_image(), expected);
}

TEST_F(LinkTest, InterruptedWriteLeavesTheRadioImageAsItWas) {
    RadioImage before = pattern_image(1);
    start(before, {"--fault", "silent-from=256"});
    // The radio falls silent at byte 256, after earlier bytes have been sent, yet none of them may
    // show up in the stored image.
    EXPECT_EQ(radio_write_image(pattern_image(2)), 330);
    EXPECT_EQ(file_image(), before);
}

TEST_F(LinkTest, HangUpFailsAtOnceAndLaterCommandsSayWhy) {
    start(pattern_image(), {"--fault", "hangup=50"});
    RadioImage image{};
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(radio_read_image(image), 330);
    // Only the discarded first read waits out its limit; the hang-up itself
    // is seen at once.
    EXPECT_LT(elapsed_ms(begin), 2.0 * kTestByteTimeoutMs + 1000);
    // Waiting for the simulator to end makes sure the other side of the line is gone before the
    // next command is tried.
    EXPECT_EQ(sim.wait_exit(5000), 0);

    std::uint8_t digit = 0;
    // This command meets a line that no longer exists. It must report 330 as usual, leave the port
    // closed and keep an error text that names the device.
    EXPECT_EQ(radio_check(digit), 330);
    EXPECT_FALSE(prog_port_is_open());
    EXPECT_NE(prog_port_error_text().find(sim.slave_path()), std::string::npos) << prog_port_error_text();
}

TEST_F(LinkTest, PortCanBeClosedAndOpenedAgain) {
    start(pattern_image(), {"--mask", "6"});
    std::uint8_t digit = 0;
    ASSERT_EQ(radio_check(digit), 0);
    prog_port_close();
    EXPECT_FALSE(prog_port_is_open());
    // Cleared so that the 6 expected below can only come from the second exchange.
    digit = 0;
    EXPECT_EQ(radio_check(digit), 0);  // reopened by the command
    EXPECT_EQ(digit, 6);
    // Opening a port that is already open succeeds, and the line still works afterwards.
    EXPECT_EQ(prog_port_open(), 0);
    EXPECT_EQ(radio_check(digit), 0);
}

TEST_F(LinkTest, DumpFlagLogsBothImagesInTheWorkingDirectory) {
    // The working directory and the dump flag are shared by the whole process, so the old
    // directory is kept and both are put back before the checks.
    std::string saved_dir;
    mmi_get_directory(DIR_WORKING, saved_dir);
    mmi_run_flags().dump = 1;
    // A DOS-form working directory goes through the drive map, matched
    // without regard to case: C: is the test's directory, ZAF its "zaf".
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("zaf")));
    platform::set_env("ZAF_DRIVE_C", dir.path());
    mmi_put_directory(DIR_WORKING, "C:\\ZAF\\");

    RadioImage image = pattern_image(4);
    start(image);
    RadioImage got{};
    EXPECT_EQ(radio_read_image(got), 0);
    // Writes back what was just read, so both logs must hold the same text, including byte 0,
    // which the write does not send.
    EXPECT_EQ(radio_write_image(got), 0);

    // Restored before the loop because a failing ASSERT there leaves the test at once and would
    // skip anything below it.
    mmi_run_flags().dump = 0;
    mmi_put_directory(DIR_WORKING, saved_dir);
    platform::unset_env("ZAF_DRIVE_C");

    for (const char* name : {kDumpUpName, kDumpDownName}) {
        // Binary mode keeps the log's line ends as they are for the exact comparison.
        std::ifstream in(dir.file(std::string("zaf/") + name), std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::stringstream content;
        content << in.rdbuf();
        EXPECT_EQ(content.str(), radio_dump_text(image)) << name;
        // On Linux the unconverted path is a valid file name, so a missed conversion would create
        // a file with backslashes in its name in the current directory.
        EXPECT_FALSE(std::filesystem::exists(std::string("C:\\ZAF\\") + name)) << name;
    }
}

TEST(LinkDump, HexLogFormat) {
    RadioImage image{};
    // The cast wraps at 256, so the values 0 to 255 come twice and the last byte is ff.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
    std::string text = radio_dump_text(image);
    // Each byte takes three characters, two for the digits and one space. Each of the 32 rows of
    // 16 bytes ends in a carriage return and a line feed, which makes 1536 + 64 = 1600.
    ASSERT_EQ(text.size(), 512u * 3 + 32 * 2);
    // Values below 16 are padded with a space, not a zero, and a row keeps the space after its
    // last byte.
    EXPECT_EQ(text.substr(0, 16 * 3 + 2), " 0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f \r\n");
    EXPECT_EQ(text.substr(16 * 3 + 2, 6), "10 11 ");
    EXPECT_EQ(text.substr(text.size() - 5), "ff \r\n");
}
