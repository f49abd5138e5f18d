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

#include "diag/write_message.h"
#include "files/datafile.h"
#include "radio/radio_data.h"
#include "screen/colour.h"
#include "shell/directory.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that CR LF pairs and image bytes come back unchanged. A file that cannot be
// opened gives an empty string rather than an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets its own scratch directory, and run() leaves the results of the latest call in
// out_ and err_, replacing those of the call before.
class ZaftoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = fs::path(ZAF_BIN_DIR) / "zaftool";
        // A fatal failure here makes gtest skip the test body, so no test goes on without the
        // program.
        ASSERT_TRUE(fs::exists(tool_)) << "build the zaftool target first";
        // The test name is part of the path, for example zaf_zaftool_CheckAndShow, so different
        // tests running at once do not share files.
        dir_ = fs::temp_directory_path() /
               ("zaf_zaftool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run that ended before TearDown may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        samples_ = fs::path(ZAF_SOURCE_DIR) / "resources" / "samples";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs zaftool with the package's resources as SYSTEM; returns the exit
    // status, standard output and standard error.
    int run(const std::string& args, const std::string& prefix = {}) {
        const std::string env = "SYSTEM='" + std::string(ZAF_SOURCE_DIR) + "/resources/' WORKING='" +
                                dir_.string() + "/' DATAFILE='" + dir_.string() + "/' ";
        // The prefix stands after the variable assignments and before the program, so a command
        // that switches user gets the environment too. The shell opens the redirections itself
        // before it starts that command, so out and err are written with the rights of the test
        // process, not those of the switched user.
        const std::string cmd = env + prefix + "'" + tool_.string() + "' " + args + " >'" + (dir_ / "out").string() +
                                "' 2>'" + (dir_ / "err").string() + "'";
        int status = std::system(cmd.c_str());
        out_ = slurp(dir_ / "out");
        err_ = slurp(dir_ / "err");
        // system() returns a wait status, not an exit code. An end other than a normal exit
        // becomes -1, which matches none of the statuses expected below.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Quotes a path for the shell, so blanks in it do not split the argument. The path itself must
    // hold no single quote.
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
    // Each of the 512 bytes takes three characters, two hex digits and a blank, and 32 line ends
    // take two each: 1536 + 64 = 1600. That makes 16 bytes a line.
    EXPECT_EQ(dump.size(), 512u * 3 + 32 * 2);
    EXPECT_EQ(dump.substr(0, 3), "ff ");
    ASSERT_EQ(run("decode " + q(dir_ / "EEPROM.UP") + " " + q(dir_ / "A.ZAF")), 0) << err_;
    ASSERT_EQ(run("encode " + q(dir_ / "A.ZAF") + " " + q(dir_ / "a.bin")), 0) << err_;
    EXPECT_EQ(slurp(dir_ / "a.bin"), slurp(samples_ / "WORKS12.BIN"));
}

TEST_F(ZaftoolTest, CheckAndShow) {
    EXPECT_EQ(run("check " + q(samples_ / "WORKS12.ZAF")), 0) << err_;
    ASSERT_EQ(run("show " + q(samples_ / "WORKS12.BIN")), 0) << err_;
    // The third column is the second less the first: 160.61250 - 156.01250 = +4.60000.
    EXPECT_NE(out_.find("156.01250  160.61250  +4.60000"), std::string::npos) << out_;
    EXPECT_NE(out_.find("103.5"), std::string::npos);
    EXPECT_NE(out_.find("ack 12312"), std::string::npos);
}

TEST_F(ZaftoolTest, FailuresGiveOneLineWithNumberAndText) {
    // A damaged checksum.
    std::string image = slurp(samples_ / "WORKS12.BIN");
    // Flipping the lowest bit always changes the byte, whatever its value, and leaves the image
    // size alone.
    image[100] = static_cast<char>(image[100] ^ 1);
    std::ofstream(dir_ / "bad.bin", std::ios::binary) << image;
    EXPECT_EQ(run("decode " + q(dir_ / "bad.bin") + " " + q(dir_ / "X.ZAF")), 1);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(err_.rfind("zaftool: error 342: ", 0), 0u) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1);
    // The prefix up to the blank after the number is 20 characters and the newline one more, so
    // more than 30 requires a message text of at least 10.
    EXPECT_GT(err_.size(), 30u);
    // A failed decode must not leave an output file behind.
    EXPECT_FALSE(fs::exists(dir_ / "X.ZAF"));

    // An inconsistent data set is not encoded: no channels.
    std::string data = slurp(samples_ / "WORKS12.ZAF");
    auto at = data.find("@C\r\n06");
    ASSERT_NE(at, std::string::npos);
    // Both strings are six characters long, so only the two count digits change and the rest of
    // the data keeps its place.
    data.replace(at, 6, "@C\r\n00");
    std::ofstream(dir_ / "EMPTY.ZAF", std::ios::binary) << data;
    EXPECT_EQ(run("check " + q(dir_ / "EMPTY.ZAF")), 1);
    EXPECT_EQ(err_.rfind("zaftool: error 030: ", 0), 0u) << err_;
    EXPECT_EQ(run("encode " + q(dir_ / "EMPTY.ZAF") + " " + q(dir_ / "e.bin")), 1);
    EXPECT_FALSE(fs::exists(dir_ / "e.bin"));

    EXPECT_EQ(run("show " + q(dir_ / "none.bin")), 1);
    EXPECT_EQ(err_.rfind("zaftool: error 302: ", 0), 0u) << err_;
    // Wrong usage, an unknown command or a missing argument, exits with 2, apart from the 1 of a
    // command that failed.
    EXPECT_EQ(run("frobnicate"), 2);
    EXPECT_EQ(run("encode only-one-argument"), 2);
}

// A write-protected file is refused by every writer with the same message:
// zaftool's image and data file outputs, the programmer's data files and its
// colour table. The writes run as an ordinary user (nobody, when the tests run
// as root) in a directory that user may write.
TEST_F(ZaftoolTest, EveryWriterRefusesAWriteProtectedFileWithOneMessage) {
    // With the directory open to everyone, a refusal can come only from the mode of the file
    // itself.
    fs::permissions(dir_, fs::perms::all);
    for (const char* name : {"out.bin", "OUT.ZAF", "colours.db"}) {
        std::ofstream(dir_ / name, std::ios::binary) << "kept";
        fs::permissions(dir_ / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string as_user = test_support::unprivileged_command_prefix();
    EXPECT_EQ(run("encode " + q(samples_ / "WORKS12.ZAF") + " " + q(dir_ / "out.bin"), as_user), 1);
    // Copied because the next run() overwrites err_, and the second writer must give exactly the
    // same text.
    const std::string refused = err_;
    EXPECT_EQ(refused.rfind("zaftool: error 326: This file, or its directory, may not be written.", 0), 0u) << refused;
    EXPECT_EQ(run("decode " + q(samples_ / "WORKS12.BIN") + " " + q(dir_ / "OUT.ZAF"), as_user), 1);
    EXPECT_EQ(err_, refused);

    mmi_put_directory(DIR_SYSTEM, std::string(ZAF_SOURCE_DIR) + "/resources/");
    ASSERT_EQ(data_file_read((samples_ / "WORKS12.ZAF").string()), 0);
    EXPECT_EQ(test_support::as_unprivileged_user([&] { return data_file_write((dir_ / "OUT.ZAF").string()); }),
              write_msg::kNotPermitted);
    // The colour table is saved under the system directory, so that is moved from the resources to
    // the scratch directory, where the protected colours.db lies.
    mmi_put_directory(DIR_SYSTEM, dir_.string() + "/");
    EXPECT_EQ(test_support::as_unprivileged_user([] {
                  // The message is asked for only when the save reports 1; any other result gives
                  // 0.
                  return mmi_save_colours() == 1 ? mmi_colours_save_message() : 0;
              }),
              write_msg::kNotPermitted);
    radio_data_defaults();
    // A refusal must also leave the old content whole, neither truncated nor replaced.
    for (const char* name : {"out.bin", "OUT.ZAF", "colours.db"}) EXPECT_EQ(slurp(dir_ / name), "kept") << name;
}

// An output that would replace its own input is refused, whatever the case
// of the name and through links; the input stays as it was.
TEST_F(ZaftoolTest, OutputThatIsTheInputIsRefused) {
    fs::copy_file(samples_ / "WORKS12.ZAF", dir_ / "X.ZAF");
    fs::copy_file(samples_ / "WORKS12.BIN", dir_ / "X.BIN");
    fs::create_symlink(dir_ / "X.ZAF", dir_ / "link.zaf");
    const std::string data = slurp(dir_ / "X.ZAF");
    const std::string image = slurp(dir_ / "X.BIN");
    // The four cases are the same path, a name differing only in case, a link as input with its
    // target as output, and the case variant again for decode.
    for (const std::string& args : {"encode " + q(dir_ / "X.ZAF") + " " + q(dir_ / "X.ZAF"),
                                    "encode " + q(dir_ / "X.ZAF") + " " + q(dir_ / "x.zaf") + " --hex",
                                    "encode " + q(dir_ / "link.zaf") + " " + q(dir_ / "X.ZAF"),
                                    "decode " + q(dir_ / "X.BIN") + " " + q(dir_ / "x.bin")}) {
        EXPECT_EQ(run(args), 1) << args;
        EXPECT_EQ(err_.rfind("zaftool: error 327: The output would replace the file it is made from.", 0), 0u) << args << ": " << err_;
    }
    EXPECT_EQ(slurp(dir_ / "X.ZAF"), data);
    EXPECT_EQ(slurp(dir_ / "X.BIN"), image);
    // The link must still be a link, not a regular file written in its place.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.zaf"));
}

}  // namespace
