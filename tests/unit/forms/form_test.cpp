/*
 * Drives the form model through its put, get and search functions and checks return codes, stored
 * values, modification marks and reports. The model is a single shared state, reached by page and
 * field number instead of a handle, so a test builds its page with make_page and the fixture frees
 * it afterwards. Counts have to be put before the items they cover, because numbers are checked
 * against them. A return of 0 means accepted and 1 refused or corrected for the puts and gets,
 * while the field searches give a field number or -1. Reports collects the engine's messages, and
 * a test clears them just before the call whose messages it compares.
 */
#include "forms/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_test_util.h"

using forms_test::Reports;

namespace {

// One page with the given field types (one letter each), every field visible
// and enterable.
void make_page(std::string_view types) {
    // Start from an empty model, as a test may call this a second time over a form it has already
    // built.
    mmi_free_form();
    mmi_put_number_pages(1);
    mmi_put_page_number_fields(0, static_cast<int>(types.size()));
    for (int f = 0; f < static_cast<int>(types.size()); ++f) {
        // A type is stored as its character code, so 'S' comes back as 83 in the reports.
        mmi_put_field_type(0, f, types[static_cast<std::size_t>(f)]);
        mmi_put_field_status(0, f, fstatus::SHOWN);
        mmi_put_field_access(0, f, 1);
        // The content tests count on this length of 20: longer texts are cut to it.
        mmi_put_field_length(0, f, 20);
    }
    // The puts above leave change marks of their own. They are cleared here so that a test sees
    // only the marks of its own calls.
    mmi_put_form_changed(0);
    form_not_modified(formbits::ALL_PAGES);
    // Clearing LAYOUT clears every mark of the page, not just that bit.
    page_not_modified(0, pagebits::LAYOUT);
    for (int f = 0; f < static_cast<int>(types.size()); ++f) field_not_modified(0, f);
}

class FormTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so a message given while freeing still goes to the
    // list and not to the normal sink.
    void TearDown() override { mmi_free_form(); }
    // Built anew for each test: its constructor empties the log and installs the capture, its
    // destructor puts the previous sink back.
    Reports reports;
};

// A refused call reports the cause first and then the name of each function it passes on its way
// out, innermost first. The whole list is compared, so a missing or extra name fails too.
TEST_F(FormTest, BadPageNumberReportsTheChainOfOperations) {
    make_page("S");
    reports.clear();
    // An impossible length: finding it unchanged afterwards shows that a refused get does not
    // write its result.
    int length = -7;
    EXPECT_EQ(mmi_get_field_length(1, 0, length), 1);
    EXPECT_EQ(reports.texts(),
              (std::vector<std::string>{"Illegal page number 1 (1)", "mmi_get_field_info", "mmi_get_field_length"}));
    EXPECT_EQ(length, -7);
}

// Fifty fields are numbered 0 to 49, so 50 is the first number out of range. The chain has one
// name more than for a bad page, since fields are checked in a function of their own.
TEST_F(FormTest, FieldNumberEqualToTheCountIsRefused) {
    mmi_free_form();
    mmi_put_number_pages(1);
    mmi_put_page_number_fields(0, 50);
    reports.clear();
    int type = 0;
    EXPECT_EQ(mmi_get_field_type(0, 50, type), 1);
    EXPECT_EQ(
        reports.texts(),
        (std::vector<std::string>{
            "Illegal field number 50 (50)", "mmi_check_field_number", "mmi_get_field_info", "mmi_get_field_type"}));
    EXPECT_EQ(mmi_get_field_type(0, -1, type), 1);
}

TEST_F(FormTest, ContentPutCutsToTheLengthAndSetsChangedOnlyOnAChange) {
    make_page("S");
    // Cutting is not an error: the last letter, u, is dropped and the put still returns 0.
    EXPECT_EQ(mmi_put_field_content(0, 0, "abcdefghijklmnopqrstu"), 0);  // 21 characters
    std::string text;
    mmi_get_field_content(0, 0, text);
    EXPECT_EQ(text, "abcdefghijklmnopqrst");
    int length = 0;
    mmi_get_field_content_length(0, 0, length);
    EXPECT_EQ(length, 20);
    int changed = 0;
    mmi_get_form_changed(changed);
    EXPECT_EQ(changed, 1);

    // Reset both marks, or those of the first put would hide what the second one does.
    mmi_put_form_changed(0);
    field_not_modified(0, 0);
    // The same twenty characters are already stored, so this put is accepted but marks neither the
    // form nor the field.
    EXPECT_EQ(mmi_put_field_content(0, 0, "abcdefghijklmnopqrst"), 0);
    mmi_get_form_changed(changed);
    EXPECT_EQ(changed, 0);
    // Starts at 1 so that the 0 expected below must have been written by the get.
    int modified = 1;
    get_field_modified(0, 0, modified);
    EXPECT_EQ(modified, 0);
}

TEST_F(FormTest, CursorOffsetIsLimitedToTheContent) {
    make_page("SO");
    mmi_put_field_content(0, 0, "abcde");
    // The offset belongs to the page, while the limit comes from the field asked about.
    mmi_put_page_cursor_offset(0, 5);
    // The content shrinks below the stored offset of 5, so the get answers the smaller of 5 and 3.
    mmi_put_field_content(0, 0, "abc");
    int offset = 0;
    mmi_get_field_cursor_offset(0, 0, offset);
    EXPECT_EQ(offset, 3);

    // An option field has no content text, so the text of the chosen option sets the limit: "On"
    // gives 2.
    mmi_put_field_number_options(0, 1, 2);
    mmi_put_field_option_text(0, 1, 0, "Off");
    mmi_put_field_option_text(0, 1, 1, "On");
    mmi_put_field_option(0, 1, 1);
    mmi_get_field_cursor_offset(0, 1, offset);
    EXPECT_EQ(offset, 2);
}

// Numbers are kept as formatted text in the field content, and the typed gets parse that text
// again. The padding therefore matters: hertz are filled on the right to five characters, integer
// hertz on the left to four, and megahertz have five decimals.
TEST_F(FormTest, NumericPutsFormatAndGetsParse) {
    make_page("HMTI");
    std::string text;
    mmi_put_field_hertz(0, 0, 67.0);
    mmi_get_field_content(0, 0, text);
    EXPECT_EQ(text, "67.0 ");
    double hz = 0;
    // The trailing blank of "67.0 " must not stop the parse.
    EXPECT_EQ(mmi_get_field_hertz(0, 0, hz), 0);
    EXPECT_DOUBLE_EQ(hz, 67.0);

    mmi_put_field_megahertz(0, 1, 145.5);
    mmi_get_field_content(0, 1, text);
    EXPECT_EQ(text, "145.50000");

    mmi_put_field_hertz_integer(0, 2, 67);
    mmi_get_field_content(0, 2, text);
    EXPECT_EQ(text, "  67");
    int value = 0;
    EXPECT_EQ(mmi_get_field_hertz_integer(0, 2, value), 0);
    EXPECT_EQ(value, 67);

    // The sign has to survive the way through the text and back.
    mmi_put_field_integer(0, 3, -42);
    EXPECT_EQ(mmi_get_field_integer(0, 3, value), 0);
    EXPECT_EQ(value, -42);
}

TEST_F(FormTest, TypedGetsNameThemselvesAfterABadFieldNumber) {
    // Four fields, so number 4 used below is one past the last.
    make_page("HTMQ");
    int integer = 5;
    double real = 5;
    std::string text;
    // The gets write to different result types. One signature with all three results lets them
    // share a table, each lambda using the one it needs.
    struct Case {
        const char* name;
        int (*call)(int&, double&, std::string&);
    };
    const Case cases[] = {
        {"mmi_get_field_hertz", [](int&, double& r, std::string&) { return mmi_get_field_hertz(0, 4, r); }},
        {"mmi_get_field_hertz_integer",
         [](int& i, double&, std::string&) { return mmi_get_field_hertz_integer(0, 4, i); }},
        {"mmi_get_field_megahertz", [](int&, double& r, std::string&) { return mmi_get_field_megahertz(0, 4, r); }},
        {"mmi_get_field_code", [](int&, double&, std::string& t) { return mmi_get_field_code(0, 4, t); }},
    };
    for (const Case& c : cases) {
        reports.clear();
        EXPECT_EQ(c.call(integer, real, text), 1) << c.name;
        // Only the last name differs between the cases: the typed get adds its own after the
        // shared chain.
        EXPECT_EQ(reports.texts(),
                  (std::vector<std::string>{
                      "Illegal field number 4 (4)", "mmi_check_field_number", "mmi_get_field_info", c.name}))
            << c.name;
    }
}

// The whole text must be a number, apart from blanks around it. "007" is decimal 7, "12x" fails
// because of its tail, and "70000" fails although it is all digits, so the value is range checked
// as well.
TEST_F(FormTest, IntegerGetFailsOnEmptyOrNonNumericContent) {
    make_page("I");
    struct Case {
        const char* content;
        int status;
        int value;
    };
    for (const Case& c :
         {Case{"", 1, 0}, Case{"12x", 1, 0}, Case{"007", 0, 7}, Case{"70000", 1, 0}, Case{"  5 ", 0, 5}}) {
        mmi_put_field_content(0, 0, c.content);
        // A failed parse writes 0, so 99 must never be left here. That differs from a bad field
        // number, which leaves the result alone.
        int value = 99;
        EXPECT_EQ(mmi_get_field_integer(0, 0, value), c.status) << c.content;
        EXPECT_EQ(value, c.value) << c.content;
    }
    // Unreadable content is something a user can type, and it is told by the return value alone,
    // without a report.
    EXPECT_TRUE(reports.texts().empty());
}

// Two ways of refusing a wrong type: the text, integer, content and option functions report it,
// the hertz, megahertz and code functions only return 1. The reports give the type as a character
// code, 73 for I, 83 for S and 79 for O, except the option get, which prints the letter.
TEST_F(FormTest, WrongTypesAreReportedOrRefusedSilently) {
    make_page("SIO");
    EXPECT_EQ(mmi_put_field_text(0, 1, "x"), 1);
    EXPECT_TRUE(reports.has("Field type 73 (0 1)"));
    EXPECT_TRUE(reports.has("mmi_put_field_text"));
    reports.clear();

    int value = 5;
    EXPECT_EQ(mmi_get_field_integer(0, 0, value), 1);
    EXPECT_TRUE(reports.has("Illegal type 83 (0 0)"));
    EXPECT_EQ(mmi_put_field_integer(0, 0, 1), 1);
    EXPECT_TRUE(reports.has("Field type (0 0)"));
    reports.clear();

    // Not 0, so the check below shows that the refused get cleared it.
    double hz = 1;
    EXPECT_EQ(mmi_put_field_hertz(0, 0, 1.0), 1);
    EXPECT_EQ(mmi_get_field_hertz(0, 0, hz), 1);
    EXPECT_EQ(hz, 0);
    EXPECT_EQ(mmi_put_field_megahertz(0, 0, 1.0), 1);
    EXPECT_EQ(mmi_put_field_code(0, 0, "1"), 1);
    EXPECT_TRUE(reports.texts().empty());

    std::string text;
    // An option field holds a choice and not a text, so there is no content to get.
    EXPECT_EQ(mmi_get_field_content(0, 2, text), 1);
    EXPECT_TRUE(reports.has("Illegal field type 79 (0 2)"));
    reports.clear();
    int option = 3;
    EXPECT_EQ(mmi_get_field_option(0, 0, option), 1);
    EXPECT_EQ(option, 0);
    EXPECT_TRUE(reports.has("Illegal field type S (0 0)"));
    // The option get gives the page and field once more as a report of their own.
    EXPECT_TRUE(reports.has("0 0"));
}

TEST_F(FormTest, OptionAccessors) {
    make_page("O");
    // A count out of range is dropped, not cut to the limit: the field keeps 0 options.
    EXPECT_EQ(mmi_put_field_number_options(0, 0, 100), 1);
    int number = -1;
    mmi_get_field_number_options(0, 0, number);
    EXPECT_EQ(number, 0);

    mmi_put_field_number_options(0, 0, 3);
    int changed = 0;
    EXPECT_EQ(mmi_put_field_option(0, 0, 100), 1);  // ignored
    mmi_get_form_changed(changed);
    // Neither setting the number of options nor the refused choice counts as a change of the form.
    // Only the accepted choice below does.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(mmi_put_field_option(0, 0, 2), 0);
    mmi_get_form_changed(changed);
    EXPECT_EQ(changed, 1);

    int status = 0;
    // Option 99 lies beyond the three in use but can still be asked: the limit is the capacity,
    // not the current count.
    mmi_get_field_option_status(0, 0, 99, status);
    EXPECT_EQ(status, fstatus::SHOWN);  // every option starts visible
    // SUPPRESSED is set beside the visibility to show that the visibility put below replaces SHOWN
    // and leaves the other bit.
    mmi_put_field_option_status(0, 0, 1, fstatus::SHOWN | fstatus::SUPPRESSED);
    // Clear the marks of the earlier puts, so that those read below come from the visibility put
    // alone.
    field_not_modified(0, 0);
    mmi_put_field_option_visibility(0, 0, 1, fstatus::GREYED);
    mmi_get_field_option_status(0, 0, 1, status);
    EXPECT_EQ(status, fstatus::GREYED | fstatus::SUPPRESSED);
    int content = 0, prompt = 1;
    get_field_content_modified(0, 0, content);
    get_field_prompt_modified(0, 0, prompt);
    // An option is part of the content, so its visibility marks the content half of the field and
    // leaves the prompt half.
    EXPECT_EQ(content, 1);
    EXPECT_EQ(prompt, 0);

    mmi_put_field_option_text(0, 0, 0, std::string(70, 'x'));
    std::string text;
    mmi_get_field_option_text(0, 0, 0, text);
    EXPECT_EQ(text.size(), OPTION_TEXT_MAX);
    EXPECT_EQ(mmi_get_field_option_text(0, 0, 100, text), 1);
}

// Each put marks the smallest part it affects: a prompt text marks the page layout, an access
// marks the field, a title marks the form. The marks are cleared between steps, as they otherwise
// add up.
TEST_F(FormTest, ModificationBitsFollowTheKindOfPut) {
    make_page("SS");
    int bits = 0;
    int value = 0;

    mmi_put_prompt_text(0, 0, "Name");
    get_page_modification(0, bits);
    EXPECT_EQ(bits, pagebits::LAYOUT);
    get_field_modified(0, 0, value);
    EXPECT_EQ(value, 0);
    int length = 0;
    mmi_get_prompt_length(0, 0, length);
    EXPECT_EQ(length, 4);

    page_not_modified(0, pagebits::LAYOUT);
    // Access concerns the field as a whole, so both its content and its prompt are marked, and the
    // page gets FIELDS.
    mmi_put_field_access(0, 1, 0);
    get_page_modification(0, bits);
    EXPECT_EQ(bits, pagebits::FIELDS);
    int content = 0, prompt = 0;
    get_field_content_modified(0, 1, content);
    get_field_prompt_modified(0, 1, prompt);
    EXPECT_EQ(content + prompt, 2);

    // Putting marks adds to those present: FIELDS from the step above is still there after TITLE
    // has been cleared again.
    put_page_modification(0, pagebits::TITLE | pagebits::BULLETS);
    page_not_modified(0, pagebits::TITLE);
    get_page_modification(0, bits);
    EXPECT_EQ(bits, pagebits::FIELDS | pagebits::BULLETS);
    page_not_modified(0, pagebits::LAYOUT);  // 32 clears everything
    get_page_modification(0, bits);
    EXPECT_EQ(bits, 0);

    // -1 is what the searches give for no field. It is accepted here and marks nothing, so a
    // caller can pass such a result on.
    EXPECT_EQ(put_field_modified(0, -1), 0);
    get_page_modification(0, bits);
    EXPECT_EQ(bits, 0);

    mmi_put_form_title("Title");
    get_form_modification(bits);
    EXPECT_EQ(bits, formbits::TITLE);
    // ALL_PAGES clears the title mark too, not only marks of pages.
    form_not_modified(formbits::ALL_PAGES);
    get_form_modification(bits);
    EXPECT_EQ(bits, 0);

    // Moving the current field marks the old and the new one.
    field_not_modified(0, 0);
    field_not_modified(0, 1);
    mmi_put_page_current_field(0, 1);
    get_field_modified(0, 0, value);
    EXPECT_EQ(value, 1);
    get_field_modified(0, 1, value);
    EXPECT_EQ(value, 1);
}

TEST_F(FormTest, PageAndFieldCountsAreLimited) {
    mmi_free_form();
    // Too many pages returns 1 but still stores the nearest allowed number, 1, and a negative
    // number stores 0.
    EXPECT_EQ(mmi_put_number_pages(2), 1);
    EXPECT_TRUE(reports.has("Illegal num pages"));
    int pages = 0;
    mmi_get_number_pages(pages);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(mmi_put_number_pages(-1), 1);
    mmi_get_number_pages(pages);
    EXPECT_EQ(pages, 0);

    mmi_put_number_pages(1);
    reports.clear();
    // Fields work the same way: 60 is reported and 50 are kept.
    mmi_put_page_number_fields(0, 60);
    EXPECT_TRUE(reports.has("Illegal num fields 60"));
    int fields = 0;
    mmi_get_page_number_fields(0, fields);
    EXPECT_EQ(fields, 50);

    mmi_put_field_type(0, 0, 'S');
    reports.clear();
    // A length out of range is not cut to the maximum: the field reads 0 afterwards.
    EXPECT_EQ(mmi_put_field_length(0, 0, 61), 1);
    EXPECT_TRUE(reports.has("Illegal field length 0 0 61"));
    int length = -1;
    mmi_get_field_length(0, 0, length);
    EXPECT_EQ(length, 0);

    std::string title;
    reports.clear();
    EXPECT_EQ(mmi_get_page_title(3, title), 1);
    EXPECT_TRUE(reports.has("Illegal page number 3"));
}

// Visibility and split share one status word with the other flags, so each put must replace its
// own bits only. Here SHOWN gives way to HIDDEN and SPLIT is added, while MANDATORY and
// GROUP_START stay.
TEST_F(FormTest, VisibilityAndSplitChangeOnlyTheirBits) {
    make_page("G");
    mmi_put_field_status(0, 0, fstatus::SHOWN | fstatus::MANDATORY | fstatus::GROUP_START);
    mmi_put_field_visibility(0, 0, fstatus::HIDDEN);
    mmi_put_field_split(0, 0, 1);
    int status = 0;
    mmi_get_field_status(0, 0, status);
    EXPECT_EQ(status, fstatus::HIDDEN | fstatus::MANDATORY | fstatus::GROUP_START | fstatus::SPLIT);
    int visibility = 0, split = 0;
    mmi_get_field_visibility(0, 0, visibility);
    mmi_get_field_split(0, 0, split);
    EXPECT_EQ(visibility, fstatus::HIDDEN);
    EXPECT_EQ(split, 1);
    // A value that is no visibility is refused, so it cannot spill into the other flags.
    EXPECT_EQ(mmi_put_field_visibility(0, 0, 64), 1);
}

TEST_F(FormTest, FieldPositionFollowsThePrompt) {
    make_page("S");
    mmi_put_prompt_text(0, 0, "Name");
    // The content starts one blank after the prompt: column 10 plus the 4 letters of "Name" plus 1
    // gives 15, on the same row.
    mmi_put_prompt_position(0, 0, 5, 10);
    int row = 0, column = 0;
    mmi_get_field_position(0, 0, row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 15);
    mmi_put_prompt_text(0, 0, std::string(45, 'p'));
    std::string prompt;
    mmi_get_prompt_text(0, 0, prompt);
    EXPECT_EQ(prompt.size(), PROMPT_MAX);
}

// A field can be entered when it is shown, not suppressed, and its access lies within the user
// level. Each field from 1 on breaks one of these rules; field 0 meets them all. The last two
// arguments switch suppression on and give the level.
TEST_F(FormTest, EnterableTest) {
    make_page("SSSSSS");
    mmi_put_field_status(0, 1, fstatus::SHOWN | fstatus::SUPPRESSED);
    mmi_put_field_visibility(0, 2, fstatus::GREYED);
    mmi_put_field_visibility(0, 3, fstatus::HIDDEN);
    mmi_put_field_access(0, 4, 0);
    mmi_put_field_access(0, 5, 2);
    const int expected[] = {1, 0, 0, 0, 0, 0};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(mmi_field_enterable(0, f, 1, 1), expected[f]) << f;
    EXPECT_EQ(mmi_field_enterable(0, 1, 0, 1), 1);  // suppression off
    EXPECT_EQ(mmi_field_enterable(0, 5, 1, 2), 1);  // user level 2
}

// The search skips fields that cannot be entered and goes round the ends of the page. The starting
// field is tried last, so it is found again when it is the only one.
TEST_F(FormTest, NextAndPreviousFieldWrapAround) {
    make_page("SSSS");
    mmi_put_field_visibility(0, 1, fstatus::HIDDEN);
    EXPECT_EQ(mmi_next_field(0, 0), 2);
    EXPECT_EQ(mmi_next_field(0, 3), 0);
    EXPECT_EQ(mmi_previous_field(0, 0), 3);
    EXPECT_EQ(mmi_previous_field(0, 2), 0);

    // Only the last field can be entered: from itself it is found again.
    for (int f = 0; f < 3; ++f) mmi_put_field_visibility(0, f, fstatus::HIDDEN);
    EXPECT_EQ(mmi_next_field(0, 3), 3);
    EXPECT_EQ(mmi_previous_field(0, 3), 3);
    mmi_put_field_visibility(0, 3, fstatus::GREYED);
    // With no enterable field the search ends after one full round and gives -1 instead of
    // looping.
    EXPECT_EQ(mmi_next_field(0, 3), -1);
    EXPECT_EQ(mmi_previous_field(0, 0), -1);
}

TEST_F(FormTest, FirstFieldIsAtOrAfterTheCurrentOne) {
    make_page("SSSS");
    mmi_put_field_visibility(0, 0, fstatus::HIDDEN);
    // Neither a field number nor the -1 for nothing found, so an unwritten result would show.
    int field = -2;
    // Unlike the next field search, this one tries the current field itself first: field 0 is
    // hidden, which gives 1, but field 2 below is its own answer.
    mmi_put_page_current_field(0, 0);
    mmi_first_field(0, field);
    EXPECT_EQ(field, 1);
    mmi_put_page_current_field(0, 2);
    mmi_first_field(0, field);
    EXPECT_EQ(field, 2);
    int current = 0;
    mmi_get_page_current_field(0, current);
    EXPECT_EQ(current, 2);
    // Field 0 is hidden already, so now no field is left to enter.
    for (int f = 1; f < 4; ++f) mmi_put_field_access(0, f, 0);
    mmi_first_field(0, field);
    EXPECT_EQ(field, -1);
}

TEST_F(FormTest, MissingFieldAndStep) {
    make_page("SOSS");
    for (int f = 0; f < 4; ++f) mmi_put_field_status(0, f, fstatus::SHOWN | fstatus::MANDATORY);
    mmi_put_field_visibility(0, 0, fstatus::HIDDEN);  // not enterable: passed over
    mmi_put_field_content(0, 2, "x");
    int page = 0, field = 0;
    // Field 0 is hidden, field 1 is an option and field 2 has content, which leaves field 3.
    EXPECT_EQ(mmi_find_missing_field(page, field), 1);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(field, 3);  // the option field is never empty
    // Blanks alone still count as missing.
    mmi_put_field_content(0, 3, "   ");
    EXPECT_EQ(mmi_find_missing_field(page, field), 1);
    mmi_put_field_content(0, 3, "y");
    EXPECT_EQ(mmi_find_missing_field(page, field), 0);
    // With nothing missing the field is set to -1, so a number from an earlier search is not left
    // behind.
    EXPECT_EQ(field, -1);

    int result = 0;
    // Backwards and forwards move to the neighbouring enterable field, and any other direction
    // stays on the field given.
    mmi_step_field(0, 2, DIRECTION_BACKWARDS, result);
    EXPECT_EQ(result, 1);
    mmi_step_field(0, 2, DIRECTION_FORWARDS, result);
    EXPECT_EQ(result, 3);
    mmi_step_field(0, 2, DIRECTION_OTHER, result);
    EXPECT_EQ(result, 2);
}

TEST_F(FormTest, Bullets) {
    // No letters, so a page without fields: the bullets are tested alone.
    make_page("");
    mmi_put_page_number_bullets(0, 2);
    page_not_modified(0, pagebits::LAYOUT);
    reports.clear();
    std::string text;
    EXPECT_EQ(mmi_get_bullet_prompt(0, 2, text), 1);
    EXPECT_TRUE(reports.has("Illegal bullet number 2"));
    EXPECT_TRUE(reports.has("mmi_check_bullet_number"));
    EXPECT_TRUE(reports.has("mmi_get_bullet_info"));
    EXPECT_EQ(mmi_put_page_number_bullets(0, 9), 1);
    // Put the count of 2 back after the refused 9, so the steps below have a known number of
    // bullets.
    mmi_put_page_number_bullets(0, 2);
    page_not_modified(0, pagebits::LAYOUT);

    int bits = 0, modified = 0;
    // A new text marks the bullet itself, and the page only with BULLETS.
    mmi_put_bullet_prompt(0, 0, "Fixed text");
    get_bullet_modified(0, 0, modified);
    get_page_modification(0, bits);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(bits, pagebits::BULLETS);

    page_not_modified(0, pagebits::LAYOUT);
    bullet_not_modified(0, 1);
    // A new position marks the page layout and not the bullet.
    mmi_put_bullet_position(0, 1, 4, 5);
    get_bullet_modified(0, 1, modified);
    get_page_modification(0, bits);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(bits, pagebits::LAYOUT);

    page_not_modified(0, pagebits::LAYOUT);
    mmi_put_bullet_status(0, 1, fstatus::SHOWN);
    mmi_put_bullet_visibility(0, 1, fstatus::HIDDEN);
    get_page_modification(0, bits);
    // Tested as a single bit, because two puts have run since the marks were cleared.
    EXPECT_TRUE(bits & pagebits::LAYOUT);
    int visibility = 0;
    mmi_get_bullet_visibility(0, 1, visibility);
    EXPECT_EQ(visibility, fstatus::HIDDEN);
}

TEST_F(FormTest, FreeReleasesEveryBlockAndSaveRestoreKeepsTheForm) {
    mmi_free_form();
    // Counted after freeing, so this is the level of an empty model to which the last line must
    // return.
    const auto blocks = mmi_memory_blocks();
    make_page("SO");
    mmi_put_field_content(0, 0, std::string(40, 'c'));
    mmi_put_prompt_text(0, 0, std::string(40, 'p'));
    mmi_put_field_number_options(0, 1, 1);
    mmi_put_field_option_text(0, 1, 0, std::string(50, 'o'));
    EXPECT_GT(mmi_memory_blocks(), blocks);

    // Saving moves the form out instead of copying it: the caller now owns it and the model has no
    // pages.
    TrackedPtr<Form> saved = mmi_form_save();
    int pages = 1;
    mmi_get_number_pages(pages);
    EXPECT_EQ(pages, 0);
    // Build another form in between. Restoring has to release it, or the block count at the end
    // would be too high.
    make_page("I");
    mmi_form_restore(std::move(saved));
    std::string text;
    mmi_get_field_content(0, 0, text);
    EXPECT_EQ(text, std::string(20, 'c'));  // cut to the length 20

    mmi_free_form();
    // Back at the first count only if both the restored form and the one it replaced were
    // released.
    EXPECT_EQ(mmi_memory_blocks(), blocks);
}

}  // namespace
