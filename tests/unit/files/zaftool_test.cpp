// zaftool run as a program on the sample data of the package.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ZaftoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = fs::path(ZAF_BIN_DIR) / "zaftool";
        ASSERT_TRUE(fs::exists(tool_)) << "build the zaftool target first";
        dir_ = fs::temp_directory_path() /
               ("zaf_zaftool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        samples_ = fs::path(ZAF_SOURCE_DIR) / "resources" / "samples";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs zaftool with the package's resources as SYSTEM; returns the exit
    // status, standard output and standard error.
    int run(const std::string& args) {
        const std::string env = "SYSTEM='" + std::string(ZAF_SOURCE_DIR) + "/resources/' WORKING='" +
                                dir_.string() + "/' DATAFILE='" + dir_.string() + "/' ";
        const std::string cmd = env + "'" + tool_.string() + "' " + args + " >'" + (dir_ / "out").string() +
                                "' 2>'" + (dir_ / "err").string() + "'";
        int status = std::system(cmd.c_str());
        out_ = slurp(dir_ / "out");
        err_ = slurp(dir_ / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

    fs::path tool_, dir_, samples_;
    std::string out_, err_;
};

TEST_F(ZaftoolTest, DecodeThenEncodeGivesTheSampleImageBack) {
    const fs::path image = samples_ / "WORKS12.BIN";
    ASSERT_EQ(run("decode " + q(image) + " " + q(dir_ / "OUT.ZAF")), 0) << err_;
    ASSERT_EQ(run("encode " + q(dir_ / "OUT.ZAF") + " " + q(dir_ / "again.bin")), 0) << err_;
    EXPECT_EQ(slurp(dir_ / "again.bin"), slurp(image));
    // The sample data file itself encodes to the same image.
    ASSERT_EQ(run("encode " + q(samples_ / "WORKS12.ZAF") + " " + q(dir_ / "sample.bin")), 0) << err_;
    EXPECT_EQ(slurp(dir_ / "sample.bin"), slurp(image));
}

TEST_F(ZaftoolTest, HexDumpFormIsReadLikeTheRawImage) {
    ASSERT_EQ(run("encode " + q(samples_ / "WORKS12.ZAF") + " " + q(dir_ / "EEPROM.UP") + " --hex"), 0) << err_;
    const std::string dump = slurp(dir_ / "EEPROM.UP");
    EXPECT_EQ(dump.size(), 512u * 3 + 32 * 2);
    EXPECT_EQ(dump.substr(0, 3), "ff ");
    ASSERT_EQ(run("decode " + q(dir_ / "EEPROM.UP") + " " + q(dir_ / "A.ZAF")), 0) << err_;
    ASSERT_EQ(run("encode " + q(dir_ / "A.ZAF") + " " + q(dir_ / "a.bin")), 0) << err_;
    EXPECT_EQ(slurp(dir_ / "a.bin"), slurp(samples_ / "WORKS12.BIN"));
}

TEST_F(ZaftoolTest, CheckAndShow) {
    EXPECT_EQ(run("check " + q(samples_ / "WORKS12.ZAF")), 0) << err_;
    ASSERT_EQ(run("show " + q(samples_ / "WORKS12.BIN")), 0) << err_;
    EXPECT_NE(out_.find("156.01250  160.61250  +4.60000"), std::string::npos) << out_;
    EXPECT_NE(out_.find("103.5"), std::string::npos);
    EXPECT_NE(out_.find("ack 12312"), std::string::npos);
}

TEST_F(ZaftoolTest, FailuresGiveOneLineWithNumberAndText) {
    // A damaged checksum.
    std::string image = slurp(samples_ / "WORKS12.BIN");
    image[100] = static_cast<char>(image[100] ^ 1);
    std::ofstream(dir_ / "bad.bin", std::ios::binary) << image;
    EXPECT_EQ(run("decode " + q(dir_ / "bad.bin") + " " + q(dir_ / "X.ZAF")), 1);
    EXPECT_EQ(err_.rfind("zaftool: error 342: ", 0), 0u) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1);
    EXPECT_GT(err_.size(), 30u);
    EXPECT_FALSE(fs::exists(dir_ / "X.ZAF"));

    // An inconsistent data set is not encoded: no channels.
    std::string data = slurp(samples_ / "WORKS12.ZAF");
    auto at = data.find("@C\r\n06");
    ASSERT_NE(at, std::string::npos);
    data.replace(at, 6, "@C\r\n00");
    std::ofstream(dir_ / "EMPTY.ZAF", std::ios::binary) << data;
    EXPECT_EQ(run("check " + q(dir_ / "EMPTY.ZAF")), 1);
    EXPECT_EQ(err_.rfind("zaftool: error 030: ", 0), 0u) << err_;
    EXPECT_EQ(run("encode " + q(dir_ / "EMPTY.ZAF") + " " + q(dir_ / "e.bin")), 1);
    EXPECT_FALSE(fs::exists(dir_ / "e.bin"));

    EXPECT_EQ(run("show " + q(dir_ / "none.bin")), 1);
    EXPECT_EQ(err_.rfind("zaftool: error 302: ", 0), 0u) << err_;
    EXPECT_EQ(run("frobnicate"), 2);
    EXPECT_EQ(run("encode only-one-argument"), 2);
}

}  // namespace
