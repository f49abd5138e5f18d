// The debug log: lines appended only with logging on, each on disk at once,
// cut to 512 characters, and silence when the working directory is unusable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "shell/debuglog.h"
#include "shell/directory.h"
#include "shell/flags.h"
#include "support/other_user.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own fresh temporary directory, installed as DIR_WORKING, and starts from a
// default RunFlags. Both settings outlive a single test, so SetUp saves them and TearDown puts
// them back; otherwise the next test could start with logging on or with a directory that is gone.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/zaf-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        saved_flags_ = mmi_run_flags();
        mmi_get_directory(DIR_WORKING, saved_working_);
        mmi_put_directory(DIR_WORKING, dir_ + "/");
        mmi_run_flags() = RunFlags{};
    }
    void TearDown() override {
        mmi_run_flags() = saved_flags_;
        mmi_put_directory(DIR_WORKING, saved_working_);
        // Removing entries needs write access to the directory, so the owner's rights return first
        // in case a test ended with it read-only.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string log_file() const { return dir_ + "/mmi.log"; }
    // Reopens the file on every call, so it sees only what has reached the file; a missing file
    // reads as an empty string.
    std::string log() const {
        std::ifstream in(log_file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
    std::string saved_working_;
    RunFlags saved_flags_;
};

TEST_F(DebugLogTest, PathIsTheWorkingDirectoryAndMmiLog) {
    std::string path;
    ASSERT_EQ(mmi_log_path(path), 0);
    EXPECT_EQ(path, log_file());
}

TEST_F(DebugLogTest, NothingIsWrittenWithLoggingOff) {
    mmi_log("%s", "not written");
    EXPECT_FALSE(fs::exists(log_file()));
}

TEST_F(DebugLogTest, LinesAreAppendedAndOnDiskAtOnce) {
    mmi_run_flags().debug_logging = 1;
    mmi_log("%s: %s", "MMI", "first");
    EXPECT_EQ(log(), "MMI: first\n");
    mmi_log("value %d", 42);
    EXPECT_EQ(log(), "MMI: first\nvalue 42\n");
}

TEST_F(DebugLogTest, SwitchingLoggingOnStartsTheFileThere) {
    // Dropped for good: switching logging on later must not bring it back.
    mmi_log("before");
    mmi_run_flags().debug_logging = 1;
    mmi_log("after");
    EXPECT_EQ(log(), "after\n");
}

TEST_F(DebugLogTest, LongTextIsCutTo512Characters) {
    mmi_run_flags().debug_logging = 1;
    std::string text(700, 'x');
    mmi_log("%s", text.c_str());
    // The newline comes after the cut and is not counted in it: 700 characters in, 512 plus the
    // newline out, 513 bytes.
    EXPECT_EQ(log(), std::string(512, 'x') + "\n");
}

TEST_F(DebugLogTest, DeleteEmptiesTheLog) {
    mmi_run_flags().debug_logging = 1;
    mmi_log("old run");
    ASSERT_TRUE(fs::exists(log_file()));
    EXPECT_EQ(mmi_log_delete(), 0);
    EXPECT_FALSE(fs::exists(log_file()));
    // Logging must recreate the file after its deletion.
    mmi_log("new run");
    EXPECT_EQ(log(), "new run\n");
}

TEST_F(DebugLogTest, MissingWorkingDirectoryIsSilent) {
    mmi_run_flags().debug_logging = 1;
    mmi_put_directory(DIR_WORKING, dir_ + "/no/such/place/");
    mmi_log("lost");
    mmi_log_delete();
    // Checking the topmost missing directory catches the creation of any part of the path.
    EXPECT_FALSE(fs::exists(dir_ + "/no"));
}

TEST_F(DebugLogTest, LogThatCannotBeOpenedIsSilent) {
    // A directory under the log's name makes opening it for writing fail even for root, whom
    // permission bits would not stop.
    fs::create_directory(log_file());
    mmi_run_flags().debug_logging = 1;
    mmi_log("lost");
    EXPECT_TRUE(fs::is_directory(log_file()));
}

// Logged as an ordinary user (nobody, when the tests run as root), for whom
// the directory is read-only.
TEST_F(DebugLogTest, ReadOnlyWorkingDirectoryIsSilent) {
    fs::permissions(dir_,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    mmi_run_flags().debug_logging = 1;
    EXPECT_EQ(test_support::as_unprivileged_user([] {
                  mmi_log("lost");
                  return 0;
              }),
              0);
    EXPECT_FALSE(fs::exists(log_file()));
    // The start-up asks first, to say once that no logs can be kept.
    EXPECT_EQ(test_support::as_unprivileged_user([] { return mmi_log_directory_writable() ? 1 : 0; }), 0);
    // mkdtemp grants access to the owner alone, so the others' bits are needed when the probe runs
    // as nobody.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    EXPECT_EQ(test_support::as_unprivileged_user([] { return mmi_log_directory_writable() ? 1 : 0; }), 1);
}

}  // namespace
