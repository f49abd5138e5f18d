// The shared screen kit: thin calls over the forms engine, the message boxes
// and the window table, so that the frame handlers stay switches over their
// events and rules.
#include "screen/kit.h"

#include <cstdlib>
#include <vector>

#include "diag/memory.h"
#include "diag/sections.h"
#include "forms/navigation.h"
#include "screen/message.h"
#include "screen/render.h"
#include "screen/window.h"

namespace kit {

namespace {

// Copies the substitutions into a vector of strings, the form in which the message calls and
// section_substitute receive them in this kit.
std::vector<std::string> list_of(Subs subs) { return std::vector<std::string>(subs); }

}  // namespace

// The answer starts at 0 and the status of the question window is not looked at, so only an answer
// of exactly 1 counts as yes.
bool ask(int number, Subs subs) {
    const std::vector<std::string> list = list_of(subs);
    int answer = 0;
    mmi_question_window(kZafkor, list, number, answer);
    return answer == 1;
}

void show_error(int number, Subs subs) {
    const std::vector<std::string> list = list_of(subs);
    mmi_error_window(kZafkor, list, number);
}

void show_message(int number, Subs subs) {
    const std::vector<std::string> list = list_of(subs);
    mmi_message_window(kZafkor, list, number);
}

// Gives an empty string when the text cannot be read. Each line break character becomes one space,
// so "One\r\nTwo\r\n" turns into "One  Two" with two spaces in the middle and none at the end.
std::string misc_text(int number, Subs subs) {
    TrackedString text;
    if (mmi_get_text(kMisc, number, text) != 0) return {};
    std::string line(text.data(), text.size());
    // A text of several lines is one line here.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Substitution comes after the flattening and trimming, so line breaks or trailing spaces
    // inside a substituted value are kept.
    const std::vector<std::string> list = list_of(subs);
    return section_substitute(line, list);
}

void notice(int number, Subs subs) {
    const std::string text = misc_text(number, subs);
    // A text that could not be read gives no notice, and whatever the status line shows is left
    // alone.
    if (!text.empty()) mmi_status_notice(text);
}

// Makes the field current before the error box goes up. The result is 1 whatever happens, so a
// handler can refuse and return in one statement.
int refuse(int number, int field, Subs subs) {
    put_current_field(field);
    show_error(number, subs);
    return 1;
}

// ---- Fields ------------------------------------------------------------------

std::string field_text(int field) {
    std::string text;
    mmi_get_field_content(kPage, field, text);
    return text;
}

void put_field_text(int field, std::string_view text) { mmi_put_field_content(kPage, field, text); }

bool field_integer(int field, int& value) {
    value = 0;
    return mmi_get_field_integer(kPage, field, value) == 0;
}

// A field that holds 0 and a field that could not be read both give 0 here; the overload with the
// reference tells them apart.
int field_integer(int field) {
    int value = 0;
    return field_integer(field, value) ? value : 0;
}

void put_field_integer(int field, int value) { mmi_put_field_integer(kPage, field, value); }

bool field_hertz(int field, int& value) {
    value = 0;
    return mmi_get_field_hertz_integer(kPage, field, value) == 0;
}

void put_field_hertz(int field, int value) { mmi_put_field_hertz_integer(kPage, field, value); }

int field_option(int field) {
    int option = 0;
    mmi_get_field_option(kPage, field, option);
    return option;
}

void put_field_option(int field, int option) { mmi_put_field_option(kPage, field, option); }

int current_field() {
    int field = 0;
    mmi_get_page_current_field(kPage, field);
    return field;
}

void put_current_field(int field) { mmi_put_page_current_field(kPage, field); }

int field_state(int field) {
    // Preset to shown, so a field counts as shown if the call leaves the state unset; the option
    // and menu option states below start the same way.
    int state = shown;
    mmi_get_field_visibility(kPage, field, state);
    return state;
}

void put_field_state(int field, int state) { mmi_put_field_visibility(kPage, field, state); }

void put_field_access(int field, int access) { mmi_put_field_access(kPage, field, access); }

void put_option_state(int field, int option, int state) {
    mmi_put_field_option_visibility(kPage, field, option, state);
}

int option_state(int field, int option) {
    int state = shown;
    mmi_get_field_option_visibility(kPage, field, option, state);
    return state;
}

void put_menu_option_state(int option, int state) { mmi_put_menu_option_visibility(option, state); }

int menu_option_state(int option) {
    int state = shown;
    mmi_get_menu_option_visibility(option, state);
    return state;
}

int chosen_option() {
    int option = 0;
    mmi_get_menu_current_option(option);
    return option;
}

// ---- A typed character -----------------------------------------------------------

int typed_character() {
    int character = 0;
    mmi_get_verify_character(character);
    return character;
}

// The rule gets the typed character by reference and may change it, for example to upper case. Its
// result is 0 to accept or the number of the error message to show; on an error the character is
// not written back.
int verify_character(const std::function<int(char& c)>& rule) {
    char c = static_cast<char>(typed_character());
    if (const int error = rule(c)) {
        show_error(error);
        return 1;
    }
    // The cast keeps characters above 127 positive: where char is signed, 0x9C would otherwise be
    // passed on as -100 instead of 156.
    mmi_put_verify_character(static_cast<unsigned char>(c));
    return 0;
}

// ---- Pass-over -------------------------------------------------------------------

int pass_over() {
    int reentered = 0;
    mmi_get_frame_reentered(reentered);
    if (reentered) mmi_put_next_frame("return");
    return 1;
}

// ---- Screen windows ----------------------------------------------------------

ScreenWindow::Mark ScreenWindow::mark_of(int number) {
    Mark mark;
    mmi_get_window_type(number, mark.type);
    mmi_get_window_number_line(number, mark.lines);
    mmi_get_window_header(number, mark.header);
    if (mark.lines > 0) mmi_get_window_line(number, 0, mark.first_line);
    return mark;
}

bool ScreenWindow::open(std::string_view header, int row, int column, std::string_view text) {
    close();
    int number = -1;
    if (mmi_text_window_open(header, row, column, 0, 0, number) != 0) return false;
    int next = 0;
    // The text must go in before adopt(), which records line count and first line. A mark taken
    // from the still empty window would not match later, and close() would leave the window up.
    mmi_window_put_text(number, 0, text, next);
    adopt(number);
    return true;
}

bool ScreenWindow::open_text(std::string_view module, int number, int row, int column, std::string_view header) {
    TrackedString text;
    // A missing text returns before open() is reached, so a window already held stays up.
    if (mmi_get_text(module, number, text) != 0) return false;
    return open(header, row, column, std::string_view(text.data(), text.size()));
}

// Lets go of the window held so far, then takes over the given one. A negative number or a window
// that does not exist leaves the object holding nothing.
void ScreenWindow::adopt(int number) {
    close();
    int exists = 0;
    if (number < 0 || mmi_window_exists(number, exists) != 0 || !exists) return;
    number_ = number;
    mark_ = mark_of(number);
}

void ScreenWindow::close() {
    if (number_ < 0) return;
    int exists = 0;
    // The number alone does not prove that this is still the same window. If window 3 was marked
    // with 5 lines and now has 2, it is left up and merely forgotten.
    if (mmi_window_exists(number_, exists) == 0 && exists && mark_of(number_) == mark_) mmi_window_remove(number_);
    number_ = -1;
    mark_ = Mark{};
}

}  // namespace kit
