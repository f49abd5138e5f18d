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

const char* const kErrorFixture =
    "@302\n File cannot be used \nThe file %0 cannot be opened.\n%1\nTry %2 again.\n"
    "@330\n No answer \n%1 No answer from %0\n";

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

TEST_F(ZaftoolErrorTextTest, PlaceholdersAreFilledOrDropped) {
    // Nothing to fill: every placeholder and the blank it leaves go.
    EXPECT_EQ(run("show '" + dir_.file("none.bin") + "'"), 1);
    EXPECT_EQ(err_, "zaftool: error 302: The file cannot be opened. Try again.\n");

    // The port that cannot be opened fills %0 with why; %1 has no entry.
    const std::string missing = dir_.file("no-such-tty");
    EXPECT_EQ(run("read --port '" + missing + "' '" + dir_.file("OUT.ZAF") + "'"), 1);
    EXPECT_EQ(err_.rfind("zaftool: error 330: No answer from ", 0), 0u) << err_;
    EXPECT_NE(err_.find(missing), std::string::npos) << err_;
    EXPECT_EQ(err_.find('%'), std::string::npos) << err_;
}

}  // namespace
