// The directory table: DOS-style and native values, patterns, defaults with
// and without SYSTEM, and the per-user directory of a bare start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "shell/directory.h"
#include "shell_test_util.h"

using shelltest::EnvGuard;
using shelltest::TempDir;

namespace {

// Builds the directory table from four environment variables and compares the entries with the
// expected texts. Each test goes through build(), which sets the variables, has the table made and
// reads all four entries back. The table is process-wide and keeps its values after build()
// returns, so a later put or get works on what the last build left. Tests without SYSTEM also
// point HOME at a temporary directory, because such a build creates directories below it.
struct Table {
    std::string system, interact, working, datafile;
};

Table read_table() {
    Table t;
    mmi_get_directory(DIR_SYSTEM, t.system);
    mmi_get_directory(DIR_INTERACT, t.interact);
    mmi_get_directory(DIR_WORKING, t.working);
    mmi_get_directory(DIR_DATAFILE, t.datafile);
    return t;
}

using Var = std::optional<std::string>;

Table build(Var system, Var interact, Var working, Var datafile) {
    EnvGuard s("SYSTEM", system), i("INTERACT", interact), w("WORKING", working), d("DATAFILE", datafile);
    mmi_build_directory_table();
    return read_table();
}

TEST(DirectoryTable, WithSystemSetTheClassicRulesApply) {
    struct Case {
        Var system, interact, working, datafile;
        Table expected;
    };
    const Case cases[] = {
        {"c:\\zaf\\", {}, {}, {}, {"c:\\zaf\\", "c:\\zaf\\", "c:\\zaf\\", "c:\\zaf\\zafmav\\data\\"}},
        {"d:\\x", {}, {}, {}, {"d:\\x\\", "d:\\x\\", "d:\\x\\", "d:\\x\\zafmav\\data\\"}},
        {"c:\\zaf",
         "%sinteract;d:\\more",
         {},
         {},
         {"c:\\zaf\\", "c:\\zaf\\interact;d:\\more\\", "c:\\zaf\\", "c:\\zaf\\zafmav\\data\\"}},
        {"c:\\zaf", {}, "%swork", "a:\\", {"c:\\zaf\\", "c:\\zaf\\", "c:\\zaf\\work\\", "a:\\"}},
        {"/opt/zaf", {}, {}, {}, {"/opt/zaf/", "/opt/zaf/", "/opt/zaf/", "/opt/zaf/zafmav/data/"}},
        {"/opt/zaf/",
         "%slocal;%s",
         "/var/tmp",
         "%sradios",
         {"/opt/zaf/", "/opt/zaf/local;/opt/zaf/", "/var/tmp/", "/opt/zaf/radios/"}},
        // "%%" is one percent sign; any other '%' stands for itself.
        {"c:\\zaf", {}, "%s100%%", "%d%x", {"c:\\zaf\\", "c:\\zaf\\", "c:\\zaf\\100%\\", "%d%x/"}},
    };
    for (const Case& c : cases) {
        const Table t = build(c.system, c.interact, c.working, c.datafile);
        EXPECT_EQ(t.system, c.expected.system);
        EXPECT_EQ(t.interact, c.expected.interact);
        EXPECT_EQ(t.working, c.expected.working);
        EXPECT_EQ(t.datafile, c.expected.datafile);
    }
}

TEST(DirectoryTable, BareStartUsesBuiltInResourcesAndThePerUserDirectory) {
    TempDir home;
    // Has to be set before build(), which would otherwise create its directories in the real home.
    EnvGuard h("HOME", home.path());
    const Table t = build({}, {}, {}, {});
    // The unit tests run from the build tree: the source tree's resources.
    EXPECT_EQ(t.system, std::string(ZAF_SOURCE_DIR) + "/resources/");
    EXPECT_EQ(t.interact, t.system);
    EXPECT_EQ(t.working, home.path() + "/.local/share/zafkor/");
    EXPECT_EQ(t.datafile, home.path() + "/.local/share/zafkor/data/");
    // Building the table makes these directories; the test itself creates nothing below the home.
    EXPECT_TRUE(std::filesystem::is_directory(t.working));
    EXPECT_TRUE(std::filesystem::is_directory(t.datafile));
}

TEST(DirectoryTable, WithoutSystemThePatternsUseTheBuiltInDirectory) {
    TempDir home;
    EnvGuard h("HOME", home.path());
    // WORKING is an empty string here, not an absent one. The patterns still expand although
    // SYSTEM is not set, with the built-in resource directory in the place of "%s".
    const Table t = build({}, "%sinteract;d:\\more", "", "%sdata");
    const std::string builtin = std::string(ZAF_SOURCE_DIR) + "/resources/";
    EXPECT_EQ(t.interact, builtin + "interact;d:\\more\\");
    // A variable set to nothing counts as not set.
    EXPECT_EQ(t.working, home.path() + "/.local/share/zafkor/");
    EXPECT_EQ(t.datafile, builtin + "data/");
}

TEST(DirectoryTable, AnEmptySystemCountsAsNotSet) {
    TempDir home;
    EnvGuard h("HOME", home.path());
    EXPECT_EQ(build("", {}, {}, {}).system, std::string(ZAF_SOURCE_DIR) + "/resources/");
}

TEST(DirectoryTable, TheProgramsPlaceChoosesItsResources) {
    namespace fs = std::filesystem;
    TempDir root;
    const std::string r = root.path();
    const auto make = [&](const std::string& dir) { fs::create_directories(r + "/" + dir); };
    const auto touch = [&](const std::string& file) { std::ofstream(r + "/" + file) << ""; };
    make("build/bin");  // a build tree
    touch("build/CMakeCache.txt");
    make("kit/mmi");  // the layout CFG__KOR installs
    make("kit/zafkor");
    make("build/zaf/mmi");  // a kit installed inside a build tree
    make("build/zaf/zafkor");
    make("usr/bin");  // an installed prefix
    make("usr/share/zafkor/mmi");
    make("half/mmi");  // resources of a kit without zafkor/: no kit
    make("half/share/zafkor");
    make("alone/bin");  // a copy of the program with nothing around it
    struct Case {
        std::string program, expected;
    } const cases[] = {
        {r + "/build/bin/zaftool", std::string(ZAF_SOURCE_DIR) + "/resources/"},
        {r + "/kit/zaftool", r + "/kit/"},
        {r + "/build/zaf/zaftool", r + "/build/zaf/"},
        {r + "/usr/bin/zaftool", r + "/usr/share/zafkor/"},
        {r + "/half/bin/zaftool", r + "/half/share/zafkor/"},
    };
    for (const Case& c : cases) EXPECT_EQ(mmi_resource_directory_for(c.program), c.expected) << c.program;
    // Never the source tree outside a build tree.
    const std::string alone = mmi_resource_directory_for(r + "/alone/bin/zaftool");
    EXPECT_EQ(alone.find(ZAF_SOURCE_DIR), std::string::npos) << alone;
    if (!fs::is_directory(ZAF_INSTALL_RESOURCES)) {
        EXPECT_EQ(alone, r + "/alone/share/zafkor/");
    }
}

TEST(DirectoryTable, EntriesAreCutTo144Characters) {
    const std::string longer(200, 'a');
    // The value has 201 characters. What remains is the slash and DIRECTORY_MAX - 1 letters, so a
    // full entry has no room for the final separator.
    const Table t = build("/" + longer, {}, {}, {});
    EXPECT_EQ(t.system.size(), DIRECTORY_MAX);
    EXPECT_EQ(t.system, "/" + longer.substr(0, DIRECTORY_MAX - 1));
}

TEST(DirectoryTable, PutReplacesAnEntry) {
    build("c:\\zaf", {}, {}, {});
    EXPECT_EQ(mmi_put_directory(DIR_DATAFILE, "a:\\"), 0);
    std::string value;
    EXPECT_EQ(mmi_get_directory(DIR_DATAFILE, value), 0);
    EXPECT_EQ(value, "a:\\");
    mmi_put_directory(DIR_DATAFILE, std::string(300, 'b'));
    mmi_get_directory(DIR_DATAFILE, value);
    EXPECT_EQ(value, std::string(DIRECTORY_MAX, 'b'));
    // Reads a neighbouring entry to show that the overlong put was cut and did not reach beyond
    // its own entry.
    mmi_get_directory(DIR_SYSTEM, value);
    EXPECT_EQ(value, "c:\\zaf\\");
}

}  // namespace
