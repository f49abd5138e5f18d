// Painting the text screen. All output goes into the platform's cell buffer:
// the current colour (as the colour sequences of the console would leave it)
// is the attribute of the cells written next, and the refresh cycle shows the
// buffer through the screen backend.
#include "screen/render.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include "platform/clock.h"
#include "platform/screen.h"
#include "screen/colour.h"
#include "screen/window.h"
#include "shell/program.h"
#include "shell/flags.h"

namespace {

// Keeps the text screen's shared state (current colour, title, footer, prompt, cursor, clock and
// modification bits) and paints it into the platform's cell buffer. Callers store text and set
// marks; mmi_screen_refresh then paints the form layer, the windows, the title and the footer in
// that order, places the cursor and presents the buffer. Prompts and the clock present at once
// without waiting for a refresh. A window saves the cells beneath it before it is drawn and gives
// them back when hidden, so page text painted later has to be routed into those saved cells. Rows
// and columns count from 1 in this interface and from 0 in the buffer.
constexpr int TITLE_LENGTH = 80;
constexpr int FOOTER_LENGTH = 79;
// The left text fills footer indexes 1 to 32, so with one blank after it the next text can begin
// at index 34.
constexpr int FOOTER_LEFT_LENGTH = 32;
constexpr int CLOCK_END_COLUMN = 78;  // the clock ends in this column (from 1)

// The initial values are the state after start-up; mmi_screen_init assigns a fresh object, which
// also drops the notice, the status provider and the window save order.
struct RenderState {
    int columns = platform::SCREEN_COLUMNS;
    int rows = platform::SCREEN_ROWS;
    int half_columns = platform::SCREEN_COLUMNS / 2;
    int half_rows = platform::SCREEN_ROWS / 2;
    int foreground = 8;
    int background = 0;
    int flags = 0;
    // Marks collect here through put_screen_modified until a refresh paints them and sets the
    // field to 0.
    int modified = 0;
    std::string title = std::string(TITLE_LENGTH, ' ');
    std::string footer = std::string(FOOTER_LENGTH, ' ');
    int cursor = cursor_state::HIDDEN;
    // What LAST_VISIBLE stands for; hiding the cursor leaves it alone, so the shape comes back.
    int last_visible = cursor_state::UNDERLINE;
    bool clock_set = false;
    // The start of the minute shown, not the moment it was written, so the clock turns over on the
    // full minute.
    std::time_t clock_minute = 0;
    int clock_start = -1;  // where the clock text begins in the footer, -1 none
    int page_start = -1;   // the same for the page indicator
    int page_length = 0;
    std::string notice;  // the notice that outlasts whole-screen repaints
    FooterStatus status = nullptr;
    bool title_has_status = false;  // the title was painted for a screen without its footer line
    // When each window last saved the screen under it: of two windows over
    // one cell, the earlier one holds what lies beneath both.
    std::array<unsigned long, MMI_WINDOWS> saved_at{};
    unsigned long saves = 0;
};

RenderState& state() {
    static RenderState s;
    return s;
}

platform::ScreenBuffer& buffer() { return platform::screen(); }

// The attribute that the current colour gives: foreground 8 is normal white,
// 0 to 7 bright; backgrounds 0 to 7.
unsigned char current_attr() {
    const RenderState& s = state();
    if (s.foreground == 8) return platform::make_attr(7, s.background, false);
    return platform::make_attr(s.foreground & 7, s.background & 7, true);
}

void apply_colour() { buffer().set_attr(current_attr()); }

// Text is cut twice: at 512 characters by the local buffer, then at the limit. A negative limit
// skips the second cut.
std::string format_text(const char* format, va_list ap, int limit) {
    char text[513];
    std::vsnprintf(text, sizeof text, format, ap);
    std::string out(text);
    if (limit >= 0 && out.size() > static_cast<std::size_t>(limit)) out.resize(static_cast<std::size_t>(limit));
    return out;
}

// Positions below 1 are moved to 1. The attribute is set again from the state for each write, so
// the buffer's own attribute need not be trusted to be current.
void write_at(int row, int column, std::string_view text) {
    buffer().gotoxy(std::max(column, 1) - 1, std::max(row, 1) - 1);
    apply_colour();
    buffer().put_text(text);
}

// The footer's status cut to `room` columns: a data file's name loses its
// beginning, but the unsaved mark in front of it stays; a marked text that is
// no file name ("*not saved") is never cut into other words: the mark stays alone.
std::string status_in_room(std::string text, int room) {
    // An empty text leaves here too when there is room, which is what lets front() below run on a
    // text that has a character.
    if (room <= 0 || static_cast<int>(text.size()) <= room) return text;
    const bool marked = text.front() == '*';
    if (!marked) return text.substr(text.size() - static_cast<std::size_t>(room));
    if (text.find('.') == std::string::npos || room == 1) return "*";
    // The mark takes one of the columns: "*survey.dat" in a room of 8 becomes "*vey.dat". Without
    // the mark, "survey.dat" in a room of 7 becomes "vey.dat".
    return "*" + text.substr(text.size() - static_cast<std::size_t>(room - 1));
}

// The title line; where the footer line cannot be seen (a terminal of 24
// lines) the status text of the footer stands on it too, between the left
// text and the right one, two blanks from the right one and cut on the left
// to the room there.
std::string title_with_status() {
    const RenderState& s = state();
    // Works on a copy, so the status does not become part of the stored title and is fetched anew
    // at each painting.
    std::string title = s.title;
    if (!s.status || platform::screen_backend().shows_last_row()) return title;
    std::string text = s.status();
    const std::size_t last = title.find_last_not_of(' ');
    int begin = 1;
    int end = static_cast<int>(title.size()) - 1;
    if (last != std::string::npos) {
        // Walks back to the start of the last text; two blanks in a row, or a blank in the first
        // cell, count as its boundary, while single blanks inside a title do not.
        std::size_t right = last;
        while (right > 0 && !(title[right - 1] == ' ' && (right < 2 || title[right - 2] == ' '))) --right;
        const std::size_t left_end = right > 0 ? title.find_last_not_of(' ', right - 1) : std::string::npos;
        // Nothing but blanks stands before the last text, so the line holds one text and the
        // status may use what follows it.
        if (left_end == std::string::npos) {
            begin = static_cast<int>(last) + 3;  // one text only: the status goes right of it
        } else {
            begin = static_cast<int>(left_end) + 3;
            // The end is exclusive. With the left text ending at index 10 and the right one
            // starting at 69, the status may use indexes 13 to 66, which leaves two blanks on
            // either side.
            end = static_cast<int>(right) - 2;
        }
    }
    const int room = end - begin;
    if (room <= 0 || text.empty()) return title;
    text = status_in_room(std::move(text), room);
    // Set flush against the right end of the room; a short status leaves its spare blanks on the
    // left.
    title.replace(static_cast<std::size_t>(end) - text.size(), text.size(), text);
    return title;
}

void paint_title() {
    mmi_colour_entry(colour_entry::TITLE);
    write_at(1, 1, title_with_status());
    // mmi_screen_refresh compares this with the terminal after presenting, to notice that the last
    // row has come into view or gone.
    state().title_has_status = !platform::screen_backend().shows_last_row();
}

// The top line as a prompt: blank, the text centred.
void paint_prompt(int entry, std::string_view text) {
    RenderState& s = state();
    // While this flag is set, a refresh with only a title mark does not paint over the prompt.
    s.flags |= screen_flag::PROMPT;
    mmi_colour_entry(entry);
    mmi_screen_clear_area(1, 1, 1, s.columns);
    const std::string copy(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(s.columns))));
    // The text goes through "%s" so that a per-cent sign in it shows as itself. The cut above
    // keeps it within one row.
    mmi_screen_text(1, justify::CENTRE, "%s", copy.c_str());
}

// The footer with the typing mode of a form just after the left text (or
// the page indicator), and the status text from there to the clock, one
// blank on either side of each.
std::string footer_with_status() {
    const RenderState& s = state();
    // The typing mode and status go into a copy; the stored footer holds only the left text, page
    // indicator and clock.
    std::string footer = s.footer;
    // Whichever reaches further right counts. With the page indicator at index 35 and 11
    // characters long, the next text begins at 47, not at 34.
    int begin = std::max(1 + FOOTER_LEFT_LENGTH + 1, s.page_start >= 0 ? s.page_start + s.page_length + 1 : 0);
    const int end = (s.clock_start >= 0 ? s.clock_start : CLOCK_END_COLUMN) - 1;  // the clock text starts with a blank
    if (s.flags & screen_flag::FORM_LAYER) {
        const std::string mode = mmi_form_mode_text();
        // A mode text that would run into the clock is dropped whole, not cut.
        if (!mode.empty() && begin + static_cast<int>(mode.size()) <= end) {
            footer.replace(static_cast<std::size_t>(begin), mode.size(), mode);
            begin += static_cast<int>(mode.size()) + 1;
        }
    }
    if (!s.status) return footer;
    std::string text = s.status();
    // With the next free index at 47 and the clock starting at 56, the end is 55 and a status gets
    // 8 columns, indexes 47 to 54.
    const int room = end - begin;
    if (room <= 0 || text.empty()) return footer;
    text = status_in_room(std::move(text), room);
    const std::size_t at = static_cast<std::size_t>(end) - text.size();
    if (at + text.size() <= footer.size()) footer.replace(at, text.size(), text);
    return footer;
}

void paint_footer() {
    mmi_colour_entry(colour_entry::FOOTER);
    write_at(state().rows, 1, footer_with_status());
}

// Changes the stored footer and not the screen; the caller marks or paints it. Characters past the
// end, or with a negative start, are dropped.
void put_into_footer(int start, std::string_view text) {
    std::string& footer = state().footer;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto at = static_cast<std::size_t>(start) + i;
        if (start >= 0 && at < footer.size()) footer[at] = text[i];
    }
}

void blank_footer_from(int start, int length) {
    if (start >= 0 && length > 0) put_into_footer(start, std::string(static_cast<std::size_t>(length), ' '));
}

// Writes the clock text into the footer so that it ends in column 78.
void write_clock(std::time_t now) {
    RenderState& s = state();
    // The old text goes first, because a shorter new one starts further right and would leave the
    // old beginning standing.
    if (s.clock_start >= 0) blank_footer_from(s.clock_start, CLOCK_END_COLUMN - s.clock_start);
    const std::string text = mmi_clock_text(now);
    // A text of 22 characters starts at index 56 and ends at index 77, which is column 78.
    s.clock_start = std::max(CLOCK_END_COLUMN - static_cast<int>(text.size()), 0);
    put_into_footer(s.clock_start, text);
    // Rounds down to the full minute: 125 gives 120. The second remainder keeps that true for
    // times before the epoch, where -5 gives -60 and not 0.
    s.clock_minute = now - ((now % 60) + 60) % 60;
    s.clock_set = true;
}

bool in_debug_mode() { return mmi_run_flags().debug != 0; }

// The cursor and its state around an operation that moves the cursor.
struct CursorKeeper {
    int state_before = cursor_state::HIDDEN;
    int column = 0;
    int row = 0;
    CursorKeeper() {
        mmi_get_cursor_state(state_before);
        // The position must be read before hiding, because hiding moves the cursor away.
        column = buffer().cursor_column();
        row = buffer().cursor_row();
        mmi_cursor_state(cursor_state::HIDDEN);
    }
    ~CursorKeeper() {
        mmi_cursor_state(state_before);
        // Set after the state, and only for a visible cursor; a hidden one stays where hiding has
        // parked it.
        if (state_before != cursor_state::HIDDEN) buffer().gotoxy(column, row);
    }
};

void send_foreground(int foreground) { state().foreground = foreground & 0x0F; }

void send_background(int background) { state().background = background & 0x0F; }

// Returns exactly `width` characters, cutting a longer text on the right, so that writing a line
// covers what stood there before.
std::string line_field(std::string_view text, int width, int justify_code) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    std::string field(w, ' ');
    std::size_t offset = 0;
    switch (justify_code) {
        case justify::LEFT: offset = 0; break;
        case justify::RIGHT: offset = w - text.size(); break;
        case justify::CENTRE: offset = (w - text.size()) / 2; break;
        default:
            // A code of 0 or more outside the named ones is an indent, limited so that the whole
            // text fits: "abc" in a width of 10 with code 9 starts at 7.
            offset = justify_code >= 0 ? std::min(static_cast<std::size_t>(justify_code), w - text.size()) : 0;
            break;
    }
    field.replace(offset, text.size(), text);
    return field;
}

}  // namespace

int mmi_screen_init() {
    RenderState& s = state();
    s = RenderState{};
    s.columns = platform::SCREEN_COLUMNS;
    s.rows = platform::SCREEN_ROWS;
    s.half_columns = s.columns / 2;
    s.half_rows = s.rows / 2;
    buffer().clear_rect(0, 0, s.columns - 1, s.rows - 1, 0x07);
    buffer().set_attr(0x07);
    mmi_cursor_state(cursor_state::HIDDEN);
    platform::screen_present();
    return 0;
}

int mmi_get_screen_size(int& columns, int& rows) {
    columns = state().columns;
    rows = state().rows;
    return 0;
}

// Low-level output.

int mmi_screen_text(int row, int column, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string text = format_text(format, ap, state().columns);
    va_end(ap);
    // A negative column is a justification code. A centred text of 20 characters on 80 columns
    // gets the offset 30 and so starts in column 31; an unknown code starts in column 1.
    if (column < 0) {
        const int length = static_cast<int>(text.size());
        int offset = 0;
        if (column == justify::CENTRE) offset = (state().columns - length) / 2;
        else if (column == justify::RIGHT) offset = state().columns - length;
        column = offset + 1;
    }
    write_at(row, column, text);
    return 0;
}

// Paints text as if the windows were not there: cells outside them go to the screen, covered ones
// into the saved background, so they appear when the window is hidden. The text is split cell by
// cell, since one row can pass under several windows.
int mmi_screen_text_below_windows(int row, int column, std::string_view text) {
    // A justification code (centred, right) places the text on the screen
    // width, as mmi_screen_text does.
    if (column < 0) {
        const int length = static_cast<int>(text.size());
        int offset = 0;
        if (column == justify::CENTRE) offset = (state().columns - length) / 2;
        else if (column == justify::RIGHT) offset = state().columns - length;
        column = offset + 1;
    }
    // Points into the window records, so an entry is good only for this call, while no window is
    // hidden or removed.
    struct Covering {
        TrackedBlock* saved;
        int row, column, height, width;
        unsigned long order;
    };
    std::array<Covering, MMI_WINDOWS> covering{};
    std::size_t count = 0;
    for (int number = 0; number < MMI_WINDOWS; ++number) {
        int exists = 0, displayed = 0;
        if (mmi_window_exists(number, exists) || !exists) continue;
        if (mmi_get_window_displayed(number, displayed) || !displayed) continue;
        Covering c{};
        if (mmi_get_window_buffer(number, c.saved, c.row, c.column, c.height, c.width) || !c.saved) continue;
        // One leading byte plus two bytes per cell, as mmi_screen_save_area lays them out: 3 rows
        // of 10 columns need 61 bytes.
        const std::size_t needed = 1 + static_cast<std::size_t>(std::max(c.height, 0)) *
                                           static_cast<std::size_t>(std::max(c.width, 0)) * 2;
        // A block smaller than its stated size is passed over, which keeps the index worked out
        // below inside the block.
        if (c.height <= 0 || c.width <= 0 || !*c.saved || c.saved->size() < needed) continue;
        c.order = state().saved_at[static_cast<std::size_t>(number)];
        covering[count++] = c;
    }
    row = std::max(row, 1);
    column = std::max(column, 1);
    // Without a displayed window the text can go out in one piece.
    if (count == 0) {
        write_at(row, column, text);
        return 0;
    }
    // Fixed before the loop: covered cells are stored directly and do not pass through write_at,
    // so they need the attribute that it would have used.
    const unsigned char attr = current_attr();
    // Runs of cells outside every window go to the screen; a cell under a
    // window goes into the saved background of the lowest window over it.
    std::size_t run_start = 0;
    // Writes the open cells collected since run_start, up to but not including `end`; an empty run
    // writes nothing.
    auto flush = [&](std::size_t end) {
        if (end > run_start)
            write_at(row, column + static_cast<int>(run_start), text.substr(run_start, end - run_start));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = column + static_cast<int>(i);
        const Covering* lowest = nullptr;
        for (std::size_t k = 0; k < count; ++k) {
            const Covering& w = covering[k];
            if (row < w.row || row >= w.row + w.height || c < w.column || c >= w.column + w.width) continue;
            // A window drawn later saved the earlier window's cells as its background. Text stored
            // there would cover the earlier window once the later one is hidden, so the oldest
            // save receives it.
            if (!lowest || w.order < lowest->order) lowest = &w;
        }
        if (!lowest) continue;
        flush(i);
        // The covered cell itself belongs to no run, so the next one starts after it.
        run_start = i + 1;
        unsigned char* cells = lowest->saved->data();
        // For a window at row 5, column 10 and 20 wide, the cell at row 6, column 12 has the index
        // 1 + (1 * 20 + 2) * 2 = 45.
        const std::size_t at = 1 +
                               (static_cast<std::size_t>(row - lowest->row) * static_cast<std::size_t>(lowest->width) +
                                static_cast<std::size_t>(c - lowest->column)) *
                                   2;
        cells[0] = 0;  // no longer one uniform blank area
        cells[at] = attr;
        cells[at + 1] = static_cast<unsigned char>(text[i]);
    }
    // The last run has no covered cell after it to trigger its output.
    flush(text.size());
    return 0;
}

int mmi_screen_colour(int colour) {
    // The low byte is the foreground and the next one the background: 0x0108 sets normal white on
    // background 1.
    const int foreground = colour & 0xFF;
    const int background = (colour >> 8) & 0xFF;
    // Normal white resets the background on the console, which is why the
    // background goes out again after it.
    send_foreground(foreground);
    send_background(background);
    apply_colour();
    return 0;
}

int mmi_get_screen_colour(int& foreground, int& background) {
    foreground = state().foreground;
    background = state().background;
    return 0;
}

int mmi_screen_clear_area(int top, int left, int bottom, int right) {
    if (left >= right) return 0;
    const int background = state().background;
    // These two backgrounds clear with a fixed attribute in one call; other backgrounds are filled
    // with blanks in the current colour, row by row.
    if (background == 0 || background == 7) {
        buffer().clear_rect(left - 1, top - 1, right - 1, bottom - 1, background == 0 ? 0x07 : 0x70);
        return 0;
    }
    const std::string blanks(static_cast<std::size_t>(right - left + 1), ' ');
    for (int row = top; row <= bottom; ++row) write_at(row, left, blanks);
    return 0;
}

int mmi_screen_box(int left, int top, int right, int bottom, std::string_view chars) {
    // The nine characters are three for the top edge, three for the rows between and three for the
    // bottom edge, each as left, middle and right.
    if (chars.size() < 9) return 1;
    // From column 10 to column 20 there are 9 cells between the two corners.
    const int inner = std::max(right - left - 1, 0);
    auto edge = [&](int row, char first, char middle, char last) {
        std::string text(1, first);
        text.append(static_cast<std::size_t>(inner), middle);
        text += last;
        write_at(row, left, text);
    };
    edge(top, chars[0], chars[1], chars[2]);
    // A box of one row is its top edge alone.
    if (top == bottom) return 0;
    for (int row = top + 1; row < bottom; ++row) {
        // A '.' in the middle means that the inside keeps what it shows; only the two sides are
        // written.
        if (chars[4] == '.') {
            write_at(row, left, std::string(1, chars[3]));
            write_at(row, right, std::string(1, chars[5]));
        } else {
            std::string text(1, chars[3]);
            text.append(static_cast<std::size_t>(inner), chars[4]);
            text += chars[5];
            write_at(row, left, text);
        }
    }
    edge(bottom, chars[6], chars[7], chars[8]);
    return 0;
}

int mmi_screen_frame(int left, int top, int right, int bottom, int flags) {
    // Bit 2 asks for the inside to be cleared, in the current colour, before the border goes on.
    if (flags & 2) mmi_screen_clear_area(top, left, bottom, right);
    return mmi_screen_box(left, top, right, bottom, MMI_FRAME_CHARS);
}

// Stores a flag byte followed by attribute and character of each cell, row by row.
// mmi_screen_restore_area and mmi_screen_text_below_windows read the same layout, so the three
// have to change together. An empty area resets the block and returns 1.
int mmi_screen_save_area(int top, int left, int bottom, int right, TrackedBlock& saved) {
    const int height = bottom - top + 1;
    const int width = right - left + 1;
    if (height <= 0 || width <= 0) {
        saved.reset();
        return 1;
    }
    // The loop moves the cursor through the area; the keeper hides it and brings it back at the
    // end.
    CursorKeeper keeper;
    saved.resize(1 + static_cast<std::size_t>(height) * static_cast<std::size_t>(width) * 2);
    unsigned char* out = saved.data();
    bool blank = true;
    const platform::Cell first = buffer().cell(left - 1, top - 1);
    std::size_t at = 1;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            buffer().gotoxy(column - 1, row - 1);
            const platform::Cell cell = buffer().cell(column - 1, row - 1);
            out[at++] = cell.attr;
            out[at++] = cell.ch;
            // The flag holds only for blanks that share one attribute, since a restore then fills
            // the whole area with the first cell's attribute.
            if (cell.ch != ' ' || cell.attr != first.attr) blank = false;
        }
    }
    out[0] = blank ? 1 : 0;
    return 0;
}

int mmi_screen_restore_area(int top, int left, int bottom, int right, const TrackedBlock& saved) {
    const int height = bottom - top + 1;
    const int width = right - left + 1;
    if (height <= 0 || width <= 0) return 1;
    const std::size_t needed = 1 + static_cast<std::size_t>(height) * static_cast<std::size_t>(width) * 2;
    // A missing or too small block leaves the screen untouched and returns 1.
    if (!saved || saved.size() < needed) return 1;
    CursorKeeper keeper;
    const unsigned char* in = saved.data();
    if (in[0] == 1) {
        // One clear brings back a uniformly blank area.
        mmi_screen_colour(colour::word(1, 7));
        // The byte after the flag is the attribute of the first cell, which stands for the whole
        // area here.
        buffer().clear_rect(left - 1, top - 1, right - 1, bottom - 1, in[1]);
        return 0;
    }
    std::size_t at = 1;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            buffer().gotoxy(column - 1, row - 1);
            // The block holds the attribute first and the cell takes the character first, hence
            // the crossed indexes.
            buffer().set_cell(column - 1, row - 1, platform::Cell{in[at + 1], in[at]});
            at += 2;
        }
    }
    return 0;
}

// Windows.

namespace {

// Where a window stands and how it looks, as its record holds it.
struct WindowLook {
    int row = 0, column = 0, full_row = 0, full_column = 0, full_height = 0, full_width = 0;
    int width = 0, height = 0, lines = 0, border = 0, has_header = 0, scrollable = 0;
    // Last row and column are inclusive: a window at row 5 with a full height of 4 ends in row 8.
    int bottom() const { return full_row + full_height - 1; }
    int right() const { return full_column + full_width - 1; }
};

WindowLook window_look(int number, int height) {
    WindowLook w;
    w.height = height;
    mmi_get_window_position(number, w.row, w.column);
    mmi_get_window_full_position(number, w.full_row, w.full_column);
    mmi_get_window_full_height(number, w.full_height);
    mmi_get_window_full_width(number, w.full_width);
    mmi_get_window_width(number, w.width);
    mmi_get_window_number_line(number, w.lines);
    mmi_get_window_border_colour(number, w.border);
    mmi_get_window_has_header(number, w.has_header);
    mmi_get_window_scrollable(number, w.scrollable);
    return w;
}

// The frame of a window: the screen under it saved (hiding the window puts
// it back), the border, the header with its separator, the scroll bar's rail.
void draw_window_frame(int number, const WindowLook& w) {
    const int bottom = w.bottom();
    const int right = w.right();
    int displayed = 0;
    mmi_get_window_displayed(number, displayed);
    // A window that is already up must give back the screen first; otherwise the save below would
    // take its own old picture for the background.
    if (displayed) mmi_window_hide(number);
    TrackedBlock saved;
    // Saved before anything of the frame is drawn, and handed to the window's record together with
    // the area it came from.
    mmi_screen_save_area(w.full_row, w.full_column, bottom, right, saved);
    mmi_put_window_buffer(number, std::move(saved), w.full_row, w.full_column, w.full_height, w.full_width);
    // Numbers the saves in rising order, so that the window which saved first can be told among
    // several over one cell.
    state().saved_at[static_cast<std::size_t>(number)] = ++state().saves;

    mmi_screen_colour(w.border);
    mmi_screen_frame(w.full_column, w.full_row, right, bottom, 2);
    if (w.has_header) {
        std::string separator(1, '\303');
        separator.append(static_cast<std::size_t>(std::max(w.full_width - 2, 0)), '\304');
        separator += '\264';
        write_at(w.full_row + 2, w.full_column, separator);
        std::string header;
        int header_colour = 0;
        mmi_get_window_header(number, header);
        mmi_get_window_header_colour(number, header_colour);
        const int space = std::max(w.full_width - 2, 0);
        // The header is cut to the space between the side borders and then centred: 10 characters
        // in a window 30 wide have a space of 28 and start 9 cells in.
        if (static_cast<int>(header.size()) > space) header.resize(static_cast<std::size_t>(space));
        mmi_screen_colour(header_colour);
        write_at(w.full_row + 1, w.full_column + 1 + (space - static_cast<int>(header.size())) / 2, header);
        // The header had its own colour; the scroll rail below is drawn in the border's again.
        mmi_screen_colour(w.border);
    }
    if (w.scrollable) {
        const int bar = right - 2;
        // The rail hangs from the separator under a header, or from the top border when there is
        // no header.
        const int first = w.has_header ? w.full_row + 2 : w.full_row;
        write_at(first, bar, "\302");
        for (int r = first + 1; r < bottom; ++r) write_at(r, bar, "\263");
        write_at(bottom, bar, "\301");
    }
}

// The lines of a window from its top line, which moves up where the last
// line would leave rows empty: every line when `flags` has LINES, else only
// the lines marked modified. Returns the top line.
int draw_window_lines(int number, const WindowLook& w, int flags) {
    int top = 0;
    mmi_get_window_top_line(number, top);
    if (w.height <= 0) return top;
    if (w.lines < w.height + top) {
        top = std::max(w.lines - w.height, 0);
        mmi_put_window_top_line(number, top);
    }
    for (int line = top; line < top + w.height; ++line) {
        int marked = 0;
        if (!(flags & window_modified::LINES)) {
            // In a partial redraw, rows without a line behind them are skipped before their mark
            // is asked for.
            if (!(flags & window_modified::MARKED_LINES) || line >= w.lines) continue;
            get_window_line_modified(number, line, marked);
            if (!marked) continue;
        }
        std::string text;
        int colour = w.border, code = justify::LEFT;
        // Rows past the last line (an explicit height above the number of
        // lines) have no line behind them and show blanks.
        if (line < w.lines) {
            mmi_get_window_line(number, line, text);
            mmi_get_window_line_colour(number, line, colour);
            mmi_get_window_line_justify(number, line, code);
        }
        mmi_screen_colour(colour);
        // One blank on either side of the text makes the written row two cells wider than the
        // window's text width.
        write_at(w.row + line - top, w.column, " " + line_field(text, w.width, code) + " ");
    }
    return top;
}

}  // namespace

int mmi_window_draw(int number) {
    int exists = 0;
    if (mmi_window_exists(number, exists) || !exists) return 0;
    int height = 0, flags = 0;
    if (mmi_get_window_height(number, height) || get_window_modified(number, flags)) return 1;
    // Nothing is marked, so the window stays as it is on the screen.
    if (flags == 0) return window_not_modified(number);

    const WindowLook w = window_look(number, height);
    if (flags & (window_modified::BORDER | window_modified::HEADER | window_modified::SCROLL)) {
        draw_window_frame(number, w);
        // Drawing the frame cleared the inside, so each visible row has to be written again,
        // marked or not.
        flags |= window_modified::LINES;
    }
    // The returned top line counts from here on, because drawing may have moved it; the arrows
    // depend on it.
    const int top = draw_window_lines(number, w, flags);
    if (w.scrollable) {
        int arrow_row = 0, arrow_column = 0;
        mmi_get_scroll_bar_position(number, arrow_row, arrow_column);
        mmi_screen_colour(w.border);
        // The upper arrow shows when lines are hidden above, the lower one when some remain below:
        // with top 0, height 6 and 10 lines just the lower one. A blank erases an arrow that no
        // longer applies.
        write_at(arrow_row, arrow_column, top > 0 ? "\036" : " ");
        write_at(w.row + w.height - 1, arrow_column, top + w.height < w.lines ? "\037" : " ");
    }

    window_not_modified(number);
    // Set once the saved background is in place; from then on text painted beneath is routed into
    // it.
    mmi_put_window_displayed(number, 1);
    mmi_screen_clock();
    return 0;
}

int mmi_window_draw_all() {
    // Windows are visited by rising number, so where two overlap and both are redrawn, the higher
    // number ends up on top.
    for (int number = 0; number < MMI_WINDOWS; ++number) {
        int exists = 0;
        if (mmi_window_exists(number, exists) == 0 && exists) mmi_window_draw(number);
    }
    return 0;
}

int mmi_window_hide(int number) {
    int displayed = 0;
    if (mmi_get_window_displayed(number, displayed)) return 1;
    if (!displayed) return 0;
    TrackedBlock* saved = nullptr;
    int row = 0, column = 0, height = 0, width = 0;
    mmi_get_window_buffer(number, saved, row, column, height, width);
    // The background goes back while the record still owns the block; the next call replaces it
    // with an empty one.
    if (saved && *saved) mmi_screen_restore_area(row, column, row + height - 1, column + width - 1, *saved);
    mmi_put_window_buffer(number, TrackedBlock(), 0, 0, 0, 0);
    mmi_put_window_displayed(number, 0);
    // Shown again only as a whole: frame, header and every line.
    put_window_modified(number, window_modified::ALL);
    return 0;
}

// The screen as a whole.

int mmi_screen_refresh() {
    RenderState& s = state();
    const bool form_layer = (s.flags & screen_flag::FORM_LAYER) != 0;
    if (form_layer) {
        // The form area is blanked before the page is painted. mmi_paint_page sees the same mark
        // and does not blank it a second time.
        if (s.modified & screen_modified::ALL) mmi_screen_clear_form_area();
        mmi_paint_form_layer();
    }
    mmi_window_draw_all();
    // Tested on the live state and not on a copy: a layout repaint in the form layer may have
    // marked the whole screen just now, and title and footer must follow in this cycle.
    if (s.modified & screen_modified::ALL) {
        paint_title();
        s.flags &= ~screen_flag::PROMPT;  // the title has just replaced any prompt
        // Painting the notice sets the PROMPT flag again, which keeps the later steps from putting
        // the title over it.
        if (!s.notice.empty()) paint_prompt(colour_entry::TOP_PROMPT, s.notice);
    } else if ((s.modified & screen_modified::TITLE) && !(s.flags & screen_flag::PROMPT)) {
        paint_title();
    }
    if (s.modified & (screen_modified::ALL | screen_modified::FOOTER)) {
        paint_footer();
        // Without the footer line its status stands on the title line.
        if (!platform::screen_backend().shows_last_row() && !(s.flags & screen_flag::PROMPT)) paint_title();
    }
    // Placed after all the painting, since each write moves the cursor.
    if (form_layer) mmi_field_cursor();
    else mmi_cursor_state(cursor_state::HIDDEN);
    s.modified = 0;
    platform::screen_present();
    // The terminal may have changed its size in the present: the title
    // follows at once.
    if (s.title_has_status == platform::screen_backend().shows_last_row() && !(s.flags & screen_flag::PROMPT)) {
        // The cursor already stands in its place, and painting the title would carry it off.
        CursorKeeper keeper;
        paint_title();
        platform::screen_present();
    }
    return 0;
}

int mmi_screen_clear() {
    mmi_colour_entry(colour_entry::BLANK);
    mmi_screen_clear_area(1, 1, state().rows, state().columns);
    // The windows have vanished from the screen along with the rest, so they and the screen are
    // marked for a full repaint at the next refresh.
    mmi_windows_modified_all();
    put_screen_modified(screen_modified::ALL);
    return 0;
}

int mmi_screen_clear_form_area() {
    RenderState& s = state();
    mmi_colour_entry(colour_entry::BLANK);
    // Row 1 and the last row are spared; the title and footer have their own painting.
    mmi_screen_clear_area(2, 1, s.rows - 1, s.columns);
    mmi_windows_modified_all();
    put_screen_modified(screen_modified::ALL);
    // Of the footer only the left text is kept. The page indicator comes back when the page title
    // is painted.
    const std::string left = s.footer.substr(1, FOOTER_LEFT_LENGTH);
    s.footer.assign(FOOTER_LENGTH, ' ');
    s.footer.replace(1, left.size(), left);
    s.page_start = -1;
    s.page_length = 0;
    // Forgotten before the clock is written, because the stored footer no longer holds an old
    // clock text to blank.
    s.clock_start = -1;
    write_clock(platform::clock().wall());
    return 0;
}

int mmi_screen_restore() {
    mmi_screen_clear();
    mmi_screen_colour(7);
    buffer().gotoxy(0, 0);
    mmi_cursor_state(cursor_state::UNDERLINE);
    buffer().gotoxy(0, 0);
    platform::screen_present();
    return 0;
}

int get_screen_modified(int& flags) {
    flags = state().modified;
    return 0;
}

int put_screen_modified(int flags) {
    // Marks are added to those already waiting, whereas mmi_put_screen_flags replaces the whole
    // set of flags.
    state().modified |= flags;
    return 0;
}

int mmi_get_screen_flags(int& flags) {
    flags = state().flags;
    return 0;
}

int mmi_put_screen_flags(int flags) {
    state().flags = flags;
    return 0;
}

int mmi_form_layer(int on) {
    // The footer shows the typing mode only with the form layer: a footer
    // painted while it was off (the clock during a box) is painted again.
    if (((state().flags & screen_flag::FORM_LAYER) != 0) != (on != 0)) put_screen_modified(screen_modified::FOOTER);
    if (on) state().flags |= screen_flag::FORM_LAYER;
    else state().flags &= ~screen_flag::FORM_LAYER;
    return 0;
}

// Fixed lines.

int mmi_put_title_text(std::string_view text) {
    std::string& title = state().title;
    // The stored title is kept at exactly 80 characters, which lets one write cover the whole row;
    // longer text is cut.
    title.assign(TITLE_LENGTH, ' ');
    title.replace(0, std::min<std::size_t>(text.size(), TITLE_LENGTH), text.substr(0, TITLE_LENGTH));
    put_screen_modified(screen_modified::TITLE);
    return 0;
}

int mmi_get_title_text(std::string& text) {
    text = state().title;
    return 0;
}

int mmi_put_footer_text(std::string_view text) {
    RenderState& s = state();
    s.footer.assign(FOOTER_LENGTH, ' ');
    s.footer.replace(0, std::min<std::size_t>(text.size(), FOOTER_LENGTH), text.substr(0, FOOTER_LENGTH));
    // The new text has overwritten page indicator and clock, so their remembered places must go,
    // or a later blanking would cut holes into it.
    s.page_start = -1;
    s.page_length = 0;
    s.clock_start = -1;
    put_screen_modified(screen_modified::FOOTER);
    return 0;
}

int mmi_get_footer_text(std::string& text) {
    text = state().footer;
    return 0;
}

int mmi_put_footer_left_text(std::string_view text) {
    // Padded to the full 32 characters so that a shorter text wipes the rest of a longer one.
    std::string left(FOOTER_LEFT_LENGTH, ' ');
    left.replace(0, std::min<std::size_t>(text.size(), FOOTER_LEFT_LENGTH), text.substr(0, FOOTER_LEFT_LENGTH));
    put_into_footer(1, left);
    put_screen_modified(screen_modified::FOOTER);
    return 0;
}

int mmi_put_footer_page(int page, int pages) {
    RenderState& s = state();
    // Blanked at the remembered place, before the new indicator is placed, since its length may
    // change, as from page 9 to 10.
    blank_footer_from(s.page_start, s.page_length);
    s.page_start = -1;
    s.page_length = 0;
    if (pages >= 2) {
        char text[40];
        std::snprintf(text, sizeof text, "Page %d of %d", page, pages);
        const int length = static_cast<int>(std::string_view(text).size());
        // With a half width of 40, "Page 2 of 5" has 11 characters and takes indexes 35 to 45.
        // Fewer than two pages leave the place blank.
        s.page_start = std::max(s.half_columns - length / 2, 0);
        s.page_length = length;
        put_into_footer(s.page_start, text);
    }
    put_screen_modified(screen_modified::FOOTER);
    return 0;
}

void mmi_put_footer_status(FooterStatus provider) {
    // The provider is called whenever the footer or the title needs its text, so it must stay
    // callable until it is replaced; null shows no status.
    state().status = provider;
    put_screen_modified(screen_modified::FOOTER);
}

int mmi_status_prompt_in(int entry, std::string_view text) {
    // A plain prompt ends an earlier notice; otherwise the next whole-screen repaint would bring
    // the notice back over it.
    state().notice.clear();
    paint_prompt(entry, text);
    platform::screen_present();
    return 0;
}

int mmi_status_notice(std::string_view text) {
    mmi_status_prompt_in(colour_entry::TOP_PROMPT, text);
    // Stored after the prompt is painted, because mmi_status_prompt_in empties the notice.
    state().notice.assign(
        text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(state().columns))));
    return 0;
}

const std::string& mmi_get_status_notice() { return state().notice; }

int mmi_status_prompt(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string text = format_text(format, ap, state().columns);
    va_end(ap);
    return mmi_status_prompt_in(colour_entry::TOP_PROMPT, text);
}

int mmi_status_error_prompt(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string text = format_text(format, ap, state().columns);
    va_end(ap);
    mmi_error_chirp();
    return mmi_status_prompt_in(colour_entry::TOP_ERROR_PROMPT, text);
}

int mmi_restore_title_line() {
    state().notice.clear();
    // Paints and presents at once, while mmi_prompt_key_seen leaves the title to the next refresh.
    paint_title();
    state().flags &= ~screen_flag::PROMPT;
    platform::screen_present();
    return 0;
}

int mmi_prompt_key_seen() {
    RenderState& s = state();
    s.notice.clear();
    // The title is marked only if a prompt covers it, so ordinary key presses cause no repaint.
    if (s.flags & screen_flag::PROMPT) {
        s.flags &= ~screen_flag::PROMPT;
        s.modified |= screen_modified::TITLE;
    }
    return 0;
}

// Cursor.

int mmi_cursor_state(int new_state) {
    RenderState& s = state();
    // Resolved before the switch, so the state that gets stored is a real shape and not
    // LAST_VISIBLE itself.
    if (new_state == cursor_state::LAST_VISIBLE) new_state = s.last_visible;
    switch (new_state) {
        case cursor_state::HIDDEN:
            if (in_debug_mode()) {
                // In debug mode a thin cursor stays visible in the top-left corner.
                buffer().gotoxy(0, 0);
                buffer().set_cursor_shape(platform::CursorShape::Underline);
                buffer().set_cursor_visible(true);
            } else {
                buffer().gotoxy(0, s.rows);  // parked below the last row
                buffer().set_cursor_visible(false);
            }
            break;
        case cursor_state::UNDERLINE:
            buffer().set_cursor_shape(platform::CursorShape::Underline);
            buffer().set_cursor_visible(true);
            s.last_visible = new_state;
            break;
        case cursor_state::HALF_BLOCK:
            buffer().set_cursor_shape(platform::CursorShape::Block);
            buffer().set_cursor_visible(true);
            s.last_visible = new_state;
            break;
        // An unknown state changes nothing and returns 1.
        default: return 1;
    }
    s.cursor = new_state;
    return 0;
}

int mmi_get_cursor_state(int& value) {
    value = state().cursor;
    return 0;
}

// Clock.

const char* mmi_day_suffix(int day) {
    // Takes in 11, 12 and 13, whose last digits would otherwise give st, nd and rd; 21 goes on to
    // the switch and gets st.
    if (day >= 4 && day <= 13) return "th";
    switch (day % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

std::string mmi_clock_text(std::time_t when) {
    static constexpr const char* weekdays[] = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static constexpr const char* months[] = {"January",
                                             "February",
                                             "March",
                                             "April",
                                             "May",
                                             "June",
                                             "July",
                                             "August",
                                             "September",
                                             "October",
                                             "November",
                                             "December"};
    std::tm tm{};
    // A time that cannot be converted gives an empty text, and write_clock then puts nothing into
    // the footer.
    if (!localtime_r(&when, &tm)) return {};
    char text[64];
    // The leading blank is part of the layout: footer_with_status counts on it to keep the status
    // apart from the clock. A result looks like " Monday 3rd March 9:05".
    std::snprintf(text,
                  sizeof text,
                  " %s %d%s %s %d:%02d",
                  weekdays[tm.tm_wday % 7],
                  tm.tm_mday,
                  mmi_day_suffix(tm.tm_mday),
                  months[tm.tm_mon % 12],
                  tm.tm_hour,
                  tm.tm_min);
    return text;
}

int mmi_screen_clock() {
    RenderState& s = state();
    const std::time_t now = platform::clock().wall();
    // Cheap enough to call often: with the shown minute starting at 120, a call at 179 returns
    // here and one at 180 writes the new time.
    if (s.clock_set && now - s.clock_minute < 60) return 0;
    write_clock(now);
    paint_footer();
    // Painting the footer has moved the cursor, so it is put back on the current field before the
    // screen is presented.
    if (s.flags & screen_flag::FORM_LAYER) mmi_field_cursor();
    platform::screen_present();
    return 0;
}
