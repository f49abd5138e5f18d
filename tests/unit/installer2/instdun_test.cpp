// INSTDUN as a user meets it: the real program with replies on standard
// input, in a directory holding the package's files; drive C: is the test's
// home directory, drive D: another directory.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../installer/installer_fixture.h"

namespace {

using namespace installer_test;
using test_support::ProgramResult;
using test_support::run_program;

// The order is that of the copy lines in the expected output. No name may exceed 12 characters,
// because the padding is computed as 12 minus its length in unsigned arithmetic.
const std::array<std::string, 14> kFiles = {"dun1.exe",
                                            "dun2.exe",
                                            "dtool.exe",
                                            "dtool.txt",
                                            "dunconf.exe",
                                            "dunwipe.exe",
                                            "duncomm.exe",
                                            "guide1.txt",
                                            "guide2.txt",
                                            "zafdun.cxt",
                                            "zafdun.txt",
                                            "zafdun.ref",
                                            "zafdun.bat",
                                            "notes.dun"};

// Printed at the start and once more above the closing message, whether or not the installation
// succeeded.
const std::string kBanner = "\n\n\n                  Installation program for ZAFDUN V 4.01   \n";
const std::string kStart = kBanner + "                    Abort the installation with CTRL-C\n\n\n";
const std::string kCompleted = kBanner + "\n                           Installation completed !\n\n\n";
// The prompts end without a line break and replies are not echoed, so the next text follows
// directly on the same output line. That is why the texts after a reply begin with their own line
// breaks.
const std::string kInterface =
    "     To which serial interface is QWDUN connected ?\n     Select serial interface  (1 or 2):  ";
const std::string kDrive =
    "\n     On which drive should be ZAFDUN  installed ?\n     Please select the drive for installation:  ";
const std::string kDirectory =
    "\n\n     In which directory should ZAFDUN be installed ?"
    "\n     Please enter the directory name (max. 8 characters):  ";
// After a refused name just this line is asked again, without the question above it that
// kDirectory holds.
const std::string kAskDirectory = "\n     Please enter the directory name (max. 8 characters):  ";

// The copy lines: each name right-aligned in 12 columns, then the copy's result.
std::string copy_lines(const std::string& missing = "") {
    // The blank after the last line break belongs to the heading, so the first copy line starts
    // with a blank and a tab, the others with a tab. "dun1.exe" has 8 characters and gets 4 blanks
    // in front.
    std::string text = "\n\n     Copying Files:\n ";
    for (const auto& name : kFiles) {
        text += "\t " + std::string(12 - name.size(), ' ') + name + ": ";
        // A missing file changes its own line alone; the copying goes on with the next name.
        text += name == missing ? "File not found - 0 file(s) copied\n" : "1 file(s) copied\n";
    }
    return text;
}

// The base class has already made the kit directory when this constructor fills it with the
// package. Each file's contents include its name, so a copy under a wrong name is noticed.
struct Site : Workspace {
    Site() {
        for (const auto& name : kFiles) write_file(kit() + "/" + name, "contents of " + name + "\n");
        fs::create_directory(path("d"));
        fs::create_directory(path("a"));
    }
    // Drives D and A are mapped to directories by variables, and E is left unmapped. A is mapped
    // so that its refusal cannot be put down to a missing directory.
    std::vector<std::string> drives() const { return env({"ZAF_DRIVE_D=" + path("d"), "ZAF_DRIVE_A=" + path("a")}); }
    ProgramResult run(const std::string& input, const std::string& program = bin("INSTDUN"),
                      const std::vector<std::string>& extra = {}) const {
        auto all = drives();
        all.insert(all.end(), extra.begin(), extra.end());
        return run_program({program, {}, input, kit(), all});
    }
};

// The expected setup.zaf has 104 bytes: the path filled up with zero bytes to 100, then 88, 0, the
// interface number and 0. "C:\DUN\zaf.dat\" has 15 characters and is followed by 85 zeros. The
// last four are given as a character list because a string literal would end at its first zero.
std::string setup_bytes(const std::string& path, int interface) {
    std::string bytes = path;
    bytes.resize(100, '\0');
    bytes += std::string{88, 0, static_cast<char>(interface), 0};
    return bytes;
}

TEST(Instdun, InstallsIntoANewDirectoryOnDriveC) {
    Site site;
    const auto run = site.run("1\nc\nDUN\n");
    EXPECT_EQ(run.out,
              kStart + kInterface + kDrive + "\n     ZAFDUN will be installed on drive c: \n" + kDirectory +
                  copy_lines() + kCompleted);
    EXPECT_EQ(run.status, 0);
    for (const auto& name : kFiles)
        EXPECT_EQ(read_file(site.in_home("DUN/" + name)), "contents of " + name + "\n") << name;
    // Despite its name, zaf.dat is a directory, and setup.zaf records its path with a capital
    // drive letter although the reply was "c".
    EXPECT_TRUE(fs::is_directory(site.in_home("DUN/zaf.dat")));
    EXPECT_EQ(read_file(site.in_home("DUN/setup.zaf")), setup_bytes("C:\\DUN\\zaf.dat\\", 1));
}

// "d:" shows that a colon after the drive letter is accepted. Refused drives are named as typed,
// "B" in capitals and "a" not. "123456789" has nine characters, one over the limit, and "Dun2"
// keeps its mixed case.
TEST(Instdun, RefusesWrongRepliesAndAsksAgain) {
    Site site;
    // 12 is no interface; A (even mapped), B and the unmapped E are no drives;
    // the names are too long, hold a separator or name no new directory.
    const auto run = site.run("12\n2\na\nB\ne\nd:\n123456789\na/b\na\\b\n..\n.\nDun2\n");
    EXPECT_EQ(run.out,
              kStart + kInterface +
                  "\n     Illegal interface number, only 1 or 2 !\n     Select serial interface  (1 or 2):  " + kDrive +
                  "\n     Illegal drive specification, can't install ZAFDUN on drive a: !"
                  "\n     Please select the drive for installation:  "
                  "\n     Illegal drive specification, can't install ZAFDUN on drive B: !"
                  "\n     Please select the drive for installation:  "
                  "\n     Illegal drive specification, can't install ZAFDUN on drive e: !"
                  "\n     Please select the drive for installation:  "
                  "\n     ZAFDUN will be installed on drive d: \n" +
                  kDirectory + "\n     You can enter max. 8 characters, directory can't be created" + kAskDirectory +
                  "\n     Character '/' not allowed, directory can't be created" + kAskDirectory +
                  "\n     Character '\\' not allowed, directory can't be created" + kAskDirectory +
                  "\n     Illegal path name, directory can't be created" + kAskDirectory +
                  "\n     Illegal path name, directory can't be created" + kAskDirectory + copy_lines() + kCompleted);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::is_directory(site.path("d/Dun2/zaf.dat")));
    EXPECT_EQ(read_file(site.path("d/Dun2/setup.zaf")), setup_bytes("D:\\Dun2\\zaf.dat\\", 2));
    // The refused drive A must stay untouched.
    EXPECT_FALSE(fs::exists(site.path("a/Dun2")));
    // Nothing landed in the drive's root or the directory above it.
    EXPECT_FALSE(fs::exists(site.path("d/setup.zaf")));
    EXPECT_FALSE(fs::exists(site.path("setup.zaf")));
}

// The question is expected just twice: "x" brings no message and no repeat. "no" leads back to the
// directory name, where DUN is given again, and "yes" then starts the copying.
TEST(Instdun, AnExistingDirectoryIsUsedOnlyWhenTheUserSaysSo) {
    Site site;
    // Writing this file creates DUN, and its old contents show later that it was overwritten.
    write_file(site.in_home("DUN/dun1.exe"), "old\n");
    // Each reply is a line: the words after the first are dropped, and a line
    // that is no Y or N is passed over.
    const auto run = site.run("1 2\nc drive\nDUN\nx\nno\nDUN\nyes\n");
    const std::string question = "\n     Directory exist, overwrite existing data  ? Y/N ";
    EXPECT_EQ(run.out,
              kStart + kInterface + kDrive + "\n     ZAFDUN will be installed on drive c: \n" + kDirectory + question +
                  kAskDirectory + question + copy_lines() + kCompleted);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(site.in_home("DUN/dun1.exe")), "contents of dun1.exe\n");
    EXPECT_TRUE(fs::is_directory(site.in_home("DUN/zaf.dat")));
    EXPECT_EQ(read_file(site.in_home("DUN/setup.zaf")), setup_bytes("C:\\DUN\\zaf.dat\\", 1));
    // These names are what would be left of "c drive", "no" and "yes" if the rest of a line were
    // taken as the next reply, which could then become a directory name.
    for (const char* stray : {"drive", "o", "es"}) EXPECT_FALSE(fs::exists(site.in_home(stray))) << stray;
}

// A failed copy does not cut the run short: setup.zaf is still written, the closing message lists
// the file, and the exit status is 1.
TEST(Instdun, AFileThatIsNotCopiedFailsTheInstallation) {
    Site site;
    fs::remove(site.kit() + "/notes.dun");
    const auto run = site.run("2\nc\nDUN\n");
    const std::string end = copy_lines("notes.dun") + kBanner +
                            "\n                         Installation NOT completed !\n\n"
                            "     These files could not be installed in c:\\DUN:\n"
                            "          notes.dun\n\n\n";
    // The check keeps the subtraction below from wrapping around when the output is too short.
    ASSERT_GE(run.out.size(), end.size());
    EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_file(site.in_home("DUN/setup.zaf")), setup_bytes("C:\\DUN\\zaf.dat\\", 2));
}

// The limit is inclusive: 1048576 bytes, 1024 times 1024, are enough and one byte less is refused.
// The space is checked before the directory question, so a refused drive ends the program without
// asking for a name.
TEST(Instdun, TheDriveNeedsOneMegabyteFree) {
    struct Case {
        const char* free;
        std::string shown;
        int status;
    };
    const std::vector<Case> cases = {
        {"1048575",
         "\n     Error:  Drive c: has not enough space to install ZAFDUN ! \n"
         "     (just 1048575 Bytes) ZAFDUN needs 1 MByte on your disk !\n",
         1},
        {"1048576", "\n     ZAFDUN will be installed on drive c: \n" + kDirectory + copy_lines() + kCompleted, 0},
        {"fail", "Error in CHECK_FREE, drive c: \n", 1},
    };
    for (const auto& c : cases) {
        Site site;
        // This program takes the free space from the variable, which makes the exact limit
        // testable; "fail" makes the query itself fail. All three cases get the same replies,
        // though the refused ones leave the directory name unread.
        const auto run = site.run("1\nc\nDUN\n", INSTDUN_SEAMS_BIN, {std::string("INSTDUN_TEST_FREE_BYTES=") + c.free});
        EXPECT_EQ(run.out, kStart + kInterface + kDrive + c.shown) << c.free;
        EXPECT_EQ(run.status, c.status) << c.free;
    }
}

// The input ends where the directory name is due. This must end the program with an error instead
// of an endless repeat of the question.
TEST(Instdun, TheEndOfTheRepliesEndsTheProgram) {
    Site site;
    const auto run = site.run("1\nc\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no more replies"), std::string::npos) << run.err;
}

}  // namespace
