// DOS paths through the drive map, native paths, and file names matched
// without regard to case.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/env.h"
#include "platform/paths.h"
#include "support/env_guard.h"

namespace fs = std::filesystem;
using platform::find_path_nocase;
using platform::native_path;

namespace {

using test_support::EnvGuard;

// A directory of the test's own, removed with all its contents when the object goes out of scope,
// also after a failed expectation.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/zaf-paths-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }
    void touch(const std::string& relative) const {
        // Opening a stream creates no directories, so the parents must be there first.
        fs::create_directories(fs::path(path_ + "/" + relative).parent_path());
        std::ofstream(path_ + "/" + relative) << "x";
    }

private:
    std::string path_;
};

TEST(NativePath, DriveLettersGoThroughTheMap) {
    EnvGuard home("HOME", "/home/tech");
    EnvGuard c("ZAF_DRIVE_C", std::nullopt);
    // The trailing slash checks that joining does not double the separator: d:\data becomes
    // /mnt/floppy/data.
    EnvGuard d("ZAF_DRIVE_D", "/mnt/floppy/");
    EnvGuard e("ZAF_DRIVE_E", std::nullopt);

    struct Case {
        const char* dos;
        std::optional<std::string> native;
    };
    // Letter case after the drive is kept as given. A path without a separator after the colon,
    // c:zaf, starts at the drive's root, and a slash followed by a backslash counts as one
    // separator.
    const Case cases[] = {
        {"c:\\zaf\\zafkor\\frames\\main.f", "/home/tech/zaf/zafkor/frames/main.f"},
        {"C:\\ZAF\\", "/home/tech/ZAF/"},
        {"c:\\", "/home/tech/"},
        {"c:zaf", "/home/tech/zaf"},
        {"d:\\data\\R1.ZAF", "/mnt/floppy/data/R1.ZAF"},
        {"D:/data", "/mnt/floppy/data"},
        {"e:\\x", std::nullopt},  // no mapping: the drive does not exist
        {"/opt/zaf/mmi.log", "/opt/zaf/mmi.log"},
        {"/opt/zaf/\\zafkor\\frames\\main.f", "/opt/zaf/zafkor/frames/main.f"},
        {"relative\\name.txt", "relative/name.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(native_path(c.dos), c.native) << c.dos;
}

TEST(NativePath, MappedCDriveWinsOverHome) {
    EnvGuard home("HOME", "/home/tech");
    EnvGuard c("ZAF_DRIVE_C", "/srv/dos-c");
    EXPECT_EQ(native_path("c:\\zaf\\"), "/srv/dos-c/zaf/");
}

TEST(NativePath, NoHomeMeansNoCDrive) {
    EnvGuard home("HOME", std::nullopt);
    EnvGuard c("ZAF_DRIVE_C", std::nullopt);
    // Without either variable the result is no path at all, not one that starts at the host's
    // root.
    EXPECT_EQ(native_path("c:\\zaf\\"), std::nullopt);
}

TEST(FindPathNocase, MatchesEveryComponentWithoutCase) {
    TempDir dir;
    dir.touch("Zafkor/Frames/MAIN.F");
    const std::string found = dir.path() + "/Zafkor/Frames/MAIN.F";

    EXPECT_EQ(find_path_nocase(found), found);
    EXPECT_EQ(find_path_nocase(dir.path() + "\\zafkor\\frames\\main.f"), found);
    EXPECT_EQ(find_path_nocase(dir.path() + "/ZAFKOR/frames/Main.f"), found);
    // A trailing separator is kept in the result, so a directory can be looked up as a prefix for
    // names.
    EXPECT_EQ(find_path_nocase(dir.path() + "/zafkor/frames/"), dir.path() + "/Zafkor/Frames/");
    EXPECT_EQ(find_path_nocase(dir.path() + "/zafkor/frames/other.f"), std::nullopt);
    // A component missing in the middle ends the search, even though the later names exist
    // elsewhere.
    EXPECT_EQ(find_path_nocase(dir.path() + "/nothing/frames/main.f"), std::nullopt);
}

TEST(FindPathNocase, ThroughADriveLetter) {
    TempDir dir;
    dir.touch("MMI/Message/mmimess.m");
    EnvGuard drive("ZAF_DRIVE_Q", dir.path());
    EXPECT_EQ(find_path_nocase("q:\\mmi\\message\\MMIMESS.M"), dir.path() + "/MMI/Message/mmimess.m");
    EnvGuard unmapped("ZAF_DRIVE_R", std::nullopt);
    EXPECT_EQ(find_path_nocase("r:\\mmi\\message\\mmimess.m"), std::nullopt);
}

// The three names differ in case alone, so the test needs a file system that tells case apart.
TEST(FindPathNocase, AnExactNameComesFirstThenTheSmallestVariant) {
    TempDir dir;
    dir.touch("a/Name.txt");
    dir.touch("a/NAME.txt");
    dir.touch("a/name.TXT");
    EXPECT_EQ(find_path_nocase(dir.path() + "/a/Name.txt"), dir.path() + "/a/Name.txt");
    // No exact match: the choice does not depend on the directory's order.
    EXPECT_EQ(find_path_nocase(dir.path() + "/a/name.txt"), dir.path() + "/a/NAME.txt");
}

TEST(FindPathNocase, RelativePaths) {
    TempDir dir;
    dir.touch("Sub/File.Txt");
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    // The result stays relative to the current directory and is not made absolute.
    EXPECT_EQ(find_path_nocase("sub\\file.txt"), "Sub/File.Txt");
    // The current directory belongs to the whole process, so it is put back before TempDir removes
    // the one in use.
    fs::current_path(old);
}

// The program's names are CP437; the host's are UTF-8. A name the program
// shows for a host file finds it, after every name that matches it as it is.
TEST(FindPathNocase, TheNameShownFindsAUtf8File) {
    TempDir dir;
    dir.touch("Data/M\u00fcller.ZAF");
    dir.touch("Data/Pr\u20acs.ZAF");
    dir.touch("Data/Pr?s.zaf");
    // Byte 0x81 is the u with diaeresis in CP437.
    EXPECT_EQ(find_path_nocase(dir.path() + "/data/m\x81ller.zaf"), dir.path() + "/Data/M\u00fcller.ZAF");
    // The euro sign has no CP437 form and is shown as a question mark, so both Pr files fit this
    // name. The one really spelled with a question mark wins, although its extension differs in
    // case.
    EXPECT_EQ(find_path_nocase(dir.path() + "/data/Pr?s.ZAF"), dir.path() + "/Data/Pr?s.zaf");
    // With that file gone, the euro file is the one left to match.
    std::filesystem::remove(dir.path() + "/Data/Pr?s.zaf");
    EXPECT_EQ(find_path_nocase(dir.path() + "/data/Pr?s.ZAF"), dir.path() + "/Data/Pr\u20acs.ZAF");
}

TEST(HostPathForWriting, ANewNameBecomesUtf8InTheDirectoryFound) {
    TempDir dir;
    dir.touch("Data/OLD.ZAF");
    using platform::host_path_for_writing;
    // A file that exists already is written under its own spelling, so no second file differing in
    // case appears beside it.
    EXPECT_EQ(host_path_for_writing(dir.path() + "/data/old.zaf"), dir.path() + "/Data/OLD.ZAF");
    // 0x94 and 0xE1 are the o with diaeresis and the sharp s. The literal is split because the e
    // that follows would be read as another hex digit.
    EXPECT_EQ(host_path_for_writing(dir.path() + "\\data\\Gr\x94\xe1"
                                                 "e.ZAF"),
              dir.path() + "/Data/Gr\u00f6\u00dfe.ZAF");
    // A missing directory still gives a path, unlike the unmapped drive below, so the failure is
    // left to the write itself.
    EXPECT_EQ(host_path_for_writing(dir.path() + "/none/NEW.ZAF"), dir.path() + "/none/NEW.ZAF");
    EnvGuard q("ZAF_DRIVE_Q", std::nullopt);
    EXPECT_EQ(host_path_for_writing("q:\\NEW.ZAF"), std::nullopt);
}

}  // namespace
