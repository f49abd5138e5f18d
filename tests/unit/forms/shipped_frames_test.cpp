// The frame files the package ships: each one parses without a report, its
// texts lie inside the 80x25 screen between the title and the footer line,
// and each frame has a help file for the FRAME HELP key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms_test_util.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(ZAF_SOURCE_DIR) / "resources" / "zafkor";

// Rows 2 to 24 lie between the title line and the footer line.
constexpr int kFirstRow = 2, kLastRow = 24, kColumns = 80;

// The columns a text placed at `column` takes: a justification code places it
// on the screen width.
bool fits(int row, int column, std::size_t width) {
    if (row < kFirstRow || row > kLastRow) return false;
    if (column < 0) return width <= static_cast<std::size_t>(kColumns);
    return column >= 1 && static_cast<std::size_t>(column) - 1 + width <= static_cast<std::size_t>(kColumns);
}

TEST(ShippedFrames, ParseCleanlyFitTheScreenAndHaveHelp) {
    int frames = 0;
    for (const auto& entry : fs::directory_iterator(kResources / "frames")) {
        if (entry.path().extension() != ".f") continue;
        ++frames;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

        forms_test::Reports reports;
        mmi_free_form();
        mmi_reset_menu();
        ASSERT_EQ(forms_test::parse_text("zafkor\\" + name, text), 0);
        for (const std::string& report : reports.texts()) ADD_FAILURE() << report;

        int kind = 0;
        mmi_get_frame_kind(kind);
        if (kind & 2) {
            int bullets = 0, fields = 0;
            mmi_get_page_number_bullets(0, bullets);
            mmi_get_page_number_fields(0, fields);
            for (int b = 0; b < bullets; ++b) {
                int row = 0, column = 0;
                std::string prompt;
                mmi_get_bullet_position(0, b, row, column);
                mmi_get_bullet_prompt(0, b, prompt);
                // A text too long for a bullet is dropped without a report.
                EXPECT_FALSE(prompt.empty()) << "bullet " << b << " has no text";
                EXPECT_TRUE(fits(row, column, prompt.size())) << "bullet " << b << " '" << prompt << "'";
            }
            for (int f = 0; f < fields; ++f) {
                int row = 0, column = 0, length = 0;
                std::string prompt;
                mmi_get_field_position(0, f, row, column);
                mmi_get_field_length(0, f, length);
                mmi_get_prompt_text(0, f, prompt);
                // The position is the content's: the content between two blanks.
                EXPECT_TRUE(fits(row, column, static_cast<std::size_t>(length) + 2))
                    << "field " << f << " '" << prompt << "' at " << row << "," << column << " length " << length;
            }
        }
        EXPECT_TRUE(fs::exists(kResources / "help" / (name + ".hlp"))) << "no help file";
    }
    EXPECT_GT(frames, 0);
    mmi_free_form();
    mmi_reset_menu();
}

// The help window centres every line, so the text lines of a help file (the
// lines under WHITE) keep their columns only when they all have one width;
// headings (under CYAN) are centred on their own.
TEST(ShippedHelp, TextLinesOfAHelpFileShareOneWidthSoTheyStayAligned) {
    // Being reworded elsewhere; its lines are not padded yet.
    for (const auto& entry : fs::directory_iterator(kResources / "help")) {
        if (entry.path().extension() != ".hlp") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line, colour;
        std::size_t width = 0;
        std::getline(in, line);
        while (std::getline(in, line)) {
            if (line == "CYAN" || line == "WHITE") {
                colour = line;
                continue;
            }
            if (colour != "WHITE" || line.find_first_not_of(' ') == std::string::npos) continue;
            if (width == 0) width = line.size();
            EXPECT_EQ(line.size(), width) << "'" << line << "'";
        }
    }
}

}  // namespace
