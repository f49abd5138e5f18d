// The form, page, field and bullet records of the current frame and their
// attributes. The typed contents of fields are in field_contents.cpp, moving
// between fields in field_moves.cpp.
#include "forms/form.h"

#include <algorithm>
#include <string>

#include "forms/form_records.h"
#include "forms/resource.h"

namespace {

// Highest access value a field may have and still be enterable; compared in field_enterable.
int g_user_level = 1;
// Nonzero closes fields that carry the SUPPRESSED bit.
int g_suppression = 1;

}  // namespace

namespace form_records {

// The one form that every accessor works on, built on the first call. The object itself stays in
// place for the whole run; mmi_form_save and mmi_form_restore move contents out of and into it, so
// a Form reference stays good but Page, Field and Bullet pointers taken earlier do not.
Form& form() {
    static Form instance;
    return instance;
}

// Reports the name of the failing accessor and gives the status 1, so that a caller can report and
// return in one statement. As each accessor on the way out does this, a failure leaves a trail of
// names from the innermost call outwards.
int fail(const char* name) {
    forms_report("%s", name);
    return 1;
}

// Text longer than max is cut without a report. The copy is needed because a string_view does not
// own its characters.
TrackedString tracked(std::string_view text, std::size_t max) {
    return TrackedString(text.substr(0, std::min(text.size(), max)));
}

std::string plain(const TrackedString& text) { return std::string(text.data(), text.size()); }

// Silent lookup: returns null for a bad number and leaves reporting to check_page. The number must
// lie within both the page count and the vector, so a disagreement between the two cannot index
// past the end.
Page* page_at(int page) {
    Form& f = form();
    if (page < 0 || page >= f.number_pages || page >= static_cast<int>(f.pages.size())) return nullptr;
    return f.pages[static_cast<std::size_t>(page)].get();
}

// Silent like page_at. The pointer leads into the page's own array and is good as long as that
// page exists. Records at or above number_fields exist in the array but are refused.
Field* field_at(int page, int field) {
    Page* p = page_at(page);
    if (!p || field < 0 || field >= p->number_fields) return nullptr;
    return &p->fields[static_cast<std::size_t>(field)];
}

// Reporting form of page_at; record is null whenever the result is 1.
int check_page(int page, Page*& record) {
    record = page_at(page);
    if (record) return 0;
    forms_report("Illegal page number %d (%d)", page, form().number_pages);
    return 1;
}

}  // namespace form_records

using namespace form_records;

namespace {

// Sets record to null before any check, so it is null on every failure. The bullet must lie below
// number_bullets, not merely below the size of the array.
int check_bullet(int page, int bullet, Bullet*& record) {
    record = nullptr;
    Page* p = nullptr;
    if (check_page(page, p)) {
        forms_report("mmi_get_page_number_bullets");
        return 1;
    }
    if (bullet < 0 || bullet >= p->number_bullets) {
        forms_report("Illegal bullet number %d", bullet);
        forms_report("mmi_check_bullet_number");
        return 1;
    }
    record = &p->bullets[static_cast<std::size_t>(bullet)];
    return 0;
}

// Accepts option numbers 0 to 99, which fits the 100 entries. The number of options set for the
// field is not consulted, so entries can be filled before that number is put. Fields of another
// type than O are refused by mmi_get_field_option_info.
int check_option(int page, int field, int option, FieldOptions*& block) {
    if (mmi_get_field_option_info(page, field, block)) return 1;
    if (option < 0 || option > FIELD_OPTIONS_MAX) {
        forms_report("Illegal option number %d (%d %d)", option, page, field);
        return 1;
    }
    return 0;
}

}  // namespace

int mmi_get_user_level() { return g_user_level; }
// Takes effect at the next enterability test; the current field is not moved even if the new level
// closes it.
void mmi_put_user_level(int level) { g_user_level = level; }
int mmi_get_suppression_flag() { return g_suppression; }
void mmi_put_suppression_flag(int flag) { g_suppression = flag; }

// ---- Form -------------------------------------------------------------------------

int mmi_get_form_title(std::string& title) {
    title = form().title;
    return 0;
}

// Cuts the title to 80 characters and sets the TITLE bit even when the text is the same as before.
int mmi_put_form_title(std::string_view title) {
    form().title.assign(title.substr(0, std::min(title.size(), FORM_TITLE_MAX)));
    form().modification |= formbits::TITLE;
    return 0;
}

int mmi_get_form_destination(std::string& destination) {
    destination = form().destination;
    return 0;
}

// The name is cut before it is made canonical and again afterwards, since the canonical form may
// be longer than the name given. When the conversion fails the old destination stays.
int mmi_put_form_destination(std::string_view destination) {
    std::string name(destination.substr(0, std::min(destination.size(), DESTINATION_MAX)));
    std::string canonical;
    if (mmi_canonical_name(name, canonical)) return fail("mmi_put_form_destination");
    form().destination = canonical.substr(0, DESTINATION_MAX);
    return 0;
}

int mmi_get_current_page(int& page) {
    page = form().current_page;
    return 0;
}

int mmi_put_current_page(int page) {
    Form& f = form();
    // With no pages the limit is still 1, so page 0 is accepted on an empty form, matching the
    // state that mmi_reset_form leaves.
    if (page < 0 || page >= std::max(f.number_pages, 1)) {
        forms_report("Illegal page number %d (%d)", page, f.number_pages);
        return fail("mmi_put_current_page");
    }
    // Putting the page that is already current does not ask for a redraw.
    if (page != f.current_page) f.modification |= formbits::ALL_PAGES;
    f.current_page = page;
    return 0;
}

int mmi_get_number_pages(int& number) {
    number = form().number_pages;
    return 0;
}

// A number out of range is clamped and still carried out, but the result is 1: asking for 3 pages
// gives one page and status 1. Pages that remain keep their contents; dropped ones are destroyed,
// along with the fields and bullets that pointers may still refer to.
int mmi_put_number_pages(int number) {
    Form& f = form();
    int status = 0;
    if (number < 0 || number > FORM_PAGES_MAX) {
        forms_report("Illegal num pages");
        number = std::clamp(number, 0, FORM_PAGES_MAX);
        status = 1;
    }
    while (static_cast<int>(f.pages.size()) < number) f.pages.push_back(make_tracked<Page>());
    while (static_cast<int>(f.pages.size()) > number) f.pages.pop_back();
    f.number_pages = number;
    // A current page that no longer exists falls back to 0, also when no page is left.
    if (f.current_page >= std::max(number, 1)) f.current_page = 0;
    return status;
}

int mmi_get_form_changed(int& flag) {
    flag = form().changed;
    return 0;
}

int mmi_put_form_changed(int flag) {
    form().changed = flag;
    return 0;
}

int get_form_modification(int& bits) {
    bits = form().modification;
    return 0;
}

// Adds bits to those already set; clearing them is left to form_not_modified.
int put_form_modification(int bits) {
    form().modification |= bits;
    return 0;
}

// ALL_PAGES stands above the other bits: clearing it clears the whole word, TITLE included. Any
// other value removes just the bits named.
int form_not_modified(int bits) {
    if (bits & formbits::ALL_PAGES) form().modification = 0;
    else form().modification &= ~bits;
    return 0;
}

// The title and destination are left as they are; the ALL_PAGES bit is set so that the emptied
// form is noticed by whoever reads the modification bits.
int mmi_reset_form() {
    Form& f = form();
    f.modification |= formbits::ALL_PAGES;
    f.pages.clear();
    f.number_pages = 0;
    f.current_page = 0;
    f.changed = 0;
    return 0;
}

int mmi_free_form() {
    Form& f = form();
    // Swapping with an empty temporary also gives up the vector's own storage, which clear() in
    // mmi_reset_form may keep.
    TrackedVector<TrackedPtr<Page>>().swap(f.pages);
    return mmi_reset_form();
}

// The caller owns the saved form and hands it back to mmi_form_restore. The page records are not
// copied, since the vector holding them is moved.
TrackedPtr<Form> mmi_form_save() {
    TrackedPtr<Form> saved = make_tracked<Form>(std::move(form()));
    // A move leaves plain members such as number_pages at their old values, so a fresh Form is
    // assigned to make the counts agree with the emptied page vector. The modification bits come
    // after that, as the assignment resets them to 0.
    form() = Form{};
    form().modification = formbits::ALL_PAGES;
    return saved;
}

// Null is ignored and the present form stays. Otherwise the present form's pages are released and
// the saved contents take their place, with ALL_PAGES added to the saved bits because the screen
// may show something else by now.
void mmi_form_restore(TrackedPtr<Form> saved) {
    if (!saved) return;
    mmi_free_form();
    form() = std::move(*saved);
    form().modification |= formbits::ALL_PAGES;
}

// ---- Pages ----------------------------------------------------------------------

int mmi_get_page_record(int page, Page*& record) {
    if (check_page(page, record)) return fail("mmi_get_page_record");
    return 0;
}

int mmi_get_page_current_field(int page, int& field) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_get_page_current_field");
    field = p->current_field;
    return 0;
}

// Accepts -1 for no current field, and also 0 on a page without fields, which is the value a new
// page starts with.
int mmi_put_page_current_field(int page, int field) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_put_page_current_field");
    if (field < -1 || field >= std::max(p->number_fields, 1)) {
        forms_report("Illegal field number %d (%d)", field, p->number_fields);
        return fail("mmi_put_page_current_field");
    }
    // Putting the same field again changes nothing, so the cursor offset and the just-entered mark
    // survive.
    if (field != p->current_field) {
        int old = p->current_field;
        p->current_field = field;
        p->cursor_offset = 0;
        p->just_entered = 1;
        // Both the field left and the field entered are marked, so that each can be drawn in its
        // new state. The range tests skip -1 and the 0 of a page without fields, which would
        // otherwise be reported as illegal.
        if (old >= 0 && old < p->number_fields) put_field_modified(page, old);
        if (field >= 0 && field < p->number_fields) put_field_modified(page, field);
    }
    return 0;
}

int mmi_get_page_number_fields(int page, int& number) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_get_page_number_fields");
    number = p->number_fields;
    return 0;
}

// A count out of range is clamped to 0..50 and applied, with status 1. The records live in a fixed
// array, so changing the count neither creates nor clears any; a field cut off by a smaller count
// still has its old values if the count grows again.
int mmi_put_page_number_fields(int page, int number) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_put_page_number_fields");
    int status = 0;
    if (number < 0 || number > PAGE_FIELDS_MAX) {
        forms_report("Illegal num fields %d", number);
        number = std::clamp(number, 0, PAGE_FIELDS_MAX);
        status = 1;
    }
    p->number_fields = number;
    // A current field beyond the new count goes back to the first one, or to -1 on an empty page:
    // with current 7, a count of 5 gives 0 and a count of 0 gives -1. A later larger count leaves
    // that -1 in place until a field is put.
    if (p->current_field >= number) p->current_field = number > 0 ? 0 : -1;
    p->modification |= pagebits::LAYOUT;
    return status;
}

int mmi_get_page_number_bullets(int page, int& number) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_get_page_number_bullets");
    number = p->number_bullets;
    return 0;
}

// Works like the field count, with 8 as the limit; the bullet records also stay in their array.
int mmi_put_page_number_bullets(int page, int number) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_put_page_number_bullets");
    int status = 0;
    if (number < 0 || number > PAGE_BULLETS_MAX) {
        forms_report("Illegal num bullets %d", number);
        number = std::clamp(number, 0, PAGE_BULLETS_MAX);
        status = 1;
    }
    p->number_bullets = number;
    p->modification |= pagebits::LAYOUT;
    return status;
}

int mmi_get_page_cursor_offset(int page, int& offset) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_get_page_cursor_offset");
    offset = p->cursor_offset;
    return 0;
}

// There is no upper limit here, as the page does not look at the field's text;
// mmi_get_field_cursor_offset applies that limit on reading.
int mmi_put_page_cursor_offset(int page, int offset) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_put_page_cursor_offset");
    p->cursor_offset = std::max(offset, 0);
    return 0;
}

int mmi_get_page_just_entered(int page, int& flag) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_get_page_just_entered");
    flag = p->just_entered;
    return 0;
}

int mmi_put_page_just_entered(int page, int flag) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_put_page_just_entered");
    // Any nonzero flag is stored as 1.
    p->just_entered = flag ? 1 : 0;
    return 0;
}

int mmi_get_page_direction(int page, int& direction) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_get_page_direction");
    direction = p->direction;
    return 0;
}

int mmi_put_page_direction(int page, int direction) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_put_page_direction");
    p->direction = direction;
    return 0;
}

int mmi_get_page_title(int page, std::string& title) {
    Page* p = page_at(page);
    if (!p) {
        forms_report("Illegal page number %d", page);
        return fail("mmi_get_page_title");
    }
    title = plain(p->title);
    return 0;
}

// The title has its own page bit, so a new title does not set LAYOUT, which covers the whole page.
int mmi_put_page_title(int page, std::string_view title) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("mmi_put_page_title");
    p->title = tracked(title, PAGE_TITLE_MAX);
    p->modification |= pagebits::TITLE;
    return 0;
}

int get_page_modification(int page, int& bits) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("get_page_modification");
    bits = p->modification;
    return 0;
}

int put_page_modification(int page, int bits) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("put_page_modification");
    p->modification |= bits;
    return 0;
}

// LAYOUT covers the other page bits: clearing it empties the word. The modified flags in the field
// and bullet records are separate and are cleared by field_not_modified and bullet_not_modified.
int page_not_modified(int page, int bits) {
    Page* p = nullptr;
    if (check_page(page, p)) return fail("page_not_modified");
    if (bits & pagebits::LAYOUT) p->modification = 0;
    else p->modification &= ~bits;
    return 0;
}

// ---- Fields ---------------------------------------------------------------------

int mmi_check_field_number(int page, int field) {
    Page* p = nullptr;
    if (check_page(page, p)) return 1;
    // number_fields is the limit, so on a page without fields every number is refused, also the 0
    // or -1 that may be its current field.
    if (field < 0 || field >= p->number_fields) {
        forms_report("Illegal field number %d (%d)", field, p->number_fields);
        forms_report("mmi_check_field_number");
        return 1;
    }
    return 0;
}

// Gives direct access to the record. Changes made through the pointer set no modified flag or page
// bit, so code that writes through it must call the put_..._modified functions itself.
int mmi_get_field_info(int page, int field, Field*& record) {
    record = nullptr;
    if (mmi_check_field_number(page, field)) return fail("mmi_get_field_info");
    record = field_at(page, field);
    return 0;
}

int mmi_get_field_length(int page, int field, int& length) {
    FIELD_OR_FAIL("mmi_get_field_length");
    length = f->length;
    return 0;
}

// Unlike the counts, a bad length is not clamped to the nearest limit: 61 is stored as 0, not 60,
// and the result is 1. The field is marked as modified in both cases.
int mmi_put_field_length(int page, int field, int length) {
    FIELD_OR_FAIL("mmi_put_field_length");
    int status = 0;
    if (length < 0 || length > FIELD_LENGTH_MAX) {
        forms_report("Illegal field length %d %d %d", page, field, length);
        length = 0;
        status = 1;
    }
    f->length = length;
    put_field_modified(page, field);
    return status;
}

int mmi_get_field_access(int page, int field, int& access) {
    FIELD_OR_FAIL("mmi_get_field_access");
    access = f->access;
    return 0;
}

int mmi_put_field_access(int page, int field, int access) {
    FIELD_OR_FAIL("mmi_put_field_access");
    f->access = access;
    put_field_modified(page, field);
    return 0;
}

int mmi_get_field_status(int page, int field, int& status) {
    FIELD_OR_FAIL("mmi_get_field_status");
    status = f->status;
    return 0;
}

// Replaces the whole word, visibility bits included. To change one property of a field, use the
// visibility or split functions, which keep the other bits.
int mmi_put_field_status(int page, int field, int status) {
    FIELD_OR_FAIL("mmi_put_field_status");
    f->status = status;
    put_field_modified(page, field);
    return 0;
}

// The result is 0 when no visibility code has been put, as a new field's status is 0.
int mmi_get_field_visibility(int page, int field, int& visibility) {
    FIELD_OR_FAIL("mmi_get_field_visibility");
    visibility = f->status & fstatus::VISIBILITY;
    return 0;
}

int mmi_put_field_visibility(int page, int field, int visibility) {
    FIELD_OR_FAIL("mmi_put_field_visibility");
    // Exactly one code is accepted; a combination such as SHOWN | HIDDEN (384) is refused, and so
    // is 0.
    if (visibility != fstatus::SHOWN && visibility != fstatus::HIDDEN && visibility != fstatus::GREYED) {
        forms_report("Illegal visibility %d (%d %d)", visibility, page, field);
        return fail("mmi_put_field_visibility");
    }
    // The old code is cleared first so that two codes are not set together. A mandatory shown
    // field has 4 + 128 = 132; greying it gives 4 + 512 = 516.
    f->status = (f->status & ~fstatus::VISIBILITY) | visibility;
    put_field_modified(page, field);
    return 0;
}

int mmi_get_field_split(int page, int field, int& split) {
    FIELD_OR_FAIL("mmi_get_field_split");
    split = (f->status & fstatus::SPLIT) ? 1 : 0;
    return 0;
}

int mmi_put_field_split(int page, int field, int split) {
    FIELD_OR_FAIL("mmi_put_field_split");
    if (split) f->status |= fstatus::SPLIT;
    else f->status &= ~fstatus::SPLIT;
    put_field_modified(page, field);
    return 0;
}

int mmi_get_field_type(int page, int field, int& type) {
    FIELD_OR_FAIL("mmi_get_field_type");
    type = f->type;
    return 0;
}

// The type decides which block the accessors use: options for O, content otherwise. Every record
// holds both blocks, and a change of type clears neither.
int mmi_put_field_type(int page, int field, int type) {
    FIELD_OR_FAIL("mmi_put_field_type");
    f->type = type;
    put_field_modified(page, field);
    return 0;
}

int mmi_get_prompt_text(int page, int field, std::string& text) {
    FIELD_OR_FAIL("mmi_get_prompt_text");
    text = plain(f->prompt);
    return 0;
}

// The length is taken from the prompt after cutting it to 40 characters. The input area starts
// after the prompt, so a new prompt can move it; that is why the page gets LAYOUT and not just a
// field flag.
int mmi_put_prompt_text(int page, int field, std::string_view text) {
    FIELD_OR_FAIL("mmi_put_prompt_text");
    f->prompt = tracked(text, PROMPT_MAX);
    f->prompt_length = static_cast<int>(f->prompt.size());
    page_at(page)->modification |= pagebits::LAYOUT;
    return 0;
}

int mmi_get_prompt_length(int page, int field, int& length) {
    FIELD_OR_FAIL("mmi_get_prompt_length");
    length = f->prompt_length;
    return 0;
}

int mmi_get_prompt_position(int page, int field, int& row, int& column) {
    FIELD_OR_FAIL("mmi_get_prompt_position");
    row = f->prompt_row;
    column = f->prompt_column;
    return 0;
}

int mmi_put_prompt_position(int page, int field, int row, int column) {
    FIELD_OR_FAIL("mmi_put_prompt_position");
    f->prompt_row = row;
    f->prompt_column = column;
    page_at(page)->modification |= pagebits::LAYOUT;
    return 0;
}

// The input area is on the prompt's row, with one column between them. A prompt of 10 characters
// at column 5 fills columns 5 to 14, column 15 is left free and the field starts at 16. With an
// empty prompt it starts one column after the prompt position.
int mmi_get_field_position(int page, int field, int& row, int& column) {
    FIELD_OR_FAIL("mmi_get_field_position");
    row = f->prompt_row;
    column = f->prompt_column + f->prompt_length + 1;
    return 0;
}

// Gate for all the option accessors: it leaves block null unless the field exists and is of type
// O.
int mmi_get_field_option_info(int page, int field, FieldOptions*& block) {
    block = nullptr;
    FIELD_OR_FAIL("mmi_get_field_option_info");
    if (f->type != 'O') {
        // An unset type is 0, which %c would put into the message as a null character, so '?'
        // stands in for it.
        forms_report("Illegal field type %c (%d %d)", f->type ? f->type : '?', page, field);
        return fail("mmi_get_field_option_info");
    }
    block = &f->options;
    return 0;
}

int mmi_get_field_option(int page, int field, int& option) {
    FieldOptions* block = nullptr;
    if (mmi_get_field_option_info(page, field, block)) {
        forms_report("%d %d", page, field);
        // The caller gets option 0 even when the call fails, so the variable holds a usable
        // number.
        option = 0;
        return fail("mmi_get_field_option");
    }
    option = block->current;
    return 0;
}

// Any number from 0 to 99 is taken, without comparing it with the field's number of options. A
// number outside that range returns 1 without a report.
int mmi_put_field_option(int page, int field, int option) {
    FieldOptions* block = nullptr;
    if (mmi_get_field_option_info(page, field, block)) return fail("mmi_put_field_option");
    if (option < 0 || option > FIELD_OPTIONS_MAX) return 1;
    // The form counts as changed just when the choice really differs, while the field is marked
    // for drawing either way.
    if (option != block->current) {
        block->current = option;
        form().changed = 1;
    }
    put_field_modified(page, field);
    return 0;
}

int mmi_get_field_number_options(int page, int field, int& number) {
    FieldOptions* block = nullptr;
    if (mmi_get_field_option_info(page, field, block)) return fail("mmi_get_field_number_options");
    number = block->number;
    return 0;
}

// A number out of range is stored as 0 and gives 1, without a report of its own. The current
// option and the entries are left untouched.
int mmi_put_field_number_options(int page, int field, int number) {
    FieldOptions* block = nullptr;
    if (mmi_get_field_option_info(page, field, block)) return fail("mmi_put_field_number_options");
    int status = 0;
    if (number < 0 || number > FIELD_OPTIONS_MAX) {
        number = 0;
        status = 1;
    }
    block->number = number;
    put_field_modified(page, field);
    return status;
}

int mmi_get_field_option_text(int page, int field, int option, std::string& text) {
    FieldOptions* block = nullptr;
    if (check_option(page, field, option, block)) return fail("mmi_get_field_option_text");
    text = plain(block->entries[static_cast<std::size_t>(option)].text);
    return 0;
}

int mmi_put_field_option_text(int page, int field, int option, std::string_view text) {
    FieldOptions* block = nullptr;
    if (check_option(page, field, option, block)) return fail("mmi_put_field_option_text");
    block->entries[static_cast<std::size_t>(option)].text = tracked(text, OPTION_TEXT_MAX);
    put_field_modified(page, field);
    return 0;
}

int mmi_get_field_option_status(int page, int field, int option, int& status) {
    FieldOptions* block = nullptr;
    if (check_option(page, field, option, block)) return fail("mmi_get_field_option_status");
    status = block->entries[static_cast<std::size_t>(option)].status;
    return 0;
}

// Replaces the whole status word of the option, visibility included, and marks both content and
// prompt of the field.
int mmi_put_field_option_status(int page, int field, int option, int status) {
    FieldOptions* block = nullptr;
    if (check_option(page, field, option, block)) return fail("mmi_put_field_option_status");
    block->entries[static_cast<std::size_t>(option)].status = status;
    put_field_modified(page, field);
    return 0;
}

int mmi_get_field_option_visibility(int page, int field, int option, int& visibility) {
    FieldOptions* block = nullptr;
    if (check_option(page, field, option, block)) return fail("mmi_get_field_option_visibility");
    visibility = block->entries[static_cast<std::size_t>(option)].status & fstatus::VISIBILITY;
    return 0;
}

int mmi_put_field_option_visibility(int page, int field, int option, int visibility) {
    FieldOptions* block = nullptr;
    if (check_option(page, field, option, block)) return fail("mmi_put_field_option_visibility");
    if (visibility != fstatus::SHOWN && visibility != fstatus::HIDDEN && visibility != fstatus::GREYED) {
        forms_report("Illegal visibility %d (%d %d)", visibility, page, field);
        return fail("mmi_put_field_option_visibility");
    }
    FieldOption& entry = block->entries[static_cast<std::size_t>(option)];
    entry.status = (entry.status & ~fstatus::VISIBILITY) | visibility;
    // The prompt does not depend on the options, so only the content is marked.
    put_field_content_modified(page, field);
    return 0;
}

// The stored offset belongs to the page and not to a field, so the result has a meaning for the
// page's current field. It is limited to that field's text here without changing the stored value:
// offset 12 in a content of 7 characters gives 7, the place just after the last one.
int mmi_get_field_cursor_offset(int page, int field, int& offset) {
    FIELD_OR_FAIL("mmi_get_field_cursor_offset");
    int limit = 0;
    if (f->type == 'O') {
        // Keeps the index within the entries whatever number the record holds.
        int current = std::clamp(f->options.current, 0, FIELD_OPTIONS_MAX);
        limit = static_cast<int>(f->options.entries[static_cast<std::size_t>(current)].text.size());
    } else {
        limit = f->content.length;
    }
    offset = std::clamp(page_at(page)->cursor_offset, 0, limit);
    return 0;
}

int get_field_modified(int page, int field, int& value) {
    FIELD_OR_FAIL("get_field_modified");
    value = (f->content_modified || f->prompt_modified) ? 1 : 0;
    return 0;
}

int get_field_content_modified(int page, int field, int& value) {
    FIELD_OR_FAIL("get_field_content_modified");
    value = f->content_modified;
    return 0;
}

int get_field_prompt_modified(int page, int field, int& value) {
    FIELD_OR_FAIL("get_field_prompt_modified");
    value = f->prompt_modified;
    return 0;
}

namespace {
// Common part of the three marking functions. Field -1 means no current field and succeeds without
// effect, so callers can pass a page's current field unchecked. Flags are set and not cleared
// here, so successive marks add up. The FIELDS bit on the page tells a reader that it is worth
// looking at the flags of the single fields.
int mark_field(int page, int field, bool content, bool prompt, const char* name) {
    if (field == -1) return 0;
    FIELD_OR_FAIL(name);
    if (content) f->content_modified = 1;
    if (prompt) f->prompt_modified = 1;
    page_at(page)->modification |= pagebits::FIELDS;
    return 0;
}
}  // namespace

int put_field_modified(int page, int field) { return mark_field(page, field, true, true, "put_field_modified"); }

int put_field_content_modified(int page, int field) {
    return mark_field(page, field, true, false, "put_field_content_modified");
}

int put_field_prompt_modified(int page, int field) {
    return mark_field(page, field, false, true, "put_field_prompt_modified");
}

// The page's FIELDS bit stays set, because other fields may still be marked; page_not_modified
// clears it.
int field_not_modified(int page, int field) {
    if (field == -1) return 0;
    FIELD_OR_FAIL("field_not_modified");
    f->content_modified = 0;
    f->prompt_modified = 0;
    return 0;
}

// ---- Bullets ------------------------------------------------------------------

int mmi_get_page_info(int page, int bullet, Bullet*& record) {
    // What is fetched is a bullet record of the page, and record is null when the check fails.
    if (check_bullet(page, bullet, record)) return fail("mmi_get_page_info");
    return 0;
}

// Declares b in the calling function and returns from that function when the lookup fails. It
// relies on parameters called page and bullet and can be used once in a scope.
#define BULLET_OR_FAIL(name) \
    Bullet* b = nullptr;     \
    if (mmi_get_page_info(page, bullet, b)) return fail(name)

int mmi_get_bullet_status(int page, int bullet, int& status) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    status = b->status;
    return 0;
}

int mmi_put_bullet_status(int page, int bullet, int status) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    b->status = status;
    // put_bullet_modified looks the bullet up again and its status becomes the result here.
    return put_bullet_modified(page, bullet);
}

int mmi_get_bullet_visibility(int page, int bullet, int& visibility) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    visibility = b->status & fstatus::VISIBILITY;
    return 0;
}

int mmi_put_bullet_visibility(int page, int bullet, int visibility) {
    BULLET_OR_FAIL("mmi_get_bullet_status");
    if (visibility != fstatus::SHOWN && visibility != fstatus::HIDDEN && visibility != fstatus::GREYED) {
        forms_report("Illegal visibility %d (%d %d)", visibility, page, bullet);
        return fail("mmi_get_bullet_status");
    }
    // The old code must be read before the status is overwritten, since the LAYOUT test below
    // compares the two.
    int old = b->status & fstatus::VISIBILITY;
    b->status = (b->status & ~fstatus::VISIBILITY) | visibility;
    // A bullet that has just become hidden asks for the whole page layout, as its text has to
    // disappear. Going from 128 to 256 sets LAYOUT and BULLETS; putting 256 again sets BULLETS
    // alone.
    if (visibility == fstatus::HIDDEN && old != fstatus::HIDDEN) page_at(page)->modification |= pagebits::LAYOUT;
    return put_bullet_modified(page, bullet);
}

int mmi_get_bullet_position(int page, int bullet, int& row, int& column) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    row = b->row;
    column = b->column;
    return 0;
}

int mmi_put_bullet_position(int page, int bullet, int row, int column) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    b->row = row;
    b->column = column;
    // A move affects both the old and the new place, so the page gets LAYOUT; the bullet's own
    // modified flag is not set.
    page_at(page)->modification |= pagebits::LAYOUT;
    return 0;
}

int mmi_get_bullet_prompt(int page, int bullet, std::string& text) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    text = plain(b->prompt);
    return 0;
}

// Cut to 40 characters like a field prompt, but no separate length is kept and the layout is not
// marked.
int mmi_put_bullet_prompt(int page, int bullet, std::string_view text) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    b->prompt = tracked(text, PROMPT_MAX);
    return put_bullet_modified(page, bullet);
}

int mmi_get_bullet_level(int page, int bullet, int& level) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    level = b->level;
    return 0;
}

int mmi_put_bullet_level(int page, int bullet, int level) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    b->level = level;
    return put_bullet_modified(page, bullet);
}

int get_bullet_modified(int page, int bullet, int& value) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    value = b->modified;
    return 0;
}

// Sets the flag on the bullet and the BULLETS bit on its page together, so a reader can test the
// page first. Unlike the field version it does not accept -1.
int put_bullet_modified(int page, int bullet) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    b->modified = 1;
    page_at(page)->modification |= pagebits::BULLETS;
    return 0;
}

// Clears this bullet's flag; the BULLETS bit stays for the others until page_not_modified is
// called.
int bullet_not_modified(int page, int bullet) {
    BULLET_OR_FAIL("mmi_get_bullet_info");
    b->modified = 0;
    return 0;
}
