// The window table and the window records. Each record lives in tracked
// memory, as does the text of each of its lines, so the tracker's report at
// exit accounts for every window left open.
#include "screen/window.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include "screen/colour.h"
#include "screen/message.h"
#include "screen/render.h"

namespace {

// One text line of a window. Colour and justification live beside the text rather than in it, so
// they can be set before any text exists and they outlast a change of text.
struct WindowLine {
    TrackedPtr<TrackedString> text;  // none until a text is put
    int colour = 0;
    int justify = justify::LEFT;
    // Asks for a repaint of this line alone. It goes together with MARKED_LINES in the record's
    // own flags, and window_not_modified clears both.
    int modified = 0;
};

// Everything known about one window. Several geometry fields hold a special value meaning "work it
// out", so code that needs real numbers goes through the derived_ functions instead of reading the
// fields directly.
struct WindowRecord {
    int modified = 0;
    int displayed = 0;
    int displayable = 0;
    int type = 0;
    int border_colour = 0;
    int has_header = 0;
    TrackedString header;
    int header_colour = 0;
    int number_lines = 0;
    std::array<WindowLine, MMI_WINDOW_LINES> lines;
    // 0 means automatic: the width then follows max_width.
    int width = 0;
    int max_width = 0;
    // -1 means automatic: the height then follows number_lines, up to MMI_WINDOW_MAX_HEIGHT.
    int height = -1;
    // 0 means centred between the top and bottom of the screen.
    int row = 0;
    // A negative value is a justification code; a positive one is a real column.
    int column = -1;
    // Index, counted from 0, of the first line shown; scrolling changes nothing else.
    int top_line = 0;
    // 0 or less means automatic: about two thirds of the visible height.
    int scroll_height = 0;
    TrackedBlock saved;
    // The rectangle that was saved is kept apart from the current geometry. The setters change
    // width, height or position first and hide the window afterwards, so by then the derived
    // values no longer describe the place on the screen that has to be put back.
    int saved_row = 0;
    int saved_column = 0;
    int saved_height = 0;
    int saved_width = 0;
};

using WindowSlots = std::array<TrackedPtr<WindowRecord>, MMI_WINDOWS>;

// The windows of a frame below a nested run, put aside.
struct AsideTable {
    WindowSlots slots;
    int current = -1;
};

// The live slots, whose index is the window number handed to callers, plus a stack of slot sets
// that were put aside by mmi_window_table_push.
struct WindowTable {
    WindowSlots slots;
    int current = -1;
    TrackedVector<AsideTable> aside;
};

// Built on the first call, so it can be used however early in the program a caller needs it.
WindowTable& table() {
    static WindowTable t;
    return t;
}

bool valid_number(int number) { return number >= 0 && number < MMI_WINDOWS; }

// Looks a window up; an illegal number (or an empty slot) is reported, then
// the operation's own text.
WindowRecord* lookup(int number, const char* operation) {
    // The range check has to come first, as the number is used as an array index straight after
    // it.
    if (valid_number(number) && table().slots[static_cast<std::size_t>(number)])
        return table().slots[static_cast<std::size_t>(number)].get();
    mmi_derror_message("Illegal window number %d", number);
    mmi_derror_message("%s", operation);
    return nullptr;
}

bool valid_line(int line) { return line >= 0 && line < MMI_WINDOW_LINES; }

WindowLine& line_of(WindowRecord& w, int line) { return w.lines[static_cast<std::size_t>(line)]; }

int screen_columns() {
    int columns = 80, rows = 25;
    mmi_get_screen_size(columns, rows);
    return columns;
}

int screen_rows() {
    int columns = 80, rows = 25;
    mmi_get_screen_size(columns, rows);
    return rows;
}

// Marks the window; a change of size or place (exactly 31) hides a displayed
// window at once so that the next paint starts afresh.
void mark(int number, WindowRecord& w, int bits) {
    w.modified |= bits;
    // The test looks at the bits passed in, not at the sum in w.modified, so smaller changes that
    // add up to ALL over several calls do not hide the window.
    if (bits == window_modified::ALL && w.displayed) mmi_window_hide(number);
}

// The maximum width grows with the longest line or header put so far.
void width_bookkeeping(int number, WindowRecord& w, int length) {
    // Nothing grows while a fixed width already has room for the text. With width 0 and max_width
    // 10, a text of 14 raises max_width to 14 and marks the whole window; a following text of 12
    // changes nothing.
    if (w.width < length && w.max_width < length) {
        w.max_width = length;
        mark(number, w, window_modified::ALL);
    }
}

std::string_view cut(std::string_view text, std::size_t length) {
    return text.substr(0, std::min(text.size(), length));
}

// Derived values straight from a record.
int derived_height(const WindowRecord& w) {
    return w.height == -1 ? std::min(w.number_lines, MMI_WINDOW_MAX_HEIGHT) : w.height;
}
int derived_width(const WindowRecord& w) { return w.width == 0 ? std::min(w.max_width, MMI_WINDOW_TEXT) : w.width; }
bool scrollable(const WindowRecord& w) { return derived_height(w) < w.number_lines; }
int derived_full_width(const WindowRecord& w) { return derived_width(w) + 4 + (scrollable(w) ? 2 : 0); }
int derived_full_height(const WindowRecord& w) { return derived_height(w) + 2 + (w.has_header ? 2 : 0); }

void derived_position(const WindowRecord& w, int& row, int& column) {
    row = w.row;
    column = w.column;
    if (column < 0) {
        const int space = screen_columns() - derived_full_width(w);
        switch (column) {
            case justify::RIGHT: column = space; break;
            case justify::CENTRE: column = space / 2; break;
            default: column = 0; break;
        }
        column = std::max(column + 1, 2);
    } else {
        // A window placed by column keeps its right border on the screen: one
        // wider than the room left of it (a long line) moves to the left.
        column = std::min(column, std::max(screen_columns() - derived_full_width(w) + 2, 2));
    }
    if (row == 0) {
        row = std::max((screen_rows() - derived_full_height(w)) / 2 + 2, 2);
        if (w.has_header) row += 2;
    }
}

int derived_scroll_height(const WindowRecord& w) {
    // The added 1 keeps the step at 1 or more even for a height of 0 or 1. A height of 9 gives 18
    // / 3 + 1 = 7, so two of the old lines stay in view after a scroll.
    return w.scroll_height > 0 ? w.scroll_height : (2 * derived_height(w)) / 3 + 1;
}

void free_record(int number) { table().slots[static_cast<std::size_t>(number)].reset(); }

}  // namespace

// Drops the records without hiding them, so the screen keeps what was painted. The sets put aside
// go as well, which leaves nothing for a later mmi_window_table_pop.
void mmi_window_table_init() {
    for (auto& slot : table().slots) slot.reset();
    table().current = -1;
    table().aside = TrackedVector<AsideTable>();
}

// Puts all windows aside and starts an empty table. Numbers start again from 0 in the nested run,
// so a number from before the push must not be used until the matching pop.
void mmi_window_table_push() {
    WindowTable& t = table();
    AsideTable aside;
    aside.slots = std::move(t.slots);
    aside.current = t.current;
    t.aside.push_back(std::move(aside));
    // Makes sure that every slot is empty for the nested run, since an empty slot is what
    // mmi_window_create looks for.
    for (auto& slot : t.slots) slot.reset();
    t.current = -1;
}

void mmi_window_table_pop() {
    WindowTable& t = table();
    // A pop without a matching push leaves the live windows as they are.
    if (t.aside.empty()) return;
    AsideTable aside = std::move(t.aside.back());
    t.aside.pop_back();
    // Windows the nested run left open are freed here without being hidden, as their records are
    // overwritten.
    t.slots = std::move(aside.slots);
    t.current = aside.current;
    for (auto& record : t.slots) {
        // Slots are put back at their old index, gaps included, so the numbers callers held before
        // the push are valid again.
        if (!record) continue;
        // Its saved background belongs to a screen that is gone.
        record->displayed = 0;
        record->saved = TrackedBlock();
        record->saved_row = record->saved_column = record->saved_height = record->saved_width = 0;
        // Set directly, as the window already counts as not displayed and there is nothing to
        // hide.
        record->modified = window_modified::ALL;
    }
}

int mmi_window_create(int type, int& number) {
    auto& slots = table().slots;
    auto free_slot = std::find_if(slots.begin(), slots.end(), [](const auto& s) { return !s; });
    if (free_slot == slots.end()) {
        mmi_derror_message("mmi_window_create: Too many windows open");
        return 1;
    }
    number = static_cast<int>(free_slot - slots.begin());
    *free_slot = make_tracked<WindowRecord>();
    WindowColours colours{0x0007, 0x0007, 0x0007};
    if (type >= 0 && type < COLOUR_WINDOW_TYPES) colours = mmi_colour_table().windows[static_cast<std::size_t>(type)];
    WindowRecord& w = **free_slot;
    w.displayed = 0;
    w.modified = window_modified::ALL;
    w.type = type;
    w.border_colour = colours.border;
    w.has_header = 0;
    w.header_colour = colours.header;
    w.number_lines = 0;
    w.width = 0;
    w.max_width = 0;
    w.height = -1;
    w.row = 0;
    w.column = -1;
    w.top_line = 0;
    w.scroll_height = 0;
    for (auto& line : w.lines) {
        line.colour = colours.lines;
        line.justify = justify::LEFT;
        line.text.reset();
    }
    return 0;
}

int mmi_window_open(int type, std::string_view header, int row, int column, int height, int width, int& number) {
    if (mmi_window_create(type, number)) {
        mmi_derror_message("mmi_window_open:");
        return 1;
    }
    mmi_put_window_header(number, header);
    mmi_put_window_position(number, row, column == 0 ? justify::CENTRE : column);
    mmi_put_window_width(number, width < 0 ? 0 : width);
    if (height > 0) {
        mmi_put_window_height(number, height);
        mmi_put_window_number_lines(number, height);
    } else {
        mmi_put_window_height(number, -1);
    }
    return 0;
}

int mmi_text_window_open(std::string_view header, int row, int column, int height, int width, int& number) {
    return mmi_window_open(window_type::TEXT_WINDOW, header, row, column, height, width, number);
}

int mmi_window_remove(int number) {
    if (!valid_number(number) || !table().slots[static_cast<std::size_t>(number)]) {
        mmi_derror_message("mmi_window_remove: Illegal window number - %d", number);
        return 1;
    }
    // Hiding must come before the record is freed, because the saved background is part of the
    // record.
    if (table().slots[static_cast<std::size_t>(number)]->displayed) mmi_window_hide(number);
    free_record(number);
    return 0;
}

int mmi_window_remove_all() {
    for (int i = 0; i < MMI_WINDOWS; ++i)
        if (table().slots[static_cast<std::size_t>(i)]) mmi_window_remove(i);
    return 0;
}

// Asks without a message: an illegal number gives flag 0 and return code 4, where the other calls
// would report an error.
int mmi_window_exists(int number, int& flag) {
    if (!valid_number(number)) {
        flag = 0;
        return 4;
    }
    flag = table().slots[static_cast<std::size_t>(number)] ? 1 : 0;
    return 0;
}

// Finds the lowest number of that type. The return code is 0 either way, so a caller must test
// number for -1.
int mmi_find_window_of_type(int type, int& number) {
    number = -1;
    for (int i = 0; i < MMI_WINDOWS; ++i) {
        const auto& slot = table().slots[static_cast<std::size_t>(i)];
        if (slot && slot->type == type) {
            number = i;
            break;
        }
    }
    return 0;
}

int mmi_window_clear(int number) {
    if (!lookup(number, "mmi_window_clear:")) return 1;
    // Each line gets an empty text, not the state of having none, and keeps its colour and
    // justification.
    for (int line = 0; line < MMI_WINDOW_LINES; ++line) mmi_put_window_line(number, line, "%s", "");
    // Must follow the loop, since putting a text into the last line raises the number of lines to
    // MMI_WINDOW_LINES.
    return mmi_put_window_number_lines(number, 0);
}

// Spreads a text over consecutive lines, splitting at a newline or at the character 1. On success
// next_line is the line after the last one written, ready for a further call; on failure it is the
// line that was refused, and the lines before it stay written.
int mmi_window_put_text(int number, int first_line, std::string_view text, int& next_line) {
    next_line = first_line;
    if (!lookup(number, "mmi_window_put_text:")) return 1;
    std::size_t start = 0;
    // The test at the end means an empty text still writes one empty line. A separator at the very
    // end adds no line: "a\nb\n" fills two lines, "a\n\nb" three.
    do {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\001') ++end;
        const std::string piece(text.substr(start, end - start));
        // Passed as an argument to "%s", so that a percent sign in the text is not taken as a
        // format.
        if (mmi_put_window_line(number, next_line, "%s", piece.c_str())) return 1;
        ++next_line;
        start = end + 1;
    } while (start < text.size());
    return 0;
}

int mmi_window_scroll_up(int number) {
    WindowRecord* w = lookup(number, "mmi_window_scroll_up:");
    if (!w) return 1;
    return mmi_put_window_top_line(number, std::max(w->top_line - derived_scroll_height(*w), 0));
}

int mmi_window_scroll_down(int number) {
    WindowRecord* w = lookup(number, "mmi_window_scroll_down:");
    if (!w) return 1;
    // The last line sits at the bottom of the window when top_line has this value. With 25 lines
    // and a height of 9 it is 16, so repeated calls go 0, 7, 14, 16 and then stay; a window that
    // fits entirely gives 0.
    const int last_top = std::max(w->number_lines - derived_height(*w), 0);
    const int top = std::max(std::min(w->top_line + derived_scroll_height(*w), last_top), 0);
    return mmi_put_window_top_line(number, top);
}

int mmi_windows_modified_all() {
    for (auto& slot : table().slots) {
        if (!slot) continue;
        // Set directly instead of through mark, which would hide each displayed window and so
        // paint its stale background onto the blanked screen.
        slot->modified |= window_modified::ALL;
        // The screen under the windows has just been blanked: what was saved
        // there is stale and must not come back when a window is hidden.
        slot->displayed = 0;
        slot->saved.reset();
    }
    return 0;
}

int mmi_put_current_window(int number) {
    table().current = number;
    return 0;
}

int mmi_get_current_window(int& number) {
    number = table().current;
    return 0;
}

// Plain properties.

int mmi_get_window_displayed(int number, int& flag) {
    WindowRecord* w = lookup(number, "mmi_get_window_displayed:");
    if (!w) return 1;
    flag = w->displayed;
    return 0;
}

// Changes the flag alone; nothing is painted or put back. mark and mmi_window_remove rely on it to
// decide whether a window must be hidden.
int mmi_put_window_displayed(int number, int flag) {
    WindowRecord* w = lookup(number, "mmi_put_window_displayed:");
    if (!w) return 1;
    w->displayed = flag;
    return 0;
}

int mmi_get_window_displayable(int number, int& flag) {
    WindowRecord* w = lookup(number, "mmi_get_window_displayable:");
    if (!w) return 1;
    flag = w->displayable;
    return 0;
}

int mmi_put_window_displayable(int number, int flag) {
    WindowRecord* w = lookup(number, "mmi_put_window_displayable:");
    if (!w) return 1;
    w->displayable = flag;
    return 0;
}

int mmi_get_window_type(int number, int& type) {
    WindowRecord* w = lookup(number, "mmi_get_window_type:");
    if (!w) return 1;
    type = w->type;
    return 0;
}

// The colours chosen from the old type at creation stay in place.
int mmi_put_window_type(int number, int type) {
    WindowRecord* w = lookup(number, "mmi_put_window_type:");
    if (!w) return 1;
    w->type = type;
    return 0;
}

int mmi_get_window_border_colour(int number, int& colour) {
    WindowRecord* w = lookup(number, "mmi_get_window_border_colour:");
    if (!w) return 1;
    colour = w->border_colour;
    return 0;
}

int mmi_put_window_border_colour(int number, int colour) {
    WindowRecord* w = lookup(number, "mmi_put_window_border_colour:");
    if (!w) return 1;
    if (w->border_colour != colour) {
        w->border_colour = colour;
        mark(number, *w, window_modified::BORDER);
    }
    return 0;
}

int mmi_get_window_has_header(int number, int& flag) {
    WindowRecord* w = lookup(number, "mmi_get_window_has_header:");
    if (!w) return 1;
    flag = w->has_header;
    return 0;
}

int mmi_put_window_has_header(int number, int flag) {
    WindowRecord* w = lookup(number, "mmi_put_window_has_header:");
    if (!w) return 1;
    if (w->has_header != flag) {
        w->has_header = flag;
        mark(number, *w, window_modified::HEADER);
    }
    return 0;
}

int mmi_get_window_header(int number, std::string& text) {
    WindowRecord* w = lookup(number, "mmi_get_window_header:");
    if (!w) return 1;
    text.assign(cut(std::string_view(w->header.data(), w->header.size()), MMI_WINDOW_TEXT));
    return 0;
}

int mmi_put_window_header(int number, std::string_view text) {
    WindowRecord* w = lookup(number, "mmi_put_window_header:");
    if (!w) return 1;
    // Cut before the comparison below, so putting the same overlong header twice counts as no
    // change.
    text = cut(text, MMI_WINDOW_TEXT);
    // The header flag follows the text: an empty text takes the header away.
    w->has_header = text.empty() ? 0 : 1;
    if (std::string_view(w->header.data(), w->header.size()) != text) {
        width_bookkeeping(number, *w, static_cast<int>(text.size()));
        w->header.assign(text.data(), text.size());
        mark(number, *w, window_modified::ALL);
    }
    return 0;
}

int mmi_get_window_header_colour(int number, int& colour) {
    WindowRecord* w = lookup(number, "mmi_get_window_header_colour:");
    if (!w) return 1;
    colour = w->header_colour;
    return 0;
}

int mmi_put_window_header_colour(int number, int colour) {
    WindowRecord* w = lookup(number, "mmi_put_window_header_colour:");
    if (!w) return 1;
    if (w->header_colour != colour) {
        w->header_colour = colour;
        mark(number, *w, window_modified::HEADER);
    }
    return 0;
}

int mmi_get_window_number_line(int number, int& lines) {
    WindowRecord* w = lookup(number, "mmi_get_window_number_line:");
    if (!w) return 1;
    lines = w->number_lines;
    return 0;
}

int mmi_put_window_number_lines(int number, int lines) {
    WindowRecord* w = lookup(number, "mmi_put_window_number_lines:");
    if (!w) return 1;
    // Values outside the range are pulled to the nearest limit, not refused. Lines dropped by a
    // smaller number keep their text, which shows again if the number is raised.
    lines = std::clamp(lines, 0, MMI_WINDOW_LINES);
    if (w->number_lines != lines) {
        w->number_lines = lines;
        mark(number, *w, window_modified::LINES);
    }
    return 0;
}

// Lines.

int check_window_line(int number, int line) {
    WindowRecord* w = lookup(number, "check_window_line:");
    if (!w) return 1;
    if (!valid_line(line)) {
        mmi_derror_message("check_window_line: Illegal window line %d", line);
        return 1;
    }
    if (line > w->number_lines) {
        mmi_derror_message("check_window_line: Illegal window line 0 <= %d < %d", line, w->number_lines);
        return 1;
    }
    return 0;
}

int mmi_get_window_line(int number, int line, std::string& text) {
    // Cleared before the checks, so the caller gets an empty text on failure as well as for a line
    // that has none.
    text.clear();
    if (check_window_line(number, line)) {
        mmi_derror_message("mmi_get_window_line:");
        return 1;
    }
    const WindowLine& l = line_of(*table().slots[static_cast<std::size_t>(number)], line);
    if (l.text) text.assign(cut(std::string_view(l.text->data(), l.text->size()), MMI_WINDOW_TEXT));
    return 0;
}

// Formats and stores one line. Unlike the getters it accepts a line beyond the present number of
// lines and raises that number to include it; lines skipped on the way stay without text.
int mmi_put_window_line(int number, int line, const char* format, ...) {
    WindowRecord* w = lookup(number, "mmi_put_window_line:");
    if (!w) return 1;
    if (!valid_line(line)) {
        mmi_derror_message("mmi_put_window_line: line %d", line);
        return 1;
    }
    char buffer[513];
    va_list ap;
    va_start(ap, format);
    // Formatting finishes before the stored text is replaced. At most 512 characters are kept
    // here, and the cut below reduces them to MMI_WINDOW_TEXT.
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    const std::string_view text = cut(buffer, MMI_WINDOW_TEXT);
    // A text wider than any before it can hide a displayed window at this point, because its frame
    // no longer fits.
    width_bookkeeping(number, *w, static_cast<int>(text.size()));
    if (line + 1 > w->number_lines) w->number_lines = std::min(line + 1, MMI_WINDOW_LINES);
    WindowLine& l = line_of(*w, line);
    l.text = make_tracked<TrackedString>(text.data(), text.size());
    l.modified = 1;
    w->modified |= window_modified::MARKED_LINES;
    return 0;
}

int mmi_get_window_line_justify(int number, int line, int& code) {
    if (check_window_line(number, line)) {
        mmi_derror_message("mmi_get_window_justify: Illegal window line %d", line);
        return 1;
    }
    code = line_of(*table().slots[static_cast<std::size_t>(number)], line).justify;
    return 0;
}

int mmi_put_window_line_justify(int number, int line, int code) {
    if (!valid_number(number) || !table().slots[static_cast<std::size_t>(number)] || !valid_line(line)) {
        mmi_derror_message("mmi_put_window_line_justify:");
        return 1;
    }
    WindowRecord& w = *table().slots[static_cast<std::size_t>(number)];
    WindowLine& l = line_of(w, line);
    l.justify = code;
    l.modified = 1;
    w.modified |= window_modified::MARKED_LINES;
    return 0;
}

int mmi_get_window_line_colour(int number, int line, int& colour) {
    if (check_window_line(number, line)) {
        mmi_derror_message("mmi_get_window_line_colour:");
        return 1;
    }
    colour = line_of(*table().slots[static_cast<std::size_t>(number)], line).colour;
    return 0;
}

int mmi_put_window_line_colour(int number, int line, int colour) {
    if (!valid_number(number) || !table().slots[static_cast<std::size_t>(number)] || !valid_line(line)) {
        mmi_derror_message("mmi_put_window_line_colour:");
        return 1;
    }
    WindowRecord& w = *table().slots[static_cast<std::size_t>(number)];
    WindowLine& l = line_of(w, line);
    if (l.colour != colour) {
        l.colour = colour;
        l.modified = 1;
        w.modified |= window_modified::MARKED_LINES;
    }
    return 0;
}

// Geometry.

int mmi_get_window_width(int number, int& width) {
    WindowRecord* w = lookup(number, "mmi_get_window_width:");
    if (!w) return 1;
    width = derived_width(*w);
    return 0;
}

int mmi_put_window_width(int number, int width) {
    WindowRecord* w = lookup(number, "mmi_put_window_width:");
    if (!w) return 1;
    // Out of range is an error here and leaves the width alone, whereas mmi_put_window_height
    // adjusts its value to fit.
    if (width < 0 || width > MMI_WINDOW_TEXT) {
        mmi_derror_message("mmi_put_window_width:");
        return 1;
    }
    if (w->width != width) {
        w->width = width;
        mark(number, *w, window_modified::ALL);
    }
    return 0;
}

int mmi_get_window_full_width(int number, int& width) {
    WindowRecord* w = lookup(number, "mmi_get_window_full_width:");
    if (!w) return 1;
    width = derived_full_width(*w);
    return 0;
}

// Sets the text width from the outer width: 30 gives 26, or 24 for a scrolling window. Height and
// lines should be set first, as the scroll bar is counted by their state at the time of the call.
// An outer width of 4 without a scroll bar gives 0, the automatic width.
int mmi_put_window_full_width(int number, int width) {
    WindowRecord* w = lookup(number, "mmi_put_window_full_width:");
    if (!w) return 1;
    if (mmi_put_window_width(number, width - 4 - (scrollable(*w) ? 2 : 0))) {
        mmi_derror_message("mmi_put_window_full_width:");
        return 1;
    }
    return 0;
}

int mmi_get_window_max_width(int number, int& width) {
    WindowRecord* w = lookup(number, "mmi_get_window_max_width:");
    if (!w) return 1;
    width = w->max_width;
    return 0;
}

// Can also lower the value, for instance before shorter texts are put; the next wider text raises
// it again.
int mmi_put_window_max_width(int number, int width) {
    WindowRecord* w = lookup(number, "mmi_put_window_max_width:");
    if (!w) return 1;
    if (w->max_width != width) {
        w->max_width = width;
        mark(number, *w, window_modified::ALL);
    }
    return 0;
}

int mmi_get_window_height(int number, int& height) {
    WindowRecord* w = lookup(number, "mmi_get_window_height:");
    if (!w) return 1;
    height = derived_height(*w);
    return 0;
}

int mmi_put_window_height(int number, int height) {
    WindowRecord* w = lookup(number, "mmi_put_window_height:");
    if (!w) return 1;
    // Every negative height is stored as -1, the one value derived_height takes as automatic.
    if (height < 0) height = -1;
    if (height > MMI_WINDOW_MAX_HEIGHT) height = MMI_WINDOW_MAX_HEIGHT;
    if (w->height != height) {
        w->height = height;
        mark(number, *w, window_modified::ALL);
    }
    return 0;
}

int mmi_get_window_full_height(int number, int& height) {
    WindowRecord* w = lookup(number, "mmi_get_window_full_height:");
    if (!w) return 1;
    height = derived_full_height(*w);
    return 0;
}

// Sets the number of text rows from the outer height: 12 gives 10, or 8 with a header. An outer
// height too small for border and header comes out negative and so makes the height automatic.
int mmi_put_window_full_height(int number, int height) {
    WindowRecord* w = lookup(number, "mmi_put_window_full_height:");
    if (!w) return 1;
    if (mmi_put_window_height(number, height - 2 - (w->has_header ? 2 : 0))) {
        mmi_derror_message("mmi_put_window_full_height:");
        return 1;
    }
    return 0;
}

int mmi_get_window_position(int number, int& row, int& column) {
    WindowRecord* w = lookup(number, "mmi_get_window_position:");
    if (!w) return 1;
    derived_position(*w, row, column);
    return 0;
}

int mmi_put_window_position(int number, int row, int column) {
    WindowRecord* w = lookup(number, "mmi_put_window_position:");
    if (!w) return 1;
    if (w->row != row || w->column != column) {
        w->row = row;
        w->column = column;
        mark(number, *w, window_modified::ALL);
    }
    return 0;
}

int mmi_get_window_full_position(int number, int& row, int& column) {
    WindowRecord* w = lookup(number, "mmi_get_window_full_position:");
    if (!w) return 1;
    derived_position(*w, row, column);
    // With a header the corner is 3 rows above the first text line, otherwise 1: text at row 12
    // under a header gives corner row 9.
    row -= 1 + (w->has_header ? 2 : 0);
    column -= 1;
    return 0;
}

// Reverse of mmi_get_window_full_position: corner row 5 is stored as 8 with a header and as 6
// without. The header should be put first, because a later change of it does not correct the
// stored row.
int mmi_put_window_full_position(int number, int row, int column) {
    WindowRecord* w = lookup(number, "mmi_put_window_full_position:");
    if (!w) return 1;
    // Row 0 asks for centring and a negative column is a justification code, so neither may be
    // shifted.
    if (row != 0) row += w->has_header ? 3 : 1;
    if (column > 0) column += 1;
    if (mmi_put_window_position(number, row, column)) {
        mmi_derror_message("mmi_put_window_full_position:");
        return 1;
    }
    return 0;
}

int mmi_get_window_top_line(int number, int& line) {
    WindowRecord* w = lookup(number, "mmi_get_window_top_line:");
    if (!w) return 1;
    line = w->top_line;
    return 0;
}

// Stores the line without a range check; the two scroll functions limit it before they call.
int mmi_put_window_top_line(int number, int line) {
    WindowRecord* w = lookup(number, "mmi_put_window_top_line:");
    if (!w) return 1;
    if (w->top_line != line) {
        w->top_line = line;
        mark(number, *w, window_modified::LINES);
    }
    return 0;
}

int mmi_get_window_scroll_height(int number, int& lines) {
    WindowRecord* w = lookup(number, "mmi_get_window_scroll_height:");
    if (!w) return 1;
    lines = derived_scroll_height(*w);
    return 0;
}

int mmi_put_window_scroll_height(int number, int lines) {
    WindowRecord* w = lookup(number, "mmi_put_window_scroll_height:");
    if (!w) return 1;
    if (w->scroll_height != lines) {
        w->scroll_height = lines;
        mark(number, *w, window_modified::SCROLL);
    }
    return 0;
}

int mmi_get_scroll_bar_position(int number, int& row, int& column) {
    WindowRecord* w = lookup(number, "mmi_get_scroll_bar_position:");
    if (!w) return 1;
    derived_position(*w, row, column);
    column += derived_width(*w) + 3;
    return 0;
}

int mmi_get_window_scrollable(int number, int& flag) {
    WindowRecord* w = lookup(number, "mmi_get_window_scrollable:");
    if (!w) return 1;
    flag = scrollable(*w) ? 1 : 0;
    return 0;
}

int mmi_get_window_buffer(int number, TrackedBlock*& buffer, int& row, int& column, int& height, int& width) {
    WindowRecord* w = lookup(number, "mmi_get_window_buffer:");
    if (!w) return 1;
    buffer = &w->saved;
    row = w->saved_row;
    column = w->saved_column;
    height = w->saved_height;
    width = w->saved_width;
    return 0;
}

int mmi_put_window_buffer(int number, TrackedBlock buffer, int row, int column, int height, int width) {
    WindowRecord* w = lookup(number, "mmi_put_window_buffer:");
    if (!w) return 1;
    w->saved = std::move(buffer);
    w->saved_row = row;
    w->saved_column = column;
    w->saved_height = height;
    w->saved_width = width;
    return 0;
}

// Modification markers.

int get_window_modified(int number, int& flags) {
    WindowRecord* w = lookup(number, "get_window_modified:");
    if (!w) return 1;
    flags = w->modified;
    return 0;
}

int put_window_modified(int number, int flags) {
    WindowRecord* w = lookup(number, "put_window_modified:");
    if (!w) return 1;
    // Adds to the flags already set. Passing exactly ALL also hides a displayed window, as any
    // change of size does.
    mark(number, *w, flags);
    return 0;
}

// Clears the flags of the window and of every line together, including lines beyond number_lines,
// so no old line mark is left to cause a repaint later.
int window_not_modified(int number) {
    WindowRecord* w = lookup(number, "window_not_modified:");
    if (!w) return 1;
    w->modified = 0;
    for (auto& line : w->lines) line.modified = 0;
    return 0;
}

int get_window_line_modified(int number, int line, int& flag) {
    if (check_window_line(number, line)) {
        mmi_derror_message("get_window_line_modified:");
        return 1;
    }
    flag = line_of(*table().slots[static_cast<std::size_t>(number)], line).modified;
    return 0;
}

int put_window_line_modified(int number, int line) {
    if (check_window_line(number, line)) {
        mmi_derror_message("put_window_line_modified:");
        return 1;
    }
    WindowRecord& w = *table().slots[static_cast<std::size_t>(number)];
    line_of(w, line).modified = 1;
    // The window must carry this bit too, so that the marked line can be noticed from the window's
    // flags alone.
    w.modified |= window_modified::MARKED_LINES;
    return 0;
}
