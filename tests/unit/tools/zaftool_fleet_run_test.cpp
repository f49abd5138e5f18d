// zaftool write --verify and zaftool fleet run as programs against radiosim:
// a fleet of simulated radios programmed one after another from an identity
// list, each write read back, every radio logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/radiosim_process.h"

namespace fs = std::filesystem;
using test_support::RadioImage;
using test_support::RadiosimProcess;

namespace {

std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

class ZaftoolFleetRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            fs::copy_file(std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN", dir_.file("radio.img")));
        std::ofstream(dir_.file("ids.csv")) << "Entry,Name,Digits\n0,Own,12312\n1,Vehicle 1,11111\n"
                                               "2,Vehicle 2,22222\n3,Vehicle 3,33333\n";
        const auto made = zaftool({"import-ids",
                                   std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF",
                                   dir_.file("ids.csv"),
                                   dir_.file("FLEET.ZAF")});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    std::vector<std::string> env() const {
        return {"SYSTEM=" + std::string(ZAF_SOURCE_DIR) + "/resources/",
                "WORKING=" + dir_.path() + "/",
                "PATH=/usr/bin:/bin",
                "ZAF_BYTE_TIMEOUT_MS=150"};
    }
    test_support::ProgramResult zaftool(std::vector<std::string> args) {
        return test_support::run_program(
            {std::string(ZAF_BIN_DIR) + "/zaftool", std::move(args), "", dir_.path(), env()});
    }
    void start(RadiosimProcess& sim, const std::vector<std::string>& args) {
        ASSERT_TRUE(sim.start(dir_.file("radio.img"), args)) << sim.error();
    }
    RadioImage image(const std::string& name) {
        RadioImage img{};
        EXPECT_TRUE(test_support::read_image_file(dir_.file(name), img)) << name;
        return img;
    }
    // The image the data set gives with identity entry `entry`, as encode makes it.
    RadioImage encoded(int entry) {
        const std::string out = dir_.file("entry" + std::to_string(entry) + ".bin");
        const auto made = zaftool({"encode", dir_.file("FLEET.ZAF"), out, "--identity", std::to_string(entry)});
        EXPECT_EQ(made.status, 0) << made.err;
        return image(fs::path(out).filename());
    }
    std::vector<std::string> log_rows() { return lines_of(slurp(dir_.file("log.csv"))); }

    test_support::TempDir dir_;
};

// Bytes 1 to 511: byte 0 never goes to the radio.
bool same_written_part(const RadioImage& a, const RadioImage& b) {
    return std::equal(a.begin() + 1, a.end(), b.begin() + 1);
}

TEST_F(ZaftoolFleetRunTest, VerifiedWriteConfirmsOrNamesTheFirstByteThatDiffers) {
    {
        RadiosimProcess sim;
        start(sim, {});
        const auto r = zaftool({"write", "--port", sim.slave_path(), "--verify", dir_.file("FLEET.ZAF")});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("written to the radio on " + sim.slave_path() + " and verified"), std::string::npos)
            << r.out;
        EXPECT_NE(r.err.find("reading the radio back: 512/512 bytes"), std::string::npos) << r.err;
    }
    fs::remove_all(dir_.file("images"));
    RadiosimProcess sim;
    start(sim, {"--fault", "bad-cell=40", "--fault", "bad-cell=90"});
    const auto r = zaftool({"write", "--port", sim.slave_path(), "--verify", dir_.file("FLEET.ZAF")});
    EXPECT_EQ(r.status, 1);
    const RadioImage sent = encoded(0);
    char told[96];
    std::snprintf(told, sizeof told, "first at byte 40 (written 0x%02X, read 0x%02X)", sent[40], sent[40] ^ 0xFF);
    EXPECT_NE(r.err.find("zaftool: error 356: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(told), std::string::npos) << r.err;
    // Both images are kept: the one written and the one read back.
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(dir_.file("images"))) kept.push_back(e.path().filename());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& n) { return n.find("-write") != n.npos; }),
              1);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& n) { return n.find("-read") != n.npos; }),
              1);
}

TEST_F(ZaftoolFleetRunTest, ShowChangesListsWhatTheWriteChangesInTheRadio) {
    RadiosimProcess sim;
    start(sim, {});
    // Against the radio's own image: only the identity the radio gets (the
    // list and the administration texts stay in the data file).
    auto r = zaftool({"write",
                      "--port",
                      sim.slave_path(),
                      dir_.file("FLEET.ZAF"),
                      "--identity",
                      "2",
                      "--show-changes",
                      "--against",
                      dir_.file("radio.img")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find(dir_.file("FLEET.ZAF") + ": written")),
              "Decoder identities, entry 0: 12312 -> 22222\n");
    r = zaftool({"write",
                 "--port",
                 sim.slave_path(),
                 dir_.file("radio.img"),
                 "--show-changes",
                 "--against",
                 dir_.file("radio.img")});
    EXPECT_EQ(r.out.find("no changes against " + dir_.file("radio.img")), 0u) << r.out;
    r = zaftool({"write", "--port", sim.slave_path(), dir_.file("FLEET.ZAF"), "--show-changes"});
    EXPECT_EQ(r.status, 2);
}

TEST_F(ZaftoolFleetRunTest, ThreeRadiosGetEntriesOneToThreeAndTheLogHasARowForEach) {
    RadiosimProcess sim;
    start(sim, {"--fleet", "3"});
    const auto r = zaftool(
        {"fleet", "--port", sim.slave_path(), dir_.file("FLEET.ZAF"), "--log", dir_.file("log.csv")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Connect the radio for entry 1, Vehicle 1, 11111\ndone: unplug it\n"
                         "Connect the radio for entry 2, Vehicle 2, 22222\ndone: unplug it\n"
                         "Connect the radio for entry 3, Vehicle 3, 33333\ndone: unplug it\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("fleet: 3 ok, 0 failed, 0 not done"), std::string::npos) << r.out;

    const auto rows = log_rows();
    ASSERT_EQ(rows.size(), 4u) << slurp(dir_.file("log.csv"));
    EXPECT_EQ(rows[0], "Time,Entry,Name,Digits,Result,Backup,SHA-256");
    const char* digits[] = {"11111", "22222", "33333"};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const std::string& row = rows[static_cast<std::size_t>(k)];
        EXPECT_NE(row.find("," + std::to_string(k) + ",Vehicle " + std::to_string(k) + "," + digits[k - 1] + ",ok,"),
                  std::string::npos)
            << row;
        // The backup named in the row is in the images folder, with its digest.
        const std::string backup = row.substr(0, row.rfind(',')).substr(row.substr(0, row.rfind(',')).rfind(',') + 1);
        EXPECT_TRUE(fs::exists(dir_.file("images/" + backup))) << backup;
        const auto sum = test_support::run_program(
            {"/usr/bin/sha256sum", {"images/" + backup}, "", dir_.path(), env()});
        EXPECT_EQ(row.substr(row.rfind(',') + 1), sum.out.substr(0, 64)) << row;
        // Radio k holds the data set with entry k as its own identity.
        EXPECT_TRUE(same_written_part(image("radio.img." + std::to_string(k)), encoded(k)));
    }
}

TEST_F(ZaftoolFleetRunTest, AFailedFirstRadioIsLoggedAndItsEntryIsDoneOnTheNext) {
    RadiosimProcess sim;
    start(sim, {"--fleet", "4", "--fault", "wrong-echo=40"});
    const auto r = zaftool(
        {"fleet", "--port", sim.slave_path(), dir_.file("FLEET.ZAF"), "--entries", "1-3", "--log", dir_.file("log.csv")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("failed: unplug it; entry 1 is offered again\nConnect the radio for entry 1"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("fleet: 3 ok, 1 failed, 0 not done"), std::string::npos) << r.out;
    const auto rows = log_rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(rows[1].find(",1,Vehicle 1,11111,error 331: "), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find(",1,Vehicle 1,11111,ok,"), std::string::npos) << rows[2];
    EXPECT_TRUE(same_written_part(image("radio.img.2"), encoded(1)));
    EXPECT_TRUE(same_written_part(image("radio.img.4"), encoded(3)));
}

TEST_F(ZaftoolFleetRunTest, EachFaultOfTheFirstRadioLeavesTheEntryToTheNext) {
    struct Case {
        const char* fault;
        const char* first_row;  // the failed radio's row from its result on; none when it is passed over
    };
    const Case cases[] = {
        // Broken off mid-write: no image was kept, so the row names none and has no digest.
        {"silent-from=100", ",1,Vehicle 1,11111,\"error 330: The radio stopped answering after 99 of 511 bytes."},
        {"bad-cell=40", ",1,Vehicle 1,11111,\"error 356: "},
        // A line that only echoes has no radio behind it: nothing to log, the next radio is done.
        {"echo-m", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        fs::remove(dir_.file("log.csv"));
        RadiosimProcess sim;
        start(sim, {"--fleet", "4", "--fault", c.fault});
        const auto r = zaftool(
            {"fleet", "--port", sim.slave_path(), dir_.file("FLEET.ZAF"), "--entries", "1-2", "--log", "log.csv"});
        EXPECT_EQ(r.status, 0) << r.err;
        const auto rows = log_rows();
        ASSERT_EQ(rows.size(), c.first_row ? 4u : 3u) << slurp(dir_.file("log.csv"));
        if (c.first_row) {
            EXPECT_NE(rows[1].find(c.first_row), std::string::npos) << rows[1];
            if (std::string(c.fault).starts_with("silent")) {
                EXPECT_TRUE(rows[1].ends_with(",,")) << rows[1];
            }
        }
        EXPECT_NE(rows[rows.size() - 2].find(",1,Vehicle 1,11111,ok,"), std::string::npos);
        EXPECT_NE(rows.back().find(",2,Vehicle 2,22222,ok,"), std::string::npos);
    }
    // A hangup ends the pseudo-terminal itself, so no fleet could follow it.
    const auto refused = test_support::run_program(
        {std::string(ZAF_BIN_DIR) + "/radiosim",
         {"--image", dir_.file("radio.img"), "--fleet", "2", "--fault", "hangup=5"},
         "",
         dir_.path(),
         env()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("hangup"), std::string::npos) << refused.err;
}

TEST_F(ZaftoolFleetRunTest, CtrlCEndsTheRunWithTheLogCompleteAndStatusOne) {
    RadiosimProcess sim;
    start(sim, {"--fleet", "1"});
    // One radio only: once it is done the tool waits for the next, and is interrupted.
    const std::string tool = std::string(ZAF_BIN_DIR) + "/zaftool";
    const std::string script = "'" + tool + "' fleet --port '" + sim.slave_path() +
                               "' FLEET.ZAF --log log.csv & pid=$!;"
                               " n=0; while ! grep -q ',ok,' log.csv 2>/dev/null && [ $n -lt 600 ]; do sleep 0.1;"
                               " n=$((n+1)); done; kill -INT $pid; wait $pid";
    const auto r = test_support::run_program({"/bin/sh", {"-c", script}, "", dir_.path(), env()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("fleet: 1 ok, 0 failed, 2 not done (stopped)"), std::string::npos) << r.out;
    const auto rows = log_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1].find(",1,Vehicle 1,11111,ok,"), std::string::npos);
}

TEST_F(ZaftoolFleetRunTest, WithoutFurtherIdentitiesTheOwnOneIsWrittenAndAnEmptyNameIsLeftOut) {
    RadiosimProcess sim;
    start(sim, {"--fleet", "1"});
    // The sample image holds the own identity only, without a name.
    const auto r = zaftool(
        {"fleet", "--port", sim.slave_path(), std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Connect the radio for entry 0, 12312\ndone: unplug it\nfleet: 1 ok, 0 failed, 0 not done\n");
}

TEST_F(ZaftoolFleetRunTest, EntriesBeyondTheListAreAUsageError) {
    for (const char* entries : {"2-9", "3-1", "x"}) {
        SCOPED_TRACE(entries);
        const auto r = zaftool({"fleet", "--port", "/dev/null", dir_.file("FLEET.ZAF"), "--entries", entries});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("--entries"), std::string::npos) << r.err;
    }
}

}  // namespace
