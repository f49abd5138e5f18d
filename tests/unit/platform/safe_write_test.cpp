// Replacing a file through a temporary file beside it: contents, mode, links,
// the kinds of refusal, the leftovers of killed writers, concurrent writers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/safe_write.h"
#include "support/other_user.h"

namespace fs = std::filesystem;
using platform::WriteError;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spill(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class SafeWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zaf-write-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    std::set<std::string> names(const std::string& sub = {}) const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(sub.empty() ? dir_ : file(sub)))
            out.insert(entry.path().filename().string());
        return out;
    }
    // A pid that no process has now: a child that has ended and been waited for.
    static pid_t dead_pid() {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return pid;
    }
    std::string dir_;
};

TEST_F(SafeWriteTest, ReplacesTheFileWholeAndKeepsItsMode) {
    spill(file("a.bin"), "old contents");
    ::chmod(file("a.bin").c_str(), 0640);
    struct stat before {};
    ASSERT_EQ(::stat(file("a.bin").c_str(), &before), 0);
    ASSERT_EQ(platform::write_file_atomically(file("a.bin"), "new"), WriteError::none);
    struct stat after {};
    ASSERT_EQ(::stat(file("a.bin").c_str(), &after), 0);
    EXPECT_EQ(slurp(file("a.bin")), "new");
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the old one's place
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    // A new file gets the usual mode less the umask.
    const mode_t mask = ::umask(027);
    EXPECT_EQ(platform::write_file_atomically(file("b.bin"), "b"), WriteError::none);
    ::umask(mask);
    ASSERT_EQ(::stat(file("b.bin").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), (std::set<std::string>{"a.bin", "b.bin"}));
}

// A failing writer leaves the old file as it was and no temporary file; the
// fault is named by its kind.
TEST_F(SafeWriteTest, FailuresKeepTheOldFileAndNameTheFault) {
    spill(file("keep.bin"), "kept");
    const auto failing_with = [](int error) {
        return [error](int fd) {
            platform::write_all(fd, "half");
            errno = error;
            return false;
        };
    };
    EXPECT_EQ(platform::write_file_atomically(file("keep.bin"), failing_with(ENOSPC)), WriteError::disk_full);
    EXPECT_EQ(platform::write_file_atomically(file("keep.bin"), failing_with(EDQUOT)), WriteError::disk_full);
    EXPECT_EQ(platform::write_file_atomically(file("keep.bin"), failing_with(EIO)), WriteError::other);
    EXPECT_EQ(platform::write_file_atomically(file("keep.bin"), failing_with(0)), WriteError::other);
    EXPECT_EQ(slurp(file("keep.bin")), "kept");

    fs::create_directories(file("sub"));
    const struct {
        std::string path;
        WriteError want;
    } cases[] = {
        {file("missing/x.bin"), WriteError::no_directory},
        {file("keep.bin/x.bin"), WriteError::no_directory},  // a file where a directory should be
        {file("sub"), WriteError::is_directory},
        {file("sub/"), WriteError::is_directory},
        {file("nothing/"), WriteError::no_directory},
        {"", WriteError::no_directory},
        {"/dev/null", WriteError::other},  // no regular file
    };
    for (const auto& c : cases) EXPECT_EQ(platform::write_file_atomically(c.path, "x"), c.want) << c.path;
    EXPECT_EQ(names(), (std::set<std::string>{"keep.bin", "sub"}));
    EXPECT_TRUE(names("sub").empty());
}

// As an ordinary user (nobody, when the tests run as root): a write-protected
// file is refused even where the directory would allow renaming over it, and
// so is a new file in a write-protected directory.
TEST_F(SafeWriteTest, RefusesWhatTheUserMayNotWrite) {
    ::chmod(dir_.c_str(), 0777);
    spill(file("ro.bin"), "kept");
    ::chmod(file("ro.bin").c_str(), 0444);
    fs::create_directories(file("locked"));
    ::chmod(file("locked").c_str(), 0555);
    const auto write_as_user = [](const std::string& path) {
        return test_support::as_unprivileged_user(
            [&] { return static_cast<int>(platform::write_file_atomically(path, "new")); });
    };
    EXPECT_EQ(write_as_user(file("ro.bin")), static_cast<int>(WriteError::not_permitted));
    EXPECT_EQ(write_as_user(file("locked/new.bin")), static_cast<int>(WriteError::not_permitted));
    EXPECT_EQ(slurp(file("ro.bin")), "kept");
    EXPECT_EQ(names(), (std::set<std::string>{"locked", "ro.bin"}));
    EXPECT_TRUE(names("locked").empty());
}

// A copy has the source's bytes and permission bits (less the umask); a
// source that is not there, is no regular file or may not be read, and a
// target that cannot be written, are each told apart.
TEST_F(SafeWriteTest, CopiesAFileWithItsModeAndTellsWhatStoppedIt) {
    ::chmod(dir_.c_str(), 0777);
    spill(file("prog"), "#!/bin/sh\n");
    ::chmod(file("prog").c_str(), 0775);
    const mode_t mask = ::umask(022);
    const platform::CopyResult copied = platform::copy_file(file("prog"), file("copy"));
    ::umask(mask);
    EXPECT_TRUE(copied.ok());
    EXPECT_EQ(slurp(file("copy")), "#!/bin/sh\n");
    struct stat st {};
    ASSERT_EQ(::stat(file("copy").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);

    using Source = platform::CopyResult::Source;
    fs::create_directory(file("sub"));
    EXPECT_EQ(platform::copy_file(file("none"), file("x")).source, Source::missing);
    EXPECT_EQ(platform::copy_file(file("sub"), file("x")).source, Source::missing);
    const platform::CopyResult no_directory = platform::copy_file(file("prog"), file("gone/x"));
    EXPECT_EQ(no_directory.source, Source::read);
    EXPECT_EQ(no_directory.written, WriteError::no_directory);
    EXPECT_FALSE(no_directory.ok());

    spill(file("secret"), "s");
    ::chmod(file("secret").c_str(), 0200);
    EXPECT_EQ(test_support::as_unprivileged_user(
                  [&] { return static_cast<int>(platform::copy_file(file("secret"), file("sub/x")).source); }),
              static_cast<int>(Source::not_permitted));
    EXPECT_FALSE(fs::exists(file("x")));
    EXPECT_FALSE(fs::exists(file("sub/x")));
}

// A symbolic link is written through: the file it points to is replaced, the
// link stays a link. A link that points nowhere yet makes its file.
TEST_F(SafeWriteTest, WritesThroughSymbolicLinks) {
    fs::create_directories(file("real"));
    spill(file("real/data.bin"), "old");
    fs::create_symlink("real/data.bin", file("link.bin"));           // relative
    fs::create_symlink(file("link.bin"), file("link-to-link.bin"));  // absolute, to a link
    ASSERT_EQ(platform::write_file_atomically(file("link-to-link.bin"), "new"), WriteError::none);
    EXPECT_TRUE(fs::is_symlink(file("link.bin")));
    EXPECT_TRUE(fs::is_symlink(file("link-to-link.bin")));
    EXPECT_EQ(slurp(file("real/data.bin")), "new");
    EXPECT_EQ(names("real"), (std::set<std::string>{"data.bin"}));

    fs::create_symlink("real/later.bin", file("dangling.bin"));
    ASSERT_EQ(platform::write_file_atomically(file("dangling.bin"), "made"), WriteError::none);
    EXPECT_TRUE(fs::is_symlink(file("dangling.bin")));
    EXPECT_EQ(slurp(file("real/later.bin")), "made");

    fs::create_symlink("loop-b", file("loop-a"));
    fs::create_symlink("loop-a", file("loop-b"));
    EXPECT_EQ(platform::write_file_atomically(file("loop-a"), "x"), WriteError::other);
}

// An output that is its own input is refused, also through a link.
TEST_F(SafeWriteTest, RefusesToOverwriteItsInput) {
    spill(file("in.bin"), "input");
    fs::create_symlink(file("in.bin"), file("alias.bin"));
    EXPECT_EQ(platform::write_file_atomically(file("in.bin"), "x", file("in.bin")), WriteError::same_as_input);
    EXPECT_EQ(platform::write_file_atomically(file("alias.bin"), "x", file("in.bin")), WriteError::same_as_input);
    EXPECT_EQ(platform::write_file_atomically(file("in.bin"), "x", file("alias.bin")), WriteError::same_as_input);
    EXPECT_EQ(slurp(file("in.bin")), "input");
    EXPECT_EQ(platform::write_file_atomically(file("out.bin"), "x", file("in.bin")), WriteError::none);
    EXPECT_TRUE(platform::same_file(file("alias.bin"), file("in.bin")));
    EXPECT_FALSE(platform::same_file(file("out.bin"), file("in.bin")));
}

// The temporary files of a killed writer go at the next write into their
// directory; those of a writer still at work, and files of other names, stay.
TEST_F(SafeWriteTest, NextWriteRemovesTheLeftoversOfKilledWriters) {
    const std::string prefix = platform::temporary_prefix("data.ZAF");
    const std::string dead = prefix + std::to_string(dead_pid()) + "-Ab12cD";
    const std::string live = prefix + std::to_string(::getppid()) + "-xyzXYZ";
    const std::string stale = prefix + std::to_string(::getppid()) + "-oldold";
    const std::set<std::string> others = {
        prefix + "notes", ".data.ZAF.XXXXXX", "data.zaftmp-1-abcdef", prefix + "1-toolongname"};
    for (const std::string& name : {dead, live, stale}) spill(file(name), "half");
    for (const std::string& name : others) spill(file(name), "mine");
    // Older than any writer takes.
    const timespec long_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file(stale).c_str(), long_ago, 0), 0);

    ASSERT_EQ(platform::write_file_atomically(file("other.bin"), "x"), WriteError::none);
    std::set<std::string> want = others;
    want.insert(live);
    want.insert("other.bin");
    EXPECT_EQ(names(), want);
}

// Writers running at once each replace the file whole: it ends as one of
// them wrote it, and none leaves a temporary file behind.
TEST_F(SafeWriteTest, ConcurrentWritersNeverMixTheirContents) {
    constexpr int kWriters = 4;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string text(4096, static_cast<char>('a' + w));
            int failures = 0;
            for (int round = 0; round < 50; ++round)
                if (platform::write_file_atomically(file("shared.bin"), text) != WriteError::none) ++failures;
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string result = slurp(file("shared.bin"));
    ASSERT_EQ(result.size(), 4096u);
    EXPECT_EQ(result, std::string(4096, result[0]));
    EXPECT_EQ(names(), (std::set<std::string>{"shared.bin"}));
}

}  // namespace
