// zaftool's failure lines fill the placeholders of the error texts: an entry
// the tool has goes in, any other placeholder goes away with its blank. The
// error file is a fixture whose texts are mostly placeholders.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/radiosim_process.h"

namespace fs = std::filesystem;

namespace {

const char* const kErrorFixture = "@342\n Checksum \nThe image %0 has a wrong checksum.\n%1\nRead %2 again.\n";

class ZaftoolErrorTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = std::string(ZAF_BIN_DIR) + "/zaftool";
        ASSERT_TRUE(fs::exists(tool_)) << "build the zaftool target first";
        fs::create_directories(dir_.file("system/zafkor/error"));
        std::ofstream(dir_.file("system/zafkor/error/zafkor.e"), std::ios::binary) << kErrorFixture;
    }

    // Runs zaftool with the fixture as its system directory; the exit status,
    // standard error kept.
    int run(const std::string& args) {
        const std::string env = "SYSTEM='" + dir_.file("system") + "/' WORKING='" + dir_.path() + "/' DATAFILE='" +
                                dir_.path() + "/' ZAF_BYTE_TIMEOUT_MS=100 ";
        const std::string cmd = env + "'" + tool_ + "' " + args + " >/dev/null 2>'" + dir_.file("stderr") + "'";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir_.file("stderr"), std::ios::binary);
        err_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test_support::TempDir dir_;
    std::string tool_;
    std::string err_;
};

TEST_F(ZaftoolErrorTextTest, PlaceholdersAreDroppedAndAMissingTextIsSaidSo) {
    const std::string sample = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.BIN";
    std::ifstream in(sample, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(image.size(), 512u);

    // Nothing to fill: every placeholder and the blank it leaves go.
    image[100] = static_cast<char>(image[100] ^ 1);
    std::ofstream(dir_.file("bad.bin"), std::ios::binary) << image;
    EXPECT_EQ(run("check '" + dir_.file("bad.bin") + "'"), 1);
    EXPECT_EQ(err_, "zaftool: error 342: " + dir_.file("bad.bin") + ": The image has a wrong checksum. Read again.\n");

    // A number the error file has no text for: the line says where the
    // text was looked for. (More than 100 channels: 410.)
    image[100] = static_cast<char>(image[100] ^ 1);
    image[1] = static_cast<char>(image[1] - (0x7F - image[23]));
    image[23] = 0x7F;
    std::ofstream(dir_.file("wide.bin"), std::ios::binary) << image;
    EXPECT_EQ(run("check '" + dir_.file("wide.bin") + "'"), 1);
    EXPECT_EQ(err_,
              "zaftool: error 410: " + dir_.file("wide.bin") +
                  ": no text for this number: the error file zafkor\\error\\zafkor.e under " + dir_.file("system") +
                  "/ has none\n");
}

}  // namespace
