// A field being left: its content normalised by the field's type (blanks
// squeezed, capitals, leading zeros, the numbers of the real-number types
// checked), stored, and COMPLETED FIELD raised; and the move on to the next
// field that Enter makes.
#include <algorithm>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "shell/dispatch.h"
#include "screen/edit.h"
#include "screen/edit_internal.h"

using namespace edit;

// ---- Normalisation ------------------------------------------------------------

std::string mmi_squeeze_spaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The output so far is the only state: each character is judged by the last one kept. For
        // "a - b" the blank is first kept, then removed by the hyphen, and the blank after the
        // hyphen is skipped, giving "a-b".
        char last = out.empty() ? '\0' : out.back();
        switch (c) {
            case ' ':
                if (out.empty() || last == ' ' || last == '-') continue;
                break;
            case '-':
                if (last == ' ') out.pop_back();
                // Looks at the output again, because the line above may have removed its last
                // character. The continue goes on with the loop, so the character is not appended.
                if (!out.empty() && out.back() == '-') continue;
                break;
            case ',':
            case '.':
                if (last == ' ') out.pop_back();
                break;
            default: break;
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string mmi_remove_leading_zeros(std::string_view text) {
    std::size_t start = 0;
    // Testing the following character as well keeps the last zero before a full stop: "00.5"
    // becomes "0.5".
    while (start + 1 < text.size() && text[start] == '0' && is_digit(static_cast<unsigned char>(text[start + 1])))
        ++start;
    return std::string(text.substr(start));
}

int mmi_number_check(std::string& text, int digits_before, int digits_after, int& position) {
    // Zeros and closing full stops go before anything is counted, so "0012." passes as two digits.
    // Positions reported below refer to this shortened text.
    text = mmi_remove_leading_zeros(text);
    while (!text.empty() && text.back() == '.') text.pop_back();
    position = 0;
    std::size_t point = text.find('.');
    if (point != std::string::npos) {
        std::size_t second = text.find('.', point + 1);
        if (second != std::string::npos) {
            position = static_cast<int>(second);
            return msg::SECOND_POINT;
        }
        int after = 0;
        for (std::size_t i = point + 1; i < text.size(); ++i)
            if (is_digit(static_cast<unsigned char>(text[i]))) ++after;
        if (after > digits_after) {
            position = static_cast<int>(point + 1);
            return msg::DIGITS_AFTER;
        }
    }
    int before = 0;
    // Without a full stop, point is npos and the minimum makes the loop cover the whole text.
    // Digits after the point are checked first, so "1234.56" with limits 3 and 1 reports
    // DIGITS_AFTER at position 5.
    for (std::size_t i = 0; i < std::min(point, text.size()); ++i)
        if (is_digit(static_cast<unsigned char>(text[i]))) ++before;
    if (before > digits_before) {
        position = 0;
        return msg::DIGITS_BEFORE;
    }
    return 0;
}

// ---- Completing a field ---------------------------------------------------------

int mmi_complete_field(int page, int field) {
    Field* record = nullptr;
    if (mmi_get_field_info(page, field, record)) {
        forms_report("mmi_complete_field");
        return 0;
    }
    int type = record->type;
    if (type == 'O') {
        int option = 0;
        int visibility = 0;
        mmi_get_field_option(page, field, option);
        // Only a greyed option holds the field; when its visibility cannot be read, the option
        // passes.
        if (mmi_get_field_option_visibility(page, field, option, visibility) == 0 && visibility == fstatus::GREYED) {
            show(msg::OPTION_NOT_SELECTABLE);
            return 0;
        }
    } else {
        std::string text = content_of(page, field);
        // Lines of a multi-line group keep their trailing blanks; other types lose them before the
        // checks.
        if (type != 'G')
            while (!text.empty() && text.back() == ' ') text.pop_back();
        int error = 0;
        int position = 0;
        // An empty field skips normalisation and number checks, but is still stored and raises the
        // event.
        if (!text.empty()) {
            switch (type) {
                case 'A':
                case 'C': {
                    text = mmi_squeeze_spaces(text);
                    // Capitals go to the first letter and to letters after a blank or full stop,
                    // so "j.smith" becomes "J.Smith", while a letter after a hyphen stays as
                    // typed.
                    for (std::size_t i = 0; i < text.size(); ++i)
                        if (i == 0 || text[i - 1] == ' ' || text[i - 1] == '.')
                            text[i] = static_cast<char>(to_upper(static_cast<unsigned char>(text[i])));
                    break;
                }
                case 'S': text = mmi_squeeze_spaces(text); break;
                case 'I':
                case 'T': text = mmi_remove_leading_zeros(text); break;
                case 'H': error = mmi_number_check(text, 3, 1, position); break;
                case 'M': error = mmi_number_check(text, 3, 5, position); break;
                default: break;
            }
        }
        // Stored even when the check failed, and before the cursor is placed, because the position
        // counts in the normalised text.
        mmi_put_field_content(page, field, text);
        if (error) {
            put_cursor(page, position);
            show(error);
            return 0;
        }
    }
    // A nonzero result from the frame handler keeps the user in the field, although its content is
    // already stored.
    return raise_event(event::COMPLETED_FIELD) ? 0 : 1;
}

namespace edit {

// Completes the field and, when it may be left, moves to the next enterable
// field with the cursor at its start.
void complete_and_next(int page, int field) {
    mmi_put_page_direction(page, DIRECTION_FORWARDS);
    // The event is raised in here, so the next field is looked up only after the frame handler has
    // run.
    if (!mmi_complete_field(page, field)) return;
    mmi_clear_option_prefix();
    int next = mmi_next_field(page, field);
    // With no next field the current one and its cursor stay, but the typed prefix is already
    // gone.
    if (next >= 0) go_to(page, next, 0);
}

}  // namespace edit
