// The image backups: their names, the limit of the folder, and the files
// that are not backups.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "link/backup.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "shell/directory.h"
#include "support/radiosim_process.h"

namespace fs = std::filesystem;
using test_support::RadioImage;

namespace {

// Binary mode keeps the bytes as they are on disk, so the string can be compared with an image. A
// file that cannot be opened gives an empty string, which fails the comparison instead of
// throwing.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string bytes_of(const RadioImage& image) { return std::string(image.begin(), image.end()); }

// 2026-12-24 10:31:07 in the zone of the test (UTC).
constexpr std::time_t kChristmasEve = 1798108267;

// Each test works in its own temporary directory and at a fixed time, which makes the file names
// predictable. SetUp leaves the images folder uncreated, so a backup kept in the first test also
// shows that the folder is made on demand.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        platform::set_env("TZ", "UTC");
        // The C library takes up the changed TZ here; the expected names hold UTC times whatever
        // the zone of the machine.
        tzset();
        mmi_put_directory(DIR_WORKING, dir_.path() + "/");
        platform::set_clock(&clock_);
        folder_ = dir_.path() + "/images";
    }
    // The clock was handed over by address and is a member of the fixture, so it has to be taken
    // out of use before the fixture is destroyed.
    void TearDown() override { platform::set_clock(nullptr); }

    test_support::TempDir dir_;
    platform::VirtualClock clock_{kChristmasEve};
    std::string folder_;
};

TEST_F(BackupTest, NamesTellTheTimeAndTheWayAndTheContentIsTheImage) {
    const RadioImage first = test_support::pattern_image(1);
    const RadioImage second = test_support::pattern_image(2);
    const RadioImage third = test_support::pattern_image(3);

    const BackupResult a = image_backup_keep(first, BackupWay::read);
    const BackupResult b = image_backup_keep(second, BackupWay::write);  // the same second
    clock_.advance(1000);
    const BackupResult c = image_backup_keep(third, BackupWay::write);
    ASSERT_TRUE(a.kept() && b.kept() && c.kept());

    EXPECT_EQ(a.path, folder_ + "/2026-12-24T10-31-07-read.bin");
    EXPECT_EQ(b.path, folder_ + "/2026-12-24T10-31-07-write-2.bin");
    EXPECT_EQ(c.path, folder_ + "/2026-12-24T10-31-08-write.bin");
    EXPECT_EQ(slurp(a.path), bytes_of(first));
    EXPECT_EQ(slurp(b.path), bytes_of(second));
    EXPECT_EQ(slurp(c.path), bytes_of(third));
    const std::vector<std::string> expected = {
        "2026-12-24T10-31-07-read.bin", "2026-12-24T10-31-07-write-2.bin", "2026-12-24T10-31-08-write.bin"};
    EXPECT_EQ(image_backups(folder_), expected);
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

TEST_F(BackupTest, TheTwoHundredAndFirstRemovesTheOldestAndNothingElse) {
    fs::create_directories(folder_);
    // Files that are no backups of ours stay whatever their number.
    std::ofstream(folder_ + "/notes.txt") << "radio 12\n";
    // Both names come close to a backup: this one has the right time and way but the wrong
    // extension. The next has a way that is neither read nor write, and its 1999 date would make
    // it the first to go if it counted.
    std::ofstream(folder_ + "/2026-12-24T10-31-07-read.txt") << "x";
    std::ofstream(folder_ + "/1999-01-01T00-00-00-copy.bin") << "x";

    std::string oldest, second;
    // The first backup has second 07 to itself, then the clock steps after i = 0, 3, 6 and so on.
    // Backups 1, 2 and 3 therefore share second 08, with mixed ways, and 4, 5 and 6 share 09.
    for (std::size_t i = 0; i < kBackupsKept; ++i) {
        const BackupResult r = image_backup_keep(test_support::pattern_image(static_cast<std::uint8_t>(i)),
                                                 i % 2 ? BackupWay::write : BackupWay::read);
        ASSERT_TRUE(r.kept());
        if (i == 0) oldest = r.path;
        if (i == 1) second = r.path;
        // Some backups share a second: the order comes from the suffix then.
        if (i % 3 == 0) clock_.advance(1000);
    }
    EXPECT_EQ(image_backups(folder_).size(), kBackupsKept);
    EXPECT_TRUE(fs::exists(oldest));

    const BackupResult newest = image_backup_keep(test_support::pattern_image(250), BackupWay::read);
    ASSERT_TRUE(newest.kept());
    EXPECT_FALSE(fs::exists(oldest));
    // The second oldest must survive, which shows that one file is removed for one file added.
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(newest.path));
    EXPECT_EQ(image_backups(folder_).size(), kBackupsKept);
    EXPECT_TRUE(fs::exists(folder_ + "/notes.txt"));
    EXPECT_TRUE(fs::exists(folder_ + "/2026-12-24T10-31-07-read.txt"));
    EXPECT_TRUE(fs::exists(folder_ + "/1999-01-01T00-00-00-copy.bin"));

    // A clock set back: the new backup sorts first, and stays; the oldest of the others goes.
    const std::string oldest_left = folder_ + "/" + image_backups(folder_).front();
    // One day is 86400 seconds, so this name begins with 2026-12-23 and sorts before the whole
    // folder. Removing simply the first name would delete the backup just made.
    platform::VirtualClock day_before{kChristmasEve - 86400};
    platform::set_clock(&day_before);
    const BackupResult early = image_backup_keep(test_support::pattern_image(251), BackupWay::write);
    ASSERT_TRUE(early.kept());
    EXPECT_TRUE(fs::exists(early.path));
    EXPECT_FALSE(fs::exists(oldest_left));
    EXPECT_EQ(image_backups(folder_).size(), kBackupsKept);
}

TEST_F(BackupTest, AFolderThatCannotHoldBackupsIsReportedNotFatal) {
    // "images" taken by a plain file.
    std::ofstream(folder_) << "not a folder";
    BackupResult r = image_backup_keep(test_support::pattern_image(), BackupWay::read);
    EXPECT_FALSE(r.kept());
    // On failure the path names the folder that could not be used, not a backup file, and the file
    // in its place keeps its content.
    EXPECT_EQ(r.path, folder_);
    EXPECT_EQ(slurp(folder_), "not a folder");

    // A working directory that does not exist.
    mmi_put_directory(DIR_WORKING, dir_.path() + "/gone/");
    r = image_backup_keep(test_support::pattern_image(), BackupWay::write);
    // The images folder is created when needed, but a missing working directory above it is not.
    EXPECT_FALSE(r.kept());
    EXPECT_FALSE(fs::exists(dir_.path() + "/gone"));
}

}  // namespace
