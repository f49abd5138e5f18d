// CFG__KOR installing from a kit: the dialogue of install mode, the
// directories it makes, the four extractions and their failures. The kits are
// small: stand-ins for the programs, texts and databases, packed by lzhpack.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "installer_fixture.h"

namespace {

using namespace installer_test;
using test_support::ProgramResult;
using test_support::run_program;

// Runs CFG__KOR in install mode against a kit packed in a fresh workspace and checks the dialogue,
// the exit status and the files left behind. The input is a list of replies, one line for each
// question in the order asked, so a test that provokes a repeated or extra question has to insert
// lines at that place. Drive letters lead to workspace folders: c: is the home folder, and others
// are mapped through ZAF_DRIVE_ variables passed in the environment. Errors are expected with
// status 1, while a remark lets the installation finish with status 0.
ProgramResult install(const Workspace& ws, const std::string& input, const std::vector<std::string>& env = {}) {
    return run_program({bin("CFG__KOR"), {"I"}, input, ws.kit(), ws.env(env)});
}

// Replies taking c:\zaf, English, VGA, LPT1, COM2 and the data directory offered.
const std::string kDefaults = "y\nEnglish\nvga\nlpt1\ncom2\ny\ny\nn\n";

// The eight default replies answer, in turn, the directory, language, screen, printer port,
// programming port, data directory, confirmation and README questions. A new question in the
// program shifts the meaning of the replies after it, here and in the other tests.
TEST(CfgKorInstall, InstallsTheKitAndConfiguresIt) {
    Workspace ws;
    ws.pack_standard_kit();
    const auto run = install(ws, kDefaults);
    const std::string zaf = ws.in_home("zaf");
    // The whole output is compared, so a changed blank or line break fails too. The replies do not
    // appear after the prompts, because the input is not echoed. The summary shows the options in
    // their listed spelling: vga was typed, VGA is reported.
    EXPECT_EQ(
        run.out,
        "ZAFKOR installation V1.0a - please terminate your replies with the ENTER key\n\n"
        "\nInstallation Directory\n----------------------\n"
        "Do you wish to install ZAFKOR on \"c:\\zaf\" [Y/N] ? >>> \n"
        "\nTARGET LANGUAGE\n---------------\n"
        "Please enter one of the following target language options:\n"
        "\n   English\n   Francais\n   Deutsch\n   Italiano >>> \n"
        "\nSCREEN\n------\n"
        "Please enter one of the following screen options:\n"
        "\n   MONO\t(ie monochrome)\n   CGA\t(ie CGA colour)\n   EGA\t(ie EGA colour)\n   VGA\t(ie VGA colour) >>> \n"
        "\nPRINTER PORT\n------------\n"
        "Please enter one of the following printer port options:\n"
        "\n   LPT1\t(ie parallel port 1)\n   LPT2\t(ie parallel port 2)\n   LPT3\t(ie parallel port 3)"
        "\n   COM1\t(ie serial port 1)\n   COM2\t(ie serial port 2)\n   COM3\t(ie serial port 3) >>> \n"
        "\nPROGRAMMING PORT\n----------------\n"
        "Please enter one of the following programming port options:\n"
        "\n   COM1\t(ie serial port 1)\n   COM2\t(ie serial port 2)\n   COM3\t(ie serial port 3) >>> \n"
        "\nData Directory Path\n-------------------\n"
        "Do you wish to use Data Directory Path \"c:\\zaf\\zafkor\\data\" [Y/N] ? >>> \n"
        "\nYou have selected the following\n"
        "-------------------------------\n"
        "Installation Directory = c:\\zaf\n"
        "Target Language        = English\n"
        "Screen                 = VGA\n"
        "Printer Port           = LPT1\n"
        "Programming Port       = COM2\n"
        "Data Directory Path    = c:\\zaf\\zafkor\\data\n"
        "\nDo you wish to use these selections [Y/N] ? >>> \n"
        "\nZAFKOR is installed in " +
            zaf +
            "; there\n"
            "  zafkor.sh   starts the programmer\n"
            "  cfg_kor.sh  changes the configuration\n"
            "  col_kor.sh  starts the programmer on its colour screen\n"
            "\nWould you like to read README.KOR [Y/N] ? >>> \n");
    EXPECT_EQ(run.status, 0);

    // The programs, the .KOR texts and the databases, without folders.
    EXPECT_TRUE(is_executable(zaf + "/ZAF__KOR"));
    EXPECT_TRUE(is_executable(zaf + "/zaftool"));
    EXPECT_EQ(read_file(zaf + "/README.KOR"), "read me\n");
    EXPECT_EQ(read_file(zaf + "/68-88.db"), "band\n");
    // The content follows the screen reply: vga was chosen, so the colours file must hold the VGA
    // set.
    EXPECT_EQ(read_file(zaf + "/colours.db"), "vga colours\n");
    // The language's files in their folders.
    EXPECT_EQ(read_file(zaf + "/zafkor/frames/main.f"), "Menu\n");
    EXPECT_EQ(read_file(zaf + "/mmi/message/mmimess.m"), "@1\n");
    EXPECT_TRUE(fs::is_directory(zaf + "/zafkor/data"));
    for (const char* name : {"CFG_KOR.bat", "ZAFKOR.bat", "COL_KOR.bat"}) EXPECT_TRUE(fs::exists(zaf + "/" + name));
    for (const char* name : {"cfg_kor.sh", "zafkor.sh", "col_kor.sh"}) EXPECT_TRUE(is_executable(zaf + "/" + name));

    // Installing again over it: the directories are there already.
    const auto again = install(ws, kDefaults);
    EXPECT_EQ(again.status, 0);
    // Existing directories bring a remark each, the installation directory before the data
    // directory, and neither stops the run. Both remarks must come after the confirmation, which
    // shows that nothing is created before the user agrees.
    EXPECT_NE(again.out.find("selections [Y/N] ? >>> \nREMARK - directory c:\\zaf already exists\n"
                             "REMARK - directory c:\\zaf\\zafkor\\data already exists\n\nZAFKOR is installed"),
              std::string::npos)
        << again.out;
}

// Of the typed replies, zaf lacks a drive and d:zaf lacks the backslash after it, so both draw the
// complaint and the question again. D:\ZAF is accepted and lower-cased to d:\zaf. The data
// directory offered follows the new choice, and the files land in the mapped folder instead of the
// home folder.
TEST(CfgKorInstall, TheInstallationDirectoryNeedsADriveAndADirectory) {
    Workspace ws;
    ws.pack_standard_kit();
    fs::create_directory(ws.path("d"));
    const auto run = install(
        ws, "n\nzaf\nd:zaf\nD:\\ZAF\nEnglish\nvga\nlpt1\ncom2\ny\ny\nn\n", {"ZAF_DRIVE_D=" + ws.path("d")});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string complaint = "\nYou must enter the complete drive and directory path\n\n";
    EXPECT_NE(run.out.find("Do you wish to install ZAFKOR on \"c:\\zaf\" [Y/N] ? >>> \n\n"
                           "Please enter the target disk & directory >>> \n" +
                           complaint + "Please enter the target disk & directory >>> \n" + complaint +
                           "Please enter the target disk & directory >>> \n\nTARGET LANGUAGE\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Installation Directory = d:\\zaf\n"), std::string::npos);
    EXPECT_NE(run.out.find("Data Directory Path    = d:\\zaf\\zafkor\\data\n"), std::string::npos);
    EXPECT_TRUE(is_executable(ws.path("d/zaf/ZAF__KOR")));
    EXPECT_FALSE(fs::exists(ws.in_home("zaf")));

    // A native path is complete as it is and keeps its letter case.
    Workspace native;
    native.pack_standard_kit();
    // The mixed case in Opt/ZAF is what shows that a native path is not lower-cased as D:\ZAF was.
    // Its data directory is joined with forward slashes, and the start script records the path in
    // single quotes.
    const std::string target = native.path("Opt/ZAF");
    fs::create_directory(native.path("Opt"));
    const auto typed = install(native, "n\n" + target + "\nEnglish\nvga\nlpt1\ncom2\ny\ny\nn\n");
    EXPECT_EQ(typed.status, 0) << typed.out;
    EXPECT_NE(typed.out.find("Installation Directory = " + target + "\n"), std::string::npos) << typed.out;
    EXPECT_NE(typed.out.find("Data Directory Path    = " + target + "/zafkor/data\n"), std::string::npos);
    EXPECT_TRUE(is_executable(target + "/ZAF__KOR"));
    EXPECT_NE(read_file(target + "/zafkor.sh").find("SYSTEM='" + target + "'\n"), std::string::npos);
}

// The reply n declines the directory offered, so the next line supplies another one. Drive B: is
// mapped to an existing folder in both cases; b:\data therefore stays uncreated because of its
// drive letter and not because the drive is unreachable. The installation succeeds either way.
TEST(CfgKorInstall, ADataDirectoryOnADisketteIsNotCreated) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"b:\\data", "b/data", false},
        {"c:\\zafdata", "home/zafdata", true},
    };
    for (const auto& [reply, where, created] : cases) {
        Workspace ws;
        ws.pack_standard_kit();
        fs::create_directory(ws.path("b"));
        const auto run = install(
            ws, "y\nEnglish\nvga\nlpt1\ncom2\nn\n" + reply + "\ny\nn\n", {"ZAF_DRIVE_B=" + ws.path("b")});
        EXPECT_EQ(run.status, 0) << reply << "\n" << run.out;
        EXPECT_NE(run.out.find("Data Directory Path    = " + reply + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(fs::is_directory(ws.path(where)), created) << reply;
    }
}

TEST(CfgKorInstall, ALanguageWithoutItsArchiveIsAskedAgain) {
    Workspace ws;
    ws.pack_standard_kit();
    // Deutsch is a listed option, but the kit has no archive for it, so the language question is
    // put again in full. The second answer, en, shows that a shortened, lower-case reply is enough
    // to select English.
    const auto run = install(ws, "y\nDeutsch\nen\nvga\nlpt1\ncom2\ny\ny\nn\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(
                  "Italiano >>> \n\a\nERROR - Deutsch is not available\n"
                  "\nTARGET LANGUAGE\n---------------\nPlease enter one of the following target language options:\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Target Language        = English\n"), std::string::npos);
}

// The main archive is unpacked in three steps, programs, .KOR texts and databases, followed by the
// language archive. Each case spoils one step and keeps the earlier ones intact, so the message
// shown identifies the step that failed. Only missing .KOR texts are tolerated.
TEST(CfgKorInstall, ExtractionFailures) {
    using Members = std::vector<std::tuple<std::string, std::string, int>>;
    const Members programs = {{"ZAF__KOR", "#!/bin/sh\n", 0755}};
    const Members texts = {{"README.KOR", "read me\n", 0644}};
    const Members databases = {{"68-88.db", "band\n", 0644}, {"vgacol.db", "vga\n", 0644}};
    const Members language = {{"zafkor/frames/main.f", "Menu\n", 0644}};
    auto join = [](std::initializer_list<Members> parts) {
        Members all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* name;
        Members main;  // empty: a file that is no archive
        Members lang;
        // Expected directly after a prompt's line end, so no other message may come between the
        // last reply and this one.
        std::string shown;
        int status;
    };
    const std::vector<Case> cases = {
        {"no archive", {}, language, "\aERROR - failed to expand system files\n\n", 1},
        {"no programs", join({texts, databases}), language, "\aERROR - failed to expand system files\n\n", 1},
        {"no .KOR texts", join({programs, databases}), language, "REMARK - failed to expand .KOR files\n\n", 0},
        {"no databases", join({programs, texts}), language, "\aERROR - failed to expand database files\n\n", 1},
        {"a language member outside the target",
         join({programs, texts, databases}),
         {{"../evil.f", "x\n", 0644}},
         "\aERROR - failed to expand language specific files\n\n",
         1},
        {"a language archive that is no archive",
         join({programs, texts, databases}),
         {},
         "\aERROR - failed to expand language specific files\n\n",
         1},
    };
    for (const auto& c : cases) {
        Workspace ws;
        if (c.main.empty()) write_file(ws.kit() + "/ZAFKOR.LZH", "this is not an archive\n");
        else ws.pack("ZAFKOR.LZH", c.main);
        // The two branches spell the archive's name in different letter case. Both must be found,
        // or the language would be reported as not available instead of reaching the extraction
        // step.
        if (c.lang.empty()) write_file(ws.kit() + "/zafkoren.LZH", std::string(300, 'x'));
        else ws.pack("zafkorEn.lzh", c.lang);
        const auto run = install(ws, kDefaults);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(">>> \n" + c.shown), std::string::npos) << c.name << "\n" << run.out;
        // The target is zaf in the home folder, so a member named ../evil.f would land beside it,
        // at this path, if its name were followed.
        EXPECT_FALSE(fs::exists(ws.in_home("evil.f"))) << c.name;
        // A failed extraction leaves no batch files; the remark does not stop the installation.
        EXPECT_EQ(fs::exists(ws.in_home("zaf/ZAFKOR.bat")), c.status == 0) << c.name;
    }
}

TEST(CfgKorInstall, AMemberWithABadCrcIsRefused) {
    Workspace ws;
    ws.pack_standard_kit();
    // One byte of a stored database changed after packing: its CRC no longer holds.
    std::string archive = read_file(ws.kit() + "/ZAFKOR.LZH");
    // The search works because the member is stored uncompressed, leaving its text readable in the
    // archive. Replacing v by V keeps the length, so the archive's layout stays valid and just the
    // checksum disagrees. The ASSERT keeps npos from being used as an index.
    const auto at = archive.find("vga colours");
    ASSERT_NE(at, std::string::npos);
    archive[at] = 'V';
    write_file(ws.kit() + "/ZAFKOR.LZH", archive);
    const auto run = install(ws, kDefaults);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(">>> \n\aERROR - failed to expand database files\n\n"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(ws.in_home("zaf/vgacol.db")));
}

// The links are planted in the target before the installer runs, and their destinations lie
// outside it. Writing through them would change README.KOR there or create band.db, batch or
// zafkor/frames, so the test checks both sides: the outside is untouched and the target holds real
// files.
TEST(CfgKorInstall, SymbolicLinksInTheDirectoryAreReplacedNotWrittenThrough) {
    Workspace ws;
    ws.pack_standard_kit();
    const std::string zaf = ws.in_home("zaf");
    const std::string outside = ws.path("outside");
    write_file(outside + "/README.KOR", "mine\n");
    fs::create_directories(outside + "/zafkor");
    fs::create_directories(zaf);
    // A link to a file, one to nothing yet, one to a folder, one for a batch file.
    fs::create_symlink(outside + "/README.KOR", zaf + "/README.KOR");
    fs::create_symlink(outside + "/band.db", zaf + "/68-88.db");
    fs::create_directory_symlink(outside + "/zafkor", zaf + "/zafkor");
    fs::create_symlink(outside + "/batch", zaf + "/ZAFKOR.bat");
    const auto run = install(ws, kDefaults);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(read_file(outside + "/README.KOR"), "mine\n");
    for (const char* made : {"band.db", "batch", "zafkor/frames"})
        EXPECT_FALSE(fs::exists(outside + "/" + made)) << made;
    // is_symlink looks at the entry itself, whereas reading a file follows a link. Without this
    // check the content comparisons below could pass through a link that was left in place.
    for (const char* name : {"README.KOR", "68-88.db", "zafkor", "ZAFKOR.bat"})
        EXPECT_FALSE(fs::is_symlink(zaf + "/" + name)) << name;
    EXPECT_EQ(read_file(zaf + "/README.KOR"), "read me\n");
    EXPECT_EQ(read_file(zaf + "/68-88.db"), "band\n");
    EXPECT_EQ(read_file(zaf + "/zafkor/frames/main.f"), "Menu\n");
}

// The path e:\zaf has the complete form, so the dialogue accepts it and goes on to the
// confirmation. The failure shows up only when the directory is to be made.
TEST(CfgKorInstall, ADirectoryThatCannotBeCreatedEndsTheInstallation) {
    Workspace ws;
    ws.pack_standard_kit();
    // Drive E: is not mapped.
    const auto run = install(ws, "n\ne:\\zaf\nEnglish\nvga\nlpt1\ncom2\ny\ny\nn\n");
    EXPECT_EQ(run.status, 1);
    // ends_with proves that the error is the last output: neither the closing message nor the
    // README question follows.
    EXPECT_TRUE(run.out.ends_with("[Y/N] ? >>> \n\aERROR - failed to create directory e:\\zaf\n\n")) << run.out;
}

}  // namespace
