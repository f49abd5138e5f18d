// CFG__KOR as a user meets it: the real program, replies on standard input,
// its standard output compared with what it must print, and the files it
// leaves behind. Drive C: is the test's home directory.
#include <unistd.h>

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

// The run's environment is PATH, HOME and whatever env lists, so a setting a test leaves out is
// undefined for the program. With no directory given it starts in the kit directory; the README
// test passes another one because the program looks for its files where it was started.
ProgramResult cfg_kor(const Workspace& ws, const std::vector<std::string>& args, const std::string& input,
                      const std::vector<std::string>& env = {}, const std::string& directory = "") {
    return run_program({bin("CFG__KOR"), args, input, directory.empty() ? ws.kit() : directory, ws.env(env)});
}

// The environment the batch files set, for an installation in c:\zaf.
std::vector<std::string> configured(const std::string& screen = "vga") {
    // The screen is lower case by default although the expected outputs and files say VGA, so
    // tests using the default also check that the program turns the value into capitals.
    return {"SYSTEM=c:\\zaf", "SCREEN=" + screen, "PRINTER=LPT1", "PROG_PORT=COM2", "DATAFILE=c:\\zaf\\zafkor\\data"};
}

// An installed package in c:\zaf with its colour files.
void lay_installation(const Workspace& ws) {
    // No egacol.db or cgacol.db is laid down. The EGA case of the colour file test depends on that
    // gap, so adding one would break it.
    write_file(ws.in_home("zaf/moncol.db"), "mono colours\n");
    write_file(ws.in_home("zaf/vgacol.db"), "vga colours\n");
}

// Replies arrive on standard input and are not echoed, so the line break after >>> is printed by
// the program itself. The same holds for the two lists below and for the yes/no questions.
const std::string kPrinterList =
    "Please enter one of the following printer port options:\n"
    "\n   LPT1\t(ie parallel port 1)\n   LPT2\t(ie parallel port 2)\n   LPT3\t(ie parallel port 3)"
    "\n   COM1\t(ie serial port 1)\n   COM2\t(ie serial port 2)\n   COM3\t(ie serial port 3) >>> \n";
const std::string kScreenList =
    "Please enter one of the following screen options:\n"
    "\n   MONO\t(ie monochrome)\n   CGA\t(ie CGA colour)\n   EGA\t(ie EGA colour)\n   VGA\t(ie VGA colour) >>> \n";
const std::string kPortList =
    "Please enter one of the following programming port options:\n"
    "\n   COM1\t(ie serial port 1)\n   COM2\t(ie serial port 2)\n   COM3\t(ie serial port 3) >>> \n";

// Input is empty and the output must be the message alone, so arguments are checked before
// anything is asked. The cases also fix the matching: "c" fails because letter case counts, and
// "CI" fails because the whole argument must match, not its first letter.
TEST(CfgKorStart, WrongArgumentsEndWithTheirMessage) {
    Workspace ws;
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "\nCFG__KOR - too few parameters\n"},
        {{"I", "C"}, "\nCFG__KOR - too many parameters\n"},
        {{"c"}, "\nCFG__KOR - invalid parameter \"c\"\n"},
        {{"CI"}, "\nCFG__KOR - invalid parameter \"CI\"\n"},
        {{"X"}, "\nCFG__KOR - invalid parameter \"X\"\n"},
    };
    for (const auto& [args, message] : cases) {
        const auto run = cfg_kor(ws, args, "");
        EXPECT_EQ(run.out, message);
        EXPECT_EQ(run.status, 1);
    }
}

// Both runs are offered a "y", yet the expected output holds no question: each check must end the
// program before the first prompt.
TEST(CfgKorStart, ConfiguringNeedsSystemAndInstallingNeedsTheMainArchive) {
    Workspace ws;
    auto run = cfg_kor(ws, {"C"}, "y\n");
    EXPECT_EQ(run.out, "\nCFG__KOR - environment variable SYSTEM is not defined\n");
    EXPECT_EQ(run.status, 1);

    // Only a language archive: the main archive is missing.
    ws.pack("ZAFKOREn.lzh", {{"zafkor/frames/main.f", "Menu\n", 0644}});
    run = cfg_kor(ws, {"I"}, "y\n");
    EXPECT_EQ(run.out, "\aERROR - incomplete installation kit\n\n");
    EXPECT_EQ(run.status, 1);
}

// The five replies accept the screen, the printer port, the programming port, the data directory
// and finally the summary. The whole output is compared, so a changed blank line or underline
// fails the test too.
TEST(CfgKorConfigure, KeepsTheEnvironmentsChoicesAndWritesTheStartFiles) {
    Workspace ws;
    lay_installation(ws);
    const auto run = cfg_kor(ws, {"C"}, "y\ny\ny\ny\ny\n", configured());
    EXPECT_EQ(run.out,
              "ZAFKOR configuration V1.0a - please terminate your replies with the ENTER key\n\n"
              "\nSCREEN\n------\n"
              "Do you wish to use screen \"VGA\" [Y/N] ? >>> \n"
              "\nPRINTER PORT\n------------\n"
              "Do you wish to use printer port \"LPT1\" [Y/N] ? >>> \n"
              "\nPROGRAMMING PORT\n----------------\n"
              "Do you wish to use programming port \"COM2\" [Y/N] ? >>> \n"
              "\nData Directory Path\n-------------------\n"
              "Do you wish to use Data Directory Path \"c:\\zaf\\zafkor\\data\" [Y/N] ? >>> \n"
              "\nYou have selected the following\n"
              "-------------------------------\n"
              "Screen              = VGA\n"
              "Printer Port        = LPT1\n"
              "Programming Port    = COM2\n"
              "Data Directory Path = c:\\zaf\\zafkor\\data\n"
              "\nDo you wish to use these selections [Y/N] ? >>> \n");
    EXPECT_EQ(run.status, 0);
    // Accepting VGA must have copied vgacol.db to colours.db, which did not exist before the run.
    EXPECT_EQ(read_file(ws.in_home("zaf/colours.db")), "vga colours\n");

    // These lines are common to the three batch files. They keep the DOS paths as configured and
    // end in CR LF, while the shell script further down has plain line feeds.
    const std::string variables =
        "@set SYSTEM=c:\\zaf\r\n@set SCREEN=VGA\r\n@set PRINTER=LPT1\r\n@set PROG_PORT=COM2\r\n"
        "@set DATAFILE=c:\\zaf\\zafkor\\data\r\n";
    // Variables set by a batch file stay in the command interpreter after it ends, so each batch
    // file clears them again behind the program call. The shell script has no such part, since it
    // runs in a process of its own.
    const std::string emptied =
        "@set SYSTEM=\r\n@set SCREEN=\r\n@set PRINTER=\r\n@set PROG_PORT=\r\n@set DATAFILE=\r\n";
    EXPECT_EQ(read_file(ws.in_home("zaf/ZAFKOR.bat")),
              "@REM file ZAFKOR.bat\r\n" + variables + "@ZAF__KOR %1 %2 %3 %4 %5\r\n" + emptied);
    EXPECT_EQ(read_file(ws.in_home("zaf/CFG_KOR.bat")),
              "@REM file CFG_KOR.bat\r\n" + variables + "@CFG__KOR C\r\n" + emptied);
    // This file differs from ZAFKOR.bat by FIRST_FRAME, which is set after the common variables
    // and has to be cleared as well, or a later plain start would inherit it.
    EXPECT_EQ(read_file(ws.in_home("zaf/COL_KOR.bat")),
              "@REM file COL_KOR.bat\r\n" + variables +
                  "@set FIRST_FRAME=ZAFKOR\\COLOUR\r\n@ZAF__KOR %1 %2 %3 %4 %5\r\n" + emptied +
                  "@set FIRST_FRAME=\r\n");
    // In the shell script the DOS paths have become real ones: c:\zaf\zafkor\data turns into
    // zaf/zafkor/data below the home directory. The values stand in single quotes, so the shell
    // takes them literally.
    EXPECT_EQ(read_file(ws.in_home("zaf/zafkor.sh")),
              "#!/bin/sh\n# file zafkor.sh: starts ZAF__KOR\n"
              "SYSTEM='" +
                  ws.in_home("zaf") +
                  "'\nSCREEN='VGA'\nPRINTER='LPT1'\nPROG_PORT='COM2'\n"
                  "DATAFILE='" +
                  ws.in_home("zaf/zafkor/data") +
                  "'\n"
                  "export SYSTEM SCREEN PRINTER PROG_PORT DATAFILE\n"
                  "exec \"$SYSTEM/ZAF__KOR\" \"$@\"\n");
}

TEST(CfgKorConfigure, TheShellScriptsStartTheProgramsWithTheSameSettings) {
    Workspace ws;
    lay_installation(ws);
    // The scripts run below are products of this configuration, so the test stops at once if it
    // fails.
    ASSERT_EQ(cfg_kor(ws, {"C"}, "y\ny\ny\ny\ny\n", configured()).status, 0);
    // Stand-ins for the programs that show what they were started with.
    const std::string show =
        "#!/bin/sh\nprintf '%s|' \"$SYSTEM\" \"$SCREEN\" \"$PRINTER\" \"$PROG_PORT\" \"$DATAFILE\" "
        "\"${FIRST_FRAME-none}\" \"$@\"\n";
    // The programs are put where the scripts look for them, in $SYSTEM. Each value is printed with
    // a bar behind it, since printf repeats its format for every argument, so shifted or split
    // arguments show up. ${FIRST_FRAME-none} prints "none" only if the variable is unset; an empty
    // one would print nothing.
    write_file(ws.in_home("zaf/ZAF__KOR"), show, fs::perms(0755));
    write_file(ws.in_home("zaf/CFG__KOR"), show, fs::perms(0755));
    const std::string settings = ws.in_home("zaf") + "|VGA|LPT1|COM2|" + ws.in_home("zaf/zafkor/data") + "|";

    // "two words" must arrive as one argument, which needs the quoted "$@" in the script.
    // cfg_kor.sh is given no argument and must supply the C itself.
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> cases = {
        {"zafkor.sh", {"/LOG", "two words"}, settings + "none|/LOG|two words|"},
        {"col_kor.sh", {"/v"}, settings + "ZAFKOR\\COLOUR|/v|"},
        {"cfg_kor.sh", {}, settings + "none|C|"},
    };
    for (const auto& [script, args, expected] : cases) {
        EXPECT_TRUE(is_executable(ws.in_home("zaf/" + script))) << script;
        // The environment holds no settings this time, so the values printed can only come from
        // the script.
        const auto run = run_program({ws.in_home("zaf/" + script), args, "", ws.home(), ws.env()});
        EXPECT_EQ(run.out, expected) << script;
        EXPECT_EQ(run.status, 0) << script;
    }
}

// The option questions: prefix matching, ambiguous and unknown replies,
// declined defaults and empty replies.
TEST(CfgKorConfigure, OptionRepliesAreMatchedByPrefix) {
    // One dialogue: the settings the program starts with, the replies, and what must appear. The
    // name serves the failure messages.
    struct Case {
        const char* name;
        std::vector<std::string> env;
        std::string input;
        std::vector<std::string> shown;  // fragments of the output, in order
    };
    // A setting missing from env has no default, so its list comes at once without a yes/no
    // question. In the first case "co" fits COM1, COM2 and COM3 and is refused, then "lpt2" fits
    // one option. In the second "n" declines VGA, yet an empty reply to the list still takes it.
    // The last case rejects the summary with "N", declines the screen in the second round, picks
    // MONO by "mo", and accepts the other choices and the new summary with four "y".
    const std::vector<Case> cases = {
        {"ambiguous co, then lpt2",
         {"SYSTEM=c:\\zaf", "SCREEN=VGA", "PROG_PORT=COM2", "DATAFILE=c:\\data"},
         "y\nco\nlpt2\ny\ny\ny\n",
         {"\nPRINTER PORT\n------------\n" + kPrinterList +
              "\nYour choice of printer port is unknown or ambiguous\n\n\a" + kPrinterList + "\nPROGRAMMING PORT\n",
          "Printer Port        = LPT2\n"}},
        {"a declined default taken by Enter alone",
         {"SYSTEM=c:\\zaf", "SCREEN=vga", "PRINTER=LPT1", "PROG_PORT=COM2", "DATAFILE=c:\\data"},
         "n\n\ny\ny\ny\ny\n",
         {"Do you wish to use screen \"VGA\" [Y/N] ? >>> \n\n" + kScreenList + "\nPRINTER PORT\n",
          "Screen              = VGA\n"}},
        {"Enter alone without a default, an unknown reply, then com3",
         {"SYSTEM=c:\\zaf", "SCREEN=VGA", "PRINTER=LPT1", "DATAFILE=c:\\data"},
         "y\ny\n\nusb\ncom3\ny\ny\n",
         {"\nPROGRAMMING PORT\n----------------\n" + kPortList +
              "\nYour choice of programming port is unknown or ambiguous\n\n\a" + kPortList +
              "\nYour choice of programming port is unknown or ambiguous\n\n\a" + kPortList + "\nData Directory Path\n",
          "Programming Port    = COM3\n"}},
        {"a yes/no reply that is neither Y nor N",
         {"SYSTEM=c:\\zaf", "SCREEN=VGA", "PRINTER=LPT1", "PROG_PORT=COM2", "DATAFILE=c:\\data"},
         "yes\nY\ny\ny\ny\ny\n",
         {"Do you wish to use screen \"VGA\" [Y/N] ? >>> \nPlease enter Y or N followed by the ENTER key\n\n\a"
          "Do you wish to use screen \"VGA\" [Y/N] ? >>> \n\nPRINTER PORT\n"}},
        {"a rejected summary asks again from the choices made",
         {"SYSTEM=c:\\zaf", "SCREEN=VGA", "PRINTER=LPT1", "PROG_PORT=COM2", "DATAFILE=c:\\data"},
         "y\ny\ny\ny\nN\nn\nmo\ny\ny\ny\ny\n",
         {"\nDo you wish to use these selections [Y/N] ? >>> \n\nSCREEN\n------\n"
          "Do you wish to use screen \"VGA\" [Y/N] ? >>> \n\n" +
              kScreenList,
          "Screen              = MONO\n"}},
    };
    for (const auto& c : cases) {
        // A fresh workspace keeps the files written by one case from reaching the next.
        Workspace ws;
        lay_installation(ws);
        const auto run = cfg_kor(ws, {"C"}, c.input, c.env);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.out;
        // The search for a fragment starts behind the end of the one before, which enforces their
        // order. After a miss the position stays put, so the remaining fragments are still looked
        // for.
        std::size_t at = 0;
        for (const auto& fragment : c.shown) {
            const auto found = run.out.find(fragment, at);
            EXPECT_NE(found, std::string::npos) << c.name << ": missing\n" << fragment << "\nin\n" << run.out;
            if (found != std::string::npos) at = found + fragment.size();
        }
    }
}

// A missing colour file is no failure: the program finishes with status 0 and gives a remark.
TEST(CfgKorConfigure, TheScreenTypeChoosesTheColourFile) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"MONO", "mono colours\n", ""},
        {"VGA", "vga colours\n", ""},
        // No colour file of that screen type: the colours stay, and the user is told.
        {"EGA", "old colours\n", "REMARK - failed to copy c:\\zaf\\egacol.db to c:\\zaf\\colours.db\n\n"},
    };
    for (const auto& [screen, colours, remark] : cases) {
        Workspace ws;
        lay_installation(ws);
        // The earlier contents tell a copy from no copy: they must be replaced for MONO and VGA
        // and survive for EGA.
        write_file(ws.in_home("zaf/colours.db"), "old colours\n");
        const auto run = cfg_kor(ws, {"C"}, "y\ny\ny\ny\ny\n", configured(screen));
        EXPECT_EQ(run.status, 0) << screen;
        EXPECT_EQ(read_file(ws.in_home("zaf/colours.db")), colours) << screen;
        // The tail begins with the end of the last question. With an empty remark this means the
        // output stops right there, so a remark printed for MONO or VGA would fail the test.
        const std::string tail = "[Y/N] ? >>> \n" + remark;
        EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail) << screen;
    }
}

// The batch files are written in the order CFG_KOR, ZAFKOR, COL_KOR. Blocking the second one shows
// that the program stops at the failure and leaves the first in place.
TEST(CfgKorConfigure, ABatchFileThatCannotBeWrittenEndsTheProgram) {
    Workspace ws;
    lay_installation(ws);
    // The name is taken by a directory.
    fs::create_directories(ws.in_home("zaf/ZAFKOR.bat"));
    auto run = cfg_kor(ws, {"C"}, "y\ny\ny\ny\ny\n", configured());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.ends_with("\aERROR - failed to create batch file c:\\zaf\\ZAFKOR.bat\n\n")) << run.out;
    EXPECT_TRUE(fs::exists(ws.in_home("zaf/CFG_KOR.bat")));  // written before it, and kept
    EXPECT_FALSE(fs::exists(ws.in_home("zaf/COL_KOR.bat")));

    // A directory the user may not write, as a user other than root.
    Workspace locked;
    lay_installation(locked);
    // The other user must be able to pass through the directories above zaf to reach it. Taking
    // the write permission from zaf has to come after its files are laid down, because an ordinary
    // user could no longer create them.
    fs::permissions(locked.path(""), fs::perms(0755));
    fs::permissions(locked.home(), fs::perms(0755));
    fs::permissions(locked.in_home("zaf"), fs::perms(0555));
    // A copy of the program where that user may run it, whatever the build tree allows.
    fs::copy_file(bin("CFG__KOR"), locked.path("CFG__KOR"));
    // Permission bits do not hold root back, so a run of the tests as root has to start the
    // program through setpriv as another user.
    std::vector<std::string> as_user{"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    if (::geteuid() != 0) as_user.clear();  // an ordinary user cannot write there either
    as_user.push_back(locked.path("CFG__KOR"));
    as_user.push_back("C");
    // The first element is the program to start and the rest are its arguments: setpriv with its
    // options, the program and C for root, or the program with C for an ordinary user.
    run = run_program({as_user.front(),
                       {as_user.begin() + 1, as_user.end()},
                       "y\ny\ny\ny\ny\n",
                       locked.home(),
                       locked.env(configured())});
    EXPECT_EQ(run.status, 1) << run.err;
    // Nothing can be created in zaf, so the message names the first batch file to be written,
    // CFG_KOR.bat.
    EXPECT_TRUE(run.out.ends_with("\aERROR - failed to create batch file c:\\zaf\\CFG_KOR.bat\n\n")) << run.out;
}

// Five "y" replies finish the configuration and the sixth asks to read the file. The "a" and "b"
// are the two keys, taken without a line end.
TEST(CfgKorFinish, AReadmeOfSixtyLinesStopsTwiceForAKey) {
    Workspace ws;
    lay_installation(ws);
    std::string readme;
    for (int i = 1; i <= 60; ++i) readme += "line " + std::to_string(i) + "\n";
    write_file(ws.path("README.KOR"), readme);
    const auto run = cfg_kor(ws, {"C"}, "y\ny\ny\ny\ny\ny\nab", configured(), ws.path(""));
    EXPECT_EQ(run.status, 0);

    // The prompt is 29 characters long. A carriage return, 29 blanks and another carriage return
    // wipe it from the line before the text goes on.
    const std::string stop = "--- hit a key to continue ---\r" + std::string(29, ' ') + "\r";
    std::string expected = "\nWould you like to read README.KOR [Y/N] ? >>> \n";
    for (int i = 1; i <= 60; ++i) {
        expected += "line " + std::to_string(i) + "\n";
        if (i % 24 == 0) expected += stop;
    }
    // With a shorter output the subtraction below would wrap around and substr would throw, so the
    // test stops first.
    ASSERT_GE(run.out.size(), expected.size());
    EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected);
}

// The "n" declines the printer port and the input ends where the list wants an answer. The program
// must report this on standard error and stop before writing ZAFKOR.bat.
TEST(CfgKorFinish, TheEndOfTheRepliesEndsTheProgram) {
    Workspace ws;
    lay_installation(ws);
    const auto run = cfg_kor(ws, {"C"}, "y\nn\n", configured());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no more replies"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(ws.in_home("zaf/ZAFKOR.bat")));
}

}  // namespace
