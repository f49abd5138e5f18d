// Moving between fields: which fields the user may enter, the next and the
// previous of them, and the first mandatory field left empty.
#include "forms/form.h"
#include "forms/form_records.h"

using namespace form_records;

namespace {

// A field is open when three tests pass. Suppression closes it only if both its SUPPRESSED bit and
// the caller's flag are set. GREYED or HIDDEN closes it, while a visibility of 0, the default of a
// new record, does not. Access 0 closes it at every level, and otherwise access must not exceed
// the level: with level 1, access 1 passes and access 2 fails.
bool field_enterable(const Field& f, int suppression, int level) {
    int visibility = f.status & fstatus::VISIBILITY;
    if ((f.status & fstatus::SUPPRESSED) && suppression) return false;
    if (visibility == fstatus::GREYED || visibility == fstatus::HIDDEN) return false;
    if (f.access == 0 || f.access > level) return false;
    return true;
}

// Uses the current suppression flag and user level. The field number is not checked here, so
// callers pass one below number_fields.
bool enterable_at(const Page& p, int field) {
    return field_enterable(p.fields[static_cast<std::size_t>(field)], mmi_get_suppression_flag(), mmi_get_user_level());
}

// Cyclic search that tests each field once, the starting field last, so a page whose sole
// enterable field is the starting one returns that field again.
int step(int page, int field, int delta) {
    Page* p = page_at(page);
    if (!p || p->number_fields <= 0) return -1;
    int n = p->number_fields;
    int start = field;
    // An out-of-range start, such as -1 for no current field, is placed so that the first step
    // lands on field 0 going forwards or on n - 1 going backwards.
    if (start < 0 || start >= n) start = delta > 0 ? n - 1 : 0;
    int f = start;
    for (int i = 0; i < n; ++i) {
        // Adding n keeps the left operand of % from going negative: with n = 3, stepping back from
        // 0 gives (0 - 1 + 3) % 3 = 2.
        f = (f + delta + n) % n;
        if (enterable_at(*p, f)) return f;
    }
    return -1;
}

}  // namespace

int mmi_field_enterable(int page, int field, int suppression, int level) {
    Field* f = nullptr;
    if (mmi_get_field_info(page, field, f)) return 0;
    return field_enterable(*f, suppression, level) ? 1 : 0;
}

int mmi_next_field(int page, int field) { return step(page, field, +1); }

int mmi_previous_field(int page, int field) { return step(page, field, -1); }

int mmi_first_field(int page, int& field) {
    Page* p = nullptr;
    if (check_page(page, p)) {
        field = -1;
        return fail("mmi_first_field");
    }
    // One step back and one forward finds the first enterable field at or after the current one,
    // the current one included. With fields 1 and 3 enterable and current 2, back gives 1 and
    // forward gives 3; with current 3 the result is again 3.
    int before = mmi_previous_field(page, p->current_field);
    field = before < 0 ? -1 : mmi_next_field(page, before);
    return mmi_put_page_current_field(page, field);
}

int mmi_find_missing_field(int& page, int& field) {
    Form& f = form();
    for (int p = 0; p < f.number_pages; ++p) {
        Page* record = page_at(p);
        if (!record) continue;
        for (int i = 0; i < record->number_fields; ++i) {
            const Field& fd = record->fields[static_cast<std::size_t>(i)];
            // Option fields are skipped because their value is an option number, not content text.
            if (!(fd.status & fstatus::MANDATORY) || fd.type == 'O' || !enterable_at(*record, i)) continue;
            // Text of no characters counts as empty, and so does text made up of blanks.
            bool empty = true;
            for (char c : fd.content.text)
                if (c != ' ') empty = false;
            if (empty) {
                page = p;
                field = i;
                return 1;
            }
        }
    }
    page = -1;
    field = -1;
    return 0;
}

// For any other direction the field itself is returned without testing whether it can be entered.
int mmi_step_field(int page, int field, int direction, int& result) {
    if (mmi_check_field_number(page, field)) {
        result = -1;
        return fail("mmi_step_field");
    }
    if (direction == DIRECTION_BACKWARDS) result = mmi_previous_field(page, field);
    else if (direction == DIRECTION_FORWARDS) result = mmi_next_field(page, field);
    else result = field;
    return 0;
}
