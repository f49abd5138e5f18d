// The text of a field being edited, and of the multi-line groups (type G)
// whose lines keep their text flowing like a small word processor: a working
// copy of the lines that is written back only when an edit succeeds, the
// insertion of a typed character, the editing keys, and a group read or
// written as one text.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "screen/edit.h"
#include "screen/edit_internal.h"

using namespace edit;

namespace {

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
    if (field_type(page, field) != 'G' || (field_status(page, field) & fstatus::GROUP_START)) return -1;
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
        for (int f = first; f >= 0 && static_cast<int>(lines_.size()) < PAGE_FIELDS_MAX; f = next_line(page, f)) {
            if (f == field) index_ = lines_.size();
            int length = 0;
            mmi_get_field_length(page, f, length);
            lines_.push_back({f,
                              static_cast<std::size_t>(std::max(length, 0)),
                              content_of(page, f),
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
        if (after >= lines_[i].length) cursor = {i + 1, after - lines_[i].length};
        else cursor = {i, after};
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
            lines_[j].text = lines_[j + 1].text.substr(0, std::min(lines_[j + 1].text.size(), lines_[j].length));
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

void place(int page, Lines& lines, Position at) { go_to(page, lines[at.line].field, static_cast<int>(at.offset)); }

}  // namespace

namespace edit {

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
        if (offset < line.text.size()) line.text[offset] = c;
        else line.text += c;
        at.offset = offset + 1;
        if (at.offset == line.length && lines.has_next(i)) {
            line.split = true;
            at = {i + 1, 0};
        }
    }
    lines.store();
    place(page, lines, at);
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
        case code::HOME: put_cursor(page, 0); return true;
        case code::END:
            // After the last character, but never past the field's last column.
            put_cursor(page, static_cast<int>(std::min(line.text.size(), line.length > 0 ? line.length - 1 : 0)));
            return true;
        case code::DELETE_LINE:
            line.text.clear();
            if (group && insert_mode()) lines.pull_up(i);
            lines.store();
            place(page, lines, {i, 0});
            return true;
        default: return false;
    }
}

}  // namespace edit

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
