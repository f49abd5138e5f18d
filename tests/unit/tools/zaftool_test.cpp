// zaftool run as a program on the sample data of the package.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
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
    int run(const std::string& args, const std::string& prefix = {}) {
        const std::string env = "SYSTEM='" + std::string(ZAF_SOURCE_DIR) + "/resources/' WORKING='" + dir_.string() +
                                "/' DATAFILE='" + dir_.string() + "/' ";
        const std::string cmd = env + prefix + "'" + tool_.string() + "' " + args + " >'" + (dir_ / "out").string() +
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
    EXPECT_NE(out_.find("acknowledge 12312"), std::string::npos) << out_;
    EXPECT_NE(out_.find("fixed call 12300"), std::string::npos) << out_;
    ASSERT_EQ(run("show " + q(samples_ / "WORKS12.ZAF")), 0) << err_;
    EXPECT_NE(out_.find("  Customer:      Northgate Water\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("  Notes line 1:  Repeater pair"), std::string::npos) << out_;
}

TEST_F(ZaftoolTest, ShowNamesEverySignallingFeatureAsTheChannelScreen) {
    // The sample with every feature switched on in signalling mode 2.
    std::string text = slurp(samples_ / "WORKS12.ZAF");
    const std::string mode2 = "01 01 00 00 00 00 00 00 00 00";
    const std::size_t at = text.find(mode2, text.find("@M"));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, mode2.size(), "01 01 00 00 01 01 01 01 01 01");
    std::ofstream(dir_ / "ALL.ZAF", std::ios::binary) << text;
    ASSERT_EQ(run("show " + q(dir_ / "ALL.ZAF")), 0) << err_;
    EXPECT_NE(out_.find("call decoder, acknowledge 12312, call encoder, fixed call 12300, group call, status call"),
              std::string::npos)
        << out_;
    for (const char* internal : {"m05", "m07", "m15", "m16"}) EXPECT_EQ(out_.find(internal), std::string::npos) << out_;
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

    EXPECT_EQ(run("frobnicate"), 2);
    EXPECT_EQ(run("encode only-one-argument"), 2);
}

// A write-protected file is refused by every writer with the same message:
// Ended by SIGTERM, SIGHUP or SIGINT while its output is still the temporary
// file (the preloaded fsync raises the signal), zaftool removes that file and
// leaves no output: nothing half written stays in the directory.
TEST_F(ZaftoolTest, AnEndingSignalInTheMiddleOfAWriteLeavesNoTemporaryFile) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string prefix = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" +
                                   std::string(FSYNC_SIGNAL_SHIM) + "' ZAF_FSYNC_SIGNAL=" + std::to_string(sig) + " ";
        EXPECT_NE(run("encode " + q(samples_ / "WORKS12.ZAF") + " " + q(dir_ / "OUT.bin"), prefix), 0) << err_;
        EXPECT_FALSE(fs::exists(dir_ / "OUT.bin"));
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find("zaftmp"), std::string::npos) << entry.path();
    }
}

// zaftool's image and data file outputs, the programmer's data files and its
// colour table. The writes run as an ordinary user (nobody, when the tests run
// as root) in a directory that user may write.
TEST_F(ZaftoolTest, EveryWriterRefusesAWriteProtectedFileWithOneMessage) {
    fs::permissions(dir_, fs::perms::all);
    for (const char* name : {"out.bin", "OUT.ZAF", "colours.db"}) {
        std::ofstream(dir_ / name, std::ios::binary) << "kept";
        fs::permissions(dir_ / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string as_user = test_support::unprivileged_command_prefix();
    // The same number and text for both outputs, each line naming its file.
    const std::string refused = ": cannot be written: the file or its directory is write-protected\n";
    EXPECT_EQ(run("encode " + q(samples_ / "WORKS12.ZAF") + " " + q(dir_ / "out.bin"), as_user), 1);
    EXPECT_EQ(err_, "zaftool: error 326: " + (dir_ / "out.bin").string() + refused);
    EXPECT_EQ(run("decode " + q(samples_ / "WORKS12.BIN") + " " + q(dir_ / "OUT.ZAF"), as_user), 1);
    EXPECT_EQ(err_, "zaftool: error 326: " + (dir_ / "OUT.ZAF").string() + refused);

    mmi_put_directory(DIR_SYSTEM, std::string(ZAF_SOURCE_DIR) + "/resources/");
    ASSERT_EQ(data_file_read((samples_ / "WORKS12.ZAF").string()), 0);
    EXPECT_EQ(test_support::as_unprivileged_user([&] { return data_file_write((dir_ / "OUT.ZAF").string()); }),
              write_msg::kNotPermitted);
    mmi_put_directory(DIR_SYSTEM, dir_.string() + "/");
    EXPECT_EQ(
        test_support::as_unprivileged_user([] { return mmi_save_colours() == 1 ? mmi_colours_save_message() : 0; }),
        write_msg::kNotPermitted);
    radio_data_defaults();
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
    for (const std::string& args : {"encode " + q(dir_ / "X.ZAF") + " " + q(dir_ / "X.ZAF"),
                                    "encode " + q(dir_ / "X.ZAF") + " " + q(dir_ / "x.zaf") + " --hex",
                                    "encode " + q(dir_ / "link.zaf") + " " + q(dir_ / "X.ZAF"),
                                    "decode " + q(dir_ / "X.BIN") + " " + q(dir_ / "x.bin")}) {
        EXPECT_EQ(run(args), 1) << args;
        EXPECT_EQ(err_.rfind("zaftool: error 327: ", 0), 0u) << args << ": " << err_;
        EXPECT_NE(err_.find(": would replace the file it is made from"), std::string::npos) << err_;
    }
    EXPECT_EQ(slurp(dir_ / "X.ZAF"), data);
    EXPECT_EQ(slurp(dir_ / "X.BIN"), image);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.zaf"));
}

// The sample data file with a seventh channel: more than this model holds.
std::string seven_channel_data(const std::string& data) {
    std::string text = data;
    text.replace(text.find("@C\r\n06"), 6, "@C\r\n07");
    text.replace(text.find("00 00 00 0000", text.find("06 01 01 0E60")), 13, "07 01 01 0648");
    return text;
}

// What the programmer refuses on reading a data file, zaftool refuses
// wherever it takes one: checking, encoding (and writing a radio, in the
// link tests). No output is left behind.
TEST_F(ZaftoolTest, DataSetsBeyondTheModelAreRefused) {
    std::ofstream(dir_ / "SEVEN.ZAF", std::ios::binary) << seven_channel_data(slurp(samples_ / "WORKS12.ZAF"));
    for (const std::string& args :
         {"check " + q(dir_ / "SEVEN.ZAF"), "encode " + q(dir_ / "SEVEN.ZAF") + " " + q(dir_ / "seven.bin")}) {
        EXPECT_EQ(run(args), 1) << args;
        EXPECT_EQ(err_.rfind("zaftool: error 025: " + (dir_ / "SEVEN.ZAF").string() + ": ", 0), 0u) << err_;
        EXPECT_FALSE(fs::exists(dir_ / "seven.bin"));
    }
}

// Images are checked as images: decoded, held against the model and the
// consistency check, as before writing them to a radio.
TEST_F(ZaftoolTest, CheckTakesAnImageAsAnImage) {
    ASSERT_EQ(run("check " + q(samples_ / "WORKS12.BIN")), 0) << err_;
    EXPECT_NE(out_.find("radio image, consistent"), std::string::npos) << out_;
    ASSERT_EQ(run("encode " + q(samples_ / "WORKS12.ZAF") + " " + q(dir_ / "EEPROM.UP") + " --hex"), 0) << err_;
    ASSERT_EQ(run("check " + q(dir_ / "EEPROM.UP")), 0) << err_;
    EXPECT_NE(out_.find("radio image"), std::string::npos) << out_;

    std::string image = slurp(samples_ / "WORKS12.BIN");
    image[100] = static_cast<char>(image[100] ^ 1);
    std::ofstream(dir_ / "bad.bin", std::ios::binary) << image;
    EXPECT_EQ(run("check " + q(dir_ / "bad.bin")), 1);
    EXPECT_EQ(err_.rfind("zaftool: error 342: " + (dir_ / "bad.bin").string() + ": ", 0), 0u) << err_;
}

// A data file is read whatever its length, as the programmer reads it.
TEST_F(ZaftoolTest, LongDataFilesAreRead) {
    std::string padding;
    while (padding.size() < 70 * 1024) padding += "-- notes of the workshop, kept before the first section\r\n";
    std::ofstream(dir_ / "LONG.ZAF", std::ios::binary) << padding << slurp(samples_ / "WORKS12.ZAF");
    EXPECT_EQ(run("check " + q(dir_ / "LONG.ZAF")), 0) << err_;
    ASSERT_EQ(run("encode " + q(dir_ / "LONG.ZAF") + " " + q(dir_ / "long.bin")), 0) << err_;
    EXPECT_EQ(slurp(dir_ / "long.bin"), slurp(samples_ / "WORKS12.BIN"));
}

// Faults of the files on the command line are told apart and name the file;
// an image that is none is not called a data file.
TEST_F(ZaftoolTest, FileFaultsNameTheFileAndTheFault) {
    fs::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "notes.txt") << "no image here\n";
    std::ofstream(dir_ / "secret.zaf") << "kept";
    fs::permissions(dir_ / "secret.zaf", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(dir_, fs::perms::all);
    struct Case {
        std::string args;
        std::string prefix;
        std::string line;  // the whole line after the prefix
    };
    const std::string none = (dir_ / "none.bin").string();
    const std::string folder = (dir_ / "folder").string();
    const std::string notes = (dir_ / "notes.txt").string();
    const Case cases[] = {
        {"show " + q(none), "", "301: " + none + ": no such file"},
        {"check " + q(folder), "", "329: " + folder + ": is a directory, not a file"},
        {"decode " + q(notes) + " " + q(dir_ / "A.ZAF"),
         "",
         "344: " + notes + ": is neither a 512-byte radio image nor a hex dump of one"},
        {"decode " + q(samples_ / "WORKS12.BIN") + " " + q(folder),
         "",
         "329: " + folder + ": is a directory, not a file"},
        {"show " + q(dir_ / "secret.zaf"),
         test_support::unprivileged_command_prefix(),
         "302: " + (dir_ / "secret.zaf").string() + ": cannot be read: Permission denied"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args, c.prefix), 1) << c.args;
        EXPECT_EQ(err_, "zaftool: error " + c.line + "\n") << c.args;
    }
    EXPECT_FALSE(fs::exists(dir_ / "A.ZAF"));
}

TEST_F(ZaftoolTest, CommandLineOptionsVersionAndResourceDirectory) {
    struct Case {
        std::string args;
        int status;
        std::string said;  // on standard error
    };
    const std::string data = q(samples_ / "WORKS12.ZAF");
    const Case cases[] = {
        {"encode " + data + " " + q(dir_ / "x.bin") + " --frob", 2, "zaftool: unknown option --frob\n"},
        {"check --hex " + data, 2, "zaftool: unknown option --hex\n"},
        {"--frob", 2, "zaftool: unknown option --frob\n"},
        {"encode " + data + " " + q(dir_ / "x.bin") + " --identity", 2, "zaftool: --identity needs a value\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.status) << c.args;
        EXPECT_EQ(err_.rfind(c.said, 0), 0u) << c.args << ": " << err_;
    }
    EXPECT_FALSE(fs::exists(dir_ / "x.bin"));

    EXPECT_EQ(run("--version"), 0);
    EXPECT_EQ(out_.rfind("zaftool 1.0", 0), 0u) << out_;

    // A command's usage line ends with its last word, with or without arguments.
    EXPECT_EQ(run("ports --help"), 0);
    EXPECT_EQ(out_.rfind("usage: zaftool ports\n", 0), 0u) << out_;
    EXPECT_EQ(run("read --help"), 0);
    EXPECT_EQ(out_.rfind("usage: zaftool read --port DEV OUT.ZAF\n", 0), 0u) << out_;

    // A resource directory that is not there is named as such, before any
    // text is looked for in it.
    const std::string nowhere = (dir_ / "nowhere").string();
    EXPECT_EQ(run("check " + data, "SYSTEM='" + nowhere + "' "), 1);
    EXPECT_EQ(err_.rfind("zaftool: SYSTEM names " + nowhere + "/, which does not exist; ", 0), 0u) << err_;
}

// show labels its columns with their units, names the user functions and
// leaves no blanks at the ends of its lines (an image carries no identity
// names, which left them before).
TEST_F(ZaftoolTest, ShowNamesUnitsAndUserFunctions) {
    ASSERT_EQ(run("show " + q(samples_ / "WORKS12.BIN")), 0) << err_;
    EXPECT_NE(out_.find("User functions   Fixed call, Loudspeaker, None, None\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("      MHz        MHz        MHz        kHz            Hz      Hz\n"), std::string::npos)
        << out_;
    EXPECT_NE(out_.find("Selective-call tones in Hz (16)"), std::string::npos) << out_;
    EXPECT_EQ(out_.find(" \n"), std::string::npos) << out_;
}

// The fixed parameter block's summary heads the output in show's own words
// (mixed classes, features not used); the special tone follows the
// selective-call tones, and only while a key has the emergency function.
TEST_F(ZaftoolTest, ShowSummarisesTheFixedBlock) {
    const fs::path images = fs::path(ZAF_SOURCE_DIR) / "tests" / "fixtures" / "images";
    const struct {
        const char* image;
        const char* head;
        const char* special_tone;
    } cases[] = {
        {"six_channels.bin",
         "Band             430 to 470 MHz\nChannel class    mixed\nStart channel    99\nTone length      531 ms\n"
         "User functions   Monitor, Scan, Scan and loudspeaker, Loudspeaker\n"
         "Signalling       in use, sub-audio tones in use\n\n",
         nullptr},
        {"scan_priority.bin",
         "Band             68 to 88 MHz\nChannel class    1 on all channels\nStart channel    3\n"
         "Tone length      0 ms\nUser functions   None, None, None, None\n"
         "Signalling       not used, sub-audio tones not used\n\n",
         nullptr},
        {"special_tone.bin",
         "Band             400 to 440 MHz\nChannel class    0 on all channels\nStart channel    10\n"
         "Tone length      35 ms\nUser functions   Emergency, None, Status call, Scan and loudspeaker\n"
         "Signalling       in use, sub-audio tones in use\n\n",
         "  G=1100 H=1200 J=1300 K=1350\nSpecial tone     1750 Hz\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("show " + q(images / c.image)), 0) << c.image << ": " << err_;
        EXPECT_EQ(out_.substr(0, std::string(c.head).size()), c.head) << c.image;
        if (c.special_tone) EXPECT_NE(out_.find(c.special_tone), std::string::npos) << out_;
        else EXPECT_EQ(out_.find("Special tone"), std::string::npos) << out_;
    }
}

}  // namespace
