// zaftool read and write run as a program against simulated radios.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/radiosim_process.h"

namespace fs = std::filesystem;
using test_support::RadioImage;
using test_support::RadiosimProcess;

namespace {

constexpr int kByteTimeoutMs = 150;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RadioImage sample_image() {
    RadioImage image{};
    EXPECT_TRUE(test_support::read_image_file(std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN", image));
    return image;
}

RadioImage erased_image() {
    RadioImage image;
    image.fill(0xFF);
    return image;
}

class ZaftoolLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = std::string(ZAF_BIN_DIR) + "/zaftool";
        ASSERT_TRUE(fs::exists(tool_)) << "build the zaftool target first";
        ASSERT_FALSE(dir_.path().empty());
    }

    // Starts a simulated radio on `image`, kept in the file `name`.
    void start(RadiosimProcess& sim, const std::string& name, const RadioImage& image,
               const std::vector<std::string>& args = {}) {
        ASSERT_TRUE(test_support::write_image_file(dir_.file(name), image));
        ASSERT_TRUE(sim.start(dir_.file(name), args)) << sim.error();
    }

    RadioImage image_of(const std::string& name) {
        RadioImage image{};
        EXPECT_TRUE(test_support::read_image_file(dir_.file(name), image));
        return image;
    }

    // Runs zaftool with the package's resources and a short time limit per
    // byte; the exit status, with standard output and error kept.
    int run(const std::string& args) {
        const std::string env = "SYSTEM='" + std::string(ZAF_SOURCE_DIR) + "/resources/' WORKING='" + dir_.path() +
                                "/' DATAFILE='" + dir_.path() +
                                "/' ZAF_BYTE_TIMEOUT_MS=" + std::to_string(kByteTimeoutMs) + " ";
        const std::string cmd = env + "'" + tool_ + "' " + args + " >'" + dir_.file("stdout") + "' 2>'" +
                                dir_.file("stderr") + "'";
        const auto start = std::chrono::steady_clock::now();
        int status = std::system(cmd.c_str());
        elapsed_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        out_ = slurp(dir_.file("stdout"));
        err_ = slurp(dir_.file("stderr"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string q(const std::string& s) { return "'" + s + "'"; }
    // The failure line "zaftool: error NNN: TEXT", its text filled in.
    bool has_error(int number) {
        char head[32];
        std::snprintf(head, sizeof head, "zaftool: error %03d: ", number);
        const auto at = err_.find(head);
        if (at == std::string::npos) return false;
        const std::string line = err_.substr(at, err_.find('\n', at) - at);
        return line.size() > std::string(head).size() + 10 && line.find('%') == std::string::npos;
    }

    test_support::TempDir dir_;
    std::string tool_;
    std::string out_, err_;
    double elapsed_ms_ = 0;
};

TEST_F(ZaftoolLinkTest, ReadThenWriteCopiesOneRadioIntoAnErasedOne) {
    RadiosimProcess source, target;
    start(source, "source.img", sample_image());
    start(target, "target.img", erased_image());

    ASSERT_EQ(run("read --port " + q(source.slave_path()) + " " + q(dir_.file("RADIO.ZAF"))), 0) << err_;
    EXPECT_TRUE(fs::exists(dir_.file("RADIO.ZAF")));
    EXPECT_NE(err_.find("reading the radio: 0/512 bytes"), std::string::npos) << err_;
    EXPECT_NE(err_.find("reading the radio: 512/512 bytes"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("error"), std::string::npos) << err_;

    ASSERT_EQ(run("write --port " + q(target.slave_path()) + " " + q(dir_.file("RADIO.ZAF"))), 0) << err_;
    EXPECT_NE(err_.find("writing the radio: 512/512 bytes"), std::string::npos) << err_;
    EXPECT_EQ(image_of("target.img"), image_of("source.img"));
    EXPECT_EQ(image_of("source.img"), sample_image());
}

TEST_F(ZaftoolLinkTest, ReadFailuresGiveTheirNumberAndWriteNoFile) {
    struct Case {
        std::vector<std::string> sim_args;
        int number;
    };
    const Case cases[] = {
        {{"--fault", "no-answer"}, 330},
        {{"--fault", "echo-m"}, 330},
        {{"--fault", "silent-from=100"}, 330},
        {{"--fault", "hangup=300"}, 330},
        {{"--kind", "2"}, 337},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sim_args.back());
        RadiosimProcess sim;
        start(sim, "radio.img", sample_image(), c.sim_args);
        EXPECT_EQ(run("read --port " + q(sim.slave_path()) + " " + q(dir_.file("OUT.ZAF"))), 1);
        EXPECT_TRUE(has_error(c.number)) << err_;
        EXPECT_FALSE(fs::exists(dir_.file("OUT.ZAF")));
        // A radio that stops answering costs a few time limits, not more.
        EXPECT_LT(elapsed_ms_, 20.0 * kByteTimeoutMs + 2000.0);
    }
}

TEST_F(ZaftoolLinkTest, KindZeroIsAWarningAndTheImageIsStillRead) {
    RadiosimProcess sim;
    start(sim, "radio.img", sample_image(), {"--kind", "0"});
    ASSERT_EQ(run("read --port " + q(sim.slave_path()) + " " + q(dir_.file("OUT.ZAF"))), 0) << err_;
    EXPECT_NE(err_.find("zaftool: warning 343: "), std::string::npos) << err_;
    EXPECT_TRUE(fs::exists(dir_.file("OUT.ZAF")));
}

TEST_F(ZaftoolLinkTest, WriteFailuresLeaveTheRadioAsItWas) {
    const std::string data = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF";
    struct Case {
        std::vector<std::string> sim_args;
        int number;
    };
    const Case cases[] = {
        {{"--fault", "no-answer"}, 330},
        {{"--fault", "echo-m"}, 330},
        {{"--fault", "silent-from=200"}, 330},
        {{"--kind", "2"}, 337},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sim_args.back());
        RadiosimProcess sim;
        start(sim, "radio.img", erased_image(), c.sim_args);
        EXPECT_EQ(run("write --port " + q(sim.slave_path()) + " " + q(data)), 1);
        EXPECT_TRUE(has_error(c.number)) << err_;
        EXPECT_EQ(image_of("radio.img"), erased_image());
        EXPECT_LT(elapsed_ms_, 20.0 * kByteTimeoutMs + 2000.0);
    }

    // An inconsistent data set (no channels) is refused before anything is sent.
    std::string text = slurp(data);
    const auto at = text.find("@C\r\n06");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 6, "@C\r\n00");
    std::ofstream(dir_.file("EMPTY.ZAF"), std::ios::binary) << text;
    RadiosimProcess sim;
    start(sim, "radio.img", erased_image());
    EXPECT_EQ(run("write --port " + q(sim.slave_path()) + " " + q(dir_.file("EMPTY.ZAF"))), 1);
    EXPECT_TRUE(has_error(30)) << err_;
    EXPECT_EQ(image_of("radio.img"), erased_image());

    // Seven channels are more than this model holds: a radio written with
    // them could not be read back, so nothing is sent.
    text = slurp(data);
    text.replace(text.find("@C\r\n06"), 6, "@C\r\n07");
    text.replace(text.find("00 00 00 0000", text.find("06 01 01 0E60")), 13, "07 01 01 0648");
    std::ofstream(dir_.file("SEVEN.ZAF"), std::ios::binary) << text;
    EXPECT_EQ(run("write --port " + q(sim.slave_path()) + " " + q(dir_.file("SEVEN.ZAF"))), 1);
    EXPECT_TRUE(has_error(25)) << err_;
    EXPECT_EQ(image_of("radio.img"), erased_image());
}

TEST_F(ZaftoolLinkTest, WrongEchoesStillSendTheWholeImageAndReport331) {
    RadiosimProcess sim;
    start(sim, "radio.img", erased_image(), {"--fault", "wrong-echo=200"});
    const std::string data = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF";
    EXPECT_EQ(run("write --port " + q(sim.slave_path()) + " " + q(data)), 1);
    EXPECT_TRUE(has_error(331)) << err_;
    // Every byte went out: the radio holds the whole image.
    EXPECT_EQ(image_of("radio.img"), sample_image());
}

// Each transfer keeps its image in the working directory's images folder,
// and a backup put back with write gives the radio the same image again.
TEST_F(ZaftoolLinkTest, ReadAndWriteKeepTheirImagesAndABackupWritesBack) {
    auto backups = [this] {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_.file("images"), ec)) found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    RadiosimProcess source;
    start(source, "source.img", sample_image());
    ASSERT_EQ(run("read --port " + q(source.slave_path()) + " " + q(dir_.file("RADIO.ZAF"))), 0) << err_;
    auto kept = backups();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].filename().string().find("-read"), std::string::npos);
    EXPECT_EQ(slurp(kept[0]), slurp(dir_.file("source.img")));
    EXPECT_NE(err_.find("image kept as " + kept[0].string()), std::string::npos) << err_;

    // The backup itself, written into an erased radio.
    RadiosimProcess target;
    start(target, "target.img", erased_image());
    ASSERT_EQ(run("write --port " + q(target.slave_path()) + " " + q(kept[0].string())), 0) << err_;
    EXPECT_EQ(image_of("target.img"), sample_image());
    kept = backups();
    ASSERT_EQ(kept.size(), 2u);
    const fs::path written = kept[0].filename().string().find("-write") != std::string::npos ? kept[0] : kept[1];
    EXPECT_EQ(slurp(written), slurp(dir_.file("target.img")));

    // A folder name taken by a file: the read goes on, and says no backup was kept.
    fs::remove_all(dir_.file("images"));
    std::ofstream(dir_.file("images")) << "a file";
    ASSERT_EQ(run("read --port " + q(source.slave_path()) + " " + q(dir_.file("AGAIN.ZAF"))), 0) << err_;
    EXPECT_NE(err_.find("zaftool: note: no backup of this image was kept in " + dir_.file("images") +
                        " (directory not found)\n"),
              std::string::npos)
        << err_;
    EXPECT_EQ(slurp(dir_.file("AGAIN.ZAF")), slurp(dir_.file("RADIO.ZAF")));
    EXPECT_EQ(slurp(dir_.file("images")), "a file");
}

TEST_F(ZaftoolLinkTest, PortDataFileAndArgumentErrors) {
    // A device that does not exist: 330 and a line naming the device.
    const std::string missing = dir_.file("no-such-tty");
    EXPECT_EQ(run("read --port " + q(missing) + " " + q(dir_.file("OUT.ZAF"))), 1);
    EXPECT_TRUE(has_error(330)) << err_;
    EXPECT_NE(err_.find(missing), std::string::npos) << err_;
    EXPECT_EQ(err_.find(missing), err_.rfind(missing)) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;

    // A COM name of no port is refused, not taken for COM1 or a device.
    EXPECT_EQ(run("read --port COM4 " + q(dir_.file("OUT.ZAF"))), 1);
    EXPECT_TRUE(has_error(330)) << err_;
    EXPECT_NE(err_.find("\"COM4\" is not a programming port"), std::string::npos) << err_;

    // A bare device name is taken under /dev.
    EXPECT_EQ(run("read --port zaf-no-such-tty " + q(dir_.file("OUT.ZAF"))), 1);
    EXPECT_TRUE(has_error(330)) << err_;
    EXPECT_NE(err_.find("/dev/zaf-no-such-tty"), std::string::npos) << err_;

    // The advice is the tool's own: it names the option, not the
    // programmer's environment variable.
    EXPECT_NE(err_.find("--port"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("PROG_PORT"), std::string::npos) << err_;

    // A data file that cannot be read fails before the port is touched.
    EXPECT_EQ(run("write --port " + q(missing) + " " + q(dir_.file("NONE.ZAF"))), 1);
    EXPECT_TRUE(has_error(301)) << err_;
    EXPECT_FALSE(has_error(330)) << err_;

    const std::string data = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF";
    EXPECT_EQ(run("read " + q(dir_.file("OUT.ZAF"))), 2);  // no --port
    EXPECT_EQ(run("read --port"), 2);
    EXPECT_EQ(run("read --port /dev/null A.ZAF B.ZAF"), 2);
    EXPECT_EQ(run("read --port /dev/null --identity 1 A.ZAF"), 2);  // write only
    EXPECT_NE(err_.find("unknown option --identity"), std::string::npos) << err_;
    EXPECT_EQ(run("write --port " + q(missing) + " " + q(data) + " --identity 100"), 2);
    // The sample's identity list is shorter than 99 entries.
    EXPECT_EQ(run("write --port " + q(missing) + " " + q(data) + " --identity 99"), 2);
}

}  // namespace
