// Field editing: form keys, typed characters, completion of fields, option
// fields with type-ahead and the flowing text of multi-line groups.
#include "screen/edit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/navigation.h"
#include "shell/dispatch.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "screen/loop.h"

namespace {

// Key codes in the signed form this module compares them in (extended keys
// 223 to 255 are -33 to -1).
namespace code {
constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int ESC = ::key::ESCAPE;
constexpr int CLEAR_FORM = mmi_signed_key(::key::CLEAR_FORM);
constexpr int FRAME_HELP = mmi_signed_key(::key::FRAME_HELP);
constexpr int DELETE_LINE = mmi_signed_key(::key::DELETE_LINE);
constexpr int START_AGAIN = mmi_signed_key(::key::START_AGAIN);
constexpr int SAVE = mmi_signed_key(::key::SAVE);
constexpr int HOME = mmi_signed_key(::key::HOME);
constexpr int END = mmi_signed_key(::key::END);
constexpr int UP_ARROW = mmi_signed_key(::key::UP_ARROW);
constexpr int LEFT_ARROW = mmi_signed_key(::key::LEFT_ARROW);
constexpr int RIGHT_ARROW = mmi_signed_key(::key::RIGHT_ARROW);
constexpr int DOWN_ARROW = mmi_signed_key(::key::DOWN_ARROW);
constexpr int INSERT_OVER = mmi_signed_key(::key::INSERT_OVER);
constexpr int DELETE = mmi_signed_key(::key::DELETE);
constexpr int SELECT_ITEM = mmi_signed_key(::key::SELECT_ITEM);
constexpr int INSERT_ITEM = mmi_signed_key(::key::INSERT_ITEM);
constexpr int DELETE_ITEM = mmi_signed_key(::key::DELETE_ITEM);
constexpr int SAVE_RETURN = mmi_signed_key(::key::SAVE_RETURN);
static_assert(SAVE == -9 && UP_ARROW == -16 && DELETE == -21 && SAVE_RETURN == -33);
}  // namespace code

constexpr int POUND = 0x9C;

// Messages of "mmi\\mmimess".
namespace msg {
constexpr int FIELD_MISSING = 104;
constexpr int CHANGES_NOT_SAVED = 105;
constexpr int LETTERS_ONLY = 106;
constexpr int LETTERS_DIGITS = 107;
constexpr int TEXT_CHARACTER = 108;
constexpr int PRINTABLE = 109;
constexpr int DIGITS_ONLY = 1010;
constexpr int NUMBER = 1014;
constexpr int CALL_DIGIT = 1015;
constexpr int KEY_NOT_ALLOWED = 1016;
constexpr int NO_ROOM = 1017;
constexpr int OPTION_NOT_SELECTABLE = 1018;
constexpr int SECOND_POINT = 1033;
constexpr int DIGITS_AFTER = 1034;
constexpr int DIGITS_BEFORE = 1035;
constexpr int NO_SUCH_OPTION = 1039;
constexpr int FIELD_FULL = 1040;
constexpr int END_OF_FIELD = 1041;
}  // namespace msg

// Typed prefix of the option field being searched, and that field.
std::string g_prefix;
int g_prefix_page = -1;
int g_prefix_field = -1;


int raise_event(int event) { return mmi_keywait_hooks().dispatch(event); }

void show(int number, Substitutions subs = {}) { mmi_user_message(number, subs); }

void show_with(int number, const std::string& text) {
    std::string subs[1] = {text};
    show(number, Substitutions(subs));
}

bool insert_mode() {
    int mode = 0;
    mmi_get_insert_mode(mode);
    return mode != 0;
}

void toggle_insert_mode() { mmi_put_insert_mode(insert_mode() ? 0 : 1); }

bool just_entered(int page) {
    int flag = 0;
    mmi_get_page_just_entered(page, flag);
    return flag != 0;
}

// A character code as this module compares it: extended keys negative, every
// other byte as its CP437 code.
int normalise(int k) {
    if (k >= 223 && k <= 255) return k - 256;
    if (k >= -128 && k < -33 && k != FORM_KEY_NEXT_FIELD && k != FORM_KEY_PREVIOUS_FIELD)
        return k + 256;
    return k;
}

bool is_ascii_letter(int k) { return (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z'); }
bool is_digit(int k) { return k >= '0' && k <= '9'; }
bool is_printable(int k) { return (k >= 32 && k <= 126) || k == POUND; }
bool is_letter_like(int k) { return is_ascii_letter(k) || k == POUND || k == '-' || k == '\''; }
bool is_text_punctuation(int k) {
    switch (k) {
        case '/': case ',': case '.': case ':': case ' ': case '-': case '\'': case '&': case POUND:
            return true;
        default:
            return false;
    }
}
int to_upper(int k) { return (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k; }
int to_lower(int k) { return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k; }

int field_type(int page, int field) {
    int type = 0;
    if (mmi_get_field_type(page, field, type)) return 0;
    return type;
}

int field_status(int page, int field) {
    int status = 0;
    if (mmi_get_field_status(page, field, status)) return 0;
    return status;
}

std::string content_of(int page, int field) {
    std::string text;
    if (field_type(page, field) == 'O' || mmi_get_field_content(page, field, text)) return {};
    return text;
}

int cursor_of(int page, int field) {
    int offset = 0;
    mmi_get_field_cursor_offset(page, field, offset);
    return offset;
}

void put_cursor(int page, int offset) { mmi_put_page_cursor_offset(page, std::max(offset, 0)); }

// Makes the field current with the cursor at the offset; the typed prefix of
// the field left behind goes.
void go_to(int page, int field, int offset) {
    int current = -1;
    mmi_get_page_current_field(page, current);
    if (current != field) mmi_clear_option_prefix();
    mmi_put_page_current_field(page, field);
    put_cursor(page, offset);
}

// ---- Groups -------------------------------------------------------------------

// The next line of a group line: the next enterable field, when this line is
// not the group's last and that field is a line of the same group.
int next_line(int page, int field) {
    if (field_type(page, field) != 'G' || (field_status(page, field) & fstatus::GROUP_END)) return -1;
    int next = mmi_next_field(page, field);
    if (next <= field || field_type(page, next) != 'G') return -1;
    if (field_status(page, next) & fstatus::GROUP_START) return -1;
    return next;
}

int previous_line(int page, int field) {
    if (field_type(page, field) != 'G' || (field_status(page, field) & fstatus::GROUP_START))
        return -1;
    int previous = mmi_previous_field(page, field);
    if (previous < 0 || previous >= field || field_type(page, previous) != 'G') return -1;
    if (field_status(page, previous) & fstatus::GROUP_END) return -1;
    return previous;
}

struct Line {
    int field = -1;
    std::size_t length = 0;
    std::string text;
    bool split = false;
};

struct Position {
    std::size_t line = 0;
    std::size_t offset = 0;
};

// A working copy of the lines around a field: the whole group for a group
// line, the field alone otherwise. Edits change the copy; store() writes the
// lines that changed back, so a failed edit leaves the form as it was.
class Lines {
public:
    Lines(int page, int field) : page_(page) {
        int first = field;
        for (int p = previous_line(page, first); p >= 0; p = previous_line(page, p)) first = p;
        for (int f = first; f >= 0 && static_cast<int>(lines_.size()) < PAGE_FIELDS_MAX;
             f = next_line(page, f)) {
            if (f == field) index_ = lines_.size();
            int length = 0;
            mmi_get_field_length(page, f, length);
            lines_.push_back({f, static_cast<std::size_t>(std::max(length, 0)), content_of(page, f),
                              (field_status(page, f) & fstatus::SPLIT) != 0});
        }
        original_ = lines_;
    }

    std::size_t index() const { return index_; }
    std::size_t size() const { return lines_.size(); }
    bool has_next(std::size_t i) const { return i + 1 < lines_.size(); }
    Line& operator[](std::size_t i) { return lines_[i]; }

    void store() const {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& now = lines_[i];
            const Line& was = original_[i];
            if (now.text != was.text) mmi_put_field_content(page_, now.field, now.text);
            if (now.split != was.split) mmi_put_field_split(page_, now.field, now.split ? 1 : 0);
        }
    }

    // Inserts c at the offset of line i in insert mode; the character that
    // falls off a full line flows into the next one. False when the text
    // does not fit into the group.
    bool insert(std::size_t i, std::size_t offset, char c, Position& cursor) {
        Line& line = lines_[i];
        offset = std::min(offset, line.text.size());
        std::string text = line.text;
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(offset), c);
        if (text.size() <= line.length) {
            line.text = text;
            cursor = {i, offset + 1};
            return true;
        }
        if (!has_next(i) || line.length == 0) return false;
        if (!line.split) {
            if (!push_down(i + 1)) return false;
            lines_[i].split = true;
        }
        char overflow = text.back();
        text.pop_back();
        lines_[i].text = text;
        Position ignored;
        if (!insert(i + 1, 0, overflow, ignored)) return false;
        std::size_t after = offset + 1;
        if (after >= lines_[i].length)
            cursor = {i + 1, after - lines_[i].length};
        else
            cursor = {i, after};
        return true;
    }

    // Opens an empty line at i: the lines from i on move down by one (a blank
    // line there moves down too: it separates paragraphs). False when the
    // group's last line is not empty (no room).
    bool push_down(std::size_t i) {
        if (i >= lines_.size()) return false;
        if (!lines_.back().text.empty()) return false;
        for (std::size_t j = lines_.size() - 1; j > i; --j) {
            if (lines_[j - 1].text.size() > lines_[j].length) return false;
            lines_[j].text = lines_[j - 1].text;
            lines_[j].split = lines_[j - 1].split;
        }
        lines_[i].text.clear();
        lines_[i].split = false;
        return true;
    }

    // Fills line i from the start of the following line, down the paragraph.
    void pull_up(std::size_t i) {
        while (has_next(i)) {
            Line& line = lines_[i];
            Line& next = lines_[i + 1];
            std::size_t room = line.length > line.text.size() ? line.length - line.text.size() : 0;
            if (next.text.size() <= room) {
                line.text += next.text;
                line.split = next.split;
                move_up(i + 1);
                return;
            }
            line.text += next.text.substr(0, room);
            next.text.erase(0, room);
            line.split = true;
            if (!next.split) return;
            ++i;
        }
    }

    // Line i goes; the lines after it move up by one and the last is emptied.
    void move_up(std::size_t i) {
        for (std::size_t j = i; j + 1 < lines_.size(); ++j) {
            lines_[j].text = lines_[j + 1].text.substr(0, std::min(lines_[j + 1].text.size(),
                                                                   lines_[j].length));
            lines_[j].split = lines_[j + 1].split;
        }
        lines_.back().text.clear();
        lines_.back().split = false;
    }

private:
    int page_;
    std::size_t index_ = 0;
    std::vector<Line> lines_;
    std::vector<Line> original_;
};

void place(int page, Lines& lines, Position at) {
    go_to(page, lines[at.line].field, static_cast<int>(at.offset));
}

// Inserts a typed character at the cursor.
void insert_character(int page, int field, int k) {
    Lines lines(page, field);
    std::size_t i = lines.index();
    Line& line = lines[i];
    std::size_t offset = std::min(static_cast<std::size_t>(cursor_of(page, field)), line.text.size());
    char c = static_cast<char>(k);
    Position at{i, offset};
    if (insert_mode()) {
        if (!lines.insert(i, offset, c, at)) {
            show(msg::FIELD_FULL);
            return;
        }
    } else {
        if (offset >= line.length) {
            show(msg::END_OF_FIELD);
            return;
        }
        if (offset < line.text.size())
            line.text[offset] = c;
        else
            line.text += c;
        at.offset = offset + 1;
        if (at.offset == line.length && lines.has_next(i)) {
            line.split = true;
            at = {i + 1, 0};
        }
    }
    lines.store();
    place(page, lines, at);
}

// Completes the field and, when it may be left, moves to the next enterable
// field with the cursor at its start.
void complete_and_next(int page, int field) {
    mmi_put_page_direction(page, DIRECTION_FORWARDS);
    if (!mmi_complete_field(page, field)) return;
    mmi_clear_option_prefix();
    int next = mmi_next_field(page, field);
    if (next >= 0) go_to(page, next, 0);
}

// The editing keys of a field that is not an option field; false when k is
// none of them.
bool editing_key(int page, int field, int k) {
    Lines lines(page, field);
    std::size_t i = lines.index();
    Line& line = lines[i];
    bool group = field_type(page, field) == 'G';
    std::size_t offset = std::min(static_cast<std::size_t>(cursor_of(page, field)), line.text.size());
    switch (k) {
        case code::BACKSPACE:
            if (offset == 0) {
                if (group && i > 0) {
                    Position at{i - 1, lines[i - 1].text.size()};
                    lines.pull_up(i - 1);
                    lines.store();
                    place(page, lines, at);
                }
                return true;
            }
            line.text.erase(offset - 1, 1);
            if (line.split) lines.pull_up(i);
            lines.store();
            place(page, lines, {i, offset - 1});
            return true;
        case code::DELETE:
            if (offset >= line.text.size()) {
                if (group && lines.has_next(i)) {
                    lines.pull_up(i);
                    lines.store();
                    place(page, lines, {i, offset});
                }
                return true;
            }
            line.text.erase(offset, 1);
            if (line.split) lines.pull_up(i);
            lines.store();
            place(page, lines, {i, offset});
            return true;
        case code::ENTER:
            if (group && insert_mode()) {
                if (!lines.has_next(i) || !lines.push_down(i + 1)) {
                    show(msg::NO_ROOM);
                    return true;
                }
                Line& here = lines[i];
                lines[i + 1].text = here.text.substr(offset);
                lines[i + 1].split = here.split;
                here.text.erase(offset);
                here.split = false;
                lines.store();
                place(page, lines, {i + 1, 0});
                return true;
            }
            if (group && lines.has_next(i)) {
                place(page, lines, {i + 1, 0});
                return true;
            }
            complete_and_next(page, field);
            return true;
        case code::RIGHT_ARROW:
            if (group && offset >= line.text.size() && lines.has_next(i)) {
                place(page, lines, {i + 1, 0});
                return true;
            }
            put_cursor(page, static_cast<int>(std::min(offset + 1, line.length)));
            return true;
        case code::LEFT_ARROW:
            if (offset > 0) {
                put_cursor(page, static_cast<int>(offset - 1));
            } else if (group && i > 0) {
                place(page, lines, {i - 1, lines[i - 1].text.size()});
            }
            return true;
        case code::HOME:
            put_cursor(page, 0);
            return true;
        case code::END:
            // After the last character, but never past the field's last column.
            put_cursor(page, static_cast<int>(
                                 std::min(line.text.size(), line.length > 0 ? line.length - 1 : 0)));
            return true;
        case code::DELETE_LINE:
            line.text.clear();
            if (group && insert_mode()) lines.pull_up(i);
            lines.store();
            place(page, lines, {i, 0});
            return true;
        default:
            return false;
    }
}

// ---- Option fields ------------------------------------------------------------

bool option_hidden(int page, int field, int option) {
    int visibility = 0;
    if (mmi_get_field_option_visibility(page, field, option, visibility)) return true;
    return visibility == fstatus::HIDDEN;
}

// The next (step 1) or previous (step -1) option that is not hidden,
// cyclically from the current one; -1 when there is none.
int step_option(int page, int field, int step) {
    int number = 0;
    int current = 0;
    if (mmi_get_field_number_options(page, field, number) || number <= 0) return -1;
    mmi_get_field_option(page, field, current);
    current = std::clamp(current, 0, number - 1);
    for (int i = 1; i <= number; ++i) {
        int option = ((current + step * i) % number + number) % number;
        if (!option_hidden(page, field, option)) return option;
    }
    return -1;
}

bool begins_with(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (to_lower(static_cast<unsigned char>(text[i])) != to_lower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The first option from the current one onwards (cyclic), not hidden, whose
// text begins with the prefix; -1 when none does.
int find_option(int page, int field, const std::string& prefix) {
    int number = 0;
    int current = 0;
    if (mmi_get_field_number_options(page, field, number) || number <= 0) return -1;
    mmi_get_field_option(page, field, current);
    current = std::clamp(current, 0, number - 1);
    for (int i = 0; i < number; ++i) {
        int option = (current + i) % number;
        std::string text;
        if (option_hidden(page, field, option)) continue;
        if (mmi_get_field_option_text(page, field, option, text) == 0 && begins_with(text, prefix))
            return option;
    }
    return -1;
}

// Makes the option current and raises FIELD OPTION (always for the arrows,
// only on a change for the type-ahead).
void choose_option(int page, int field, int option, bool always) {
    int current = 0;
    mmi_get_field_option(page, field, current);
    mmi_put_field_option(page, field, option);
    if (always || option != current) raise_event(event::FIELD_OPTION);
}

void option_key(int page, int field, int k) {
    if (page != g_prefix_page || field != g_prefix_field) {
        g_prefix.clear();
        g_prefix_page = page;
        g_prefix_field = field;
    }
    switch (k) {
        case code::ENTER:
            complete_and_next(page, field);
            return;
        case code::RIGHT_ARROW:
        case code::LEFT_ARROW: {
            int option = step_option(page, field, k == code::RIGHT_ARROW ? 1 : -1);
            if (option < 0) {
                show(msg::KEY_NOT_ALLOWED);
                return;
            }
            g_prefix.clear();
            put_cursor(page, 0);
            choose_option(page, field, option, true);
            return;
        }
        case code::DELETE:
        case code::BACKSPACE:
            if (!g_prefix.empty()) g_prefix.pop_back();
            put_cursor(page, static_cast<int>(g_prefix.size()));
            return;
        default:
            break;
    }
    if (k < ' ') {
        show(msg::KEY_NOT_ALLOWED);
        return;
    }
    if (k == ' ' && g_prefix.empty()) {
        int option = step_option(page, field, 1);
        if (option >= 0) choose_option(page, field, option, false);
        put_cursor(page, 0);
        return;
    }
    g_prefix += static_cast<char>(k);
    int option = find_option(page, field, g_prefix);
    if (option < 0) {
        show_with(msg::NO_SUCH_OPTION, g_prefix);
        g_prefix.pop_back();
        return;
    }
    put_cursor(page, static_cast<int>(g_prefix.size()));
    choose_option(page, field, option, false);
}

enum class Outcome { Rejected, Accepted, Consumed };

}  // namespace

// ---- Normalisation ------------------------------------------------------------

std::string mmi_squeeze_spaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        char last = out.empty() ? '\0' : out.back();
        switch (c) {
            case ' ':
                if (out.empty() || last == ' ' || last == '-') continue;
                break;
            case '-':
                if (last == ' ') out.pop_back();
                if (!out.empty() && out.back() == '-') continue;
                break;
            case ',':
            case '.':
                if (last == ' ') out.pop_back();
                break;
            default:
                break;
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string mmi_remove_leading_zeros(std::string_view text) {
    std::size_t start = 0;
    while (start + 1 < text.size() && text[start] == '0' && is_digit(static_cast<unsigned char>(text[start + 1])))
        ++start;
    return std::string(text.substr(start));
}

int mmi_number_check(std::string& text, int digits_before, int digits_after, int& position) {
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
        if (mmi_get_field_option_visibility(page, field, option, visibility) == 0 &&
            visibility == fstatus::GREYED) {
            show(msg::OPTION_NOT_SELECTABLE);
            return 0;
        }
    } else {
        std::string text = content_of(page, field);
        if (type != 'G')
            while (!text.empty() && text.back() == ' ') text.pop_back();
        int error = 0;
        int position = 0;
        if (!text.empty()) {
            switch (type) {
                case 'A':
                case 'C': {
                    text = mmi_squeeze_spaces(text);
                    for (std::size_t i = 0; i < text.size(); ++i)
                        if (i == 0 || text[i - 1] == ' ' || text[i - 1] == '.')
                            text[i] = static_cast<char>(to_upper(static_cast<unsigned char>(text[i])));
                    break;
                }
                case 'S':
                    text = mmi_squeeze_spaces(text);
                    break;
                case 'I':
                case 'T':
                    text = mmi_remove_leading_zeros(text);
                    break;
                case 'H':
                    error = mmi_number_check(text, 3, 1, position);
                    break;
                case 'M':
                    error = mmi_number_check(text, 3, 5, position);
                    break;
                default:
                    break;
            }
        }
        mmi_put_field_content(page, field, text);
        if (error) {
            put_cursor(page, position);
            show(error);
            return 0;
        }
    }
    return raise_event(event::COMPLETED_FIELD) ? 0 : 1;
}

// ---- Typed characters -----------------------------------------------------------

int mmi_type_character(int page, int field, int typed) {
    int k = normalise(typed);
    Field* record = nullptr;
    if (mmi_get_field_info(page, field, record)) {
        forms_report("mmi_type_character");
        return 1;
    }
    int type = record->type;
    int error = msg::KEY_NOT_ALLOWED;
    Outcome outcome = Outcome::Rejected;
    int offset = cursor_of(page, field);

    switch (type) {
        case 'A':
            if (is_letter_like(k)) {
                outcome = Outcome::Accepted;
                if (offset == 0) k = to_upper(k);
            } else {
                error = msg::LETTERS_ONLY;
            }
            break;
        case 'C':
            if (is_letter_like(k) || is_digit(k) || is_text_punctuation(k)) {
                outcome = Outcome::Accepted;
                std::string text = content_of(page, field);
                char before = offset > 0 && static_cast<std::size_t>(offset) <= text.size()
                                  ? text[static_cast<std::size_t>(offset) - 1]
                                  : '\0';
                if (offset == 0 || before == ' ' || before == ',' || before == '.') k = to_upper(k);
            } else {
                error = msg::TEXT_CHARACTER;
            }
            break;
        case 'G':
        case 'S':
            if (is_printable(k)) outcome = Outcome::Accepted;
            else error = msg::PRINTABLE;
            break;
        case 'H':
        case 'M':
            if (k == '-' || k == '+') {
                raise_event(k == '-' ? event::DEC_ITEM : event::INC_ITEM);
                outcome = Outcome::Consumed;
            } else if (is_digit(k) || k == '.') {
                outcome = Outcome::Accepted;
            } else {
                error = msg::NUMBER;
            }
            break;
        case 'I':
        case 'T':
            if (is_digit(k)) outcome = Outcome::Accepted;
            else error = msg::DIGITS_ONLY;
            break;
        case 'O':
            option_key(page, field, k);
            outcome = Outcome::Consumed;
            break;
        case 'Q':
            if (!is_digit(k)) k = to_upper(k);
            if (is_digit(k) || (k >= 'A' && k <= 'Z' && k != 'I' && k != 'X'))
                outcome = Outcome::Accepted;
            else
                error = msg::CALL_DIGIT;
            break;
        case 'W':
            if (is_letter_like(k) || is_digit(k)) outcome = Outcome::Accepted;
            else error = msg::LETTERS_DIGITS;
            break;
        default:
            break;
    }

    // The frame handler may look at (and replace, or swallow) every typed
    // character while the frame's verify flag is on.
    int verify = 0;
    mmi_get_verify_input(verify);
    if (verify && k >= 32 && k <= 126) {
        mmi_put_verify_character(k);
        if (raise_event(event::VERIFY_INPUT)) return 0;
        int replaced = k;
        mmi_get_verify_character(replaced);
        k = replaced;
    }

    if (outcome == Outcome::Accepted) {
        // The first character typed at the start of a field just entered
        // replaces what the field held: a value typed over another is the
        // typed one, not the typed one with the old tail.
        if (type != 'G' && offset == 0 && just_entered(page)) mmi_put_field_content(page, field, "");
        insert_character(page, field, k);
        mmi_put_page_just_entered(page, 0);
        return 0;
    }
    if (outcome == Outcome::Consumed) return 0;
    if (!editing_key(page, field, k)) {
        show(error);
        return 0;
    }
    // Once the cursor has been moved or the content edited, typing overwrites
    // or inserts; Enter has gone on to the next field, which is just entered.
    if (k != code::ENTER) mmi_put_page_just_entered(page, 0);
    return 0;
}

// ---- Form keys ------------------------------------------------------------------

namespace {

int form_key(int typed) {
    int k = normalise(typed);
    // Tab and Shift-Tab move between the fields as Down and Up do.
    if (typed == key::TAB) k = FORM_KEY_NEXT_FIELD;
    if (typed == key::BACK_TAB) k = FORM_KEY_PREVIOUS_FIELD;
    int page = 0;
    int pages = 0;
    mmi_get_current_page(page);
    mmi_get_number_pages(pages);
    int field = -1;
    int fields = 0;
    if (pages > 0) {
        mmi_get_page_current_field(page, field);
        mmi_get_page_number_fields(page, fields);
    }
    if (field >= fields) field = -1;

    // A form of one field: Enter saves it.
    if (k == code::ENTER && pages == 1 && fields == 1) k = code::SAVE;

    int changed = 0;
    mmi_get_form_changed(changed);
    switch (k) {
        case code::ESC:
            if (changed) {
                show_with(msg::CHANGES_NOT_SAVED, mmi_key_name(key::CLEAR_FORM));
                return 0;
            }
            mmi_put_next_frame("return");
            return raise_event(event::ABANDON) == 0 ? 1 : 0;
        case code::UP_ARROW:
        case code::DOWN_ARROW:
        case FORM_KEY_NEXT_FIELD:
        case FORM_KEY_PREVIOUS_FIELD: {
            if (field < 0) return 0;
            bool forwards = k == code::DOWN_ARROW || k == FORM_KEY_NEXT_FIELD;
            mmi_put_page_direction(page, forwards ? DIRECTION_FORWARDS : DIRECTION_BACKWARDS);
            if (!mmi_complete_field(page, field)) return 0;
            int to = forwards ? mmi_next_field(page, field) : mmi_previous_field(page, field);
            mmi_clear_option_prefix();
            if (to >= 0) mmi_put_page_current_field(page, to);
            return 0;
        }
        case code::SAVE:
        case code::SAVE_RETURN: {
            if (pages > 0) mmi_put_page_direction(page, DIRECTION_OTHER);
            if (field >= 0 && !mmi_complete_field(page, field)) return 0;
            int missing_page = -1;
            int missing_field = -1;
            if (mmi_find_missing_field(missing_page, missing_field)) {
                mmi_put_current_page(missing_page);
                go_to(missing_page, missing_field, 0);
                show(msg::FIELD_MISSING);
                return 0;
            }
            if (k == code::SAVE_RETURN) {
                mmi_put_next_frame("return");
            } else {
                std::string destination;
                mmi_get_form_destination(destination);
                mmi_put_next_frame(destination);
            }
            return raise_event(event::SAVE) == 0 ? 1 : 0;
        }
        case code::SELECT_ITEM:
            raise_event(event::SELECT_ITEM);
            return 0;
        case code::INSERT_ITEM:
            raise_event(event::INSERT_ITEM);
            return 0;
        case code::DELETE_ITEM:
            raise_event(event::DELETE_ITEM);
            return 0;
        case code::CLEAR_FORM: {
            std::string current;
            mmi_get_current_frame(current);
            mmi_put_next_frame(current);
            return raise_event(event::ABANDON) == 0 ? 1 : 0;
        }
        case code::INSERT_OVER:
            toggle_insert_mode();
            return 0;
        case code::START_AGAIN: {
            if (changed) {
                show_with(msg::CHANGES_NOT_SAVED, mmi_key_name(key::CLEAR_FORM));
                return 0;
            }
            if (raise_event(event::ABANDON) != 0) return 0;
            int leave = 0;
            mmi_start_again(leave);
            return leave ? 1 : 0;
        }
        case code::FRAME_HELP:
            mmi_frame_help();
            return 0;
        default:
            break;
    }
    if (field < 0) {
        show(msg::KEY_NOT_ALLOWED);
        return 0;
    }
    mmi_type_character(page, field, k);
    return 0;
}

}  // namespace

int mmi_form_key(int typed) {
    const int leave = form_key(typed);
    // Leaving the form leaves its field: what was typed into an option field
    // must not carry over to the next form.
    if (leave) mmi_clear_option_prefix();
    return leave;
}

int mmi_form_wait_key() { return mmi_form_key(mmi_key_wait()); }

// ---- Groups as one text ---------------------------------------------------------

int mmi_get_field_group(int page, int field, std::string& buffer, int* last_line) {
    buffer.clear();
    int type = 0;
    if (mmi_get_field_type(page, field, type)) {
        forms_report("mmi_get_field_group: Cannot get type for field %d %d", page, field);
        return 1;
    }
    if (type != 'G') {
        forms_report("mmi_get_field_group: Illegal type %d (%d %d)", type, page, field);
        return 1;
    }
    int last = field;
    int count = 0;
    for (int f = field; f >= 0 && count < PAGE_FIELDS_MAX; f = next_line(page, f), ++count) {
        buffer += content_of(page, f);
        buffer += (field_status(page, f) & fstatus::SPLIT) ? '\x01' : '\n';
        last = f;
    }
    if (last_line) *last_line = last;
    return 0;
}

int mmi_put_field_group(int page, int field, std::string_view text, int* last_line) {
    int type = 0;
    if (mmi_get_field_type(page, field, type)) {
        forms_report("mmi_put_field_group: Cannot get type for field %d %d", page, field);
        return 1;
    }
    if (type != 'G') {
        forms_report("mmi_put_field_group: Illegal type %d (%d %d)", type, page, field);
        return 1;
    }
    std::size_t at = 0;
    int last = field;
    int count = 0;
    for (int f = field; f >= 0 && count < PAGE_FIELDS_MAX; f = next_line(page, f), ++count) {
        std::string piece;
        bool split = false;
        if (at < text.size()) {
            std::size_t end = text.find_first_of(std::string_view("\x01\n", 2), at);
            if (end == std::string_view::npos) end = text.size();
            piece.assign(text.substr(at, end - at));
            split = end < text.size() && text[end] == '\x01';
            at = end < text.size() ? end + 1 : end;
        }
        mmi_put_field_content(page, f, piece);
        int was = 0;
        mmi_get_field_split(page, f, was);
        if (was != (split ? 1 : 0)) mmi_put_field_split(page, f, split ? 1 : 0);
        last = f;
    }
    if (last_line) *last_line = last;
    return 0;
}

// ---- State --------------------------------------------------------------------

const std::string& mmi_option_prefix() { return g_prefix; }

void mmi_clear_option_prefix() {
    g_prefix.clear();
    g_prefix_page = -1;
    g_prefix_field = -1;
}

void mmi_edit_reset() { mmi_clear_option_prefix(); }
