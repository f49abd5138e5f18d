// Painting on the headless screen: colours, blanking, boxes, windows with
// headers and scroll bars, save and restore of the area under a window, the
// fixed lines with the page indicator, the clock and the top-line prompt.
#include <ctime>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "screen_fixture.h"

namespace {

using RenderTest = ScreenTest;
using platform::Cell;
using platform::make_attr;

// CP437 has its triangle glyphs for up and down at these codes; the tests find them in the scroll
// bar column of a window.
constexpr unsigned char UP = 30, DOWN = 31;

// A colour word keeps the background in its high byte and the foreground in its low byte.
// Foreground 8 is special: it becomes colour 7 with the last argument false, while other
// foregrounds pass true. That is why the colour test expects 0x07 for word 0x0008 but 0x0F for
// 0x0007.
unsigned char attr_of(int colour_word) {
    const int fg = colour_word & 0xFF, bg = (colour_word >> 8) & 0xFF;
    return fg == 8 ? make_attr(7, bg, false) : make_attr(fg, bg, true);
}

// Rows and columns are 1-based here and both ends are included, whereas the screen's own cells
// count from 0 and take the column first. The result holds raw CP437 bytes, so expected strings
// spell frame pieces as octal escapes such as \263 for 0xB3. It is empty when last is below first.
std::string chars(int row, int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c) out += static_cast<char>(platform::screen().cell(c - 1, row - 1).ch);
    return out;
}

// The row and column name the first text row and the cell right of the left border, so the frame
// itself begins one row higher and one column further left. The height is fixed at 16, so more
// than 16 lines are needed to make the window scroll. Callers still have to refresh to see it.
int scrolling_window(int lines, int row, int column, int width) {
    int number = -1;
    mmi_window_create(window_type::TEXT_WINDOW, number);
    for (int i = 0; i < lines; ++i) mmi_put_window_line(number, i, "line %d", i);
    mmi_put_window_height(number, 16);
    mmi_put_window_width(number, width);
    mmi_put_window_position(number, row, column);
    return number;
}

// In the expected attributes the high nibble is the background and the low nibble the foreground,
// with 8 added unless the foreground is 8. For example 0x0701 is background 7 and foreground 1,
// giving 0x79, while 0x0408 gives plain 0x47.
TEST_F(RenderTest, ColourOutputMapsToAttributes) {
    struct Case {
        int word;
        unsigned char attr;
    };
    for (const Case c : {Case{0x0007, 0x0F},
                         Case{0x0008, 0x07},
                         Case{0x0107, 0x1F},
                         Case{0x0701, 0x79},
                         Case{0x0408, 0x47},
                         Case{0x0000, 0x08}}) {
        mmi_screen_colour(c.word);
        mmi_screen_text(3, 1, "x");
        EXPECT_EQ(cell(3, 1).attr, c.attr) << std::hex << c.word;
    }
    int fg = 0, bg = 0;
    // Reading the colour back must split the word again: 0x0205 is background 2 and foreground 5.
    mmi_screen_colour(0x0205);
    mmi_get_screen_colour(fg, bg);
    EXPECT_EQ(fg, 5);
    EXPECT_EQ(bg, 2);
}

TEST_F(RenderTest, TextJustification) {
    mmi_screen_colour(7);
    // The column argument also carries the justification. Three characters centred on 80 columns
    // leave (80 - 3) / 2 = 38 blanks before them, so the text fills columns 39 to 41;
    // right-justified text ends in column 80.
    mmi_screen_text(2, justify::CENTRE, "abc");
    mmi_screen_text(3, justify::RIGHT, "xyz");
    mmi_screen_text(4, justify::LEFT, "%d-%s", 12, "q");
    mmi_screen_text(0, 0, "corner");  // rows and columns below 1 become 1
    EXPECT_EQ(chars(2, 39, 41), "abc");
    EXPECT_EQ(chars(3, 78, 80), "xyz");
    EXPECT_EQ(chars(4, 1, 4), "12-q");
    EXPECT_EQ(chars(1, 1, 6), "corner");
}

TEST_F(RenderTest, BlankingByBackground) {
    struct Case {
        int colour;
        unsigned char attr;
    };
    // Black and white backgrounds use the fixed attributes 7 and 112; any other
    // is written in the current colour.
    for (const Case c : {Case{0x0001, 0x07}, Case{0x0701, 0x70}, Case{0x0401, attr_of(0x0401)}}) {
        // Word 0x0000 gives attribute 0x08, which none of the cases expects, so a cell that the
        // clearing missed cannot pass by chance.
        mmi_screen_colour(0x0000);
        mmi_screen_text(5, 10, "XXXXX");
        mmi_screen_colour(c.colour);
        // The arguments run top, left, bottom, right, and both corners belong to the area: the
        // checks look at its first cell, its last cell and the column just beyond.
        mmi_screen_clear_area(5, 10, 6, 14);
        EXPECT_EQ(cell(5, 10), (Cell{' ', c.attr})) << std::hex << c.colour;
        EXPECT_EQ(cell(6, 14), (Cell{' ', c.attr}));
        EXPECT_EQ(cell(5, 15).attr, 0x07);  // outside untouched
    }
    mmi_screen_text(8, 1, "ab");
    mmi_screen_clear_area(8, 1, 8, 1);  // left == right: nothing
    EXPECT_EQ(chars(8, 1, 2), "ab");
}

TEST_F(RenderTest, BoxesWithAndWithoutInside) {
    mmi_screen_colour(7);
    mmi_screen_text(6, 3, "keep");
    // A box takes left, top, right, bottom, so the column comes first, unlike the area calls,
    // which start with the row.
    mmi_screen_box(1, 5, 10, 8, MMI_FRAME_CHARS);
    EXPECT_EQ(chars(5, 1, 10), "\332\304\304\304\304\304\304\304\304\277");
    EXPECT_EQ(chars(6, 1, 10), "\263 keep   \263");  // '.' leaves the inside alone
    EXPECT_EQ(chars(8, 1, 10), "\300\304\304\304\304\304\304\304\304\331");
    // Top equals bottom here, so a single row is drawn from the first three pattern characters
    // (left end, filling, right end), and row 4 must stay blank.
    mmi_screen_box(20, 3, 24, 3, "abcdefghi");
    EXPECT_EQ(chars(3, 20, 24), "abbbc");
    EXPECT_EQ(chars(4, 20, 24), "     ");
    // The nine pattern characters go row by row: top edge, middle, bottom edge, each as left,
    // filling, right. A middle row four columns wide therefore reads 4, 5, 5, 6.
    mmi_screen_box(30, 10, 33, 12, "123456789");
    EXPECT_EQ(chars(11, 30, 33), "4556");
}

// With width 20 the text has columns 11 to 30, with one blank on either side. The borders stand in
// columns 9 and 32, and the scroll bar adds column 33 for the arrows and an outer border in column
// 34.
TEST_F(RenderTest, ScrollableWindowLayout) {
    int number = scrolling_window(30, 5, 10, 20);
    mmi_screen_refresh();
    // Text row 5; frame from row 4 to row 21.
    EXPECT_EQ(cell(4, 9).ch, 0xDA);
    // Where the scroll bar column meets the frame, the window's right border ends in T pieces at
    // top and bottom; the true corners move out to column 34.
    EXPECT_EQ(cell(4, 32).ch, 0xC2);
    EXPECT_EQ(cell(4, 34).ch, 0xBF);
    EXPECT_EQ(cell(10, 32).ch, 0xB3);
    EXPECT_EQ(cell(21, 32).ch, 0xC1);
    EXPECT_EQ(cell(21, 34).ch, 0xD9);
    EXPECT_EQ(chars(5, 9, 34), "\263 line 0               \263 \263");
    EXPECT_EQ(cell(5, 33).ch, ' ');  // top line 0: no up arrow
    // Sixteen of 30 lines are visible, so more text follows below and the down arrow shows in the
    // last text row.
    EXPECT_EQ(cell(20, 33).ch, DOWN);
    int border = 0;
    mmi_get_window_border_colour(number, border);
    EXPECT_EQ(cell(20, 33).attr, attr_of(border));

    mmi_window_scroll_down(number);  // 11 lines
    mmi_screen_refresh();
    EXPECT_EQ(cell(5, 33).ch, UP);
    EXPECT_EQ(cell(20, 33).ch, DOWN);
    EXPECT_EQ(chars(5, 11, 17), "line 11");

    mmi_put_window_top_line(number, 14);
    mmi_screen_refresh();
    EXPECT_EQ(cell(5, 33).ch, UP);
    EXPECT_EQ(cell(20, 33).ch, ' ');
    EXPECT_EQ(chars(20, 11, 17), "line 29");
    EXPECT_TRUE(reported().empty());
}

TEST_F(RenderTest, WindowThatFitsHasNoScrollBar) {
    int number = -1;
    // No height or width is set, so the window sizes itself from its line: 9 characters, a blank
    // on either side and two borders make 13 columns.
    mmi_window_create(window_type::MESSAGE_BOX, number);
    mmi_put_window_line(number, 0, "only line");
    mmi_put_window_position(number, 5, 10);
    mmi_screen_refresh();
    // Full width 13: left border 9, right border 21; nothing beyond.
    EXPECT_EQ(chars(5, 9, 22), "\263 only line \263 ");
    EXPECT_EQ(cell(4, 21).ch, 0xBF);
}

TEST_F(RenderTest, HeaderAndJustifiedLines) {
    int number = -1;
    // After the header text come row, column, height and width. The row is still that of the first
    // text line, so a header pushes the top of the frame up to three rows above it instead of one.
    mmi_window_open(window_type::MESSAGE_BOX, "Head", 10, 10, 3, 12, number);
    mmi_put_window_line(number, 0, "left");
    mmi_put_window_line(number, 1, "right");
    mmi_put_window_line_justify(number, 1, justify::RIGHT);
    mmi_put_window_line(number, 2, "mid");
    mmi_put_window_line_justify(number, 2, justify::CENTRE);
    mmi_put_window_header_colour(number, 0x0203);
    mmi_screen_refresh();
    // Frame rows 7 (top), 8 (header), 9 (separator), 10-12 (lines), 13 (bottom).
    EXPECT_EQ(chars(7, 9, 24), "\332" + std::string(14, '\304') + "\277");
    EXPECT_EQ(chars(8, 9, 24), "\263     Head     \263");
    // The header colour covers just the header text, which starts in column 15; the padding blank
    // before it in column 14 has another colour.
    EXPECT_EQ(cell(8, 15).attr, attr_of(0x0203));
    EXPECT_EQ(cell(8, 14).attr, attr_of(0x0407));
    EXPECT_EQ(chars(9, 9, 24), "\303" + std::string(14, '\304') + "\264");
    EXPECT_EQ(chars(10, 9, 24), "\263 left         \263");
    EXPECT_EQ(chars(11, 9, 24), "\263        right \263");
    // Centring "mid" in 12 columns leaves 9 blanks, an odd number: 4 go to the left and 5 to the
    // right, and the padding column on each side makes that 5 and 6.
    EXPECT_EQ(chars(12, 9, 24), "\263     mid      \263");
    EXPECT_EQ(chars(13, 9, 24), "\300" + std::string(14, '\304') + "\331");
}

TEST_F(RenderTest, RowsWithoutLinesShowBlanksWithoutReports) {
    int number = -1;
    mmi_window_create(window_type::MESSAGE_BOX, number);
    mmi_put_window_line(number, 0, "one");
    mmi_put_window_line(number, 1, "two");
    // Five rows for two lines leave rows 7 to 9 without a line of their own. They must be painted
    // as blanks between the borders, and asking for the absent lines must not raise a report.
    mmi_put_window_height(number, 5);
    mmi_put_window_width(number, 6);
    mmi_put_window_position(number, 5, 10);
    mmi_screen_refresh();
    EXPECT_EQ(chars(6, 9, 18), "\263 two    \263");
    for (int r = 7; r <= 9; ++r) EXPECT_EQ(chars(r, 9, 18), "\263        \263") << r;
    EXPECT_EQ(cell(10, 9).ch, 0xC0);
    EXPECT_TRUE(reported().empty());
}

TEST_F(RenderTest, OnlyMarkedLinesAreRepainted) {
    int number = -1;
    mmi_window_open(window_type::TEXT_WINDOW, "", 5, 10, 3, 10, number);
    for (int i = 0; i < 3; ++i) mmi_put_window_line(number, i, "L%d", i);
    mmi_screen_refresh();
    // Scribble over line 0 and change line 2: only line 2 comes back.
    mmi_screen_colour(7);
    // Text written straight to the screen marks no window line as changed, so the scribble
    // survives the next refresh. That makes it a probe for needless repainting.
    mmi_screen_text(5, 11, "##");
    mmi_put_window_line(number, 2, "new");
    mmi_screen_refresh();
    EXPECT_EQ(chars(5, 11, 12), "##");
    EXPECT_EQ(chars(7, 11, 13), "new");
}

TEST_F(RenderTest, RemovingWindowsRestoresTheScreenUnderThem) {
    mmi_screen_colour(0x0302);
    // Rows 2 to 24 each get a different letter, 'c' to 'y', so an area put back in the wrong row
    // shows up in the dump.
    for (int r = 2; r < 25; ++r) mmi_screen_text(r, 1, "%s", std::string(80, static_cast<char>('a' + r % 26)).c_str());
    mmi_screen_clock();  // painting a window shows the clock: have it there already
    const std::string before = platform::screen_dump_text();
    const std::string colours_before = platform::screen_dump_colours();
    int a = -1, b = -1;
    mmi_window_open(window_type::ERROR_BOX, "First", 6, 10, 4, 20, a);
    mmi_screen_refresh();
    const std::string with_a = platform::screen_dump_text();
    const std::string colours_with_a = platform::screen_dump_colours();
    // Height and width 0 leave the size to the lines put in afterwards. This window overlaps the
    // first one, so the area under it includes part of that window; removing them in reverse order
    // of painting brings back each earlier picture.
    mmi_window_open(window_type::HELP_BOX, "", 8, 20, 0, 0, b);
    for (int i = 0; i < 25; ++i) mmi_put_window_line(b, i, "help line %d", i);
    mmi_screen_refresh();
    // Guards the checks that follow: if the second window were not painted at all, they would hold
    // without testing anything.
    EXPECT_NE(platform::screen_dump_text(), with_a);
    mmi_window_remove(b);
    EXPECT_EQ(platform::screen_dump_text(), with_a);
    EXPECT_EQ(platform::screen_dump_colours(), colours_with_a);
    mmi_window_remove(a);
    EXPECT_EQ(platform::screen_dump_text(), before);
    EXPECT_EQ(platform::screen_dump_colours(), colours_before);
}

TEST_F(RenderTest, MovingADisplayedWindowHidesItFirst) {
    mmi_screen_clock();
    const std::string blank = platform::screen_dump_text();
    int number = -1;
    mmi_window_open(window_type::MESSAGE_BOX, "", 5, 10, 2, 10, number);
    mmi_screen_refresh();
    // The area under the window belongs to the old position, so it has to be put back before the
    // new position counts. The old picture is gone without a refresh, and the window appears in
    // its new place only at the next one.
    mmi_put_window_position(number, 15, 40);  // flags 31: hidden at once
    int displayed = 1;
    mmi_get_window_displayed(number, displayed);
    EXPECT_EQ(displayed, 0);
    EXPECT_EQ(platform::screen_dump_text(), blank);
    mmi_screen_refresh();
    EXPECT_EQ(cell(14, 39).ch, 0xDA);
    EXPECT_EQ(cell(4, 9).ch, ' ');
}

TEST_F(RenderTest, UniformBlankAreaRestoresWithOneClear) {
    // These coordinates count from 0 and begin with the column: columns 9 to 19 and rows 4 to 7
    // are the area 5, 10 to 8, 20 saved below.
    platform::screen().clear_rect(9, 4, 19, 7, 31);
    TrackedBlock saved;
    ASSERT_EQ(mmi_screen_save_area(5, 10, 8, 20, saved), 0);
    // One leading byte is followed by two bytes for each cell: 4 rows of 11 columns give 1 + 88 =
    // 89 bytes. The leading byte is 1 when every cell is a blank with the same attribute.
    ASSERT_EQ(saved.size(), 1u + 4 * 11 * 2);
    EXPECT_EQ(saved.data()[0], 1);
    mmi_screen_colour(0x0007);
    mmi_screen_text(6, 12, "scribble");
    ASSERT_EQ(mmi_screen_restore_area(5, 10, 8, 20, saved), 0);
    for (int r = 5; r <= 8; ++r)
        for (int c = 10; c <= 20; ++c) EXPECT_EQ(cell(r, c), (Cell{' ', 31})) << r << "," << c;
    int fg = 0, bg = 0;
    mmi_get_screen_colour(fg, bg);
    EXPECT_EQ(fg, 1);
    EXPECT_EQ(bg, 7);
}

TEST_F(RenderTest, AreaWithOneLetterRestoresCellByCell) {
    platform::screen().clear_rect(9, 4, 19, 7, 31);
    platform::screen().set_cell(9, 4, Cell{'Q', 31});
    // Zero-based column 15 and row 6 are screen row 7, column 16, checked after the restore. It
    // proves that attributes come back for each cell, not just characters.
    platform::screen().set_cell(15, 6, Cell{' ', 0x42});  // an odd attribute inside
    TrackedBlock saved;
    mmi_screen_save_area(5, 10, 8, 20, saved);
    // A leading 0 means the cells differ and have to be restored singly. Each cell is stored as
    // attribute first, then character.
    EXPECT_EQ(saved.data()[0], 0);
    EXPECT_EQ(saved.data()[1], 31);
    EXPECT_EQ(saved.data()[2], 'Q');
    const std::string text = platform::screen_dump_text(), colours = platform::screen_dump_colours();
    mmi_screen_colour(0x0401);
    // Wiping the whole screen in another colour means that anything found inside the area
    // afterwards must have come from the saved block.
    mmi_screen_clear_area(1, 1, 25, 80);
    mmi_screen_restore_area(5, 10, 8, 20, saved);
    EXPECT_EQ(cell(5, 10), (Cell{'Q', 31}));
    EXPECT_EQ(cell(7, 16), (Cell{' ', 0x42}));
    EXPECT_EQ(cell(8, 20), (Cell{' ', 31}));
    EXPECT_EQ(cell(8, 21).attr, attr_of(0x0401));  // outside stays cleared
    // A short buffer is refused, not read past its end.
    TrackedBlock small(5);
    // This area needs 89 bytes and the block has 5. The result 1 reports the refusal, where 0
    // means success.
    EXPECT_EQ(mmi_screen_restore_area(5, 10, 8, 20, small), 1);
}

TEST_F(RenderTest, DaySuffixes) {
    struct Case {
        int day;
        const char* suffix;
    };
    // The last digit decides the suffix except for 11, 12 and 13, which take "th" although 1, 2
    // and 3 do not.
    for (const Case c : {Case{1, "st"},
                         Case{2, "nd"},
                         Case{3, "rd"},
                         Case{4, "th"},
                         Case{11, "th"},
                         Case{12, "th"},
                         Case{13, "th"},
                         Case{21, "st"},
                         Case{22, "nd"},
                         Case{23, "rd"},
                         Case{30, "th"},
                         Case{31, "st"}})
        EXPECT_STREQ(mmi_day_suffix(c.day), c.suffix) << c.day;
}

// Converts the fields to what mktime expects: years since 1900 and months from 0. The -1 lets the
// library work out whether daylight saving applies; a fixed value could shift the hour for part of
// the year.
std::time_t local_time(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST_F(RenderTest, ClockInTheFooter) {
    platform::VirtualClock at_nine{local_time(2024, 2, 1, 9, 5, 30)};  // a Thursday
    platform::set_clock(&at_nine);
    EXPECT_EQ(mmi_clock_text(at_nine.wall()), " Thursday 1st February 9:05");
    mmi_put_footer_left_text("Left text");
    mmi_screen_clock();
    const std::string clock = " Thursday 1st February 9:05";
    // The clock text ends in column 78. It is 27 characters long, so it starts at index 78 - 27 =
    // 51 of the row, which is column 52.
    EXPECT_EQ(row_text(25).substr(78 - clock.size(), clock.size()), clock);
    EXPECT_EQ(chars(25, 2, 10), "Left text");
    EXPECT_EQ(cell(25, 78).ch, '5');
    EXPECT_EQ(cell(25, 79).ch, ' ');
    EXPECT_EQ(cell(25, 78).attr, attr_of(mmi_colour_table().entries[colour_entry::FOOTER]));
    // The stored minute is 9:05:00, so the clock changes at 9:06:00.
    at_nine.advance(29'000);
    mmi_screen_clock();
    EXPECT_EQ(row_text(25).substr(78 - clock.size(), clock.size()), clock);
    // The steps are in milliseconds: 9:05:30 plus 29 seconds is 9:05:59, still the same text, and
    // one more second reaches 9:06:00.
    at_nine.advance(1'000);
    mmi_screen_clock();
    EXPECT_EQ(chars(25, 75, 78), "9:06");
    // A shorter text leaves no trace of the longer one.
    platform::VirtualClock later{local_time(2024, 5, 6, 10, 0)};  // Monday 6th May
    platform::set_clock(&later);
    mmi_screen_clock();
    const std::string shorter = " Monday 6th May 10:00";
    // The longer text began in column 52, while this one has 21 characters and begins in column
    // 58. Columns 52 to 57 must therefore have been blanked, which the comparison from column 41
    // on covers.
    EXPECT_EQ(row_text(25).substr(40, 38), std::string(38 - shorter.size(), ' ') + shorter);
}

TEST_F(RenderTest, PageIndicatorIsCentred) {
    mmi_put_footer_page(2, 3);
    mmi_screen_refresh();
    // Eleven characters leave 69 blanks; here the odd one goes to the left, so the text starts in
    // column 36, whereas centred text output puts the spare blank on the right.
    EXPECT_EQ(chars(25, 36, 46), "Page 2 of 3");
    mmi_put_footer_page(1, 1);  // a single page shows none
    mmi_screen_refresh();
    EXPECT_EQ(chars(25, 36, 46), std::string(11, ' '));
}

TEST_F(RenderTest, PromptKeepsTheTopLineUntilAKey) {
    mmi_put_title_text(" MAIN MENU");
    mmi_screen_refresh();
    EXPECT_EQ(chars(1, 2, 10), "MAIN MENU");
    EXPECT_EQ(cell(1, 2).attr, attr_of(mmi_colour_table().entries[colour_entry::TITLE]));
    // The prompt is on the screen at once, without a refresh. Its 13 characters start at index 33,
    // and its colour covers the line from column 1.
    mmi_status_prompt("Reading %s", "radio");
    EXPECT_EQ(row_text(1).find("Reading radio"), (80u - 13) / 2);
    EXPECT_EQ(cell(1, 1).attr, attr_of(mmi_colour_table().entries[colour_entry::TOP_PROMPT]));
    // A title set while a prompt is up is stored but stays hidden; the refresh must leave the top
    // line alone until the key has been seen.
    mmi_put_title_text(" CHANNELS");
    mmi_screen_refresh();
    EXPECT_NE(row_text(1).find("Reading radio"), std::string::npos);
    int flags = 0;
    mmi_get_screen_flags(flags);
    EXPECT_TRUE(flags & screen_flag::PROMPT);
    mmi_prompt_key_seen();
    mmi_screen_refresh();
    EXPECT_EQ(chars(1, 1, 10), " CHANNELS ");
    EXPECT_EQ(row_text(1).find("Reading"), std::string::npos);
    mmi_get_screen_flags(flags);
    EXPECT_FALSE(flags & screen_flag::PROMPT);
}

// A notice outlasts the whole-screen repaint of the next frame, which a
// prompt does not, and gives way at the next key like a prompt; another
// prompt takes its place for good.
TEST_F(RenderTest, NoticeOutlastsTheNextFrameUntilAKey) {
    mmi_put_title_text(" UPLOAD");
    mmi_screen_refresh();
    mmi_status_notice("Radio read: 6 channels");
    mmi_put_title_text(" DATA MENU");
    mmi_screen_clear();  // the next frame paints everything
    mmi_screen_refresh();
    EXPECT_EQ(row_text(1).find("Radio read: 6 channels"), (80u - 22) / 2);
    EXPECT_EQ(cell(1, 1).attr, attr_of(mmi_colour_table().entries[colour_entry::TOP_PROMPT]));
    // Once the key is seen the stored notice is emptied as well, so the following repaint shows
    // the title set in the meantime.
    mmi_prompt_key_seen();
    mmi_screen_clear();
    mmi_screen_refresh();
    EXPECT_EQ(chars(1, 1, 11), " DATA MENU ");
    EXPECT_EQ(mmi_get_status_notice(), "");

    mmi_status_notice("Saved as A.ZAF");
    // The prompt discards the notice, and a prompt does not survive the clearing of the screen, so
    // neither text is left and the title returns.
    mmi_status_prompt("Working");
    mmi_screen_clear();
    mmi_screen_refresh();
    EXPECT_EQ(row_text(1).find("Saved as"), std::string::npos);
    EXPECT_EQ(chars(1, 1, 11), " DATA MENU ");
}

// The footer's status sits before the clock, asked at every paint, and is cut
// on the left where it would reach the left text, an unsaved mark kept.
TEST_F(RenderTest, FooterStatusStandsBeforeTheClock) {
    // Static storage lets the lambda use the string without a capture, and keeps it alive for as
    // long as the callback may be called.
    static std::string status;
    mmi_put_footer_left_text("F1 Help");
    mmi_put_footer_status([] { return status; });
    status = "*WORKS12.ZAF";
    mmi_screen_clear_form_area();  // writes the clock
    mmi_screen_refresh();
    const std::string row = row_text(25);
    const auto clock = row.find(" Thursday");
    ASSERT_NE(clock, std::string::npos) << row;
    // The 12 characters of the status are followed by one blank, and then the clock text begins
    // with its own leading blank.
    EXPECT_EQ(row.substr(clock - 13, 13), "*WORKS12.ZAF ") << row;
    std::string footer;
    mmi_get_footer_text(footer);
    EXPECT_EQ(footer.find("WORKS12"), std::string::npos);  // painted, not stored

    status = "WORKS12.ZAF";
    // Changing the string tells the screen nothing, so the footer has to be marked before a
    // refresh will ask for the status again. The new text is one character shorter, and the old
    // mark must be overwritten by a blank.
    put_screen_modified(screen_modified::FOOTER);
    mmi_screen_refresh();
    EXPECT_EQ(row_text(25).substr(clock - 13, 13), " WORKS12.ZAF ");

    status = std::string(40, 'x') + "END.ZAF";
    put_screen_modified(screen_modified::FOOTER);
    mmi_screen_refresh();
    const std::string cut = row_text(25);
    // The first 34 columns are kept for the left text, so a status that is too long may begin no
    // further left than column 35, where the unsaved mark is found below.
    EXPECT_EQ(cut.substr(0, 34), " F1 Help" + std::string(26, ' ')) << cut;  // the left text keeps its room
    EXPECT_EQ(cut.substr(clock - 8, 8), "END.ZAF ") << cut;
    // Cut, a name keeps the unsaved mark in front of what is left of it.
    status = "*" + status;
    put_screen_modified(screen_modified::FOOTER);
    mmi_screen_refresh();
    const std::string marked = row_text(25);
    EXPECT_EQ(marked.substr(0, 34), " F1 Help" + std::string(26, ' ')) << marked;
    EXPECT_EQ(marked[34], '*') << marked;
    EXPECT_EQ(marked.substr(clock - 8, 8), "END.ZAF ") << marked;
    // Takes the callback away again so that the status does not appear in screens painted later.
    mmi_put_footer_status(nullptr);
}

// A terminal of 24 lines: the footer line cannot be seen.
struct TerminalWithoutFooterLine final : platform::ScreenBackend {
    // Nothing needs to be shown, because the checks read the screen buffer and not a terminal.
    void present(const platform::ScreenBuffer&) override {}
    void shutdown() override {}
    bool shows_last_row() const override { return false; }
};

// Where the footer line cannot be seen, its status (the unsaved mark and the
// data file) stands on the title line between the left and the right text,
// cut on the left to the room there, the unsaved mark kept; where it can, the
// title is as it was.
TEST_F(RenderTest, WithoutTheFooterLineTheStatusStandsOnTheTitleLine) {
    static std::string status;
    mmi_put_footer_status([] { return status; });
    struct Case {
        std::string title;
        std::string status;
        std::string line;  // the title line, blanks on the right dropped
    };
    const std::string form = " Channel" + std::string(63, ' ') + "Channels";  // right text ends in column 79
    // Two blanks separate the status from the text on either side. A gap of 10 thus leaves 6
    // columns: "WORKS12.ZAF" becomes "12.ZAF", and with the mark "*2.ZAF". "*not saved" shrinks to
    // the mark alone, since a cut to "*saved" would say the opposite. Without a right text the
    // status ends in column 79.
    const Case cases[] = {
        {form, "*WORKS12.ZAF", " Channel" + std::string(49, ' ') + "*WORKS12.ZAF  Channels"},
        {" Edit menu" + std::string(58, ' ') + "Edit menu",
         "WORKS12.ZAF",
         " Edit menu" + std::string(45, ' ') + "WORKS12.ZAF  Edit menu"},
        {" A left text that leaves little room" + std::string(10, ' ') + "Right",
         "WORKS12.ZAF",
         " A left text that leaves little room  12.ZAF  Right"},
        {" A left text that leaves little room" + std::string(10, ' ') + "Right",
         "*WORKS12.ZAF",
         " A left text that leaves little room  *2.ZAF  Right"},
        {" A left text that leaves little room" + std::string(10, ' ') + "Right",
         "*not saved",
         " A left text that leaves little room       *  Right"},
        {" Only a left text", "*WORKS12.ZAF", " Only a left text" + std::string(50, ' ') + "*WORKS12.ZAF"},
        {form, "", form},
    };
    // The call hands over the previous backend, which is held here and moved back after the loop.
    auto old = platform::set_screen_backend(std::make_unique<TerminalWithoutFooterLine>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        status = c.status;
        mmi_put_title_text(c.title);
        put_screen_modified(screen_modified::ALL);
        mmi_screen_refresh();
        std::string line = row_text(1);
        // On an all-blank line the search returns npos, and adding 1 wraps to 0, so the whole line
        // is erased rather than the call failing.
        line.erase(line.find_last_not_of(' ') + 1);
        EXPECT_EQ(line, c.line);
        std::string stored;
        mmi_get_title_text(stored);
        EXPECT_EQ(stored.find("WORKS12"), std::string::npos);  // painted, not stored
    }
    // The whole screen seen again (the terminal grew): the title is its own.
    status = "*WORKS12.ZAF";
    mmi_put_title_text(form);
    platform::set_screen_backend(std::move(old));
    mmi_screen_refresh();
    std::string line = row_text(1);
    EXPECT_EQ(line.substr(0, form.size()), form);
    mmi_put_footer_status(nullptr);
}

TEST_F(RenderTest, ErrorPromptAndTitleRestore) {
    mmi_put_title_text("Title");
    mmi_status_error_prompt("Bad value %d", 7);
    EXPECT_EQ(cell(1, 1).attr, attr_of(mmi_colour_table().entries[colour_entry::TOP_ERROR_PROMPT]));
    EXPECT_NE(row_text(1).find("Bad value 7"), std::string::npos);
    // Puts the title back directly, without a key or a refresh; the blank after "Title" shows that
    // the longer prompt was wiped.
    mmi_restore_title_line();
    EXPECT_EQ(chars(1, 1, 6), "Title ");
}

TEST_F(RenderTest, ClearingTheScreenLetsWindowsPaintAfresh) {
    int number = -1;
    mmi_window_open(window_type::MESSAGE_BOX, "", 5, 10, 1, 10, number);
    mmi_put_window_line(number, 0, "box");
    mmi_screen_refresh();
    mmi_form_layer(1);
    mmi_put_footer_left_text("Footer");
    mmi_screen_clear();
    mmi_screen_refresh();  // the form area is blanked, then the window painted again
    EXPECT_EQ(chars(5, 11, 13), "box");
    EXPECT_EQ(chars(25, 2, 7), "Footer");
    // The window was painted a second time on a cleared screen, so the area saved under it must be
    // the blank one. Columns 9 to 22 are its full width: 10 for text, two padding blanks and two
    // borders.
    mmi_window_remove(number);  // what was under it is the blank screen
    EXPECT_EQ(chars(5, 9, 22), std::string(14, ' '));
    EXPECT_EQ(cell(5, 10).attr, 0x07);
}

TEST_F(RenderTest, CursorStates) {
    int value = 0;
    mmi_get_cursor_state(value);
    EXPECT_EQ(value, cursor_state::HIDDEN);
    EXPECT_FALSE(platform::screen().cursor_visible());
    mmi_cursor_state(cursor_state::HALF_BLOCK);
    EXPECT_TRUE(platform::screen().cursor_visible());
    EXPECT_EQ(platform::screen().cursor_shape(), platform::CursorShape::Block);
    mmi_cursor_state(cursor_state::HIDDEN);
    // Buffer rows count from 0 to 24, so row 25 lies just outside the screen.
    EXPECT_EQ(platform::screen().cursor_row(), 25);  // parked below the last row
    // This value is a request, not a state of its own: it brings back the shape used before
    // hiding, and reading the state gives HALF_BLOCK.
    mmi_cursor_state(cursor_state::LAST_VISIBLE);
    mmi_get_cursor_state(value);
    EXPECT_EQ(value, cursor_state::HALF_BLOCK);
    EXPECT_TRUE(platform::screen().cursor_visible());
    // Leaves the cursor as an underline in the top left corner, whatever shape was set before.
    mmi_screen_restore();
    EXPECT_EQ(platform::screen().cursor_shape(), platform::CursorShape::Underline);
    EXPECT_EQ(platform::screen().cursor_row(), 0);
    EXPECT_EQ(platform::screen().cursor_column(), 0);
}

}  // namespace
