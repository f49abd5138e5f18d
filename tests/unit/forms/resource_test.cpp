// Resource names and the loaders: splitting and canonical names, the search
// list, the fall-back module, the current library, Ctrl-Z and the terminator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/resource.h"
#include "shell/directory.h"
#include "shell/flags.h"

namespace fs = std::filesystem;

namespace {

// Checks how resource names are split, joined and made canonical, and how the loaders find a file
// in the search list and turn it into a block. A name without a library is completed from the
// current library and directory, so tests that depend on these set them first. The load tests
// write files under a temporary directory, point DIR_INTERACT at its folders, and compare the
// return code, the path and the block, which ends with the terminator 0xFF. Current names, search
// list and run flags are shared by the whole process, so they are put back after use.
struct SplitCase {
    const char* current_library;
    const char* current_directory;
    const char* name;
    const char* library;
    const char* directory;
    const char* base;
};

class ResourceNames : public ::testing::TestWithParam<SplitCase> {
protected:
    void TearDown() override {
        mmi_put_current_library("");
        mmi_put_current_directory("");
    }
};

// A plain name takes both current values: with zafkor and sub, page becomes zafkor, sub and page.
// A leading + appends to the current directory, so +sub\page under a gives a\sub. In
// zafkor\a\b\page the first part is the library, the last the base, and what lies between stays
// joined as a\b.
TEST_P(ResourceNames, SplitsIntoLibraryDirectoryAndBase) {
    const SplitCase& c = GetParam();
    mmi_put_current_library(c.current_library);
    mmi_put_current_directory(c.current_directory);
    std::string library, directory, base;
    ASSERT_EQ(mmi_split_name(c.name, library, directory, base), 0);
    EXPECT_EQ(library, c.library);
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(base, c.base);
}

INSTANTIATE_TEST_SUITE_P(Forms, ResourceNames,
                         ::testing::Values(SplitCase{"", "", "zafkor\\main", "zafkor", "", "main"},
                                           SplitCase{"", "", "zafkor\\\\misc", "zafkor", "", "misc"},
                                           SplitCase{"", "", "zafkor\\a\\b\\page", "zafkor", "a\\b", "page"},
                                           SplitCase{"zafkor", "sub", "page", "zafkor", "sub", "page"},
                                           SplitCase{"zafkor", "", "+sub\\page", "zafkor", "sub", "page"},
                                           SplitCase{"zafkor", "a", "+sub\\page", "zafkor", "a\\sub", "page"},
                                           SplitCase{"zafkor", "a", "+page", "zafkor", "a", "page"},
                                           SplitCase{"zafkor", "", "+mmi\\x", "zafkor", "mmi", "x"},
                                           // Library cut to 14 characters.
                                           SplitCase{"", "", "abcdefghijklmnopq\\x", "abcdefghijklmn", "", "x"}));

TEST(ResourceNameTest, WholeNameIsCutTo64Characters) {
    std::string library, directory, base;
    std::string name = "lib\\" + std::string(80, 'n');
    mmi_split_name(name, library, directory, base);
    EXPECT_EQ(base, std::string(60, 'n'));
    std::string joined;
    mmi_make_name("lib", "dir", std::string(70, 'n'), joined);
    EXPECT_EQ(joined.size(), NAME_MAX_LENGTH);
}

// Upload has no library and gains the current one, while RETURN, Exit and none are merely
// lower-cased: these words must never turn into names inside a library. A doubled backslash
// collapses to one, and the + is gone once the name is complete.
TEST(ResourceNameTest, CanonicalNames) {
    mmi_put_current_library("zafkor");
    mmi_put_current_directory("");
    struct {
        const char* name;
        const char* canonical;
    } cases[] = {
        {"ZAFKOR\\Main", "zafkor\\main"},
        {"zafkor\\\\misc", "zafkor\\misc"},
        {"Upload", "zafkor\\upload"},
        {"+Sub\\Page", "zafkor\\sub\\page"},
        {"RETURN", "return"},
        {"Exit", "exit"},
        {"none", "none"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        std::string result;
        ASSERT_EQ(mmi_canonical_name(name, result), 0) << c.name;
        EXPECT_EQ(result, c.canonical) << c.name;
        // The name itself is lower-cased in place.
        std::string lowered = c.name;
        for (char& ch : lowered) ch = static_cast<char>(std::tolower(ch));
        EXPECT_EQ(name, lowered);
    }
    // No fixture resets this test's state, so zafkor would otherwise stay current for whichever
    // test runs next.
    mmi_put_current_library("");
}

class ResourceLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/zaf-resource-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ + "/a");
        fs::create_directories(root_ + "/b");
        mmi_get_directory(DIR_INTERACT, saved_search_);
        saved_flags_ = mmi_run_flags();
        // One entry ends with a slash and the other does not. The paths expected below have a
        // single slash either way, so the loader must accept both spellings.
        search(root_ + "/a;" + root_ + "/b/");
        mmi_put_current_library("");
        mmi_put_current_directory("");
    }
    void TearDown() override {
        mmi_put_directory(DIR_INTERACT, saved_search_);
        mmi_run_flags() = saved_flags_;
        mmi_put_current_library("");
        mmi_put_current_directory("");
        fs::remove_all(root_);
    }
    void search(const std::string& list) { mmi_put_directory(DIR_INTERACT, list); }
    // Binary mode keeps line ends and Ctrl-Z bytes as given. The stream is a temporary, closed at
    // the end of its statement, so the file is complete before a loader opens it.
    void write(const std::string& relative, const std::string& bytes) {
        fs::path p = root_ + "/" + relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string content(const TrackedBlock& block) {
        return std::string(reinterpret_cast<const char*>(block.data()), block.size());
    }

    std::string root_;
    std::string saved_search_;
    RunFlags saved_flags_;
};

TEST_F(ResourceLoadTest, FirstDirectoryOfTheSearchListWins) {
    write("a/zafkor/frames/main.f", "from a");
    write("b/zafkor/frames/main.f", "from b");
    write("b/zafkor/frames/other.f", "only b");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_frame("zafkor\\main", path, block), 0);
    EXPECT_EQ(content(block), std::string("from a\xFF"));
    EXPECT_EQ(path, root_ + "/a/zafkor/frames/main.f");
    ASSERT_EQ(mmi_load_frame("zafkor\\other", path, block), 0);
    EXPECT_EQ(content(block), std::string("only b\xFF"));
}

// A directory that carries a resource's file name is no file: the search
// goes on to the next directory instead of reading it.
TEST_F(ResourceLoadTest, ADirectoryWithTheFileNameIsPassedOver) {
    fs::create_directories(root_ + "/a/zafkor/frames/main.f");
    write("b/zafkor/frames/main.f", "from b");
    fs::create_directories(root_ + "/a/zafkor/text/only.txt");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_frame("zafkor\\main", path, block), 0);
    EXPECT_EQ(content(block), std::string("from b\xFF"));
    // The folder only.txt in a is skipped and b has no such file, so the result is 1. The block
    // still holds the frame loaded before, because a failed load leaves it alone.
    EXPECT_EQ(mmi_load_text_file("zafkor\\only", path, block), 1);
    EXPECT_EQ(content(block), std::string("from b\xFF"));
}

TEST_F(ResourceLoadTest, FileNamesMatchWithoutRegardToCase) {
    write("b/ZafKor/FRAMES/Main.F", "x");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_frame("zafkor\\main", path, block), 0);
    EXPECT_EQ(content(block), std::string("x\xFF"));
}

// The loader called decides both the folder and the extension. The folder goes between the library
// and the name's own directories, so zafkor\sub\deep\page is read from
// zafkor/frames/sub/deep/page.f.
TEST_F(ResourceLoadTest, EveryKindHasItsDirectoryAndExtension) {
    write("a/mmi/error/mmierr.e", "e");
    write("a/mmi/help/mmihelp.hlp", "h");
    write("a/mmi/message/mmimess.m", "m");
    write("a/mmi/text/mmitext.txt", "t");
    write("a/zafkor/frames/sub/deep/page.f", "f");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_error_file("mmi\\mmierr", path, block), 0);
    EXPECT_EQ(content(block), "e\xFF");
    ASSERT_EQ(mmi_load_help_file("mmi\\mmihelp", path, block), 0);
    EXPECT_EQ(content(block), "h\xFF");
    ASSERT_EQ(mmi_load_message_file("mmi\\mmimess", path, block), 0);
    EXPECT_EQ(content(block), "m\xFF");
    ASSERT_EQ(mmi_load_text_file("mmi\\mmitext", path, block), 0);
    EXPECT_EQ(content(block), "t\xFF");
    ASSERT_EQ(mmi_load_frame("zafkor\\sub\\deep\\page", path, block), 0);
    EXPECT_EQ(content(block), "f\xFF");
}

// A successful load makes its library current, in lower case: MMI becomes mmi. The second name is
// then completed to mmi\other.
TEST_F(ResourceLoadTest, ShortNameAfterALoadIsLookedForInThatLibrary) {
    write("a/mmi/message/mmimess.m", "m");
    write("a/mmi/message/other.m", "o");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_message_file("MMI\\\\mmimess", path, block), 0);
    EXPECT_EQ(mmi_get_current_library(), "mmi");
    EXPECT_EQ(mmi_get_current_directory(), "");
    ASSERT_EQ(mmi_load_message_file("other", path, block), 0);
    EXPECT_EQ(content(block), "o\xFF");
}

// For an error file a miss is hidden from the caller: start\none is read instead and the result is
// 0. The current library moves to start as well, which affects later short names.
TEST_F(ResourceLoadTest, MissingModuleFallsBackToStartNone) {
    write("b/start/error/none.e", "@0\nnone\n");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_error_file("zafkor\\\\gone", path, block), 0);
    EXPECT_EQ(content(block), "@0\nnone\n\xFF");
    EXPECT_EQ(mmi_get_current_library(), "start");
}

// Frames and texts have no substitute. The start\none files are written here only to prove that
// the loaders do not pick them up.
TEST_F(ResourceLoadTest, MissingFrameOrTextGivesNoBlockAndKeepsTheOldOne) {
    write("a/start/frames/none.f", "never used");
    write("a/start/text/none.txt", "never used");
    write("a/zafkor/frames/main.f", "old");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_frame("zafkor\\main", path, block), 0);
    EXPECT_EQ(mmi_load_frame("zafkor\\gone", path, block), 1);
    EXPECT_EQ(content(block), "old\xFF");
    // The last path tried is the one in the last directory of the list.
    EXPECT_EQ(path, root_ + "/b/zafkor/frames/gone.f");
    TrackedBlock text;
    EXPECT_EQ(mmi_load_text_file("zafkor\\gone", path, text), 1);
    EXPECT_TRUE(text.empty());
}

// An empty file still gives a block of one byte, the terminator. A final Ctrl-Z is dropped before
// the terminator is added, so ctrlz.txt must load exactly like plain.txt.
TEST_F(ResourceLoadTest, EmptyFileAndFinalCtrlZ) {
    write("a/t/text/empty.txt", "");
    write("a/t/text/plain.txt", "line\r\n");
    write("a/t/text/ctrlz.txt", "line\r\n\x1A");
    write("a/t/text/onlyz.txt", "\x1A");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_text_file("t\\empty", path, block), 0);
    EXPECT_EQ(content(block), "\xFF");
    ASSERT_EQ(mmi_load_text_file("t\\plain", path, block), 0);
    std::string plain = content(block);
    ASSERT_EQ(mmi_load_text_file("t\\ctrlz", path, block), 0);
    EXPECT_EQ(content(block), plain);
    ASSERT_EQ(mmi_load_text_file("t\\onlyz", path, block), 0);
    EXPECT_EQ(content(block), "\xFF");
}

TEST_F(ResourceLoadTest, Utf8BecomesCp437) {
    // e acute, box corner, pound sign
    write("a/t/text/chars.txt", "\xC3\xA9\xE2\x94\x8C\xC2\xA3");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_text_file("t\\chars", path, block), 0);
    EXPECT_EQ(content(block), "\x82\xDA\x9C\xFF");
}

TEST_F(ResourceLoadTest, EmptyElementsOfTheSearchListArePassedOver) {
    search(";;" + root_ + "/b;");
    write("b/z/frames/f.f", "b");
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_frame("z\\f", path, block), 0);
    EXPECT_EQ(content(block), "b\xFF");
}

TEST_F(ResourceLoadTest, DosStyleSearchDirectoryThroughTheDriveMap) {
    // The variable maps drive Q to root_, so q:\B means the folder B below it, which is found as b
    // because case is ignored.
    setenv("ZAF_DRIVE_Q", root_.c_str(), 1);
    search("q:\\B");
    write("b/z/frames/f.f", "dos");
    std::string path;
    TrackedBlock block;
    // EXPECT rather than ASSERT, since a failed ASSERT would return at once and leave the drive
    // variable set for later tests.
    EXPECT_EQ(mmi_load_frame("z\\f", path, block), 0);
    EXPECT_EQ(content(block), "dos\xFF");
    unsetenv("ZAF_DRIVE_Q");
}

// The terminator counts towards the size: 65534 bytes plus one make a block of 65535, which still
// loads, while a file of 65535 bytes would need 65536 and is refused.
TEST_F(ResourceLoadTest, TooLongFileIsSystemError34) {
    write("a/z/text/big.txt", std::string(65535, 'x'));
    write("a/z/text/limit.txt", std::string(65534, 'x'));
    std::string path;
    TrackedBlock block;
    ASSERT_EQ(mmi_load_text_file("z\\limit", path, block), 0);
    EXPECT_EQ(block.size(), 65535u);
    EXPECT_EQ(block.data()[65534], RESOURCE_END);

    // In debug mode the error does not end the program and no block comes back;
    // the system error box needs the engine's own texts.
    search(root_ + "/a;" + std::string(ZAF_SOURCE_DIR) + "/resources/");
    mmi_run_flags().debug = 1;
    TrackedBlock big;
    EXPECT_EQ(mmi_load_text_file("z\\big", path, big), 1);
    EXPECT_TRUE(big.empty());

    mmi_run_flags().debug = 0;
    // Without debug mode the error ends the process, so EXPECT_EXIT makes the call in a child. In
    // threadsafe style that child runs this test again from its start, including SetUp, before it
    // reaches the call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(mmi_load_text_file("z\\big", path, big), ::testing::ExitedWithCode(0), "");
}

}  // namespace
