// Painting the form page and the menu window of the current frame.
#include "screen/paint.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "platform/screen.h"
#include "screen/colour.h"
#include "screen/keywait.h"
#include "screen/message.h"
#include "screen/render.h"
#include "screen/window.h"

namespace {

// Paints the current form page and keeps the menu window in step with the menu model, writing
// through the colour and window calls into the cell buffer. A refresh enters at
// mmi_paint_form_layer, which paints the page as its modification marks ask and then places the
// menu window. Page painting takes a snapshot of the marks, paints what they select and clears
// them, so a second pass with no new marks paints nothing. The menu half relies on a line map that
// mmi_menu_put_option fills while the window is built; placing, highlighting and recolouring look
// lines up in it. The highlight, the focus flag and that map live in one shared state object.
constexpr int NO_OPTION = 255;

struct PaintState {
    int highlighted = NO_OPTION;
    int focus = 1;
    // The reverse map of the menu window: the option on each line, -1 none.
    std::array<int, MMI_WINDOW_LINES> line_option{};
    // Option 0 is a valid option, so the zeroes left by the plain initialiser would claim it for
    // each line; -1 marks the lines as empty.
    PaintState() { line_option.fill(-1); }
};

// The object is built on the first call, so use from another file's start-up code does not depend
// on initialisation order.
PaintState& state() {
    static PaintState s;
    return s;
}

// The kind stays 0 if the call leaves it alone, and then neither the FRAME_FORM nor the FRAME_MENU
// test holds.
int frame_kind() {
    int kind = 0;
    mmi_get_frame_kind(kind);
    return kind;
}

int screen_columns() {
    int columns = platform::SCREEN_COLUMNS, rows = platform::SCREEN_ROWS;
    mmi_get_screen_size(columns, rows);
    return columns;
}

int screen_rows() {
    int columns = platform::SCREEN_COLUMNS, rows = platform::SCREEN_ROWS;
    mmi_get_screen_size(columns, rows);
    return rows;
}

// Writes the text into the line from the index on, cutting what runs past its end.
void place_text(std::string& line, int index, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Signed arithmetic keeps a negative index negative: from index -2 the first two
        // characters are dropped and the third lands in cell 0. In an 80-cell line, "abcd" at
        // index 78 leaves just "ab".
        const long at = static_cast<long>(index) + static_cast<long>(i);
        if (at >= 0 && at < static_cast<long>(line.size())) line[static_cast<std::size_t>(at)] = text[i];
    }
}

void paint_at(int row, int column, int entry, const std::string& text) {
    // The colour entry has to be set first, because the text is written with whatever colour is
    // current at that moment.
    mmi_colour_entry(entry);
    // Windows (a combined frame's menu, a text window) may lie over the page.
    mmi_screen_text_below_windows(row, column, text);
}

// An item whose level equals the user's level is still painted; at user level 1 an item of level 2
// is left out. A suppressed item goes only while the suppression flag is on.
bool left_out(int status, int level) {
    if (mmi_get_user_level() < level) return true;
    return (status & fstatus::SUPPRESSED) && mmi_get_suppression_flag();
}

// ---- Page ---------------------------------------------------------------------

// The page title from column 2, the form title ending in the last column but one.
void paint_title(std::string_view form_title, std::string_view page_title, int page, int pages) {
    const int columns = screen_columns();
    std::string line(static_cast<std::size_t>(std::max(columns, 0)), ' ');
    place_text(line, 1, page_title);
    const int length = static_cast<int>(form_title.size());
    // Written second, so a form title that meets a long page title overwrites it. With 80 columns
    // and 10 characters it starts at index 69 and ends at index 78, leaving the last column blank.
    place_text(line, std::max(columns - length - 1, 0), form_title);
    mmi_put_title_text(line);
    // Pages count from 0 in the form model and from 1 in the footer.
    if (pages >= 2) mmi_put_footer_page(page + 1, pages);
}

void paint_bullet(const Bullet& bullet) {
    // A bullet left out touches no cells, whereas a hidden one goes on to paint blanks over its
    // place.
    if (left_out(bullet.status, bullet.level)) return;
    const int visibility = bullet.status & fstatus::VISIBILITY;
    std::string text(bullet.prompt);
    int entry = colour_entry::BULLET;
    if (visibility == fstatus::GREYED) entry = colour_entry::BULLET_NOT_ENTERABLE;
    if (visibility == fstatus::HIDDEN) {
        entry = colour_entry::BLANK;
        // Blanks of the same length erase text that an earlier, visible state of the bullet may
        // have left on the screen.
        text.assign(text.size(), ' ');
    }
    paint_at(bullet.row, bullet.column, entry, text);
}

// A field that is never entered (access 0: a computed value, a total) is
// painted as one that cannot be entered, so that only what can be typed into
// has the look of a field.
bool not_enterable(const Field& field) {
    return (field.status & fstatus::VISIBILITY) == fstatus::GREYED || field.access == 0;
}

void paint_prompt(const Field& field) {
    const int visibility = field.status & fstatus::VISIBILITY;
    std::string text(field.prompt);
    int entry = colour_entry::PROMPT;
    if (not_enterable(field)) entry = colour_entry::PROMPT_NOT_ENTERABLE;
    // Tested after the enterable check so that hidden wins: a hidden field of access 0 is blanked,
    // not shown in the dimmed colour.
    if (visibility == fstatus::HIDDEN) {
        entry = colour_entry::BLANK;
        text.assign(text.size(), ' ');
    }
    paint_at(field.prompt_row, field.prompt_column, entry, text);
}

// Builds one string of constant width for the field: a leading blank, the value, the unit and
// padding. Since the width does not depend on the value, painting a short value also wipes the
// rest of a longer earlier one.
void paint_content(const Field& field, bool current) {
    std::string text = " ";
    int option_visibility = fstatus::SHOWN;
    if (field.type == 'O') {
        const auto at = static_cast<std::size_t>(std::clamp(field.options.current, 0, FIELD_OPTIONS_MAX));
        const FieldOption& option = field.options.entries[at];
        text += option.text;
        option_visibility = option.status & fstatus::VISIBILITY;
    } else if (field.status & fstatus::MASKED) {
        // One star per character of the content. Option fields are handled by the branch before,
        // so the MASKED bit has no effect on them.
        text.append(static_cast<std::size_t>(std::max(field.content.length, 0)), '*');
    } else {
        text += field.content.text;
    }
    const auto length = static_cast<std::size_t>(std::max(field.length, 0));
    // The extra place is the leading blank; a value longer than the field loses its right end.
    if (text.size() > length + 1) text.resize(length + 1);
    // A unit stands one blank after the value (at the field's end while it
    // is empty); the blanks a short value leaves follow the unit, so the
    // field keeps its width.
    const char* unit = field.type == 'M' ? "MHz " : (field.type == 'H' || field.type == 'T') ? "Hz " : "";
    // For type 'M' and length 5 the width is 5 + 2 + 4 = 11. The value 12.5 gives " 12.5 MHz "
    // with 10 characters and one blank of padding; an empty field gives 7 blanks and then the
    // unit, again 11.
    const std::size_t width = length + 2 + std::strlen(unit);
    while (*unit && text.size() > 1 && text.back() == ' ') text.pop_back();
    // More than one character means that something is left of the value after its trailing blanks
    // were dropped, so one blank separates it from the unit. Otherwise the field is padded to its
    // full length first.
    if (*unit && text.size() > 1) text += ' ';
    else text.resize(length + 2, ' ');
    text += unit;
    text.resize(width, ' ');

    // The colour is chosen in order of strength: hidden, not enterable, then the option or plain
    // field colours. A field of access 0 therefore does not take the current-field colour even
    // when it is the current one.
    const int visibility = field.status & fstatus::VISIBILITY;
    int entry = 0;
    if (visibility == fstatus::HIDDEN) {
        entry = colour_entry::BLANK;
        text.assign(text.size(), ' ');
    } else if (not_enterable(field)) {
        entry = colour_entry::FIELD_NOT_ENTERABLE;
    } else if (field.type == 'O') {
        // A greyed option makes an otherwise enterable field look not enterable, except on the
        // current field, where a colour of its own keeps the position visible.
        const bool unchoosable = option_visibility == fstatus::GREYED;
        if (current) entry = unchoosable ? colour_entry::OPTION_CURRENT_UNCHOOSABLE : colour_entry::OPTION_CURRENT;
        else entry = unchoosable ? colour_entry::FIELD_NOT_ENTERABLE : colour_entry::FIELD;
    } else {
        entry = current ? colour_entry::FIELD_CURRENT : colour_entry::FIELD;
    }
    // One column separates prompt and content. A prompt at column 5 with length 10 ends in column
    // 14, the content string starts in column 16 with its blank, and the value itself starts in
    // column 17.
    paint_at(field.prompt_row, field.prompt_column + field.prompt_length + 1, entry, text);
}

// ---- Menu window ------------------------------------------------------------

int menu_window() {
    // The callers test for a negative number, so -1 has to survive when no menu window is found.
    int number = -1;
    mmi_find_window_of_type(window_type::MENU_WINDOW, number);
    return number;
}

// The line of an option in the menu window, -1 when it has none there.
int line_of(int option) {
    int line = -1;
    if (mmi_get_menu_option_line(option, line) || line < 0 || line >= MMI_WINDOW_LINES) return -1;
    // The line kept in the menu model can outlast the window it was given for. It counts only if
    // the window's own map names the same option, and mmi_menu_window_remove empties that map.
    return state().line_option[static_cast<std::size_t>(line)] == option ? line : -1;
}

int line_colour(int option) {
    int visibility = mattr::SHOWN;
    mmi_get_menu_option_visibility(option, visibility);
    int entry = visibility == mattr::GREYED ? colour_entry::MENU_UNCHOOSABLE : colour_entry::MENU_OPTION;
    // The highlight wins over the greyed colour. Callers that want the plain colour of an option
    // must take the highlight off it in the state first.
    if (option == state().highlighted) entry = colour_entry::MENU_CURRENT;
    int word = 0;
    mmi_get_colour_word(entry, word);
    return word;
}

bool has_choosable_option() {
    int options = 0;
    mmi_get_menu_number_options(options);
    for (int option = 0; option < options; ++option)
        if (mmi_menu_option_selectable(option)) return true;
    return false;
}

// Places the text window at the top and the menu window under it, both centred.
void stack_with_text_window(int menu, int text) {
    const int rows = screen_rows();
    int t = 0, m = 0;
    mmi_get_window_full_height(text, t);
    mmi_get_window_full_height(menu, m);
    // The menu keeps its height and the text window gives way. With 25 rows, a text of 18 and a
    // menu of 8, the text is cut to 15 and fills rows 2 to 16, and the menu fills rows 17 to 24,
    // above the footer.
    if (t + m >= rows - 2) {
        mmi_put_window_full_height(text, rows - m - 2);
        t = rows - m - 2;
    }
    mmi_put_window_full_position(text, 2, justify::CENTRE);
    // The spare rows are split above and below the menu. With 25 rows, a text of 5 and a menu of
    // 8, the menu starts at (25 - 13 - 2) / 2 + 5 + 2 = 12.
    mmi_put_window_full_position(menu, (rows - (t + m) - 2) / 2 + t + 2, justify::CENTRE);
}

}  // namespace

void mmi_paint_reset() { state() = PaintState{}; }

int mmi_put_form_focus(int flag) {
    // Reduced to 0 or 1 so that two different non-zero flags count as the same focus and cause no
    // repaint.
    flag = flag ? 1 : 0;
    if (flag == state().focus) return 0;
    state().focus = flag;
    // The current field changes colour with the focus.
    int pages = 0, page = 0, field = -1, fields = 0;
    mmi_get_number_pages(pages);
    mmi_get_current_page(page);
    // The mark is set only for a field that exists; on a form without pages or without a current
    // field just the flag changes, and the status is still 0.
    if (page >= 0 && page < pages && mmi_get_page_current_field(page, field) == 0 &&
        mmi_get_page_number_fields(page, fields) == 0 && field >= 0 && field < fields)
        put_field_content_modified(page, field);
    return 0;
}

int mmi_get_form_focus(int& flag) {
    flag = state().focus;
    return 0;
}

int mmi_paint_page() {
    int number_pages = 0, page_number = 0;
    mmi_get_number_pages(number_pages);
    mmi_get_current_page(page_number);
    if (number_pages <= 0 || page_number < 0 || page_number >= number_pages) {
        // With no page to paint the request is dropped here, so it does not stay pending.
        form_not_modified(formbits::ALL_PAGES);
        return 0;
    }
    Page* page = nullptr;
    if (mmi_get_page_record(page_number, page) || !page) return 1;

    int screen_bits = 0, form_bits = 0, page_bits = 0;
    get_screen_modified(screen_bits);
    get_form_modification(form_bits);
    get_page_modification(page_number, page_bits);

    // What to paint: everything (8), the whole page (32), or what the page bits mark.
    int value = page_bits | (form_bits & formbits::TITLE);
    // A full repaint replaces the collected bits with one bit, and the sections below each test
    // for it. Without that, a page with both a layout mark and single field marks would mix the
    // two ways of painting.
    if ((screen_bits & screen_modified::ALL) || (form_bits & formbits::ALL_PAGES)) value = formbits::ALL_PAGES;
    else if (page_bits & pagebits::LAYOUT) value = pagebits::LAYOUT;
    const bool everything = (value & (formbits::ALL_PAGES | pagebits::LAYOUT)) != 0;
    // The refresh cycle has already blanked the form area when the whole
    // screen is marked; otherwise the old layout goes first.
    if (everything && !(screen_bits & screen_modified::ALL)) mmi_screen_clear_form_area();

    // This follows the clearing of the form area, which wipes the page indicator from the footer;
    // paint_title puts it back.
    if (value & (formbits::ALL_PAGES | formbits::TITLE | pagebits::LAYOUT | pagebits::TITLE)) {
        std::string form_title;
        mmi_get_form_title(form_title);
        // This stores the title text and marks it. The refresh cycle writes the line itself, after
        // the form layer has been painted.
        paint_title(form_title, page->title, page_number, number_pages);
        form_not_modified(formbits::TITLE);
        page_not_modified(page_number, pagebits::TITLE);
    }

    if (value & (pagebits::BULLETS | pagebits::LAYOUT | formbits::ALL_PAGES)) {
        const bool marked_only = !everything;
        const int bullets = std::clamp(page->number_bullets, 0, PAGE_BULLETS_MAX);
        for (int b = 0; b < bullets; ++b) {
            Bullet& bullet = page->bullets[static_cast<std::size_t>(b)];
            if (marked_only && !bullet.modified) continue;
            paint_bullet(bullet);
            // Cleared even when the bullet was left out, so a later change of level or suppression
            // needs a new mark to bring it up.
            bullet.modified = 0;
        }
        page_not_modified(page_number, pagebits::BULLETS);
    }

    if (value & (pagebits::FIELDS | pagebits::LAYOUT | formbits::ALL_PAGES)) {
        const bool marked_only = !everything;
        const int fields = std::clamp(page->number_fields, 0, PAGE_FIELDS_MAX);
        const bool focus = state().focus != 0;
        for (int f = 0; f < fields; ++f) {
            Field& field = page->fields[static_cast<std::size_t>(f)];
            const bool content = !marked_only || field.content_modified;
            // Content and prompt carry separate marks, so typing in a field need not repaint its
            // prompt.
            const bool prompt = !marked_only || field.prompt_modified;
            if (!content && !prompt) continue;
            // The access number serves as the level here, so a field above the user's level is
            // passed over although its marks are cleared.
            if (!left_out(field.status, field.access)) {
                if (content) paint_content(field, focus && page->current_field == f);
                if (prompt) paint_prompt(field);
            }
            field.content_modified = 0;
            field.prompt_modified = 0;
        }
        page_not_modified(page_number, pagebits::FIELDS);
    }
    form_not_modified(formbits::ALL_PAGES);
    page_not_modified(page_number, pagebits::LAYOUT);
    return 0;
}

int mmi_paint_page_all() {
    put_form_modification(formbits::ALL_PAGES);
    return mmi_paint_page();
}

std::string mmi_form_mode_text() {
    constexpr int kInsertText = 7;
    constexpr int kOverwriteText = 8;
    // Without a form or without the focus there is no typing mode to show. The footer leaves the
    // place out when it gets an empty string.
    if (!(frame_kind() & FRAME_FORM) || !state().focus) return {};
    int mode = 0;
    mmi_get_insert_mode(mode);
    TrackedString text;
    if (mmi_get_text("mmi\\mmitext", mode ? kInsertText : kOverwriteText, text) != 0) return {};
    std::string line(text.data(), text.size());
    // Keeps the first line of the text. Without a line break the search returns npos, and erasing
    // from there would throw; the minimum turns it into an erase at the end, which removes
    // nothing.
    line.erase(std::min(line.find('\n'), line.size()));
    return line;
}

int mmi_field_cursor() {
    const int kind = frame_kind();
    int page_number = 0, number_pages = 0, field = -1, number_fields = 0;
    mmi_get_number_pages(number_pages);
    mmi_get_current_page(page_number);
    bool placed = false;
    if ((kind & FRAME_FORM) && state().focus && page_number >= 0 && page_number < number_pages &&
        mmi_get_page_current_field(page_number, field) == 0 &&
        mmi_get_page_number_fields(page_number, number_fields) == 0 && field >= 0 && field < number_fields) {
        int row = 0, column = 0, offset = 0;
        if (mmi_get_field_position(page_number, field, row, column) == 0 &&
            mmi_get_field_cursor_offset(page_number, field, offset) == 0) {
            // LAST_VISIBLE brings back the underline or block that was shown last. The model
            // counts rows and columns from 1 and the buffer from 0: column 20 with offset 3 puts
            // the cursor at buffer column 23.
            mmi_cursor_state(cursor_state::LAST_VISIBLE);
            // Past the leading blank of the content.
            platform::screen().gotoxy(std::max(column + offset + 1, 1) - 1, std::max(row, 1) - 1);
            placed = true;
        }
    }
    // A failure in any of the checks above ends here, so the cursor does not stay on a field that
    // has lost the focus.
    if (!placed) mmi_cursor_state(cursor_state::HIDDEN);
    return 0;
}

// ---- Menu window ----------------------------------------------------------------

int mmi_menu_window_remove() {
    const int number = menu_window();
    // The highlight and the map are emptied even when there is no window, so that no stale line is
    // found after a new one is built.
    state().highlighted = NO_OPTION;
    state().line_option.fill(-1);
    if (number < 0) return 0;
    return mmi_window_remove(number);
}

int mmi_menu_window_build() {
    mmi_menu_window_remove();
    int number = -1;
    if (mmi_window_create(window_type::MENU_WINDOW, number)) return 1;

    int options = 0;
    mmi_get_menu_number_options(options);
    int lines = 0, choosable = 0;
    for (int option = 0; option < options && lines < MMI_WINDOW_LINES; ++option) {
        if (!mmi_menu_option_shown(option)) continue;
        mmi_menu_put_option(option, lines++, -1);
        // Only a line that can be chosen makes the menu usable: an option that
        // is visible but suppressed counts as little as a dimmed one.
        if (mmi_menu_option_selectable(option)) ++choosable;
    }
    int rows = 0;
    mmi_get_menu_rows(rows);
    // With fewer rows than lines the window becomes a view that mmi_menu_window_place scrolls.
    if (rows < lines) mmi_put_window_height(number, rows);
    state().highlighted = NO_OPTION;

    if (lines > 0 && choosable > 0) return 0;
    mmi_menu_window_remove();
    if (frame_kind() == FRAME_COMBINED) return 0;
    // With the layer off, a refresh from here on skips mmi_paint_form_layer and does not try to
    // paint the unusable menu.
    mmi_form_layer(0);
    forms_system_error(lines == 0 ? 41 : 42);
    return 1;
}

int mmi_menu_put_option(int option, int line, int visibility) {
    const int number = menu_window();
    // The menu model may change while no menu window is up; that is no error, and the window picks
    // the change up when it is built.
    if (number < 0) return 0;
    if (visibility == -1 && mmi_get_menu_option_visibility(option, visibility)) return 1;
    if (line == -1) {
        line = line_of(option);
        if (line < 0) return 0;  // not on the window
    }
    if (line < 0 || line >= MMI_WINDOW_LINES) return 1;
    // The model and the map must both name this line, since line_of accepts an option only where
    // the two agree.
    if (mmi_put_menu_option_line(option, line)) return 1;
    state().line_option[static_cast<std::size_t>(line)] = option;
    std::string text;
    mmi_get_menu_option_text(option, text);
    // Put as plain text: a per-cent sign in an option shows as itself.
    mmi_put_window_line(number, line, "%s", text.c_str());
    int entry = visibility == mattr::GREYED ? colour_entry::MENU_UNCHOOSABLE : colour_entry::MENU_OPTION;
    // Rewriting the highlighted line, for instance after a change of its text, must not lose the
    // highlight.
    if (option == state().highlighted) entry = colour_entry::MENU_CURRENT;
    int word = 0;
    mmi_get_colour_word(entry, word);
    mmi_put_window_line_colour(number, line, word);
    return 0;
}

int mmi_menu_window_place() {
    const int number = menu_window();
    if (number < 0) return 0;
    // Comes before the current option is read below, so the highlight follows whatever this call
    // leaves as current.
    mmi_first_menu_option();

    const int kind = frame_kind();
    // In a combined frame the top line belongs to the form, so the menu title goes into the
    // window's header; a plain menu frame gets it from mmi_menu_title_line.
    if (kind == FRAME_COMBINED) {
        std::string title;
        mmi_get_menu_title(title);
        mmi_put_window_header(number, title);
    }

    int row = MENU_AUTOMATIC, column = MENU_AUTOMATIC;
    mmi_get_menu_position(row, column);
    int text = -1;
    mmi_find_window_of_type(window_type::TEXT_WINDOW, text);
    // A position given by the menu wins over stacking under a text window, and centring is the
    // last resort.
    if (row != MENU_AUTOMATIC) mmi_put_window_full_position(number, row, column);
    else if (text >= 0) stack_with_text_window(number, text);
    else mmi_put_window_full_position(number, 0, justify::CENTRE);

    int current = 0;
    mmi_get_menu_current_option(current);
    PaintState& s = state();
    if (s.highlighted != current && s.highlighted != NO_OPTION) {
        const int old = s.highlighted;
        // Taken off before the colour is worked out, because line_colour gives the highlight
        // colour to whichever option the state names.
        s.highlighted = NO_OPTION;
        const int old_line = line_of(old);
        if (old_line >= 0) mmi_put_window_line_colour(number, old_line, line_colour(old));
    }
    const int line = line_of(current);
    // The current option may have no line, for example when it is hidden; then no line is
    // highlighted and the view stays where it is.
    if (line < 0) {
        s.highlighted = NO_OPTION;
        return 0;
    }
    s.highlighted = current;
    mmi_put_window_line_colour(number, line, line_colour(current));

    int top = 0, height = 0;
    mmi_get_window_top_line(number, top);
    mmi_get_window_height(number, height);
    if (line < top) mmi_put_window_top_line(number, line);
    else if (height > 0 && line >= top + height) mmi_put_window_top_line(number, line - height + 1);
    return 0;
}

int mmi_menu_line_option(int line) {
    if (line < 0 || line >= MMI_WINDOW_LINES) return -1;
    return state().line_option[static_cast<std::size_t>(line)];
}

int mmi_menu_highlighted_option() { return state().highlighted; }

int mmi_menu_title_line() {
    const int columns = screen_columns();
    std::string line(static_cast<std::size_t>(std::max(columns, 0)), ' ');
    std::string title, right;
    mmi_get_menu_title(title);
    mmi_get_menu_prompt(right);
    place_text(line, 1, title);
    // With 80 columns a prompt of 10 characters starts at index 68 and ends in column 78, one
    // column further left than a form title would.
    place_text(line, std::max(columns - static_cast<int>(right.size()) - 2, 0), right);
    return mmi_put_title_text(line);
}

// The form layer's part of the refresh cycle.
void mmi_paint_form_layer() {
    const int kind = frame_kind();
    if (kind & FRAME_FORM) mmi_paint_page();
    if (kind & FRAME_MENU) {
        // Read after the page is painted, because a layout repaint clears the form area and so
        // marks the whole screen; the menu window then has to react in the same pass.
        int screen_bits = 0;
        get_screen_modified(screen_bits);
        const bool whole_screen = (screen_bits & screen_modified::ALL) != 0;
        // A hot-key frame empties the window table; the menu window comes
        // back with the repaint that follows it.
        if (whole_screen && menu_window() < 0 && has_choosable_option()) mmi_menu_window_build();
        if (whole_screen && kind == FRAME_MENU) mmi_menu_title_line();
        // Runs on each pass, marked or not, so that the highlight, position and scrolling follow
        // the menu model.
        mmi_menu_window_place();
    }
}
