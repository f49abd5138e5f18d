// The keys of a form: the arrows and Tab between fields (the field left is
// completed first), save, abandon, start again, insert or overtype, the item
// keys and help; every other key is typed into the current field.
#include <string>

#include "forms/form.h"
#include "forms/navigation.h"
#include "shell/dispatch.h"
#include "screen/edit.h"
#include "screen/edit_internal.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "screen/loop.h"

using namespace edit;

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
        case code::SELECT_ITEM: raise_event(event::SELECT_ITEM); return 0;
        case code::INSERT_ITEM: raise_event(event::INSERT_ITEM); return 0;
        case code::DELETE_ITEM: raise_event(event::DELETE_ITEM); return 0;
        case code::CLEAR_FORM: {
            std::string current;
            mmi_get_current_frame(current);
            mmi_put_next_frame(current);
            return raise_event(event::ABANDON) == 0 ? 1 : 0;
        }
        case code::INSERT_OVER: toggle_insert_mode(); return 0;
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
        case code::FRAME_HELP: mmi_frame_help(); return 0;
        default: break;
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
