/*
 * Parses frame texts, from memory or from fixture files, and checks what the form, the menu and
 * the frame kind then hold. A frame begins with a kind word, and items are read in a fixed order
 * after it. A parse returns nonzero when the kind or the file cannot be read, but a bad item is
 * only reported, gets a default and leaves the result at 0. Tests therefore look at both the
 * reports and the model. Reports starting with the frame name come from the parser, the others
 * from the model functions it calls.
 */
#include "forms/parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms_test_util.h"

using forms_test::parse_fixture;
using forms_test::parse_text;
using forms_test::Reports;

namespace {

// The helpers read page 0 and drop the return code, so their starting values stand for a get that
// failed.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Form, menu and frame kind are separate shared states, and each has to be reset or the
        // previous test would show through.
        mmi_free_form();
        mmi_reset_menu();
        // Kind 0 is no kind, so a test can tell that a parse failed before setting one.
        mmi_put_frame_kind(0);
    }
    void TearDown() override { mmi_free_form(); }

    static int kind() {
        int k = 0;
        mmi_get_frame_kind(k);
        return k;
    }
    static std::string prompt(int field) {
        std::string text;
        mmi_get_prompt_text(0, field, text);
        return text;
    }
    static int visibility(int field) {
        int v = 0;
        mmi_get_field_visibility(0, field, v);
        return v;
    }
    static int access(int field) {
        // 0 is a real access value, so -1 marks a failed get. The length helper does the same.
        int a = -1;
        mmi_get_field_access(0, field, a);
        return a;
    }
    static int length(int field) {
        int l = -1;
        mmi_get_field_length(0, field, l);
        return l;
    }
    static int status(int field) {
        int s = 0;
        mmi_get_field_status(0, field, s);
        return s;
    }

    // Exists before SetUp runs, and several tests compare the whole list, so the resets there must
    // not report anything.
    Reports reports;
};

// A prompt may have at most 39 characters. One of 40 is replaced by a default text, yet the title
// and the options after it are still read, so one bad item does not cost the rest of the frame.
TEST_F(ParserTest, MenuPromptOfFortyCharactersIsRefused) {
    ASSERT_EQ(parse_fixture("menu_prompt40.f"), 0);
    // The report shows an empty text, not the forty characters that were refused.
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"test\\frame: Illegal menu prompt ''"});
    std::string text;
    mmi_get_menu_prompt(text);
    EXPECT_EQ(text, "ILLEGAL PROMPT");
    mmi_get_menu_title(text);
    EXPECT_EQ(text, "Main menu");
    int number = 0;
    mmi_get_menu_number_options(number);
    EXPECT_EQ(number, 2);
    mmi_get_menu_option_destination(0, text);
    EXPECT_EQ(text, "zafkor\\upload");
    mmi_get_menu_option_destination(1, text);
    EXPECT_EQ(text, "exit");
    int width = 0;
    mmi_get_menu_width(width);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(kind(), FRAME_MENU);

    // Thirty-nine characters are accepted.
    reports.clear();
    ASSERT_EQ(parse_text("m", "M \"" + std::string(39, 'p') + "\" \"T\" 0"), 0);
    EXPECT_TRUE(reports.texts().empty());
    mmi_get_menu_prompt(text);
    EXPECT_EQ(text, std::string(39, 'p'));
}

// The descriptor letters set visibility and access independently of each other, and a field can be
// entered only if both allow it.
TEST_F(ParserTest, DescriptorLettersSetVisibilityAndAccess) {
    ASSERT_EQ(parse_fixture("descriptors.f"), 0);
    EXPECT_EQ(visibility(0), fstatus::HIDDEN);
    EXPECT_EQ(access(0), 0);
    EXPECT_EQ(mmi_field_enterable(0, 0, 1, 1), 0);
    EXPECT_EQ(visibility(1), fstatus::SHOWN);
    EXPECT_EQ(access(1), 1);
    EXPECT_EQ(mmi_field_enterable(0, 1, 1, 1), 1);
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"test\\frame: Illegal field access (0 2 X)"});
    // The unknown letter X leaves access at 1, and the length after it is still read.
    EXPECT_EQ(access(2), 1);
    EXPECT_EQ(length(2), 10);
}

TEST_F(ParserTest, AngleBracketStringIsTheInitialContent) {
    ASSERT_EQ(parse_fixture("initial_content.f"), 0);
    EXPECT_TRUE(reports.texts().empty());
    std::string content;
    mmi_get_field_content(0, 0, content);
    EXPECT_EQ(content, "Smith");
    EXPECT_EQ(prompt(0), "Name");
    EXPECT_EQ(length(0), 20);
    // Starts at 1 so the get must write. Content given by the frame is the starting state and not
    // a change by the user, so the form must read as unchanged.
    int changed = 1;
    mmi_get_form_changed(changed);
    EXPECT_EQ(changed, 0);
}

TEST_F(ParserTest, SecondPageIsReportedAndItsItemsRead) {
    // The model keeps one page, but the parser still reads the items of the second to stay in step
    // with the text. Each put to page 1 is then refused by the model, which gives its own reports
    // and none from the parser.
    ASSERT_EQ(parse_fixture("two_pages.f"), 0);
    EXPECT_TRUE(reports.has("Illegal num pages"));
    EXPECT_TRUE(reports.has("Illegal page number 1 (1)"));
    int pages = 0;
    mmi_get_number_pages(pages);
    EXPECT_EQ(pages, 1);
    std::string text;
    mmi_get_page_title(0, text);
    EXPECT_EQ(text, "First");
    EXPECT_EQ(prompt(0), "One");
    mmi_get_form_destination(text);
    EXPECT_EQ(text, "zafkor\\main");
    // Every item of page 1 was read: no parse error of its own.
    for (const std::string& t : reports.texts()) EXPECT_EQ(t.find("test\\frame:"), std::string::npos) << t;
}

// The ten fields beyond the limit are read and dropped under the single report about the count,
// with no report for each. Field 49 is the last one kept.
TEST_F(ParserTest, SixtyFieldsKeepFifty) {
    ASSERT_EQ(parse_fixture("sixty_fields.f"), 0);
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"Illegal num fields 60"});
    int fields = 0;
    mmi_get_page_number_fields(0, fields);
    EXPECT_EQ(fields, 50);
    EXPECT_EQ(prompt(49), "F49");
}

TEST_F(ParserTest, OptionFieldTakesItsLongestOption) {
    ASSERT_EQ(parse_fixture("off_on.f"), 0);
    EXPECT_TRUE(reports.texts().empty());
    // The length follows from the options: the longest has 3 characters, though "On" has only 2.
    EXPECT_EQ(length(0), 3);
    int option = -1, number = 0;
    mmi_get_field_option(0, 0, option);
    mmi_get_field_number_options(0, 0, number);
    EXPECT_EQ(option, 0);
    EXPECT_EQ(number, 2);
    std::string text;
    mmi_get_field_option_text(0, 0, 1, text);
    EXPECT_EQ(text, "On");
    int v = 0;
    mmi_get_field_option_visibility(0, 0, 1, v);
    // An option is shown unless its visibility says otherwise.
    EXPECT_EQ(v, fstatus::SHOWN);
}

// A file may end right after the kind word. The missing prompt, title and count are each reported
// and defaulted, and the parse still counts as done.
TEST_F(ParserTest, OnlyTheKindWordGivesAMenuOfDefaults) {
    ASSERT_EQ(parse_fixture("only_menu.f"), 0);
    EXPECT_EQ(kind(), FRAME_MENU);
    EXPECT_EQ(reports.texts(),
              (std::vector<std::string>{"test\\frame: Illegal menu prompt ''",
                                        "test\\frame: Illegal menu title ''",
                                        "test\\frame: Illegal number of menu options"}));
    std::string text;
    mmi_get_menu_prompt(text);
    EXPECT_EQ(text, "ILLEGAL PROMPT");
    mmi_get_menu_title(text);
    EXPECT_EQ(text, "ILLEGAL TITLE");
    int number = -1;
    mmi_get_menu_number_options(number);
    EXPECT_EQ(number, 0);
}

// Only the kind can make these parses fail. An empty or blank text gives 1 and a quoted string in
// place of the word gives 50, both without a report, while a word that names no kind gives 1 and
// is reported.
TEST_F(ParserTest, KindWordsThatCannotBeRead) {
    EXPECT_EQ(parse_fixture("combined_kind.f"), 1);
    // The kind stays as SetUp left it when the word cannot be read.
    EXPECT_EQ(kind(), 0);
    EXPECT_EQ(parse_text("f", "\"Menu\" \"p\""), 50);
    EXPECT_EQ(parse_text("f", ""), 1);
    EXPECT_EQ(parse_text("f", "   \r\n  "), 1);
    EXPECT_TRUE(reports.texts().empty());
    EXPECT_EQ(parse_text("f", "Xyz"), 1);  // a word, but no kind
    // The list is not cleared on the way, so this also shows that the parses before it added
    // nothing.
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"f: Illegal frame kind 'Xyz'"});
    EXPECT_EQ(parse_text("f", "menu \"p\" \"t\" 0"), 0);  // either case
    EXPECT_EQ(kind(), FRAME_MENU);
}

// A combined frame holds a form and a menu together, so one parse fills both models and the menu
// gets a position of its own.
TEST_F(ParserTest, CombinedFrameReadsTheMenuPosition) {
    ASSERT_EQ(parse_fixture("combined.f"), 0);
    EXPECT_TRUE(reports.texts().empty());
    EXPECT_EQ(kind(), FRAME_COMBINED);
    int returnable = 0;
    mmi_get_frame_returnable(returnable);
    EXPECT_EQ(returnable, 1);
    int row = 0, column = 0;
    mmi_get_menu_position(row, column);
    EXPECT_EQ(row, 20);
    // -1 is no real column. The alignment letter C gives a prompt the same value in the item cases
    // below.
    EXPECT_EQ(column, -1);
    std::string text;
    mmi_get_menu_title(text);
    // The menu title holds its default, but without a report: in a combined frame its absence is
    // not an error.
    EXPECT_EQ(text, "ILLEGAL TITLE");
    mmi_get_menu_prompt(text);
    EXPECT_EQ(text, "Channels");
    int type = 0;
    mmi_get_field_type(0, 1, type);
    EXPECT_EQ(type, 'M');
    // Nine characters just hold a megahertz text such as 145.50000.
    EXPECT_EQ(length(1), 9);
    mmi_get_menu_option_destination(1, text);
    EXPECT_EQ(text, "none");
}

TEST_F(ParserTest, CarriageReturnLineFeedAndLineFeedParseAlike) {
    std::string lf = forms_test::read_fixture("combined.f");
    std::string crlf;
    for (char c : lf) {
        // Put a carriage return before each line feed, so both parses get the same items and
        // differ only in the line ends.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    ASSERT_EQ(parse_text("crlf", crlf), 0);
    EXPECT_TRUE(reports.texts().empty());
    EXPECT_EQ(prompt(1), "Frequency");
    int row = 0, column = 0;
    mmi_get_menu_position(row, column);
    EXPECT_EQ(row, 20);
    // A carriage return inside a string stays in the text.
    ASSERT_EQ(parse_text("cr", "M \"two\r\nlines\" \"t\" 0"), 0);
    // Of the line end inside the string only the line feed is dropped, which leaves "two" and
    // "lines" joined by the carriage return.
    std::string text;
    mmi_get_menu_prompt(text);
    EXPECT_EQ(text, "two\rlines");
}

// Each line of a group is a field of its own. The first sets the column, and the others are placed
// below it with the same column and length.
TEST_F(ParserTest, GroupLinesShareTheContentColumn) {
    ASSERT_EQ(parse_fixture("group.f"), 0);
    EXPECT_TRUE(reports.texts().empty());
    int row = 0, column = 0;
    mmi_get_field_position(0, 0, row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 10);
    for (int f = 1; f < 3; ++f) {
        int r = 0, c = 0;
        mmi_get_field_position(0, f, r, c);
        // One row further down for each line: the first is on row 5, so fields 1 and 2 are on rows
        // 6 and 7.
        EXPECT_EQ(r, 5 + f);
        EXPECT_EQ(c, 10);
        EXPECT_EQ(length(f), 30);
        int type = 0;
        mmi_get_field_type(0, f, type);
        EXPECT_EQ(type, 'G');
    }
    // The first line carries GROUP_START and the last GROUP_END. A line between them has neither.
    EXPECT_EQ(status(0), fstatus::SHOWN | fstatus::GROUP_START);
    EXPECT_EQ(status(1), fstatus::SHOWN);
    EXPECT_EQ(status(2), fstatus::SHOWN | fstatus::GROUP_END);
    // The three lines took numbers 0 to 2, so the next field in the text is number 3.
    EXPECT_EQ(prompt(3), "After");
    EXPECT_EQ(visibility(3), fstatus::HIDDEN);
    std::string text;
    mmi_get_bullet_prompt(0, 0, text);
    EXPECT_EQ(text, "Fixed text");
    int level = 0;
    mmi_get_bullet_level(0, 0, level);
    EXPECT_EQ(level, 1);
}

TEST_F(ParserTest, MissingFileShowsMessageEight) {
    // A missing file is shown to the user in an error window, unlike the item errors, which are
    // internal reports.
    EXPECT_EQ(mmi_parse_frame("nowhere\\missing"), 1);
    auto boxes = reports.texts(FormsReport::ErrorWindow);
    // Has to stop the test when it fails, because the first element is used below.
    ASSERT_EQ(boxes.size(), 1u);
    // Only the beginning is compared, so the message may go on after the frame name.
    EXPECT_EQ(boxes[0].rfind("mmi\\mmierr 8 nowhere\\missing", 0), 0u) << boxes[0];
}

// Item errors: each frame text, the report it gives and what the model then holds.
struct ItemCase {
    // Shown with each failure to tell which case it belongs to.
    const char* what;
    std::string frame;
    // The complete list in order, so an empty one means that the frame must parse without any
    // report.
    std::vector<std::string> reported;
    // Run after the parse. It needs no captures, since it reads the shared model.
    std::function<void()> check;
};

// Title, one page, destination, page title, no bullets and one field. A case adds the items of
// that field, and the blank at the end keeps them apart from the count.
const std::string FORM_HEAD = "F \"T\" 1 return \"P\" 0 1 ";

TEST_F(ParserTest, ItemErrorsAreReportedAndDefaulted) {
    const std::vector<ItemCase> cases = {
        {"form title in braces",
         "F {T} 1 return \"P\" 0 0",
         {"f: Illegal form title description 'T'"},
         [] {
             // Braces are allowed around a field prompt or a bullet, but not around the form
             // title.
             std::string t;
             mmi_get_form_title(t);
             EXPECT_EQ(t, "ILLEGAL FORM TITLE");
         }},
        {"no number of pages",
         "F \"T\" return \"P\" 0 0",
         {"f: Illegal number of pages", "f: Illegal form destination specifier"},
         [] {
             // The word return is used up as the unreadable number of pages, so the destination
             // fails as well. What is read here is the default, which happens to be the same word.
             std::string t;
             mmi_get_form_destination(t);
             EXPECT_EQ(t, "return");
         }},
        {"page title too long",
         "F \"T\" 1 return \"" + std::string(80, 'x') + "\" 0 0",
         {"f: Illegal page title '' (0) = (page)"},
         [] {
             // As with the menu prompt, the text that is too long is not repeated in the report.
             std::string t;
             mmi_get_page_title(0, t);
             EXPECT_EQ(t, "ILLEGAL PAGE TITLE");
         }},
        {"field length 60 and negative",
         "F \"T\" 1 return \"P\" 0 2 \"A\" 3 1 SVG 60 \"B\" 4 1 SVG -5",
         {"f: Field length too long (0 0 60) = (page field length)", "Illegal field length 0 1 -5"},
         [] {
             // The parser itself cuts 60 to 59. It passes -5 on, and the model refuses that with a
             // report of its own, without the frame name.
             EXPECT_EQ(length(0), 59);
             EXPECT_EQ(length(1), 0);
         }},
        {"length not a number",
         FORM_HEAD + "\"A\" 3 1 SVG \"next\"",
         {"f: Illegal field length (0 0) = (page field)"},
         [] { EXPECT_EQ(length(0), 8); }},
        {"alignment words and trailing text",
         FORM_HEAD + "\"A\" 12abc C SVG 5",
         {},
         [] {
             // The digits at the start count and the letters after them are ignored, so 12abc is
             // row 12. C in place of a column is stored as -1.
             int r = 0, c = 0;
             mmi_get_prompt_position(0, 0, r, c);
             EXPECT_EQ(r, 12);
             EXPECT_EQ(c, -1);
         }},
        {"unknown type",
         FORM_HEAD + "\"A\" 3 1 ZVG",
         {"f: Illegal field type (0 0 Z) = (page field type)"},
         [] {
             // An unknown type letter becomes S, a plain text field.
             int t = 0;
             mmi_get_field_type(0, 0, t);
             EXPECT_EQ(t, 'S');
         }},
        {"missing row, column and descriptor",
         FORM_HEAD + "\"A\"",
         {"f: Illegal field row (0 0) = (page field)",
          "f: Illegal field column (0 0) = (page field)",
          "f: Illegal field descriptor (0 0 '') = (page field desc)",
          "f: Illegal field access (0 0 .)",
          "f: Illegal field type (0 0 .) = (page field type)"},
         [] {
             // Nothing follows the prompt, so every further item is reported once and defaulted.
             // The reports show a missing descriptor letter as a full stop.
             int r = 0, c = 0;
             mmi_get_prompt_position(0, 0, r, c);
             EXPECT_EQ(r, 3);
             EXPECT_EQ(c, 0);
         }},
        {"prompt kinds",
         "F \"T\" 1 return \"P\" 0 3 {S} 3 1 SVG 5 [M] 4 1 SVG 5 5 1 SVG 5",
         {},
         [] {
             // The brackets choose the flag: braces give SUPPRESSED and square brackets MASKED.
             // The third field starts with a number where a prompt could be, so it has no prompt,
             // is suppressed, and 5 is its row.
             EXPECT_EQ(status(0), fstatus::SHOWN | fstatus::SUPPRESSED);
             EXPECT_EQ(status(1), fstatus::SHOWN | fstatus::MASKED);
             EXPECT_EQ(status(2), fstatus::SHOWN | fstatus::SUPPRESSED);
             EXPECT_EQ(prompt(2), "");
         }},
        {"mandatory and not enterable",
         "F \"T\" 1 return \"P\" 0 2 \"A\" 3 1 SMG 5 \"B\" 4 1 SN 5",
         {},
         [] {
             // M makes the field mandatory and leaves it shown. N greys it and needs no access
             // letter after it.
             EXPECT_EQ(status(0), fstatus::SHOWN | fstatus::MANDATORY);
             EXPECT_EQ(visibility(1), fstatus::GREYED);
         }},
        {"option visibility words",
         FORM_HEAD + "\"O\" 3 1 OVG 3 \"a\" I \"bb\" N \"c\" Q",
         {"f: Illegal field option visibility description (0 0 2) = (page field option)"},
         [] {
             int v = 0;
             mmi_get_field_option_visibility(0, 0, 0, v);
             EXPECT_EQ(v, fstatus::HIDDEN);
             mmi_get_field_option_visibility(0, 0, 1, v);
             EXPECT_EQ(v, fstatus::GREYED);
             EXPECT_EQ(length(0), 2);
         }},
        {"option count out of range",
         FORM_HEAD + "\"O\" 3 1 OVG 100",
         {"f: Illegal number field options (0 0) = (page field)"},
         [] {
             // A count out of range gives no options at all, unlike the number of fields, which is
             // cut to its limit.
             int n = -1;
             mmi_get_field_number_options(0, 0, n);
             EXPECT_EQ(n, 0);
         }},
        {"bad option text",
         FORM_HEAD + "\"O\" 3 1 OVG 1 [x]",
         {"f: Illegal field option description (0 0 0) = (page field option)"},
         [] {
             // The default text counts as an option text for the length: "ILLEGAL OPTION" has 14
             // characters.
             std::string t;
             mmi_get_field_option_text(0, 0, 0, t);
             EXPECT_EQ(t, "ILLEGAL OPTION");
             EXPECT_EQ(length(0), 14);
         }},
        {"bullets",
         "F \"T\" 1 return \"P\" 4 0 \"A\" 2 3 G {B} 3 3 [C] 4 4 Z 5",
         {"f: Illegal bullet prompt 'C' (0 2) = (page bullet)",
          "f: Illegal bullet access (0 2 Z)",
          "f: Illegal bullet column (0 3) = (page bullet)"},
         [] {
             // Braces suppress a bullet as they do a prompt, but square brackets, allowed for a
             // prompt, are refused here.
             int s = 0;
             mmi_get_bullet_status(0, 1, s);
             EXPECT_EQ(s, fstatus::SHOWN | fstatus::SUPPRESSED);
             std::string t;
             mmi_get_bullet_prompt(0, 2, t);
             EXPECT_EQ(t, "ILLEGAL BULLET PROMPT");
             // The fourth bullet has no prompt: its row is the 5, the column is missing.
             mmi_get_bullet_status(0, 3, s);
             EXPECT_EQ(s, fstatus::SHOWN | fstatus::SUPPRESSED);
             int r = 0, c = 0;
             mmi_get_bullet_position(0, 3, r, c);
             EXPECT_EQ(r, 5);
             // A missing bullet column becomes 3, where a missing field column becomes 0.
             EXPECT_EQ(c, 3);
         }},
        {"more than eight bullets",
         "F \"T\" 1 return \"P\" 9 0 \"1\" 1 1 \"2\" 1 1 \"3\" 1 1 \"4\" 1 1 \"5\" 1 1 \"6\" 1 1 "
         "\"7\" 1 1 \"8\" 1 1 \"9\" 1 1",
         {"Illegal num bullets 9"},
         [] {
             // The ninth bullet is read and dropped, and only the count is reported.
             int n = 0;
             mmi_get_page_number_bullets(0, n);
             EXPECT_EQ(n, 8);
         }},
        {"menu option errors and flags",
         "M \"p\" \"t\" 4 \"a\" x\\a IN \"b\" x\\b V [c] x\\c \"d\"",
         {"f: Illegal option text for option 2 'c'", "f: Illegal destination frame for option 3"},
         [] {
             // Two letters in a row are both read: IN ends as greyed.
             int v = 0;
             mmi_get_menu_option_visibility(0, v);
             EXPECT_EQ(v, mattr::GREYED);
             mmi_get_menu_option_visibility(1, v);
             EXPECT_EQ(v, mattr::SHOWN);
             std::string t;
             mmi_get_menu_option_text(2, t);
             EXPECT_EQ(t, "ILLEGAL OPTION");
             // The last option ends after its text, so destination and level take their defaults,
             // "return" and 1. Only the destination is reported.
             mmi_get_menu_option_destination(3, t);
             EXPECT_EQ(t, "return");
             int level = 0;
             mmi_get_menu_option_level(3, level);
             EXPECT_EQ(level, 1);
         }},
        {"percent sign in an option text",
         "M \"p\" \"t\" 1 \"100% sure\" x\\a",
         {},
         [] {
             // The text must come back unchanged, so it may not be used as a format string on its
             // way.
             std::string t;
             mmi_get_menu_option_text(0, t);
             EXPECT_EQ(t, "100% sure");
         }},
        {"nothing after the terminator is read",
         "M \"p\" \xff\"title\" 3",
         {"f: Illegal menu title ''", "f: Illegal number of menu options"},
         [] {
             // The byte 0xFF ends the block wherever it stands. The title and the count behind it
             // are treated as missing, although they are well formed.
             std::string t;
             mmi_get_menu_prompt(t);
             EXPECT_EQ(t, "p");
         }},
        {"string running into the end",
         "M \"unterminated",
         {"f: Illegal menu title ''", "f: Illegal number of menu options"},
         [] {
             // The end of the block closes an open string: its text is kept, and only the items
             // after it are missing.
             std::string t;
             mmi_get_menu_prompt(t);
             EXPECT_EQ(t, "unterminated");
         }},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One test runs all cases, so the form and the reports of the case before must go first.
        mmi_free_form();
        reports.clear();
        // Even a frame with item errors gives 0. Any other result ends the whole test, as the
        // checks would then read a half-filled model.
        ASSERT_EQ(parse_text("f", c.frame), 0);
        EXPECT_EQ(reports.texts(), c.reported);
        c.check();
    }
}

TEST_F(ParserTest, HugeCountsStopAtTheEndOfTheFile) {
    // A form declaring thousands of pages, bullets and menu options ends as
    // soon as the file does, with the errors of the items actually missing.
    ASSERT_EQ(parse_text("f", "F \"T\" 30000 return \"P\" 30000 0"), 0);
    // Without the stop at the end of the text, thousands of missing items would each add a report.
    EXPECT_LT(reports.count(), 30u);
    int bullets = 0;
    mmi_get_page_number_bullets(0, bullets);
    EXPECT_EQ(bullets, PAGE_BULLETS_MAX);
    reports.clear();
    ASSERT_EQ(parse_text("f", "M \"m\" \"t\" 30000"), 0);
    // At most two reports for each option that can be kept, one for its text and one for its
    // destination.
    EXPECT_LE(reports.count(), 2u * MENU_OPTIONS_MAX);
    int n = 0;
    mmi_get_menu_number_options(n);
    EXPECT_EQ(n, MENU_OPTIONS_MAX);
}

TEST_F(ParserTest, BlockWithoutTerminatorEndsAtItsSize) {
    const std::string text = "M \"prompt\" \"title\" 1 \"opt\" x\\y";
    // Built by hand because parse_text would append the terminator that must be absent here.
    std::vector<unsigned char> block(text.begin(), text.end());
    ASSERT_EQ(mmi_parse_frame_block("f", block), 0);
    std::string dest;
    mmi_get_menu_option_destination(0, dest);
    // The destination is the very last item, so a parser that stopped early or read past the block
    // would return a different text.
    EXPECT_EQ(dest, "x\\y");
}

TEST_F(ParserTest, FreeFormAfterParseReleasesEverything) {
    // The level of an empty form, taken before parsing.
    mmi_free_form();
    const auto blocks = mmi_memory_blocks();
    // Chosen for its ten surplus fields: what is read for them must not stay allocated either.
    ASSERT_EQ(parse_fixture("sixty_fields.f"), 0);
    mmi_free_form();
    EXPECT_EQ(mmi_memory_blocks(), blocks);
}

}  // namespace
