// Field editing: typed characters against the field types, completion with
// its normalisation and number checks, option fields with type-ahead, the
// flowing text of groups, and the form keys that leave or refuse to leave.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/edit.h"
#include "forms/form.h"
#include "forms/navigation.h"
#include "../forms/forms_test_util.h"
#include "keywait_fixture.h"
#include "screen/keywait.h"
#include "shell/dispatch.h"

namespace {

// One message caught by record_message instead of being drawn in a box, so a test can compare
// which messages came, in which order and with what text.
struct Shown {
    int number;
    std::string subs;  // the substitutions joined by "|"
};

// The recorders are free functions with no fixture to keep their state in, so the state lives in
// function statics. These outlast a test: SetUp clears them, and the table tests clear them again
// between their cases.
std::vector<Shown>& shown() {
    static std::vector<Shown> list;
    return list;
}

// Stands in for the message box in EditTest. The separator is added once something has been
// joined, so {"a", "b"} gives "a|b", a single text stays as it is, and no substitutions give "".
void record_message(int number, Substitutions subs) {
    std::string joined;
    for (const std::string& s : subs) joined += (joined.empty() ? "" : "|") + s;
    shown().push_back({number, joined});
}

// The events raised so far, oldest first. Tests compare the whole list, so an event too many or in
// the wrong place fails as surely as one that is absent.
std::vector<int>& events() {
    static std::vector<int> list;
    return list;
}

// Answers of the frame handler by event; 0 for any other.
std::map<int, int>& answers() {
    static std::map<int, int> map;
    return map;
}

// A verify handler may replace the character; 0 leaves it.
int& verify_replacement() {
    static int value = 0;
    return value;
}

// Stands in for the frame's event handler: it notes the event, may change the character being
// verified, and answers from the answers() map. In the tests a nonzero answer to COMPLETED_FIELD,
// SAVE or ABANDON keeps the user where he is, and one to VERIFY_INPUT swallows the key.
int record_event(int event) {
    events().push_back(event);
    // The replacement is put while the event is still being handled, before the answer goes back,
    // and for this one event alone.
    if (event == event::VERIFY_INPUT && verify_replacement()) mmi_put_verify_character(verify_replacement());
    auto it = answers().find(event);
    // Looked up with find, not with [], which would add an entry of 0 for an event nobody has set
    // an answer for.
    return it == answers().end() ? 0 : it->second;
}

// The key codes as the key wait delivers them: text with named keys in braces.
std::vector<int> codes(std::string_view script) {
    // The comparison std::less<> lets the map be searched with a piece of the script directly,
    // without building a std::string for each name.
    static const std::map<std::string, int, std::less<>> named = {
        {"Enter", 13},
        {"Esc", 27},
        {"Bs", 8},
        {"Del", key::DELETE},
        {"Left", key::LEFT_ARROW},
        {"Right", key::RIGHT_ARROW},
        {"Up", key::UP_ARROW},
        {"Down", key::DOWN_ARROW},
        {"Home", key::HOME},
        {"End", key::END},
        {"Ins", key::INSERT_OVER},
        {"F3", key::DELETE_LINE},
        {"F4", key::SELECT_ITEM},
        {"F5", key::INSERT_ITEM},
        {"F6", key::DELETE_ITEM},
        {"F7", key::START_AGAIN},
        {"F8", key::CLEAR_FORM},
        {"F9", key::SAVE_RETURN},
        {"F10", key::SAVE},
        {"Ctrl-A", 1},
        {"Pound", 0x9C},
        {"Tab", key::TAB},
        {"Shift-Tab", key::BACK_TAB},
    };
    std::vector<int> out;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            // Without the cast a byte above 127 would become a negative code where char is signed.
            out.push_back(static_cast<unsigned char>(script[i]));
            continue;
        }
        // In "a{Bs}b" the brace stands at 1 and its end at 4, so the name is the 4 - 1 - 1 = 2
        // characters from 2 on, "Bs". Setting i to 4 lets the loop go on at "b". An opening brace
        // starts a key name wherever it stands, so it cannot be typed as text itself.
        std::size_t end = script.find('}', i);
        auto it = named.find(script.substr(i + 1, end - i - 1));
        // An unknown name fails the test and shows the rest of the script, but the scan goes on
        // with the keys after it.
        EXPECT_NE(it, named.end()) << script.substr(i);
        if (it != named.end()) out.push_back(it->second);
        i = end;
    }
    return out;
}

// What a test has to say about a field. The defaults let most fields be written as {'S', 5}:
// empty, and shown with no further status bits.
struct FieldDef {
    char type;
    int length;
    std::string content = {};
    int status = 0;  // bits beside the visibility
};

// Sends key codes straight to mmi_form_key, with both hooks of the key wait replaced by recorders,
// so no message box opens and the messages and events can be compared as lists.
class EditTest : public ::testing::Test {
protected:
    // Form, navigation, editing and key wait keep their state outside the fixture, so each is
    // reset here or the outcome would depend on the test run before.
    void SetUp() override {
        mmi_keywait_reset();
        mmi_navigation_reset();
        mmi_edit_reset();
        mmi_free_form();
        shown().clear();
        events().clear();
        answers().clear();
        verify_replacement() = 0;
        // The hooks are copied after the reset and before the recorders go in, so TearDown puts
        // back what was there and not the recorders.
        old_hooks_ = mmi_keywait_hooks();
        mmi_keywait_hooks().dispatch = record_event;
        mmi_keywait_hooks().user_message = record_message;
        // The frame that CLEAR FORM is expected to go to, as EscOnAChangedFormIsRefused checks.
        mmi_put_current_frame("test\\frame");
    }
    void TearDown() override {
        mmi_keywait_hooks() = old_hooks_;
        mmi_free_form();
        mmi_keywait_reset();
        mmi_navigation_reset();
        mmi_edit_reset();
    }

    // One page with the fields; field 0 current, the form unchanged.
    void make_form(const std::vector<FieldDef>& fields) {
        // A failing ASSERT returns from make_form alone; the test that called it runs on, already
        // marked as failed.
        ASSERT_EQ(mmi_put_number_pages(1), 0);
        ASSERT_EQ(mmi_put_page_number_fields(0, static_cast<int>(fields.size())), 0);
        for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
            const FieldDef& f = fields[static_cast<std::size_t>(i)];
            mmi_put_field_type(0, i, f.type);
            mmi_put_field_length(0, i, f.length);
            mmi_put_field_access(0, i, 1);
            mmi_put_field_status(0, i, fstatus::SHOWN | f.status);
            // An option field is given no content; its texts come from make_options afterwards.
            if (f.type != 'O') mmi_put_field_content(0, i, f.content);
        }
        // Set after the contents, so a test that wants another field or cursor has to put it after
        // make_form.
        mmi_put_page_current_field(0, 0);
        mmi_put_page_cursor_offset(0, 0);
        // Where a save with F10, or with Enter in a form of one field, is expected to lead. F9
        // leads to "return" instead.
        mmi_put_form_destination("test\\next");
        // Cleared as the last step, so that nothing done while building counts as a change by the
        // user. Esc depends on it: it abandons an unchanged form and refuses a changed one.
        mmi_put_form_changed(0);
    }

    // A group of lines of type G from field `first` on.
    void make_group(std::vector<std::string> lines, int length, std::vector<int> split = {}) {
        std::vector<FieldDef> fields;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int status = 0;
            if (i == 0) status |= fstatus::GROUP_START;
            if (i + 1 == lines.size()) status |= fstatus::GROUP_END;
            if (std::find(split.begin(), split.end(), static_cast<int>(i)) != split.end()) status |= fstatus::SPLIT;
            fields.push_back({'G', length, lines[i], status});
        }
        make_form(fields);
    }

    // The form must already have the field, so this comes after make_form. It clears the changed
    // flag again, or a test could not tell an option change by key from the setup.
    void make_options(int field, const std::vector<std::string>& texts) {
        mmi_put_field_number_options(0, field, static_cast<int>(texts.size()));
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            mmi_put_field_option_text(0, field, i, texts[static_cast<std::size_t>(i)]);
        mmi_put_form_changed(0);
    }

    // Feeds the keys to the form; the number of times the form asked to be left.
    int press(std::string_view script) {
        // Results are added up and the keys after a leaving one are still sent, so 0 means that no
        // key asked to leave and 1 that exactly one did.
        int left = 0;
        for (int code : codes(script)) left += mmi_form_key(code);
        return left;
    }

    static std::string content(int field) {
        std::string text;
        mmi_get_field_content(0, field, text);
        return text;
    }
    static int current() {
        // The readers of numbers start at -1, which no test expects as a result, so a getter that
        // sets nothing shows up as a failure.
        int field = -1;
        mmi_get_page_current_field(0, field);
        return field;
    }
    static int cursor() {
        int offset = -1;
        // Reads the cursor of whichever field is current at the moment, so after a move it belongs
        // to the field moved to.
        mmi_get_field_cursor_offset(0, current(), offset);
        return offset;
    }
    // Nonzero when the line's text runs on into the next line of its group, zero when the line
    // ends its paragraph.
    static int split(int field) {
        int value = -1;
        mmi_get_field_split(0, field, value);
        return value;
    }
    // The message numbers alone, in the order they came, for tests that do not care about the
    // substitutions.
    static std::vector<int> numbers() {
        std::vector<int> out;
        for (const Shown& s : shown()) out.push_back(s.number);
        return out;
    }
    static int option(int field) {
        int value = -1;
        mmi_get_field_option(0, field, value);
        return value;
    }
    static std::string next_frame() {
        std::string name;
        mmi_get_next_frame(name);
        return name;
    }
    static int changed() {
        int flag = -1;
        mmi_get_form_changed(flag);
        return flag;
    }

    // Collects the errors the form functions report, so a test can look for their exact text.
    forms_test::Reports reports_;
    KeyWaitHooks old_hooks_{};
};

// ---- Typing into one field ------------------------------------------------------

struct TypingCase {
    // Handed to SCOPED_TRACE, so a failing row of the table names itself.
    const char* name;
    char type;
    int length;
    const char* start;  // content before
    // A start other than 0 counts as a cursor already moved: "ac" at 1 with "b" typed becomes
    // "abc" and is not replaced. At 0 the first character would replace the content, which is why
    // the overwriting row begins with {Home}.
    int start_cursor;
    bool insert;
    const char* keys;
    const char* content;  // content after
    int cursor;
    // The messages expected, in order, one for each refused key.
    std::vector<int> messages;
};

// Wrong characters are dropped one at a time with a message and typing goes on behind them. In
// type Q, "1a9zixhw" loses "i" and "x" with 1015 each, and the rest is put in upper case:
// "1A9ZHW", cursor 6. Blanks typed twice stay as typed; they are reduced when the field is
// completed.
TEST_F(EditTest, TypingChecksEachCharacterAgainstTheFieldType) {
    // In "abc" with {End}x{Home}y the cursor goes to 3 and "x" is appended, then "y" overwrites
    // the "a": "ybcx", cursor 1. When the field is full, End stops on the last column, 2 of a
    // length of 3. Typing may still leave the cursor behind that column, and there overwriting is
    // refused with 1041.
    const TypingCase cases[] = {
        {"A capital at the start only", 'A', 10, "", 0, false, "smith", "Smith", 5, {}},
        {"A hyphen, apostrophe, pound", 'A', 10, "", 0, false, "o'ne-{Pound}", "O'ne-\x9C", 6, {}},
        {"A refuses digits", 'A', 10, "", 0, false, "a1b", "Ab", 2, {106}},
        {"C capitals after blank and comma", 'C', 20, "", 0, false, "new  york ,usa", "New  York ,Usa", 14, {}},
        {"C capital after full stop", 'C', 20, "", 0, false, "st.paul", "St.Paul", 7, {}},
        {"C refuses other punctuation", 'C', 20, "", 0, false, "a!b", "Ab", 2, {108}},
        {"S takes every printable key", 'S', 10, "", 0, false, "a!~ {Pound}", "a!~ \x9C", 5, {}},
        {"S refuses a control key", 'S', 10, "", 0, false, "a{Ctrl-A}", "a", 1, {109}},
        {"I digits only", 'I', 5, "", 0, false, "1a2", "12", 2, {1010}},
        {"T digits only", 'T', 4, "", 0, false, "4.5", "45", 2, {1010}},
        {"H digits and point", 'H', 5, "", 0, false, "67.5x", "67.5", 4, {1014}},
        {"Q upper case, no I, no X", 'Q', 8, "", 0, false, "1a9zixhw", "1A9ZHW", 6, {1015, 1015}},
        {"W letters and digits", 'W', 8, "", 0, false, "ab-1.", "ab-1", 4, {107}},
        {"overwrite replaces at the cursor once it was moved", 'S', 5, "abc", 0, false, "{Home}xy", "xyc", 2, {}},
        {"overwrite at the end of the field", 'S', 3, "abc", 3, false, "d", "abc", 3, {1041}},
        {"insert shifts the rest right", 'S', 5, "ac", 1, true, "b", "abc", 2, {}},
        {"insert into a full field", 'S', 3, "abc", 1, true, "x", "abc", 1, {1040}},
        {"cursor limited to the content first", 'S', 10, "ab", 9, false, "c", "abc", 3, {}},
        {"backspace deletes left", 'S', 5, "abc", 3, false, "{Bs}", "ab", 2, {}},
        {"backspace at the start does nothing", 'S', 5, "abc", 0, false, "{Bs}", "abc", 0, {}},
        {"delete at the cursor", 'S', 5, "abc", 0, false, "{Del}", "bc", 0, {}},
        {"delete at the end does nothing", 'S', 5, "abc", 3, false, "{Del}", "abc", 3, {}},
        {"home and end", 'S', 5, "abc", 1, false, "{End}x{Home}y", "ybcx", 1, {}},
        {"end stays on the last column of a full field", 'S', 3, "abc", 0, false, "{End}", "abc", 2, {}},
        {"left and right", 'S', 5, "abc", 0, false, "{Right}{Right}{Left}z", "azc", 2, {}},
        {"right stops at the end of the content", 'S', 5, "ab", 0, false, "{Right}{Right}{Right}c", "abc", 3, {}},
        {"delete line empties the field", 'S', 5, "abc", 2, false, "{F3}", "", 0, {}},
        {"an extended key that edits nothing", 'S', 5, "abc", 1, false, "{F4}{Ctrl-A}", "abc", 1, {109}},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        mmi_free_form();
        shown().clear();
        // Set for both values in each case, not left as the case before had it.
        mmi_put_insert_mode(c.insert ? 1 : 0);
        make_form({{c.type, c.length, c.start}, {'S', 5}});
        // Has to follow make_form, which puts the cursor at 0.
        mmi_put_page_cursor_offset(0, c.start_cursor);
        // None of these keys may ask to leave the form, refused ones included.
        EXPECT_EQ(press(c.keys), 0);
        EXPECT_EQ(content(0), c.content);
        EXPECT_EQ(current(), 0);
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(numbers(), c.messages);
    }
}

// A value typed into a field the cursor has just come into replaces the old
// one; once the cursor was moved or the content edited there, typing
// overwrites or inserts at the cursor. Field 0 holds "156.01250" (type M),
// field 1 is a text field; the keys start in `start_field`.
TEST_F(EditTest, TypingIntoAFieldJustEnteredReplacesItsContent) {
    // One way of coming to field 0 and typing there, with the content it leaves behind.
    struct Case {
        const char* name;
        int start_field;
        bool insert;
        const char* keys;
        const char* content;  // of field 0 afterwards
        std::vector<int> messages;
    };
    // Four times Right puts the cursor on the "0" behind the point of "156.01250", so "2" gives
    // "156.21250". In insert mode Del takes that "0" out and "5" goes in its place: "156.51250".
    // The field is full at 9 characters, so End stands on the last "0" and "9" overwrites it. In
    // "1{Home}2" the "1" has already replaced everything, so "2" is all that remains.
    const Case cases[] = {
        {"at the form's start", 0, false, "151.1", "151.1", {}},
        {"at the form's start, inserting", 0, true, "151.1", "151.1", {}},
        {"coming from another field", 1, false, "{Up}151.1", "151.1", {}},
        {"coming back after leaving", 0, false, "15{Down}{Up}7", "7", {}},
        {"after Tab", 1, false, "{Shift-Tab}2", "2", {}},
        {"a refused key does not count", 0, false, "x151.1", "151.1", {1014}},
        {"nor does + or -, nor Ins", 0, false, "+{Ins}151.1", "151.1", {}},
        {"after Right: the tail stays", 0, false, "{Right}{Right}{Right}{Right}2", "156.21250", {}},
        {"after Right, inserting", 0, true, "{Right}{Right}{Right}{Right}{Del}5", "156.51250", {}},
        {"after Home: overwrite", 0, false, "{Home}2", "256.01250", {}},
        {"after Left at the start: overwrite", 0, false, "{Left}2", "256.01250", {}},
        {"after End: at the end", 0, false, "{End}9", "156.01259", {}},
        {"after Del: the edit goes on", 0, false, "{Del}7", "76.01250", {}},
        {"typing on after the first character", 0, false, "1{Home}2", "2", {}},
        {"F3 still empties", 0, false, "{F3}", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmi_free_form();
        shown().clear();
        mmi_put_insert_mode(c.insert ? 1 : 0);
        make_form({{'M', 9, "156.01250"}, {'S', 5, "abc"}});
        // Rows that start in field 1 come into field 0 by key, which has to count as entering it
        // just as the form's start does.
        mmi_put_page_current_field(0, c.start_field);
        press(c.keys);
        EXPECT_EQ(content(0), c.content);
        EXPECT_EQ(numbers(), c.messages);
    }
    mmi_put_insert_mode(0);
}

// Group lines keep overwriting at the cursor, and an option field keeps its
// type-ahead: neither loses its content to the first key.
TEST_F(EditTest, GroupLinesAndOptionFieldsKeepTheirContentOnTheFirstKey) {
    // "x" goes over the "a" and the rest stays. {Down} then comes to the start of the next line,
    // where "y" goes over the "d".
    make_group({"abc", "def"}, 5);
    press("x");
    EXPECT_EQ(content(0), "xbc");
    press("{Down}y");
    EXPECT_EQ(content(1), "yef");

    mmi_free_form();
    make_form({{'O', 0}, {'S', 5, "abc"}});
    make_options(0, {"Off", "On"});
    // "o" fits the current option "Off", so nothing moves. The "n" arrives in a second press and
    // still extends the typed text to "on", which only "On" begins with.
    press("o");
    EXPECT_EQ(option(0), 0);
    press("n");
    EXPECT_EQ(option(0), 1);
}

// In the number types M and H the two signs are requests to the frame handler, not characters. The
// field itself stays as it is, and no message about a wrong character appears; changing the value
// is left to whoever handles the event.
TEST_F(EditTest, PlusAndMinusStepNumberFieldsWithoutTyping) {
    make_form({{'M', 9, "145.5"}, {'H', 5, "67.0"}});
    mmi_put_page_cursor_offset(0, 2);
    press("+-");
    mmi_put_page_current_field(0, 1);
    press("-");
    EXPECT_EQ(events(), (std::vector<int>{event::INC_ITEM, event::DEC_ITEM, event::DEC_ITEM}));
    EXPECT_EQ(content(0), "145.5");
    EXPECT_EQ(content(1), "67.0");
    EXPECT_TRUE(shown().empty());
}

// The handler can step in between the key and the field: its replacement is used in place of an
// accepted key, and a nonzero answer drops the key altogether.
TEST_F(EditTest, VerifyInputCanSwallowOrReplaceTheCharacter) {
    make_form({{'I', 5}, {'S', 5}});
    mmi_put_verify_input(1);

    verify_replacement() = '7';
    press("a");  // refused by the type check; the replacement is not inserted either
    EXPECT_EQ(content(0), "");
    EXPECT_EQ(numbers(), std::vector<int>{1010});

    press("1");  // accepted; the handler's character goes in unchecked
    EXPECT_EQ(content(0), "7");

    verify_replacement() = 0;
    // The answer also silences the type check: "b" would otherwise bring 1010 in this digits-only
    // field. The character can still be read afterwards, and it is the last one typed.
    answers()[event::VERIFY_INPUT] = 1;
    shown().clear();
    press("2b");  // swallowed: nothing inserted, no message
    EXPECT_EQ(content(0), "7");
    EXPECT_TRUE(shown().empty());
    int character = 0;
    mmi_get_verify_character(character);
    EXPECT_EQ(character, 'b');

    events().clear();
    mmi_put_verify_input(0);
    // With verification off the handler is not asked, so the typed "3" goes in as it is behind the
    // "7".
    press("3");
    EXPECT_EQ(content(0), "73");
    EXPECT_TRUE(events().empty());
}

// ---- Completing a field -----------------------------------------------------------

struct CompletionCase {
    // One content to complete, the form it is stored in, and the message if it may not be left.
    char type;
    int length;
    const char* typed;
    const char* stored;
    int message;  // 0: the field is left
    int cursor;   // after a failed check
};

// A completed value is stored in its tidy form; a refused one keeps its text, so the user can
// correct it. In text, repeated blanks shrink to one, and those around a hyphen or before a comma
// or point go. In numbers, leading zeros and a trailing point go, but "000" keeps one digit and
// "0.5" its zero. A point alone counts as empty.
TEST_F(EditTest, CompletionNormalisesAndChecksNumbers) {
    // The cursor goes to the trouble. In "1.2.3" it stands on the second point, at 3, with 1033.
    // With too many decimals it stands just behind the point, at 3 in "12.34" and 2 in "1.123456",
    // with 1034. With too many digits before the point it goes to 0, with 1035. Type H takes one
    // decimal here but not two, type M five but not six.
    const CompletionCase cases[] = {
        {'C', 20, "New  York ,Usa", "New York,Usa", 0, 0},
        {'A', 20, "  mary-  - ann  ", "Mary-ann", 0, 0},  // a hyphen starts no word
        {'A', 20, "jean paul.x", "Jean Paul.X", 0, 0},
        {'S', 20, "  a  ,b . c - d  ", "a,b. c-d", 0, 0},
        {'G', 20, "  keep  ", "  keep  ", 0, 0},
        {'W', 20, "ab  ", "ab", 0, 0},
        {'I', 5, "007", "7", 0, 0},
        {'I', 5, "000", "0", 0, 0},
        {'T', 4, "0120", "120", 0, 0},
        {'H', 5, "067.5", "67.5", 0, 0},
        {'H', 5, "12.", "12", 0, 0},
        {'H', 5, "0.5", "0.5", 0, 0},
        {'H', 5, "12.34", "12.34", 1034, 3},
        {'H', 5, "1234", "1234", 1035, 0},
        {'H', 5, "1.2.3", "1.2.3", 1033, 3},
        {'H', 5, ".", "", 0, 0},
        {'M', 9, "145.12500", "145.12500", 0, 0},
        {'M', 9, "0145.5", "145.5", 0, 0},
        {'M', 9, "1.123456", "1.123456", 1034, 2},
        {'M', 9, "1450.5", "1450.5", 1035, 0},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " \"" + c.typed + "\"");
        mmi_free_form();
        shown().clear();
        events().clear();
        make_form({{c.type, c.length, c.typed}, {'S', 5}});
        // A start at 1 differs from the cursors the failing rows expect, so they also show that
        // the check moved it.
        mmi_put_page_cursor_offset(0, 1);
        // The result is 1 when the field may be left and 0 when it may not.
        EXPECT_EQ(mmi_complete_field(0, 0), c.message == 0 ? 1 : 0);
        EXPECT_EQ(content(0), c.stored);
        if (c.message) {
            EXPECT_EQ(numbers(), std::vector<int>{c.message});
            EXPECT_EQ(cursor(), c.cursor);
            // The handler hears COMPLETED_FIELD after the checks have passed, so it never sees a
            // value that they refused.
            EXPECT_TRUE(events().empty());
        } else {
            EXPECT_TRUE(shown().empty());
            EXPECT_EQ(events(), std::vector<int>{event::COMPLETED_FIELD});
        }
    }
}

// Leaving by Enter, Down or Up completes the field first and moves only if that succeeds. The
// direction of the page is noted with the move, so it can be told which way the user went.
TEST_F(EditTest, EnterAndArrowsCompleteBeforeMoving) {
    make_form({{'I', 5}, {'S', 5}, {'H', 5}});
    press("007{Enter}");
    EXPECT_EQ(content(0), "7");
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(cursor(), 0);
    int direction = -1;
    mmi_get_page_direction(0, direction);
    EXPECT_EQ(direction, DIRECTION_FORWARDS);

    press("{Up}");  // back to field 0
    EXPECT_EQ(current(), 0);
    mmi_get_page_direction(0, direction);
    EXPECT_EQ(direction, DIRECTION_BACKWARDS);
    // Up from the first field goes on at the last one; below, Down from the last comes back to the
    // first.
    press("{Up}");  // wraps to the last field
    EXPECT_EQ(current(), 2);

    press("1.2.3{Down}");  // the check fails: the field is not left
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(numbers(), std::vector<int>{1033});
    // The cursor waits on the second point of "1.2.3", the place to correct.
    EXPECT_EQ(cursor(), 3);

    // The handler keeps the user in the field by answering COMPLETED FIELD.
    mmi_put_field_content(0, 2, "1.5");
    // The content "1.5" passes the check now, so it is the handler's answer alone that holds the
    // field.
    answers()[event::COMPLETED_FIELD] = 1;
    press("{Down}");
    EXPECT_EQ(current(), 2);
    answers().clear();
    press("{Down}");
    EXPECT_EQ(current(), 0);
}

TEST_F(EditTest, MovingSkipsFieldsThatCannotBeEntered) {
    // Three ways for a field to be passed over: hidden, greyed, and shown but without access. Down
    // goes from 0 over 1 and 2 to 3. Once field 0 has lost its access no other field is left, and
    // Enter stays at 3 without leaving the form.
    make_form({{'S', 5}, {'S', 5}, {'S', 5}, {'S', 5}});
    mmi_put_field_visibility(0, 1, fstatus::HIDDEN);
    mmi_put_field_visibility(0, 2, fstatus::GREYED);
    press("{Down}");
    EXPECT_EQ(current(), 3);
    mmi_put_field_access(0, 0, 0);
    press("{Enter}");
    EXPECT_EQ(current(), 3);  // no other field to go to
}

// ---- Option fields ------------------------------------------------------------------

TEST_F(EditTest, ArrowsStepOverHiddenOptionsCyclically) {
    make_form({{'O', 6}, {'S', 5}});
    make_options(0, {"Low", "Medium", "High", "Off"});
    mmi_put_field_option_visibility(0, 0, 1, fstatus::HIDDEN);
    mmi_put_field_option_visibility(0, 0, 2, fstatus::HIDDEN);
    // From "Low" at 0, Right passes the hidden 1 and 2 and lands on 3. A second Right wraps to 0,
    // and Left wraps back to 3. Each of the three changes raises FIELD_OPTION once.
    press("{Right}");
    EXPECT_EQ(option(0), 3);
    EXPECT_EQ(changed(), 1);
    press("{Right}");
    EXPECT_EQ(option(0), 0);
    press("{Left}");
    EXPECT_EQ(option(0), 3);
    EXPECT_EQ(events(), (std::vector<int>{event::FIELD_OPTION, event::FIELD_OPTION, event::FIELD_OPTION}));
    EXPECT_TRUE(shown().empty());
}

TEST_F(EditTest, ArrowsWithNothingToStepToAreRefused) {
    // Field 0 has no options at all, and field 1 has one that is hidden. Both refuse the arrow
    // with 1016 and raise no event, as no option has changed.
    make_form({{'O', 6}, {'O', 6}});
    make_options(1, {"One"});
    mmi_put_field_option_visibility(0, 1, 0, fstatus::HIDDEN);
    press("{Right}");
    mmi_put_page_current_field(0, 1);
    press("{Left}");
    EXPECT_EQ(numbers(), (std::vector<int>{1016, 1016}));
    EXPECT_TRUE(events().empty());
}

// A script typed into an option field at its first option, with the option, the typed text and the
// cursor it leaves.
struct TypeAheadCase {
    const char* keys;
    int option;
    const char* prefix;
    int cursor;
    std::vector<int> messages;
    const char* typed_shown;  // substitution of message 1039
};

// The typed letters are collected as a prefix and compared without regard to case. If no option
// begins with the longer prefix, its last letter is dropped again: "hx" finds "High" by "h", then
// reports "hx" in message 1039 and goes back to "h". In each row the cursor stands behind the
// typed prefix, not at the end of the option's text.
TEST_F(EditTest, TypeAheadFindsTheFirstOptionFromTheCurrentOne) {
    // The search goes round: in "m{Del}l" it starts at "Medium", option 1, and comes past the end
    // to "Low", option 0. An arrow steps to another option and forgets the prefix, so "h{Right}"
    // ends on "Off" with nothing typed.
    const TypeAheadCase cases[] = {
        {"h", 2, "h", 1, {}, ""},
        {"HI", 2, "HI", 2, {}, ""},
        {"o", 3, "o", 1, {}, ""},        // the search begins at the current option
        {"m{Bs}", 1, "", 0, {}, ""},     // backspace drops the letter, keeps the option
        {"m{Del}l", 0, "l", 1, {}, ""},  // delete works as backspace
        {"x", 0, "", 0, {1039}, "x"},    // no option: message, option kept
        {"hx", 2, "h", 1, {1039}, "hx"},
        {" ", 1, "", 0, {}, ""},  // a space with nothing typed steps on
        {"{Ctrl-A}", 0, "", 0, {1016}, ""},
        {"{Home}", 0, "", 0, {1016}, ""},
        {"h{Right}", 3, "", 0, {}, ""},  // an arrow clears the typed text
        {"s", 4, "s", 1, {}, ""},        // shown-but-not-selectable options can be chosen
    };
    for (const TypeAheadCase& c : cases) {
        SCOPED_TRACE(c.keys);
        mmi_free_form();
        // The typed prefix belongs to the editor and not to the form, so it is reset along with it
        // and cannot reach into the next row.
        mmi_edit_reset();
        shown().clear();
        make_form({{'O', 6}, {'S', 5}});
        make_options(0, {"Low", "Medium", "High", "Off", "Spare", "Hidden"});
        // The visibilities go in after make_options has created the options they apply to.
        mmi_put_field_option_visibility(0, 0, 4, fstatus::GREYED);
        mmi_put_field_option_visibility(0, 0, 5, fstatus::HIDDEN);
        press(c.keys);
        EXPECT_EQ(option(0), c.option);
        EXPECT_EQ(mmi_option_prefix(), c.prefix);
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(numbers(), c.messages);
        // Checked for message 1039 alone, because the other messages in the table have no typed
        // text to name.
        if (!shown().empty() && shown().back().number == 1039) {
            EXPECT_EQ(shown().back().subs, c.typed_shown);
        }
    }
}

// "b" finds "Beta", "br" moves on to "Bravo", and "bra" stays there. Three keys, but two changes
// and so two events.
TEST_F(EditTest, OptionChangesRaiseFieldOptionOnlyWhenTheOptionChanges) {
    make_form({{'O', 6}, {'S', 5}});
    make_options(0, {"Alpha", "Beta", "Bravo"});
    press("b");
    press("r");
    press("a");  // "bra" still Bravo
    EXPECT_EQ(option(0), 2);
    EXPECT_EQ(events(), (std::vector<int>{event::FIELD_OPTION, event::FIELD_OPTION}));
}

// Each of the four keys that can leave a form must also drop the typed prefix.
TEST_F(EditTest, TypedTextOfAnOptionFieldEndsWithTheForm) {
    // Leaving the form leaves the field: the next form's option field at the
    // same place starts with nothing typed.
    for (const char* leave : {"{F10}", "{F9}", "{Esc}", "{F8}"}) {
        SCOPED_TRACE(leave);
        mmi_free_form();
        mmi_edit_reset();
        shown().clear();
        make_form({{'O', 6}, {'S', 5}});
        make_options(0, {"Low", "High"});
        // Finds "High" and leaves "h" as the prefix. This also changes the form, so the flag has
        // to be cleared for Esc.
        press("h");
        mmi_put_form_changed(0);  // Esc leaves an unchanged form only
        EXPECT_EQ(press(leave), 1);
        // Deliberately without mmi_edit_reset: leaving the form must have dropped the "h" itself.
        // Were it kept, "on" would be searched as "ho" and "hon" and bring message 1039.
        mmi_free_form();
        make_form({{'O', 6}, {'S', 5}});
        make_options(0, {"Off", "On"});
        press("on");
        EXPECT_EQ(option(0), 1);
        EXPECT_EQ(numbers(), std::vector<int>{});
    }
}

// Type-ahead can reach a greyed option, so the check comes when the field is to be left. Refused
// with 1018, the field keeps both the option and the typed text; leaving it with "Low" clears the
// typed text.
TEST_F(EditTest, EnterInAnOptionFieldRefusesAnOptionThatCannotBeChosen) {
    make_form({{'O', 6}, {'S', 5}});
    make_options(0, {"Low", "High"});
    mmi_put_field_option_visibility(0, 0, 1, fstatus::GREYED);
    press("h{Enter}");
    EXPECT_EQ(option(0), 1);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(numbers(), std::vector<int>{1018});
    EXPECT_EQ(mmi_option_prefix(), "h");

    press("{Left}{Enter}");
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(mmi_option_prefix(), "");
    EXPECT_EQ(cursor(), 0);
}

// ---- Groups ----------------------------------------------------------------------

struct GroupCase {
    // A group of lines of length 5 before and after a few keys, with the paragraphs given as lists
    // of split lines.
    const char* name;
    std::vector<std::string> lines;
    // Indexes of the lines that run on into the next, in rising order, as the test collects them
    // for comparing.
    std::vector<int> split;
    int line;  // current line and cursor before
    int offset;
    bool insert;
    const char* keys;
    std::vector<std::string> after;
    std::vector<int> split_after;
    int line_after;
    int cursor_after;
    std::vector<int> messages;
};

TEST_F(EditTest, GroupTextFlowsBetweenLines) {
    const GroupCase cases[] = {
        {"insert into a full line pushes the last character down",
         {"abcde", "xyz", ""},
         {},
         0,
         2,
         true,
         "X",
         {"abXcd", "e", "xyz"},
         {0},
         0,
         3,
         {}},
        {"insert at the end of a full line continues on the next",
         {"abcde", "", ""},
         {},
         0,
         5,
         true,
         "f",
         {"abcde", "f", ""},
         {0},
         1,
         1,
         {}},
        {"insert before the last character moves the cursor on",
         {"abcde", "", ""},
         {},
         0,
         4,
         true,
         "X",
         {"abcdX", "e", ""},
         {0},
         1,
         0,
         {}},
        {"text keeps flowing down a paragraph",
         {"abcde", "fghij", ""},
         {0},
         0,
         0,
         true,
         "X",
         {"Xabcd", "efghi", "j"},
         {0, 1},
         0,
         1,
         {}},
        {"a full group refuses the character and stays as it was",
         {"abcde", "fghij", "klmno"},
         {},
         0,
         1,
         true,
         "X",
         {"abcde", "fghij", "klmno"},
         {},
         0,
         1,
         {1040}},
        {"a paragraph that would flow past the last line stays as it was",
         {"abcde", "fghij", "klmno"},
         {0, 1},
         0,
         0,
         true,
         "X",
         {"abcde", "fghij", "klmno"},
         {0, 1},
         0,
         0,
         {1040}},
        {"overwrite across the end of a line", {"abcd", "", ""}, {}, 0, 4, false, "ef", {"abcde", "f", ""}, {0}, 1, 1, {}},
        {"overwrite at the end of the last line",
         {"", "", "abcde"},
         {},
         2,
         5,
         false,
         "f",
         {"", "", "abcde"},
         {},
         2,
         5,
         {1041}},
        {"backspace at the start joins the previous line",
         {"ab", "cd", "ef"},
         {},
         1,
         0,
         false,
         "{Bs}",
         {"abcd", "ef", ""},
         {},
         0,
         2,
         {}},
        {"backspace in a split line pulls the next line up",
         {"abcde", "fg", ""},
         {0},
         0,
         3,
         false,
         "{Bs}",
         {"abdef", "g", ""},
         {0},
         0,
         2,
         {}},
        {"backspace in a line that is not split pulls nothing",
         {"abcde", "fg", ""},
         {},
         0,
         3,
         false,
         "{Bs}",
         {"abde", "fg", ""},
         {},
         0,
         2,
         {}},
        {"backspace takes a whole short line up",
         {"abcde", "f", "gh"},
         {0},
         0,
         5,
         false,
         "{Bs}",
         {"abcdf", "gh", ""},
         {},
         0,
         4,
         {}},
        {"delete at the end of a line joins what fits",
         {"abc", "defgh", "ij"},
         {},
         0,
         3,
         false,
         "{Del}",
         {"abcde", "fgh", "ij"},
         {0},
         0,
         3,
         {}},
        {"delete at the end of the last line does nothing",
         {"", "", "ab"},
         {},
         2,
         2,
         false,
         "{Del}",
         {"", "", "ab"},
         {},
         2,
         2,
         {}},
        {"enter in insert mode splits the line",
         {"abcde", "xyz", ""},
         {0},
         0,
         2,
         true,
         "{Enter}",
         {"ab", "cde", "xyz"},
         {1},
         1,
         0,
         {}},
        {"enter in insert mode with no free line",
         {"abcde", "xyz", "q"},
         {},
         0,
         2,
         true,
         "{Enter}",
         {"abcde", "xyz", "q"},
         {},
         0,
         2,
         {1017}},
        {"enter in overwrite mode goes to the next line",
         {"abcde", "xyz", ""},
         {},
         0,
         2,
         false,
         "{Enter}",
         {"abcde", "xyz", ""},
         {},
         1,
         0,
         {}},
        {"right at the end of the content goes to the next line",
         {"ab", "xyz", ""},
         {},
         0,
         1,
         false,
         "{Right}{Right}",
         {"ab", "xyz", ""},
         {},
         1,
         0,
         {}},
        {"left at the start goes to the end of the previous line",
         {"ab", "xyz", ""},
         {},
         1,
         0,
         false,
         "{Left}",
         {"ab", "xyz", ""},
         {},
         0,
         2,
         {}},
        {"delete line in insert mode pulls the following lines up",
         {"ab", "xyz", "q"},
         {},
         0,
         1,
         true,
         "{F3}",
         {"xyz", "q", ""},
         {},
         0,
         0,
         {}},
        {"delete line in overwrite mode only empties the line",
         {"ab", "xyz", "q"},
         {},
         0,
         1,
         false,
         "{F3}",
         {"", "xyz", "q"},
         {},
         0,
         0,
         {}},
        {"text flowing into a blank line keeps the blank line between paragraphs",
         {"abcde", "", "xyz", ""},
         {},
         0,
         2,
         true,
         "X",
         {"abXcd", "e", "", "xyz"},
         {0},
         0,
         3,
         {}},
        {"enter in insert mode keeps the blank line below",
         {"abcde", "", "xyz", ""},
         {},
         0,
         2,
         true,
         "{Enter}",
         {"ab", "cde", "", "xyz"},
         {},
         1,
         0,
         {}},
        {"a blank line is no room when the last line is taken",
         {"abcde", "", "xyz"},
         {},
         0,
         2,
         true,
         "{Enter}",
         {"abcde", "", "xyz"},
         {},
         0,
         2,
         {1017}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        mmi_free_form();
        shown().clear();
        events().clear();
        mmi_put_insert_mode(c.insert ? 1 : 0);
        make_group(c.lines, 5, c.split);
        mmi_put_page_current_field(0, c.line);
        mmi_put_page_cursor_offset(0, c.offset);
        press(c.keys);
        std::vector<std::string> after;
        std::vector<int> splits;
        for (int i = 0; i < static_cast<int>(c.lines.size()); ++i) {
            after.push_back(content(i));
            // Collects the marked lines in order, so the result can be compared with split_after
            // as a list.
            if (split(i)) splits.push_back(i);
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(splits, c.split_after);
        EXPECT_EQ(current(), c.line_after);
        EXPECT_EQ(cursor(), c.cursor_after);
        EXPECT_EQ(numbers(), c.messages);
        EXPECT_TRUE(events().empty());  // moving between lines completes nothing
    }
}

TEST_F(EditTest, GroupLinesEndAtTheGroupsLastLine) {
    // Two groups one after the other: text never flows from one into the next.
    make_form({{'G', 3, "abc", fstatus::GROUP_START | fstatus::GROUP_END},
               {'G', 3, "", fstatus::GROUP_START | fstatus::GROUP_END}});
    // "abc" fills its line of 3, so an inserted "x" needs room below. The empty line there belongs
    // to the second group and does not count, and the key is refused with 1040.
    mmi_put_insert_mode(1);
    mmi_put_page_cursor_offset(0, 1);
    press("x");
    EXPECT_EQ(numbers(), std::vector<int>{1040});
    EXPECT_EQ(content(1), "");
    std::string text;
    int last = -1;
    EXPECT_EQ(mmi_get_field_group(0, 0, text, &last), 0);
    EXPECT_EQ(text, "abc\n");
    // The last parameter receives the index of the group's last line, which here is also its
    // first.
    EXPECT_EQ(last, 0);
}

// In the joined text \x01 ends a line that runs on into the next and \n ends a paragraph. So
// "hello\x01world\nend" fills three lines and marks the first as split. Reading it back gives the
// same text with a \n after the last line too.
TEST_F(EditTest, GroupTextReadsAndWritesAsOneText) {
    make_group({"old", "old", "old"}, 5);
    int last = -1;
    EXPECT_EQ(mmi_put_field_group(0, 0, "hello\x01world\nend", &last), 0);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(content(0), "hello");
    EXPECT_EQ(split(0), 1);
    EXPECT_EQ(content(1), "world");
    EXPECT_EQ(split(1), 0);
    EXPECT_EQ(content(2), "end");
    std::string text;
    EXPECT_EQ(mmi_get_field_group(0, 0, text, &last), 0);
    EXPECT_EQ(text, "hello\x01world\nend\n");

    // Too long a piece is cut, pieces beyond the group are dropped, lines left over emptied.
    EXPECT_EQ(mmi_put_field_group(0, 0, "toolongline\nb\nc\nd\ne"), 0);
    EXPECT_EQ(content(0), "toolo");
    EXPECT_EQ(content(2), "c");
    EXPECT_EQ(mmi_put_field_group(0, 0, "x"), 0);
    EXPECT_EQ(content(0), "x");
    EXPECT_EQ(content(1), "");
    EXPECT_EQ(content(2), "");
    EXPECT_EQ(split(0), 0);

    // A group read from its second line starts there.
    EXPECT_EQ(mmi_put_field_group(0,
                                  0,
                                  "a\x01"
                                  "b\x01"
                                  "c"),
              0);
    EXPECT_EQ(mmi_get_field_group(0, 1, text, &last), 0);
    // The literals are broken up because "b" and "c" are hexadecimal digits: written as "\x01b"
    // the compiler would take the letter into the escape.
    EXPECT_EQ(text,
              "b\x01"
              "c\n");
}

// Two different errors: field 0 exists but has a type that is no group, 83 being the code of 'S',
// while field 7 does not exist and so has no type to read. Each call returns 1 and reports under
// its own name.
TEST_F(EditTest, GroupTextOfAFieldThatIsNoGroupIsAnError) {
    make_form({{'S', 5, "abc"}});
    std::string text;
    EXPECT_EQ(mmi_get_field_group(0, 0, text), 1);
    EXPECT_EQ(mmi_put_field_group(0, 0, "x"), 1);
    EXPECT_EQ(mmi_get_field_group(0, 7, text), 1);
    EXPECT_EQ(mmi_put_field_group(0, 7, "x"), 1);
    EXPECT_TRUE(reports_.has("mmi_get_field_group: Illegal type 83 (0 0)"));
    EXPECT_TRUE(reports_.has("mmi_put_field_group: Illegal type 83 (0 0)"));
    EXPECT_TRUE(reports_.has("mmi_get_field_group: Cannot get type for field 0 7"));
    EXPECT_TRUE(reports_.has("mmi_put_field_group: Cannot get type for field 0 7"));
    // The refused write must not have touched the content.
    EXPECT_EQ(content(0), "abc");
}

// The characters of a group text without its line ends.
std::string characters(const std::string& group) {
    // Lets two states of a group be compared for their text alone, when a key may have moved the
    // line ends as well.
    std::string out;
    for (char c : group)
        if (c != '\x01' && c != '\n') out += c;
    return out;
}

// Tries each place c could have gone, the end included, hence <=. For "ab" and "axb" with 'x' it
// is place 1 that fits. The cursor need not be known, which keeps the check independent of the
// editor's own idea of it.
bool one_inserted(const std::string& before, const std::string& after, char c) {
    for (std::size_t i = 0; i <= before.size(); ++i)
        if (after == before.substr(0, i) + c + before.substr(i)) return true;
    return false;
}

// No difference is allowed too, since a deletion at the edge of the group does nothing and one
// that joins two lines may change the line ends alone.
bool at_most_one_deleted(const std::string& before, const std::string& after) {
    if (after == before) return true;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (after == before.substr(0, i) + before.substr(i + 1)) return true;
    return false;
}

TEST_F(EditTest, RandomEditingOfAGroupNeverLosesOrInventsText) {
    // Keys drawn at random. In insert mode a typed character goes into the
    // text at one place or is refused with a message; a deletion takes at
    // most one character; moving the cursor changes nothing; splitting a
    // line changes no character; no line ever holds more than its length.
    const std::vector<std::string> keys = {"a",
                                           "b",
                                           "c",
                                           " ",
                                           "{Bs}",
                                           "{Del}",
                                           "{Left}",
                                           "{Right}",
                                           "{Home}",
                                           "{End}",
                                           "{Enter}",
                                           "{Ins}",
                                           "{Up}",
                                           "{Down}"};
    auto group_text = []() {
        std::string text;
        mmi_get_field_group(0, 0, text);
        return text;
    };
    for (unsigned seed : {12345u, 777u, 4242u}) {
        make_group({"", "", "", ""}, 6);
        for (int step = 0; step < 2000; ++step) {
            // A small generator with fixed seeds gives the same keys on each run, so a failure can
            // be repeated. Unsigned arithmetic wraps round without harm.
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used, because the low bits of such a generator repeat after a few
            // steps.
            const std::string& k = keys[(seed >> 16) % keys.size()];
            SCOPED_TRACE("step " + std::to_string(step) + " key " + k);
            const std::string before = group_text();
            // If the list is longer after the key, the key was refused.
            const std::size_t messages = shown().size();
            int mode = 0;
            mmi_get_insert_mode(mode);
            press(k);
            const std::string after = group_text();
            const bool refused = shown().size() != messages;
            // Refused characters match neither of the first two branches and fall through to the
            // last, which demands an unchanged text. The cursor keys and Ins end there too, and
            // they must not even move a line end.
            if (k.size() == 1 && mode == 1 && !refused) {
                EXPECT_TRUE(one_inserted(characters(before), characters(after), k[0])) << before << " -> " << after;
            } else if (k.size() == 1 && !refused) {
                EXPECT_GE(characters(after).size(), characters(before).size());      // overwritten
                EXPECT_LE(characters(after).size(), characters(before).size() + 1);  // or appended
            } else if (k == "{Bs}" || k == "{Del}") {
                EXPECT_TRUE(at_most_one_deleted(characters(before), characters(after))) << before << " -> " << after;
            } else if (k == "{Enter}") {
                // Enter may split a line in insert mode, which changes line ends but no
                // characters.
                EXPECT_EQ(characters(after), characters(before));
            } else {
                EXPECT_EQ(after, before);
            }
            for (int i = 0; i < 4; ++i) ASSERT_LE(content(i).size(), 6u);
            // ASSERT rather than EXPECT, because the next check reads the content of the current
            // line and needs a valid one.
            ASSERT_GE(current(), 0);
            ASSERT_LE(current(), 3);
            ASSERT_LE(cursor(), static_cast<int>(content(current()).size()));
            // Stops at the first failure; the steps after it would start from a damaged text and
            // bury the cause.
            if (::testing::Test::HasFailure()) return;
        }
    }
    // The random keys must really have reached the three refusals: no free line for Enter, no room
    // to insert, and the end of the group in overwrite mode. Otherwise the checks above would have
    // passed over those paths.
    std::vector<int> seen = numbers();
    for (int number : {1017, 1040, 1041}) EXPECT_NE(std::find(seen.begin(), seen.end(), number), seen.end()) << number;
}

// ---- Leaving the form ---------------------------------------------------------------

TEST_F(EditTest, EscOnAChangedFormIsRefused) {
    make_form({{'S', 5}, {'S', 5}});
    press("a");
    EXPECT_EQ(press("{Esc}"), 0);
    EXPECT_EQ(press("{F7}"), 0);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].number, 105);
    EXPECT_EQ(shown()[0].subs, "CLEAR FORM");
    EXPECT_EQ(shown()[1].number, 105);
    EXPECT_TRUE(events().empty());

    // CLEAR FORM leaves to the frame itself, so it is loaded afresh.
    EXPECT_EQ(press("{F8}"), 1);
    EXPECT_EQ(next_frame(), "test\\frame");
    EXPECT_EQ(events(), std::vector<int>{event::ABANDON});
}

// ABANDON is raised before leaving, and a nonzero answer keeps the form. So the event appears
// twice, and only the second Esc leaves.
TEST_F(EditTest, EscOnAnUnchangedFormAbandonsIt) {
    make_form({{'S', 5}, {'S', 5}});
    answers()[event::ABANDON] = 1;
    EXPECT_EQ(press("{Esc}"), 0);  // the handler keeps the form
    answers().clear();
    EXPECT_EQ(press("{Esc}"), 1);
    EXPECT_EQ(next_frame(), "return");
    EXPECT_EQ(events(), (std::vector<int>{event::ABANDON, event::ABANDON}));
}

// With no other field to go to, Enter completes the field and then saves: "042" is stored as "42"
// before SAVE is raised, so the handler sees the tidy value.
TEST_F(EditTest, EnterSavesAFormOfOneField) {
    make_form({{'I', 5}});
    EXPECT_EQ(press("042{Enter}"), 1);
    EXPECT_EQ(content(0), "42");
    EXPECT_EQ(next_frame(), "test\\next");
    EXPECT_EQ(events(), (std::vector<int>{event::COMPLETED_FIELD, event::SAVE}));
    int direction = -1;
    mmi_get_page_direction(0, direction);
    EXPECT_EQ(direction, DIRECTION_OTHER);
}

// A save goes in steps: complete the current field, look for mandatory fields without content,
// then ask the handler with SAVE. The first attempt stops at the second step, so SAVE is not among
// the events, and the cursor is taken to the empty field 2.
TEST_F(EditTest, SaveLooksForMandatoryEmptyFields) {
    make_form({{'S', 5, "x"}, {'S', 5}, {'S', 5, "", fstatus::MANDATORY}});
    EXPECT_EQ(press("{F10}"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{104});
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(events(), std::vector<int>{event::COMPLETED_FIELD});

    press("z");
    answers()[event::SAVE] = 1;
    EXPECT_EQ(press("{F10}"), 0);  // the handler refuses the save
    answers().clear();
    EXPECT_EQ(press("{F9}"), 1);
    EXPECT_EQ(next_frame(), "return");
    // The form is still loaded after F9 has asked to leave, so it can be saved again to compare
    // the two targets.
    EXPECT_EQ(press("{F10}"), 1);
    EXPECT_EQ(next_frame(), "test\\next");
}

// "1234" has too many digits for this type, so the save ends at completing the field: neither
// COMPLETED_FIELD nor SAVE is raised.
TEST_F(EditTest, SaveIsRefusedWhileTheCurrentFieldFailsItsCheck) {
    make_form({{'H', 5, "1234"}, {'S', 5}});
    EXPECT_EQ(press("{F10}"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{1035});
    EXPECT_TRUE(events().empty());
}

// The item keys pass their event to the frame handler and do not leave the form. Ins starts from
// overwrite mode after the reset, so two presses bring it back to 0.
TEST_F(EditTest, ItemKeysRaiseTheirEventsAndInsertKeyToggles) {
    make_form({{'S', 5}, {'S', 5}});
    EXPECT_EQ(press("{F4}{F5}{F6}"), 0);
    EXPECT_EQ(events(), (std::vector<int>{event::SELECT_ITEM, event::INSERT_ITEM, event::DELETE_ITEM}));
    int mode = -1;
    press("{Ins}");
    mmi_get_insert_mode(mode);
    EXPECT_EQ(mode, 1);
    press("{Ins}");
    mmi_get_insert_mode(mode);
    EXPECT_EQ(mode, 0);
}

TEST_F(EditTest, TabAndShiftTabMoveBetweenFieldsAsDownAndUpDo) {
    make_form({{'S', 5}, {'S', 5}, {'S', 5}});
    mmi_put_field_visibility(0, 1, fstatus::GREYED);
    press("ab{Tab}");
    EXPECT_EQ(current(), 2) << "Tab completes the field and skips the greyed one";
    int direction = -1;
    mmi_get_page_direction(0, direction);
    EXPECT_EQ(direction, DIRECTION_FORWARDS);
    press("{Shift-Tab}");
    EXPECT_EQ(current(), 0);
    mmi_get_page_direction(0, direction);
    EXPECT_EQ(direction, DIRECTION_BACKWARDS);
    press("{Shift-Tab}");
    EXPECT_EQ(current(), 2) << "wraps to the last field";
    EXPECT_TRUE(numbers().empty());
    std::string content;
    mmi_get_field_content(0, 0, content);
    EXPECT_EQ(content.substr(0, 2), "ab") << "no tab typed into the field";
}

// Without a field, "a" and Down together bring one message, 1016, and Enter brings another; no key
// leaves the form. Saving still works, and since there is no field to complete, SAVE is the only
// event.
TEST_F(EditTest, KeysOfAFormWithoutFields) {
    make_form({});
    EXPECT_EQ(press("a{Down}"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{1016});
    EXPECT_EQ(press("{Enter}"), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{1016, 1016}));
    EXPECT_EQ(press("{F10}"), 1);
    EXPECT_EQ(events(), std::vector<int>{event::SAVE});
}

// ---- The whole way: scripted keys through the key wait, real message boxes ----

class EditKeysTest : public keywait_test::KeyWaitTest {
protected:
    // The base class sets up first, so that the hooks put in here stay in place. Events are still
    // recorded, but no message recorder is set and messages take the real way to the screen.
    void SetUp() override {
        KeyWaitTest::SetUp();
        mmi_edit_reset();
        mmi_free_form();
        events().clear();
        answers().clear();
        old_hooks_ = mmi_keywait_hooks();
        mmi_keywait_hooks().dispatch = record_event;
        mmi_keywait_hooks().user_message = nullptr;
        mmi_put_current_frame("test\\frame");
    }
    // Undoes SetUp in reverse: this class's hooks and form first, the base class last.
    void TearDown() override {
        mmi_keywait_hooks() = old_hooks_;
        mmi_free_form();
        mmi_edit_reset();
        KeyWaitTest::TearDown();
    }
    // As in EditTest but without contents, since these tests type everything themselves.
    void make_form(const std::vector<FieldDef>& fields) {
        ASSERT_EQ(mmi_put_number_pages(1), 0);
        ASSERT_EQ(mmi_put_page_number_fields(0, static_cast<int>(fields.size())), 0);
        for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
            const FieldDef& f = fields[static_cast<std::size_t>(i)];
            mmi_put_field_type(0, i, f.type);
            mmi_put_field_length(0, i, f.length);
            mmi_put_field_access(0, i, 1);
            mmi_put_field_status(0, i, fstatus::SHOWN | f.status);
        }
        mmi_put_page_current_field(0, 0);
        mmi_put_form_destination("test\\next");
        mmi_put_form_changed(0);
    }
    // Runs the form key loop until the script is used up; the result of the last key.
    int run() {
        // One pass may use up more than one key, because a message box takes its closing key from
        // the same script. The loop therefore counts the keys left, not the passes.
        int left = 0;
        while (keys.keys_left() > 0) left = mmi_form_wait_key();
        return left;
    }
    static std::string content(int field) {
        std::string text;
        mmi_get_field_content(0, field, text);
        return text;
    }

    KeyWaitHooks old_hooks_{};
};

TEST_F(EditKeysTest, TypedKeysReachTheFieldThroughTheKeyWait) {
    make_form({{'A', 10}, {'C', 20}});
    // "new york" becomes "New York"; four times Left puts the cursor on the "Y", and Backspace
    // takes the blank before it. Home and Del then remove the "N", leaving "ewYork".
    script("smith{Enter}new york{Left}{Left}{Left}{Left}{Backspace}{Home}{Del}");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(content(0), "Smith");
    EXPECT_EQ(content(1), "ewYork");
    int field = -1;
    mmi_get_page_current_field(0, field);
    EXPECT_EQ(field, 1);
}

TEST_F(EditKeysTest, AWrongCharacterShowsItsMessageUntilAKeyIsPressed) {
    make_form({{'I', 5}, {'S', 5}});
    script("1a{Enter}2");  // Enter closes the box and is not typed
    run();
    EXPECT_EQ(content(0), "12");
    // Counted from 0, Enter is key 2 of the script, the one the open box waits for. At the end the
    // message must be gone from the screen.
    EXPECT_TRUE(shows(screen_at(2), "Only the digits 0 to 9 can be typed into this field."));
    EXPECT_FALSE(shows(platform::screen_dump_text(), "Only the digits"));
}

TEST_F(EditKeysTest, EscOnAChangedFormNamesTheClearFormKey) {
    make_form({{'S', 5}, {'S', 5}});
    // Enter closes the message box, so it neither moves to the next field nor saves. The box is up
    // at key 2 and not yet at key 1, Esc itself.
    script("x{Esc}{Enter}");
    EXPECT_EQ(run(), 0);
    // The message names the key by its action name, whatever its wording.
    EXPECT_FALSE(shows(screen_at(1), "CLEAR FORM"));
    EXPECT_TRUE(shows(screen_at(2), "CLEAR FORM"));
    EXPECT_TRUE(events().empty());
}

TEST_F(EditKeysTest, AnOptionNoTextBeginsWithNamesTheTypedText) {
    make_form({{'O', 6}, {'S', 5}});
    mmi_put_field_number_options(0, 0, 2);
    mmi_put_field_option_text(0, 0, 0, "Low");
    mmi_put_field_option_text(0, 0, 1, "High");
    // "h" chooses "High"; "q" finds nothing, so the message names both letters while the option
    // stays at 1.
    script("hq{Enter}");
    run();
    EXPECT_TRUE(shows(screen_at(2), "No option that can be chosen begins with \"hq\"."));
    int option = -1;
    mmi_get_field_option(0, 0, option);
    EXPECT_EQ(option, 1);
}

// The same path as EnterSavesAFormOfOneField, but with the result of mmi_form_wait_key, which must
// pass on that the form asks to be left.
TEST_F(EditKeysTest, EnterSavesAOneFieldForm) {
    make_form({{'I', 5}});
    script("042{Enter}");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(content(0), "42");
    std::string next;
    mmi_get_next_frame(next);
    EXPECT_EQ(next, "test\\next");
    EXPECT_EQ(events(), (std::vector<int>{event::COMPLETED_FIELD, event::SAVE}));
}

}  // namespace
