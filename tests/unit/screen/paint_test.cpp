// Painting of form pages and menu windows on the headless screen.
#include "screen/paint.h"

#include <gtest/gtest.h>

#include <string>

#include "../forms/forms_test_util.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "screen_fixture.h"

namespace {

// The attribute that a colour entry gives on the screen.
unsigned char attr_of(int entry) {
    int word = 0;
    mmi_get_colour_word(entry, word);
    const int fg = word & 0xFF, bg = (word >> 8) & 0xFF;
    if (fg == 8) return platform::make_attr(7, bg, false);
    return platform::make_attr(fg & 7, bg & 7, true);
}

class PaintTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        mmi_navigation_reset();
        mmi_free_form();
        mmi_reset_menu();
        mmi_paint_reset();
        // Every entry a colour of its own, so that each cell tells its entry.
        for (int e = 0; e < COLOUR_ENTRIES; ++e) mmi_put_colour_entry(e, e % 8, e / 8);
    }
    void TearDown() override {
        mmi_free_form();
        mmi_reset_menu();
        mmi_paint_reset();
        mmi_navigation_reset();
        ScreenTest::TearDown();
    }

    // Parses the frame, turns the form layer on and refreshes as the loop does.
    void show(std::string_view frame) {
        ASSERT_EQ(forms_test::parse_text("test\\frame", frame), 0);
        EXPECT_TRUE(reports.texts().empty()) << reports.texts().front();
        mmi_form_layer(1);
        mmi_screen_refresh();
    }

    // Text of `length` cells from (row, column), and whether all are in the entry.
    static std::string text_at(int row, int column, int length) {
        std::string text;
        for (int c = column; c < column + length; ++c) text.push_back(static_cast<char>(cell(row, c).ch));
        return text;
    }
    static bool in_entry(int row, int column, int length, int entry) {
        for (int c = column; c < column + length; ++c)
            if (cell(row, c).attr != attr_of(entry)) return false;
        return true;
    }

    forms_test::Reports reports;
};

// One field "Name" at row 5, column 10: its content starts in column 15.
constexpr const char* kOneField = R"(F "Form" 1 return "Page" 0 1 "Name" 5 10 %s)";

std::string one_field(const std::string& descriptor) {
    char text[200];
    std::snprintf(text, sizeof text, kOneField, descriptor.c_str());
    return text;
}

TEST_F(PaintTest, FieldContentLayoutByType) {
    struct Case {
        const char* descriptor;
        const char* content;
        int status_bits;
        const char* painted;
    };
    const Case cases[] = {
        {"AVG 8", "ABC", 0, " ABC      "},
        // A unit one blank after the value, at the end of an empty field.
        {"MVG", "145.5", 0, " 145.5 MHz     "},
        {"MVG", "68.00000 ", 0, " 68.00000 MHz  "},
        {"HVG", "0.0", 0, " 0.0 Hz   "},
        {"HVG", "", 0, "       Hz "},
        {"TVG", "42", 0, " 42 Hz   "},
        {"IVG 6", "1234", fstatus::MASKED, " ****   "},
        {"SVG 4", "longer", 0, " long "},  // cut to length + 1, padded to length + 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        mmi_screen_init();
        show(one_field(c.descriptor));
        int status = 0;
        mmi_get_field_status(0, 0, status);
        mmi_put_field_status(0, 0, status | c.status_bits);
        mmi_put_field_content(0, 0, c.content);
        mmi_screen_refresh();
        const std::string painted = c.painted;
        EXPECT_EQ(text_at(5, 15, static_cast<int>(painted.size())), painted);
        EXPECT_TRUE(in_entry(5, 15, static_cast<int>(painted.size()), colour_entry::FIELD_CURRENT));
    }
}

TEST_F(PaintTest, PageWithTitleBulletsPromptsAndFieldsInTheirColours) {
    show(R"(F "Channel setup" 1 return "Channel 1"
            2 4
            "Fixed text" 3 4 G  "Dimmed text" 3 30 G
            <ABC> "Name" 5 2 AVG 8
            <XYZ> "Locked" 6 2 ANG 8
            "Mode" 7 2 OVG 2 "Off" "On" N
            "Secret" 8 2 AIG 8)");
    mmi_put_bullet_visibility(0, 1, fstatus::GREYED);
    mmi_put_field_option(0, 2, 1);  // On: shown but not selectable
    mmi_put_field_content(0, 3, "hidden");
    mmi_screen_refresh();

    // Title line: page title from column 2, form title ending in column 79.
    const std::string title = text_at(1, 1, 80);
    EXPECT_EQ(title.substr(1, 9), "Channel 1");
    EXPECT_EQ(title.substr(79 - 13, 13), "Channel setup");
    EXPECT_EQ(title[79], ' ');

    EXPECT_EQ(text_at(3, 4, 10), "Fixed text");
    EXPECT_TRUE(in_entry(3, 4, 10, colour_entry::BULLET));
    EXPECT_TRUE(in_entry(3, 30, 11, colour_entry::BULLET_NOT_ENTERABLE));

    EXPECT_EQ(text_at(5, 2, 4), "Name");
    EXPECT_TRUE(in_entry(5, 2, 4, colour_entry::PROMPT));
    EXPECT_EQ(text_at(5, 7, 10), " ABC      ");
    EXPECT_TRUE(in_entry(5, 7, 10, colour_entry::FIELD_CURRENT));

    EXPECT_TRUE(in_entry(6, 2, 6, colour_entry::PROMPT_NOT_ENTERABLE));
    EXPECT_EQ(text_at(6, 9, 10), " XYZ      ");
    EXPECT_TRUE(in_entry(6, 9, 10, colour_entry::FIELD_NOT_ENTERABLE));

    // An option field that is not current and whose option cannot be chosen.
    EXPECT_EQ(text_at(7, 7, 5), " On  ");
    EXPECT_TRUE(in_entry(7, 7, 5, colour_entry::FIELD_NOT_ENTERABLE));

    // The hidden field is blanks of its full width in the blank colour.
    EXPECT_EQ(text_at(8, 2, 17), std::string(17, ' '));
    EXPECT_TRUE(in_entry(8, 2, 17, colour_entry::BLANK));

    // Made current, the option field takes the colour of a current option
    // field whose option cannot be chosen; the one before goes back to normal.
    mmi_put_page_current_field(0, 2);
    mmi_screen_refresh();
    EXPECT_TRUE(in_entry(7, 7, 5, colour_entry::OPTION_CURRENT_UNCHOOSABLE));
    EXPECT_TRUE(in_entry(5, 7, 10, colour_entry::FIELD));
    mmi_put_field_option(0, 2, 0);
    mmi_screen_refresh();
    EXPECT_TRUE(in_entry(7, 7, 5, colour_entry::OPTION_CURRENT));
}

// A field that is never entered (a total, a computed value) has the look of
// one that cannot be entered, whether its frame or its handler says so; only
// what can be typed into looks like a field.
TEST_F(PaintTest, AFieldThatIsNeverEnteredLooksNotEnterable) {
    show(R"(F "Plan" 1 return "Plan"
            0 3
            "Count" 5 2 IVG 4
            "Total" 6 2 IVB 4
            "Other" 7 2 IVG 4)");
    mmi_put_field_content(0, 1, "135");
    mmi_screen_refresh();
    EXPECT_TRUE(in_entry(6, 2, 5, colour_entry::PROMPT_NOT_ENTERABLE));
    EXPECT_EQ(text_at(6, 8, 6), " 135  ");
    EXPECT_TRUE(in_entry(6, 8, 6, colour_entry::FIELD_NOT_ENTERABLE));
    EXPECT_TRUE(in_entry(7, 8, 6, colour_entry::FIELD));

    mmi_put_field_access(0, 2, 0);
    mmi_screen_refresh();
    EXPECT_TRUE(in_entry(7, 8, 6, colour_entry::FIELD_NOT_ENTERABLE));
    EXPECT_TRUE(in_entry(7, 2, 5, colour_entry::PROMPT_NOT_ENTERABLE));
}

TEST_F(PaintTest, HidingAFieldBlanksItsOldText) {
    show(R"(F "Form" 1 return "Page" 0 1 <1234> "Code" 4 2 IVG 6)");
    EXPECT_EQ(text_at(4, 2, 4), "Code");
    mmi_put_field_visibility(0, 0, fstatus::HIDDEN);
    mmi_screen_refresh();
    EXPECT_EQ(text_at(4, 1, 20), std::string(20, ' '));
    EXPECT_TRUE(in_entry(4, 7, 8, colour_entry::BLANK));
}

TEST_F(PaintTest, MovingTheCurrentFieldRepaintsOnlyTheTwoFields) {
    show(R"(F "Form" 1 return "Page" 0 3
            <a> "One" 4 2 SVG 5  <b> "Two" 5 2 SVG 5  <c> "Three" 6 2 SVG 5)");
    // Scribbles that only a repaint would remove.
    for (int row : {4, 5, 6}) platform::screen().set_cell(0, row - 1, platform::Cell{'#', 0x07});
    platform::screen().set_cell(9, 6 - 1, platform::Cell{'#', 0x07});  // over field 2's content
    mmi_put_page_current_field(0, 1);
    mmi_screen_refresh();
    EXPECT_TRUE(in_entry(4, 6, 7, colour_entry::FIELD));
    EXPECT_TRUE(in_entry(5, 6, 7, colour_entry::FIELD_CURRENT));
    EXPECT_EQ(cell(6, 10).ch, '#');
    EXPECT_EQ(cell(4, 1).ch, '#');
    int bits = -1;
    get_page_modification(0, bits);
    EXPECT_EQ(bits, 0);

    // paint_page_all repaints everything, blanking the area first.
    mmi_paint_page_all();
    EXPECT_EQ(cell(6, 9).ch, 'c');
    EXPECT_EQ(cell(6, 10).ch, ' ');
    EXPECT_EQ(cell(4, 1).ch, ' ');
}

TEST_F(PaintTest, FieldCursorSitsAfterTheLeadingBlank) {
    show(one_field("AVG 8"));
    mmi_put_field_content(0, 0, "ABCD");
    mmi_put_page_cursor_offset(0, 2);
    mmi_screen_refresh();
    const auto& screen = platform::screen();
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.cursor_row(), 5 - 1);
    EXPECT_EQ(screen.cursor_column(), 15 + 2 + 1 - 1);

    // Without the focus, or with no current field, the cursor is hidden.
    mmi_put_form_focus(0);
    mmi_screen_refresh();
    EXPECT_FALSE(screen.cursor_visible());
    EXPECT_TRUE(in_entry(5, 15, 10, colour_entry::FIELD));
    mmi_put_form_focus(1);
    mmi_put_page_current_field(0, -1);
    mmi_screen_refresh();
    EXPECT_FALSE(screen.cursor_visible());
}

TEST_F(PaintTest, SuppressedItemsAreLeftOut) {
    // A suppressed (brace) bullet and field are left out while suppression is on.
    show(R"(F "Form" 1 return "Page" 1 2 {Hidden bullet} 3 2 G {Quiet} 4 2 AVG 5 "Loud" 5 2 AVG 5)");
    EXPECT_EQ(text_at(3, 2, 13), std::string(13, ' '));
    EXPECT_EQ(text_at(4, 2, 5), std::string(5, ' '));
    EXPECT_EQ(text_at(5, 2, 4), "Loud");
}

// ---- Menu window --------------------------------------------------------------

constexpr const char* kMenu = R"(M "Choose" "Main menu" 5
    "Read radio" zafkor\read
    "Hidden" zafkor\hidden I
    "Write radio" zafkor\write N
    "Disk" zafkor\disk
    "Print 100%" zafkor\print)";

int menu_window() {
    int number = -1;
    mmi_find_window_of_type(window_type::MENU_WINDOW, number);
    return number;
}

TEST_F(PaintTest, MenuWindowShowsOptionsWithHighlightAndTitleLine) {
    ASSERT_EQ(forms_test::parse_text("test\\menu", kMenu), 0);
    mmi_form_layer(1);
    ASSERT_EQ(mmi_menu_window_build(), 0);
    mmi_screen_refresh();

    const int w = menu_window();
    ASSERT_GE(w, 0);
    int lines = 0;
    mmi_get_window_number_line(w, lines);
    EXPECT_EQ(lines, 4);  // the hidden option has no line
    EXPECT_EQ(mmi_menu_line_option(0), 0);
    EXPECT_EQ(mmi_menu_line_option(1), 2);
    EXPECT_EQ(mmi_menu_line_option(3), 4);
    EXPECT_EQ(mmi_menu_highlighted_option(), 0);

    // Title line: menu title from column 2, the prompt ending at column 78.
    const std::string title = text_at(1, 1, 80);
    EXPECT_EQ(title.substr(1, 9), "Main menu");
    EXPECT_EQ(title.substr(80 - 6 - 2, 6), "Choose");

    // Centred window: the lines are one blank inside the left border.
    int row = 0, column = 0;
    mmi_get_window_position(w, row, column);
    EXPECT_EQ(text_at(row, column + 1, 10), "Read radio");
    EXPECT_TRUE(in_entry(row, column + 1, 10, colour_entry::MENU_CURRENT));
    EXPECT_EQ(text_at(row + 1, column + 1, 11), "Write radio");
    EXPECT_TRUE(in_entry(row + 1, column + 1, 11, colour_entry::MENU_UNCHOOSABLE));
    EXPECT_TRUE(in_entry(row + 2, column + 1, 4, colour_entry::MENU_OPTION));
    EXPECT_EQ(text_at(row + 3, column + 1, 10), "Print 100%");

    // Moving the current option moves the highlight at the next refresh.
    mmi_put_menu_current_option(3);
    mmi_screen_refresh();
    EXPECT_TRUE(in_entry(row, column + 1, 10, colour_entry::MENU_OPTION));
    EXPECT_TRUE(in_entry(row + 2, column + 1, 4, colour_entry::MENU_CURRENT));
    EXPECT_FALSE(platform::screen().cursor_visible());

    // A changed option text reaches its line.
    mmi_put_menu_option_text(3, "Disk files");
    mmi_screen_refresh();
    EXPECT_EQ(text_at(row + 2, column + 1, 10), "Disk files");
    EXPECT_TRUE(in_entry(row + 2, column + 1, 10, colour_entry::MENU_CURRENT));

    mmi_menu_window_remove();
    EXPECT_LT(menu_window(), 0);
    EXPECT_EQ(mmi_menu_highlighted_option(), 255);
}

TEST_F(PaintTest, MenuWithNothingToChooseRaisesSystemErrors) {
    struct Case {
        const char* kind;
        const char* flags;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"M", "I", 1, "41"},
        {"M", "N", 1, "42"},
        {"C", "I", 0, nullptr},
        {"C", "N", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.flags);
        reports.clear();
        std::string frame = c.kind;
        if (frame == "C") frame += R"( "Form" 1 return "Page" 0 1 "Name" 3 2 AVG 5 "Prompt" 20 C)";
        else frame += R"( "Prompt" "Title")";
        frame += std::string(" 2 \"One\" one ") + c.flags + " \"Two\" two " + c.flags;
        ASSERT_EQ(forms_test::parse_text("test\\menu", frame), 0);
        mmi_form_layer(1);
        EXPECT_EQ(mmi_menu_window_build(), c.status);
        EXPECT_LT(menu_window(), 0);
        const auto errors = reports.texts(FormsReport::SystemError);
        int flags = 0;
        mmi_get_screen_flags(flags);
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
            EXPECT_EQ(flags & screen_flag::FORM_LAYER, 0);
        } else {
            EXPECT_TRUE(errors.empty());
            EXPECT_NE(flags & screen_flag::FORM_LAYER, 0);
        }
    }
}

TEST_F(PaintTest, LongMenuKeepsTheCurrentLineInView) {
    std::string frame = R"(M "Prompt" "Long" 30)";
    for (int o = 0; o < 30; ++o) frame += " \"Option " + std::to_string(o) + "\" none";
    ASSERT_EQ(forms_test::parse_text("test\\menu", frame), 0);
    mmi_put_menu_rows(10);
    mmi_form_layer(1);
    ASSERT_EQ(mmi_menu_window_build(), 0);
    const int w = menu_window();
    int height = 0, top = -1;
    mmi_get_window_height(w, height);
    EXPECT_EQ(height, 10);

    mmi_put_menu_current_option(15);
    mmi_screen_refresh();
    mmi_get_window_top_line(w, top);
    EXPECT_EQ(top, 6);
    int row = 0, column = 0;
    mmi_get_window_position(w, row, column);
    EXPECT_EQ(text_at(row + 9, column + 1, 9), "Option 15");

    mmi_put_menu_current_option(2);
    mmi_screen_refresh();
    mmi_get_window_top_line(w, top);
    EXPECT_EQ(top, 2);
}

TEST_F(PaintTest, MenuStacksUnderATextWindow) {
    ASSERT_EQ(forms_test::parse_text("test\\menu", kMenu), 0);
    mmi_form_layer(1);
    int text = -1;
    ASSERT_EQ(mmi_text_window_open("", 0, 0, 15, 40, text), 0);
    ASSERT_EQ(mmi_menu_window_build(), 0);
    mmi_screen_refresh();
    const int w = menu_window();
    // Text window 17 rows, menu 6: together 23 = rows - 2, so they just fit.
    int t = 0, m = 0, row = 0, column = 0;
    mmi_get_window_full_height(text, t);
    mmi_get_window_full_height(w, m);
    EXPECT_EQ(t, 17);
    EXPECT_EQ(m, 6);
    mmi_get_window_full_position(text, row, column);
    EXPECT_EQ(row, 2);
    mmi_get_window_full_position(w, row, column);
    EXPECT_EQ(row, (25 - 23 - 2) / 2 + 17 + 2);

    // A taller text window gives way to the menu.
    mmi_put_window_height(text, 16);
    for (int l = 0; l < 20; ++l) mmi_put_window_line(text, l, "line %d", l);
    mmi_screen_refresh();
    mmi_get_window_full_height(text, t);
    EXPECT_EQ(t, 25 - 6 - 2);
}

TEST_F(PaintTest, CombinedFrameMenuTakesItsPositionAndHeader) {
    show(R"(C "Channel" 1 return "Channel screen" 0 1 "Name" 3 2 AVG 20
            "Channels" 12 C 2 "Channel 1" none "Channel 2" none)");
    // The parser reads the window's place where a menu frame has its title;
    // the handler names the list.
    mmi_put_menu_title("Channels");
    ASSERT_EQ(mmi_menu_window_build(), 0);
    mmi_screen_refresh();
    const int w = menu_window();
    std::string header;
    mmi_get_window_header(w, header);
    EXPECT_EQ(header, "Channels");
    int row = 0, column = 0, width = 0;
    mmi_get_window_full_position(w, row, column);
    mmi_get_window_full_width(w, width);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(column, (80 - width) / 2);
    // The form keeps the title line and the cursor.
    EXPECT_EQ(text_at(1, 2, 14), "Channel screen");
    EXPECT_TRUE(platform::screen().cursor_visible());
    EXPECT_EQ(platform::screen().cursor_row(), 3 - 1);
}

}  // namespace

namespace {

// The benchmark's form: fifty fields in three columns, every one on the screen.
TEST_F(PaintTest, FiftyFieldFormFitsTheScreen) {
    ASSERT_EQ(forms_test::parse_fixture("bench50.f"), 0);
    EXPECT_TRUE(reports.texts().empty()) << reports.texts().front();
    int fields = 0;
    mmi_get_page_number_fields(0, fields);
    EXPECT_EQ(fields, 50);
    mmi_form_layer(1);
    mmi_screen_refresh();
    for (int f = 0; f < fields; ++f) {
        int row = 0, column = 0, length = 0, type = 0;
        mmi_get_field_position(0, f, row, column);
        mmi_get_field_length(0, f, length);
        mmi_get_field_type(0, f, type);
        const int unit = type == 'M' ? 4 : 0;
        EXPECT_LE(column + length + 2 + unit - 1, 80) << "field " << f;
        EXPECT_TRUE(row >= 2 && row <= 24) << "field " << f;
    }
    EXPECT_EQ(text_at(18, 54, 8), "Field 50");
    EXPECT_EQ(text_at(3, 11, 9), " Text 00 ");
}

}  // namespace

namespace {

// A hot-key frame leaves with the window table emptied; the menu comes back.
TEST_F(PaintTest, MenuWindowReturnsAfterTheWindowTableWasEmptied) {
    ASSERT_EQ(forms_test::parse_text("test\\menu", kMenu), 0);
    mmi_form_layer(1);
    ASSERT_EQ(mmi_menu_window_build(), 0);
    mmi_put_menu_current_option(3);
    mmi_screen_refresh();
    mmi_window_table_init();
    put_screen_modified(screen_modified::ALL);
    mmi_screen_refresh();
    const int w = menu_window();
    ASSERT_GE(w, 0);
    int row = 0, column = 0;
    mmi_get_window_position(w, row, column);
    EXPECT_EQ(text_at(row + 2, column + 1, 4), "Disk");
    EXPECT_TRUE(in_entry(row + 2, column + 1, 4, colour_entry::MENU_CURRENT));
    EXPECT_EQ(mmi_menu_highlighted_option(), 3);
}

}  // namespace

namespace {

// A field that runs under the menu window of a combined frame: a new content
// must leave the window alone and be there when the window goes.
TEST_F(PaintTest, FieldUnderAnOpenWindowDoesNotOverwriteIt) {
    show(R"(C "Channel" 1 return "Channel screen" 0 1 "Name" 15 24 AVG 30
            "Channels" 12 C 2 "Channel 1" none "Channel 2" none)");
    mmi_put_menu_title("Channels");
    ASSERT_EQ(mmi_menu_window_build(), 0);
    mmi_screen_refresh();
    const int w = menu_window();
    int row = 0, column = 0, full_row = 0, full_column = 0, full_width = 0;
    mmi_get_window_position(w, row, column);
    mmi_get_window_full_position(w, full_row, full_column);
    mmi_get_window_full_width(w, full_width);
    ASSERT_EQ(row, 15);  // the field's row is the window's first line
    const std::string before = text_at(row, full_column, full_width);
    ASSERT_EQ(before.substr(static_cast<std::size_t>(column + 1 - full_column), 9), "Channel 1");

    mmi_put_field_content(0, 0, std::string(30, 'X'));
    mmi_screen_refresh();
    EXPECT_EQ(text_at(row, full_column, full_width), before);
    EXPECT_EQ(text_at(row, 30, full_column - 30), std::string(static_cast<std::size_t>(full_column - 30), 'X'));
    EXPECT_EQ(cell(row, 59).ch, 'X');

    mmi_menu_window_remove();
    EXPECT_EQ(text_at(row, 30, 30), std::string(30, 'X'));
    EXPECT_TRUE(in_entry(row, 30, 30, colour_entry::FIELD_CURRENT));
}

// Bullets and prompts placed by a justification code: centred or right on
// the screen width, also while a window is open elsewhere on the screen.
TEST_F(PaintTest, JustifiedBulletsSitOnTheScreenWidth) {
    show(R"(C "Form" 1 return "Page" 3 1 "Centred" 4 C "Right" 5 R "Left" 6 L
            "Name" 8 C AVG 4
            "List" 12 60 1 "One" none)");
    mmi_put_menu_title("List");
    ASSERT_EQ(mmi_menu_window_build(), 0);
    mmi_screen_refresh();
    EXPECT_EQ(text_at(4, 37, 7), "Centred");
    EXPECT_EQ(text_at(5, 76, 5), "Right");
    EXPECT_EQ(text_at(6, 1, 4), "Left");
    EXPECT_EQ(text_at(8, 39, 4), "Name");
}

}  // namespace
