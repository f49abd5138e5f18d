// The window table: slots, failure texts, derived geometry and the line and
// header bookkeeping.
#include <functional>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

using WindowTest = ScreenTest;

int make_window(int lines, int type = window_type::TEXT_WINDOW) {
    int number = -1;
    EXPECT_EQ(mmi_window_create(type, number), 0);
    for (int i = 0; i < lines; ++i) mmi_put_window_line(number, i, "line %d", i);
    return number;
}

// Each slot gets its own header and a type from 0 to 7, so that a later mix-up between slots would
// show.
TEST_F(WindowTest, EleventhWindowFailsAndFreedSlotIsReused) {
    for (int i = 0; i < MMI_WINDOWS; ++i) {
        int number = -1;
        ASSERT_EQ(mmi_window_create(i % 8, number), 0);
        EXPECT_EQ(number, i);
        mmi_put_window_header(number, "w" + std::to_string(i));
    }
    // Creating in a full table returns 1 and reports one text. What number holds afterwards is not
    // checked.
    int number = 99;
    EXPECT_EQ(mmi_window_create(window_type::MESSAGE_BOX, number), 1);
    EXPECT_EQ(reported(), std::vector<std::string>{"mmi_window_create: Too many windows open"});
    // The refused create must not have touched a window in use, so the headers and types are read
    // back from all slots.
    for (int i = 0; i < MMI_WINDOWS; ++i) {
        std::string header;
        int type = -1;
        mmi_get_window_header(i, header);
        mmi_get_window_type(i, type);
        EXPECT_EQ(header, "w" + std::to_string(i));
        EXPECT_EQ(type, i % 8);
    }
    // With the table full, slot 6 is the only free one, so the next create has to return it
    // whatever way it searches.
    ASSERT_EQ(mmi_window_remove(6), 0);
    ASSERT_EQ(mmi_window_create(window_type::HELP_BOX, number), 0);
    EXPECT_EQ(number, 6);
}

TEST_F(WindowTest, DefaultsComeFromTheTypesColours) {
    // Colours belong to the type and are set before the window exists, as it takes them when it is
    // created. The order is border, header, line, and the three values differ so that a swap is
    // noticed.
    mmi_put_window_colours(window_type::QUERY_BOX, {0x0102, 0x0304, 0x0506});
    int number = make_window(0, window_type::QUERY_BOX);
    int border = 0, header = 0, line = 0, justify_code = 0, flags = 0;
    mmi_get_window_border_colour(number, border);
    mmi_get_window_header_colour(number, header);
    mmi_get_window_line_colour(number, 0, line);
    mmi_get_window_line_justify(number, 0, justify_code);
    get_window_modified(number, flags);
    EXPECT_EQ(border, 0x0102);
    EXPECT_EQ(header, 0x0304);
    EXPECT_EQ(line, 0x0506);
    EXPECT_EQ(justify_code, justify::LEFT);
    // A new window starts with all marks set. Tests that look at single marks must therefore clear
    // them first with window_not_modified.
    EXPECT_EQ(flags, window_modified::ALL);
}

TEST_F(WindowTest, TwentyLinesWithAutomaticHeightScroll) {
    int number = make_window(20);
    int height = 0, width = 0, full_width = 0, scroll = 0, scrollable = 0;
    mmi_get_window_height(number, height);
    mmi_get_window_width(number, width);
    mmi_get_window_full_width(number, full_width);
    mmi_get_window_scroll_height(number, scroll);
    mmi_get_window_scrollable(number, scrollable);
    // Automatic height follows the number of lines up to 16 rows; the other 4 of the 20 lines are
    // reached by scrolling.
    EXPECT_EQ(height, 16);
    EXPECT_EQ(scrollable, 1);
    EXPECT_EQ(width, 7);  // "line 19"
    // The frame takes 4 columns and the scroll bar 2 more, so 7 columns of text make a window 13
    // wide.
    EXPECT_EQ(full_width, width + 6);
    EXPECT_EQ(scroll, 11);
}

TEST_F(WindowTest, FiveLinesCentreVertically) {
    int number = make_window(5);
    mmi_put_window_header(number, "");
    // scrollable and has_header start at 1 because 0 is expected: a getter that wrote nothing
    // would fail the test.
    int height = 0, full_height = 0, scrollable = 1, row = 0, column = 0, has_header = 1;
    mmi_get_window_height(number, height);
    mmi_get_window_full_height(number, full_height);
    mmi_get_window_scrollable(number, scrollable);
    mmi_get_window_position(number, row, column);
    mmi_get_window_has_header(number, has_header);
    EXPECT_EQ(height, 5);
    EXPECT_EQ(full_height, 7);
    EXPECT_EQ(scrollable, 0);
    EXPECT_EQ(has_header, 0);
    // The frame is 5 + 2 = 7 rows high and the screen 25, so the text starts at (25 - 7) / 2 + 2 =
    // 11.
    EXPECT_EQ(row, 11);
    // A header moves the text two rows down and grows the frame by two.
    mmi_put_window_header(number, "Head");
    mmi_get_window_full_height(number, full_height);
    mmi_get_window_position(number, row, column);
    EXPECT_EQ(full_height, 9);
    // This gives 12, only one row below the 11 from before: the text sits two rows lower in the
    // frame, but the taller frame itself starts one row higher.
    EXPECT_EQ(row, (25 - 9) / 2 + 2 + 2);
}

TEST_F(WindowTest, ColumnJustificationAndFullPositionConversions) {
    struct Case {
        // The column is either a justification code or a plain column number. Centred, the frame
        // starts at (80 - 24) / 2 = 28 and the text position is 29; to the right, the frame covers
        // columns 56 to 79.
        int column, expected;
    };
    // Width 20, not scrollable: full width 24.
    for (const Case c : {Case{justify::CENTRE, 29}, Case{justify::RIGHT, 57}, Case{justify::LEFT, 2}, Case{7, 7}}) {
        int number = make_window(3);
        mmi_put_window_width(number, 20);
        mmi_put_window_position(number, 5, c.column);
        int row = 0, column = 0, full_row = 0, full_column = 0;
        mmi_get_window_position(number, row, column);
        mmi_get_window_full_position(number, full_row, full_column);
        EXPECT_EQ(column, c.expected) << c.column;
        // The full position is that of the frame. Without a header it lies one row above and one
        // column left of the text position.
        EXPECT_EQ(full_column, c.expected - 1);
        EXPECT_EQ(full_row, 4);
        mmi_window_remove(number);
    }
    int number = make_window(3);
    mmi_put_window_full_position(number, 10, 5);
    int row = 0, column = 0;
    mmi_get_window_position(number, row, column);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, 6);
    mmi_put_window_header(number, "H");
    // A header puts two more rows between frame and text: full row 10 gives text row 10 + 1 + 2 =
    // 13, where it was 11 without one.
    mmi_put_window_full_position(number, 10, justify::CENTRE);
    int full_row = 0, full_column = 0;
    mmi_get_window_full_position(number, full_row, full_column);
    EXPECT_EQ(full_row, 10);
    mmi_get_window_position(number, row, column);
    EXPECT_EQ(row, 13);
    // Full sizes convert back, minus the frame (and scroll bar, and header).
    mmi_put_window_full_width(number, 30);
    // The header is still set, so 9 rows less 2 for the border and 2 for the header leave 5. That
    // is more than the three lines, so there is no scroll bar and the width loses only the frame:
    // 30 - 4 = 26.
    mmi_put_window_full_height(number, 9);
    int width = 0, height = 0;
    mmi_get_window_width(number, width);
    mmi_get_window_height(number, height);
    EXPECT_EQ(width, 26);
    EXPECT_EQ(height, 5);
}

// A window placed by column keeps its right border on the screen: as its
// lines grow (and a scroll bar comes) it moves left, never past column 1.
TEST_F(WindowTest, AWindowPlacedByColumnStaysOnTheScreen) {
    struct Case {
        int full_column;
        int longest;  // characters of the longest line
        int lines;
        int expected_full_column;
    };
    for (const Case c : {Case{51, 20, 3, 51},     // fits: right border in column 74
                         Case{51, 28, 3, 49},     // 32 wide: ends in column 80
                         Case{51, 28, 20, 47},    // and scrolling: 34 wide
                         Case{51, 74, 3, 3},      // the widest lines: 78 wide
                         Case{10, 74, 20, 1}}) {  // and scrolling: the whole screen
        SCOPED_TRACE(testing::Message() << c.full_column << " " << c.longest << " " << c.lines);
        int number = make_window(c.lines);
        mmi_put_window_line(number, 0, "%s", std::string(static_cast<std::size_t>(c.longest), 'x').c_str());
        mmi_put_window_full_position(number, 4, c.full_column);
        int full_row = 0, full_column = 0, full_width = 0;
        mmi_get_window_full_position(number, full_row, full_column);
        mmi_get_window_full_width(number, full_width);
        // A column that fits is kept; otherwise the window moves left until it ends in column 80.
        // For 28 characters and 20 lines the full width is 28 + 4 + 2 = 34, so it starts at 80 -
        // 34 + 1 = 47.
        EXPECT_EQ(full_column, c.expected_full_column);
        EXPECT_LE(full_column + full_width - 1, 80);
        mmi_window_remove(number);
    }
}

TEST_F(WindowTest, LineLimits) {
    int number = make_window(0);
    EXPECT_EQ(mmi_put_window_line(number, 200, "x"), 1);
    EXPECT_EQ(reported(), std::vector<std::string>{"mmi_put_window_line: line 200"});
    // Line indexes run from 0 to 127. Writing the last one in an empty window makes the count 128
    // at once, with the lines before it counted too.
    EXPECT_EQ(mmi_put_window_line(number, 127, "last"), 0);
    int lines = 0;
    mmi_get_window_number_line(number, lines);
    EXPECT_EQ(lines, 128);

    // Text is cut at 74 characters, the widest that fits the screen with frame and scroll bar: 74
    // + 4 + 2 = 80.
    const std::string long_line(90, 'x');
    int other = make_window(0);
    mmi_put_window_line(other, 0, "%s", long_line.c_str());
    std::string text;
    int max_width = 0, width = 0;
    mmi_get_window_line(other, 0, text);
    mmi_get_window_max_width(other, max_width);
    mmi_get_window_width(other, width);
    EXPECT_EQ(text, std::string(74, 'x'));
    EXPECT_EQ(max_width, 74);
    EXPECT_EQ(width, 74);
}

TEST_F(WindowTest, ClampsOfHeightLinesAndWidth) {
    int number = make_window(3);
    int height = 0, lines = 0, width = 0;
    // A height set by hand may exceed the three lines but is held to 16 rows.
    mmi_put_window_height(number, 40);
    mmi_get_window_height(number, height);
    EXPECT_EQ(height, 16);
    mmi_put_window_height(number, -7);  // automatic: the number of lines
    mmi_get_window_height(number, height);
    EXPECT_EQ(height, 3);
    // Line counts out of range are silently brought to the nearest limit, 128 or 0.
    mmi_put_window_number_lines(number, 300);
    mmi_get_window_number_line(number, lines);
    EXPECT_EQ(lines, 128);
    mmi_put_window_number_lines(number, -1);
    mmi_get_window_number_line(number, lines);
    EXPECT_EQ(lines, 0);
    mmi_put_window_width(number, 12);
    // Widths outside the range are refused and reported, unlike heights and line counts, and the
    // 12 set before stays.
    EXPECT_EQ(mmi_put_window_width(number, 75), 1);
    EXPECT_EQ(mmi_put_window_width(number, -1), 1);
    mmi_get_window_width(number, width);
    EXPECT_EQ(width, 12);
    // reported() reads the log from the start of the test, so an expected list has to include the
    // reports of earlier steps.
    EXPECT_EQ(reported(), (std::vector<std::string>{"mmi_put_window_width:", "mmi_put_window_width:"}));
}

TEST_F(WindowTest, HeaderMarksOnlyWhenChanged) {
    int number = make_window(2);
    int flags = 0, has_header = 0;
    mmi_put_window_header(number, "Title");
    window_not_modified(number);
    mmi_put_window_header(number, "Title");
    get_window_modified(number, flags);
    EXPECT_EQ(flags, 0);
    // Taking the header away changes the frame's height and the text's row, and it sets all marks,
    // not just the header's.
    mmi_put_window_header(number, "");
    get_window_modified(number, flags);
    mmi_get_window_has_header(number, has_header);
    EXPECT_EQ(flags, window_modified::ALL);
    EXPECT_EQ(has_header, 0);
}

TEST_F(WindowTest, MarksOfPropertyWrites) {
    int number = make_window(4);
    struct Case {
        const char* name;
        std::function<void()> put;
        int marks;
    };
    // The marks are separate bits: 1 border, 2 header, 4 top line, 8 lines, 16 scroll height. A
    // change of type sets none. The values written must differ from those a new window has, or the
    // first put would mark nothing.
    const std::vector<Case> cases = {
        {"border", [&] { mmi_put_window_border_colour(number, 0x0102); }, 1},
        {"header colour", [&] { mmi_put_window_header_colour(number, 0x0102); }, 2},
        {"top line", [&] { mmi_put_window_top_line(number, 1); }, 4},
        {"scroll height", [&] { mmi_put_window_scroll_height(number, 3); }, 16},
        {"line colour", [&] { mmi_put_window_line_colour(number, 2, 0x0102); }, 8},
        {"justify", [&] { mmi_put_window_line_justify(number, 2, justify::LEFT); }, 8},
        {"type", [&] { mmi_put_window_type(number, 1); }, 0},
    };
    for (const Case& c : cases) {
        // Marks add up until they are cleared, so without this a case would also see the bits of
        // the one before.
        window_not_modified(number);
        c.put();
        int flags = -1;
        get_window_modified(number, flags);
        EXPECT_EQ(flags, c.marks) << c.name;
        // The same value again marks nothing, except the justification.
        window_not_modified(number);
        c.put();
        get_window_modified(number, flags);
        // Justification is marked without comparing: LEFT is already the default, yet both writes
        // set 8. The name is turned into a std::string because == on two char pointers would
        // compare addresses.
        EXPECT_EQ(flags, std::string(c.name) == "justify" ? 8 : 0) << c.name;
    }
}

TEST_F(WindowTest, IllegalNumbers) {
    int flag = 1;
    // Asking whether a window exists is allowed for a number outside the table: it answers 4 and a
    // cleared flag without a report, where other calls return 1 and report.
    EXPECT_EQ(mmi_window_exists(12, flag), 4);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(reported().empty());
    int type = 0;
    EXPECT_EQ(mmi_get_window_type(12, type), 1);
    // The number check reports first, then the function that called it.
    EXPECT_EQ(reported(), (std::vector<std::string>{"Illegal window number 12", "mmi_get_window_type:"}));
    EXPECT_EQ(mmi_window_remove(-1), 1);
    EXPECT_EQ(reported().back(), "mmi_window_remove: Illegal window number - -1");
}

TEST_F(WindowTest, LineCheck) {
    int number = make_window(5);
    std::string text = "old";
    EXPECT_EQ(mmi_get_window_line(number, 5, text), 0);  // one past the end reads empty
    EXPECT_EQ(text, "");
    text = "old";
    // A refused read still empties the caller's text, so "old" does not survive.
    EXPECT_EQ(mmi_get_window_line(number, 6, text), 1);
    EXPECT_EQ(text, "");
    int code = 0;
    EXPECT_EQ(mmi_get_window_line_justify(number, 130, code), 1);
    EXPECT_EQ(reported(),
              (std::vector<std::string>{"check_window_line: Illegal window line 0 <= 6 < 5",
                                        "mmi_get_window_line:",
                                        "check_window_line: Illegal window line 130",
                                        "mmi_get_window_justify: Illegal window line 130"}));
    EXPECT_EQ(mmi_put_window_line_colour(number, 128, 1), 1);
    EXPECT_EQ(reported().back(), "mmi_put_window_line_colour:");
}

TEST_F(WindowTest, ScrollingStopsAtBothEnds) {
    int number = make_window(40);
    mmi_put_window_height(number, 16);
    mmi_put_window_top_line(number, 20);
    int top = 0, scroll = 0;
    mmi_get_window_scroll_height(number, scroll);
    // The steps below rest on this 11: down from 20 would give 31 but stops at 40 - 16 = 24, the
    // last top line that fills the window; up from 5 would give -6 and stops at 0.
    ASSERT_EQ(scroll, 11);
    mmi_window_scroll_down(number);
    mmi_get_window_top_line(number, top);
    EXPECT_EQ(top, 24);
    mmi_window_scroll_down(number);
    mmi_get_window_top_line(number, top);
    EXPECT_EQ(top, 24);
    mmi_put_window_top_line(number, 5);
    mmi_window_scroll_up(number);
    mmi_get_window_top_line(number, top);
    EXPECT_EQ(top, 0);
    // Fewer lines than rows: nothing to scroll down to.
    int small = make_window(3);
    mmi_window_scroll_down(small);
    mmi_get_window_top_line(small, top);
    EXPECT_EQ(top, 0);
}

TEST_F(WindowTest, PutTextSplitsAtNewlineAndControlA) {
    int number = make_window(0);
    int next = 0;
    ASSERT_EQ(mmi_window_put_text(number, 2, "one\ntwo\001three\n\nfive", next), 0);
    EXPECT_EQ(next, 7);
    std::vector<std::string> lines;
    for (int i = 2; i < 7; ++i) {
        std::string text;
        mmi_get_window_line(number, i, text);
        lines.push_back(text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "five"}));
    // Clearing removes the lines but not the window, so its count can still be read.
    mmi_window_clear(number);
    int count = -1;
    mmi_get_window_number_line(number, count);
    EXPECT_EQ(count, 0);
}

TEST_F(WindowTest, FindByTypeAndRemoveAll) {
    make_window(1, window_type::MESSAGE_BOX);
    make_window(1, window_type::MENU_WINDOW);
    make_window(1, window_type::MENU_WINDOW);
    int number = -2;
    mmi_find_window_of_type(window_type::MENU_WINDOW, number);
    // Slots 1 and 2 both hold a menu window and the lower one is found. When no window has the
    // type, the number is set to -1; the -2 it starts with tells that apart from no answer.
    EXPECT_EQ(number, 1);
    mmi_find_window_of_type(window_type::HELP_BOX, number);
    EXPECT_EQ(number, -1);
    mmi_window_remove_all();
    for (int i = 0; i < MMI_WINDOWS; ++i) {
        int flag = 1;
        mmi_window_exists(i, flag);
        EXPECT_EQ(flag, 0);
    }
}

TEST_F(WindowTest, WindowsAreTrackedAndGivenBack) {
    // Use is compared with the state before the window, not with zero, since other parts may hold
    // tracked memory already.
    const auto blocks = mmi_memory_blocks();
    const auto total = mmi_memory_total();
    int number = make_window(30);
    mmi_put_window_header(number, "A header longer than the small-string buffer");
    // The refresh has to come before the removal, or giving back the saved background would go
    // untested.
    mmi_screen_refresh();  // paints it: the saved background is tracked too
    EXPECT_GT(mmi_memory_blocks(), blocks);
    mmi_window_remove(number);
    EXPECT_EQ(mmi_memory_blocks(), blocks);
    EXPECT_EQ(mmi_memory_total(), total);
}

}  // namespace
