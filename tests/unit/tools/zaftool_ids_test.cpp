// zaftool export-ids and import-ids run as a program: the identity list to
// CSV and back, and the rows the further-identities screen would refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/radiosim_process.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, CRLF included. A file that can't be opened gives an
// empty string, so two missing files would compare equal: check the exit status before comparing
// contents.
std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GoogleTest builds a new fixture for each test, so files written to dir_ by one test are not
// there for the next. Within a test the directory is shared by all runs.
class ZaftoolIdsTest : public ::testing::Test {
protected:
    test_support::ProgramResult zaftool(std::vector<std::string> args) {
        return test_support::run_program({std::string(ZAF_BIN_DIR) + "/zaftool",
                                          std::move(args),
                                          "",
                                          dir_.path(),
                                          {"SYSTEM=" + std::string(ZAF_SOURCE_DIR) + "/resources/",
                                           "WORKING=" + dir_.path() + "/",
                                           "PATH=/usr/bin:/bin"}});
    }
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path goes to the program. A second call with the same name replaces the
    // earlier text.
    std::string file(const std::string& name, const std::string& text) {
        std::ofstream(dir_.file(name), std::ios::binary) << text;
        return dir_.file(name);
    }
    test_support::TempDir dir_;
    const std::string sample_ = std::string(ZAF_SOURCE_DIR) + "/resources/samples/WORKS12.ZAF";
};

TEST_F(ZaftoolIdsTest, AListImportedIsExportedAgainWithNamesCutWhereTheyAreStored) {
    const std::string long_name(40, 'n');
    // The byte order mark is a literal of its own because a hex escape takes every hex digit after
    // it and would swallow the D of Digits. Semicolons, the column order, the entry order 0, 2, 1
    // and the lower-case f all differ from the form exported below.
    const std::string ids = file("ids.csv",
                                 "\xEF\xBB\xBF"
                                 "Digits;Name;Entry\n"
                                 "12345;Own;0\n"
                                 "2222f;Fahrzeug \xC3\x9C;2\n"
                                 "11111;" +
                                     long_name + ";1\n");
    const auto imported = zaftool({"import-ids", sample_, ids, dir_.file("OUT.ZAF")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const auto exported = zaftool({"export-ids", dir_.file("OUT.ZAF")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The 40-letter name comes back with 32 letters, the entries are in ascending order and 2222f
    // has become 2222F.
    EXPECT_EQ(
        exported.out,
        "Entry,Name,Digits\r\n0,Own,12345\r\n1," + long_name.substr(0, 32) + ",11111\r\n2,Fahrzeug \xC3\x9C,2222F\r\n");

    // Exported to a file and imported into the same data set: the same data file.
    ASSERT_EQ(zaftool({"export-ids", dir_.file("OUT.ZAF"), dir_.file("again.csv")}).status, 0);
    // again.csv already holds the cut name, so this second import has nothing left to shorten and
    // must reproduce its input.
    ASSERT_EQ(zaftool({"import-ids", dir_.file("OUT.ZAF"), dir_.file("again.csv"), dir_.file("AGAIN.ZAF")}).status, 0);
    EXPECT_EQ(slurp(dir_.file("AGAIN.ZAF")), slurp(dir_.file("OUT.ZAF")));
}

TEST_F(ZaftoolIdsTest, ARowTheScreenRefusesIsNamedByRowAndColumnAndNothingIsWritten) {
    struct Case {
        const char* rows;
        const char* told;
    };
    // The header counts as row 1, so the first entry is row 2. 1234A has the right length and
    // fails on its character, while 1234 and 123456 fail on their length.
    const Case cases[] = {
        {"1,a,1234A\n", "row 2, column Digits: error 175: "},
        {"1,a,1234\n", "row 2, column Digits: error 084: "},
        {"1,a,123456\n", "row 2, column Digits: error 084: "},
        // Windows-1252, as a spreadsheet's plain CSV writes it.
        {"1,M\xFCller,12345\n", "row 2, column Name: \"M?ller\": a character at ? is not UTF-8"},
        {"100,a,12345\n", "row 2, column Entry: \"100\" is no entry: 0 (the own identity) to 99"},
        {"1,a,12345\n1,b,12346\n", "row 3, column Entry: entry 1 is in the file already, in row 2"},
        {"1,a,12345\n3,b,12346\n", "row 3, column Entry: entry 2 is missing"},
        {"1,a,12345,x\n", "row 2: the row has 4 fields, the header 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string ids = file("ids.csv", std::string("Entry,Name,Digits\n") + c.rows);
        const auto result = zaftool({"import-ids", sample_, ids, dir_.file("OUT.ZAF")});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("zaftool: " + ids + ": " + c.told), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("nothing was written"), std::string::npos);
        // The cases share one directory, so this also relies on no earlier case having left an
        // output.
        EXPECT_FALSE(fs::exists(dir_.file("OUT.ZAF")));
    }
    const std::string no_digits = file("ids.csv", "Entry,Name\n1,a\n");
    const auto result = zaftool({"import-ids", sample_, no_digits, dir_.file("OUT.ZAF")});
    EXPECT_NE(result.err.find("row 1, column Digits: the column is missing from the header"), std::string::npos)
        << result.err;
}

}  // namespace
