// Option fields (type O): the arrows step to the next or previous option that
// is not hidden, typed characters search the options by their beginning (the
// typed prefix, kept until the field is left), Enter completes the field.
#include <algorithm>
#include <string>

#include "forms/form.h"
#include "shell/dispatch.h"
#include "screen/edit.h"
#include "screen/edit_internal.h"

using namespace edit;

namespace {

// ---- Option fields ------------------------------------------------------------

// Typed prefix of the option field being searched, and that field.
std::string g_prefix;
int g_prefix_page = -1;
int g_prefix_field = -1;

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
        if (mmi_get_field_option_text(page, field, option, text) == 0 && begins_with(text, prefix)) return option;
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

}  // namespace

namespace edit {

void option_key(int page, int field, int k) {
    if (page != g_prefix_page || field != g_prefix_field) {
        g_prefix.clear();
        g_prefix_page = page;
        g_prefix_field = field;
    }
    switch (k) {
        case code::ENTER: complete_and_next(page, field); return;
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
        default: break;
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

}  // namespace edit

// ---- The typed prefix ------------------------------------------------------------

const std::string& mmi_option_prefix() { return g_prefix; }

void mmi_clear_option_prefix() {
    g_prefix.clear();
    g_prefix_page = -1;
    g_prefix_field = -1;
}
