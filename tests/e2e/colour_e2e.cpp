// The colour frame in the real programmer, started as the colour batch file
// does (FIRST_FRAME=ZAFKOR\COLOUR): a new colour for field contents shows at
// once, and after saving "colours.db" of the system directory holds it.
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using namespace e2e;

TEST(ColourE2e, FieldContentsChangeColourAndTheTableIsSaved) {
    Package package;
    const std::string db = package.system() + "colours.db";

    VtermHarness term;
    ASSERT_TRUE(term.start({bin_path("ZAF__KOR")}, "xterm", package.frame_env("ZAFKOR\\COLOUR")));
    ASSERT_TRUE(term.wait_for_text("Screen elements")) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("Error box")) << term.screen_text();  // the whole frame is painted

    // The window type's content is a field that is not current: field contents colour.
    const int row = row_of(term, "Window type");
    const int column = static_cast<int>(term.row_text(row).find("Error box"));
    ASSERT_GT(column, 0);
    EXPECT_EQ(term.cell(column, row).bg, 4);  // white on blue to start with
    EXPECT_EQ(term.cell(column, row).fg % 8, 7);

    for (int i = 0; i < 6; ++i) term.send_key("Right");  // entry 6: field contents
    ASSERT_TRUE(term.wait_for_text("Field contents"));
    term.send_key("Down");
    for (int i = 0; i < 3; ++i) term.send_key("Right");  // white, normal white, black, red
    term.send_key("Down");
    ASSERT_TRUE(term.wait_until([&] { return term.cell(column, row).fg % 8 == 1; })) << term.screen_text();
    EXPECT_EQ(term.cell(column, row).bg, 4);

    for (int i = 0; i < 4; ++i) term.send_key("Left");  // blue, yellow, green, red, black
    term.send_key("F10");
    ASSERT_TRUE(term.wait_for_text("Do you wish to save the colour table")) << term.screen_text();
    ASSERT_TRUE(
        term.press_until("y", [&] { return term.screen_text().find("Do you wish to save") == std::string::npos; }));
    int status = -1;
    ASSERT_TRUE(term.wait_exit(5000, &status)) << term.screen_text();
    EXPECT_EQ(term.restore_problems(), "");

    std::ifstream in(db, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), 88u);
    EXPECT_EQ(bytes[12] | (bytes[13] << 8), 0x0001);  // entry 6: red on black
    // The source tree's own table is untouched.
    std::ifstream source(std::string(ZAF_SOURCE_DIR) + "/resources/colours.db", std::ios::binary);
    const std::vector<unsigned char> original{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
    ASSERT_EQ(original.size(), 88u);
    EXPECT_NE(original[12] | (original[13] << 8), 0x0001);
}

}  // namespace
