// Option reading: abbreviations, letter case, the order of the table, the
// exact texts and the end of the program after a bad argument or the version.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/flags.h"
#include "shell/options.h"

namespace {

// Feeds argument lists to the option reader and compares the result, the exact output and the
// flags. A result of 0 means the program goes on, 1 that it ends. read() catches the output in
// memory and copies the process-wide flags, so each test judges a finished record of one run. The
// listing appears after a bad argument and after a request for help, which differ only in the line
// before it.
const std::string kUsage =
    "\t/DUMP           Dump EEPROM data\n"
    "\t/DEBUG          Debug output\n"
    "\t/LOG            Debug logging\n"
    "\t/MEMORY_CHECK   Check memory freeing\n"
    "\t/VERSION        Write ZAF version\n";

const std::string kVersion = "\n ZAFKOR\n version  : 1\n revision : 0\n date     : 1.6.1992\n";

struct Reading {
    int result;
    std::string output;
    RunFlags flags;
};

// The first argument is the program name, as in main(). The stream sets buffer and size for
// certain only when it is flushed or closed, so fclose comes before the text is copied. The buffer
// belongs to the caller, who frees it after the copy.
Reading read(std::vector<const char*> args) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    const int result = mmi_read_options(static_cast<int>(args.size()), args.data(), out);
    std::fclose(out);
    Reading run{result, std::string(buffer, size), mmi_run_flags()};
    std::free(buffer);
    return run;
}

TEST(Options, AbbreviationsSelectTheFirstOptionInTableOrder) {
    struct Case {
        const char* text;
        int option;
    };
    const Case cases[] = {
        {"", OPTION_DUMP},
        {"d", OPTION_DUMP},
        {"DU", OPTION_DUMP},
        {"dump", OPTION_DUMP},
        {"De", OPTION_DEBUG},
        {"DEBUG", OPTION_DEBUG},
        {"l", OPTION_LOG},
        {"m", OPTION_MEMORY_CHECK},
        {"memory_check", OPTION_MEMORY_CHECK},
        {"v", OPTION_VERSION},
        {"VER", OPTION_VERSION},
        {"version", OPTION_VERSION},
        {"DUMPX", -1},
        {"debugx", -1},
        {"memory", OPTION_MEMORY_CHECK},
        {"x", -1},
        {"zz", -1},
        {"versions", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(mmi_match_option(c.text), c.option) << c.text;
}

TEST(Options, NoArgumentsGoOnWithAllFlagsClear) {
    // Left over on purpose: reading clears all flags first, so the 1 must be gone even though no
    // option is given.
    mmi_run_flags().debug = 1;
    const Reading run = read({"ZAF__KOR"});
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.flags.debug, 0);
}

TEST(Options, EachOptionPrintsItsLineAndSetsItsFlags) {
    const Reading run = read({"ZAF__KOR", "/d", "/DE", "/log", "/Memory_Check"});
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.output, "Use DUMPING\nUse DEBUGGING\nUse debug logging\nUse memory checking\n");
    EXPECT_EQ(run.flags.dump, 1);
    EXPECT_EQ(run.flags.debug, 1);
    EXPECT_EQ(run.flags.debug_output, 1);
    EXPECT_EQ(run.flags.debug_logging, 1);
    EXPECT_EQ(run.flags.memory_checking, 1);
    EXPECT_EQ(run.flags.memory_debugging, 0);
}

TEST(Options, VersionReportEndsTheProgram) {
    for (const char* arg : {"/VERSION", "/version", "/VER", "/v"}) {
        // The "/d" behind the version option is never read, or its line would follow the report.
        const Reading run = read({"ZAF__KOR", arg, "/d"});
        EXPECT_EQ(run.result, 1) << arg;
        EXPECT_EQ(run.output, kVersion) << arg;
    }
}

TEST(Options, BadArgumentsPrintTheMessageAndTheListing) {
    struct Case {
        const char* argv0;
        const char* arg;
        const char* program;
    };
    // The message names the program without its directory, for both kinds of separator, and
    // without its extension, cut to 14 characters: "a_very_long_program_name.exe" becomes
    // "a_very_long_pr". An argument without a slash is illegal even if its word is an option, and
    // it is repeated just as it was typed.
    const Case cases[] = {
        {"ZAF__KOR", "/DUMPX", "ZAF__KOR"},
        {"ZAF__KOR", "DUMP", "ZAF__KOR"},
        {"/usr/local/bin/ZAF__KOR", "/zz", "ZAF__KOR"},
        {"C:\\ZAF\\ZAF__KOR.EXE", "-v", "ZAF__KOR"},
        {"a_very_long_program_name.exe", "x", "a_very_long_pr"},
    };
    for (const Case& c : cases) {
        const Reading run = read({c.argv0, c.arg});
        EXPECT_EQ(run.result, 1) << c.arg;
        EXPECT_EQ(run.output, std::string(c.program) + ": Illegal argument '" + c.arg + "'\n" + kUsage);
    }
}

TEST(Options, ABadArgumentAfterGoodOnesStillEndsTheProgram) {
    const Reading run = read({"ZAF__KOR", "/l", "/q", "/d"});
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.output, "Use debug logging\nZAF__KOR: Illegal argument '/q'\n" + kUsage);
    // Options before the bad one keep their effect; "/d" after it is not reached, so dump stays 0.
    EXPECT_EQ(run.flags.debug_logging, 1);
    EXPECT_EQ(run.flags.dump, 0);
}

}  // namespace

namespace {

// "--help" has no slash and would fail like "-v" above if it were not recognised by itself. It
// still ends the program with result 1, like the other arguments that print and stop.
TEST(Options, HelpPrintsTheListingWithoutCallingItIllegal) {
    const Reading run = read({"/usr/bin/ZAF__KOR", "--help"});
    EXPECT_EQ(run.result, 1) << "the program ends after the listing";
    EXPECT_EQ(run.output, "Usage: ZAF__KOR [/OPTION ...]\n" + kUsage);
}

}  // namespace
