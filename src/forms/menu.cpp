// The menu model of the current frame.
#include "forms/menu.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "forms/form.h"
#include "forms/resource.h"
#include "shell/hooks.h"

namespace {

// Keeps the menu of the current frame in one static object and gives numbered access to its
// options. Option calls go through option_at, which refuses numbers outside the accepted range,
// and many setters cut or mask their value to a fixed size. Selection moves through step, which
// lets selectable weigh visibility, user level and suppression. A change of attribute or text also
// calls mmi_menu_put_option, so that the window follows the model. Save and restore swap the
// contents of the same object, so they must be used as a pair.
Menu& menu() {
    static Menu instance;
    return instance;
}

bool accepted(int option) { return option >= 0 && option < MENU_OPTIONS_MAX && option <= menu().number_options; }

MenuOption* option_at(int option) {
    if (!accepted(option)) return nullptr;
    return &menu().options[static_cast<std::size_t>(option)];
}

// Wraps to a signed 8-bit value: 255 becomes -1 (MENU_AUTOMATIC) and 200 becomes -56.
int to_byte(int value) { return static_cast<signed char>(static_cast<unsigned char>(value)); }

int visibility_of(const MenuOption& o) {
    switch ((o.flags >> 1) & 3) {
        case 1: return mattr::HIDDEN;
        case 2: return mattr::GREYED;
        default: return mattr::SHOWN;
    }
}

// Hidden wins when both bits are set; without either bit the result is 0, shown.
int code_of(int visibility) {
    if (visibility & mattr::HIDDEN) return 1;
    if (visibility & mattr::GREYED) return 2;
    return 0;
}

bool selectable(const MenuOption& o) {
    if ((o.flags & 1) && mmi_get_suppression_flag()) return false;
    return visibility_of(o) == mattr::SHOWN && o.level <= mmi_get_user_level();
}

// Steps from the current option until a selectable one; -1 when there is none.
int step(int from, int delta) {
    Menu& m = menu();
    int n = m.number_options;
    if (n <= 0) return -1;
    // The current option may equal the count, or lie above it after the count was lowered, so it
    // is brought into range first.
    int o = std::clamp(from, 0, n - 1);
    for (int i = 0; i < n; ++i) {
        // Adding n keeps the sum from going negative: from 0 with delta -1 and n = 3 this gives 2.
        // The n-th pass lands on the start again, so a lone selectable option finds itself.
        o = (o + delta + n) % n;
        if (selectable(m.options[static_cast<std::size_t>(o)])) return o;
    }
    return -1;
}

}  // namespace

int mmi_reset_menu() {
    Menu& m = menu();
    m.prompt.clear();
    m.title.clear();
    m.row = MENU_AUTOMATIC;
    m.column = MENU_AUTOMATIC;
    m.number_options = 0;
    m.current_option = 0;
    m.width = 0;
    m.rows = MENU_ROWS_DEFAULT;
    m.prefix_length = 0;
    // Text, destination, level and line keep their old values until they are set again. The locks
    // must go, or later attribute calls could not change the visibility.
    for (MenuOption& o : m.options) {
        o.flags = 0;
        o.lock = 0;
    }
    return 0;
}

int mmi_put_menu_prompt(std::string_view prompt) {
    menu().prompt.assign(prompt.substr(0, std::min(prompt.size(), MENU_PROMPT_MAX)));
    return 0;
}

int mmi_get_menu_prompt(std::string& prompt) {
    prompt = menu().prompt;
    return 0;
}

int mmi_put_menu_title(std::string_view title) {
    menu().title.assign(title.substr(0, std::min(title.size(), MENU_TITLE_MAX)));
    return 0;
}

int mmi_get_menu_title(std::string& title) {
    title = menu().title;
    return 0;
}

int mmi_put_menu_position(int row, int column) {
    menu().row = to_byte(row);
    menu().column = to_byte(column);
    return 0;
}

int mmi_get_menu_position(int& row, int& column) {
    row = menu().row;
    column = menu().column;
    return 0;
}

int mmi_put_menu_number_options(int number) {
    // The current option is not adjusted here; step clamps it when it is next moved.
    menu().number_options = std::clamp(number, 0, MENU_OPTIONS_MAX);
    return 0;
}

int mmi_get_menu_number_options(int& number) {
    number = menu().number_options;
    return 0;
}

int mmi_put_menu_current_option(int option) {
    if (!accepted(option)) return 1;
    menu().current_option = option;
    return 0;
}

int mmi_get_menu_current_option(int& option) {
    option = menu().current_option;
    return 0;
}

int mmi_put_menu_width(int width) {
    menu().width = width & 0xFF;
    return 0;
}

int mmi_get_menu_width(int& width) {
    width = menu().width;
    return 0;
}

int mmi_put_menu_rows(int rows) {
    menu().rows = rows & 0xFF;
    return 0;
}

int mmi_get_menu_rows(int& rows) {
    rows = menu().rows;
    return 0;
}

int mmi_put_menu_prefix_length(int length) {
    // Negative lengths become 0 before the mask, which would otherwise turn -1 into 255.
    menu().prefix_length = std::max(length, 0) & 0xFF;
    return 0;
}

int mmi_get_menu_prefix_length(int& length) {
    length = menu().prefix_length;
    return 0;
}

int mmi_put_menu_option_attribute(int option, int attribute) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    o->flags = (o->flags & ~1) | (attribute & mattr::SUPPRESSED);
    if (!o->lock) {
        o->flags = (o->flags & 1) | (code_of(attribute) << 1);
        if (attribute & mattr::LOCK) o->lock = 1;
    }
    if (auto changed = mmi_shell_hooks().menu_option_changed) changed(option);
    return 0;
}

int mmi_get_menu_option_attribute(int option, int& attribute) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    attribute = (o->flags & 1) | visibility_of(*o) | (o->lock ? mattr::LOCK : 0);
    return 0;
}

int mmi_put_menu_option_visibility(int option, int visibility) {
    int attribute = 0;
    if (mmi_get_menu_option_attribute(option, attribute)) return 1;
    if (visibility != mattr::SHOWN && visibility != mattr::HIDDEN && visibility != mattr::GREYED) return 1;
    return mmi_put_menu_option_attribute(option, (attribute & ~mattr::VISIBILITY) | visibility);
}

int mmi_get_menu_option_visibility(int option, int& visibility) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    visibility = visibility_of(*o);
    return 0;
}

int mmi_put_menu_option_level(int option, int level) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    o->level = level & 0xFF;
    return 0;
}

int mmi_get_menu_option_level(int option, int& level) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    level = o->level;
    return 0;
}

int mmi_put_menu_option_text(int option, const char* format, ...) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    o->text.assign(std::string_view(text).substr(0, MENU_OPTION_TEXT_MAX));
    if (auto changed = mmi_shell_hooks().menu_option_changed) changed(option);
    return 0;
}

int mmi_get_menu_option_text(int option, std::string& text) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    text = o->text;
    return 0;
}

int mmi_put_menu_option_destination(int option, std::string_view destination) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    std::string name(destination.substr(0, std::min(destination.size(), NAME_MAX_LENGTH)));
    std::string canonical;
    // A name that is refused leaves the old destination in place.
    if (mmi_canonical_name(name, canonical)) return 1;
    o->destination = canonical.substr(0, NAME_MAX_LENGTH);
    return 0;
}

int mmi_get_menu_option_destination(int option, std::string& destination) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    destination = o->destination;
    return 0;
}

int mmi_put_menu_option_line(int option, int line) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    o->line = line;
    return 0;
}

int mmi_get_menu_option_line(int option, int& line) {
    MenuOption* o = option_at(option);
    if (!o) return 1;
    line = o->line;
    return 0;
}

int mmi_menu_option_selectable(int option) {
    MenuOption* o = option_at(option);
    // option_at also accepts the entry just after the last, so the count is tested here as well.
    return o && option < menu().number_options && selectable(*o) ? 1 : 0;
}

int mmi_menu_option_shown(int option) {
    MenuOption* o = option_at(option);
    if (!o || option >= menu().number_options) return 0;
    // Greyed options count as shown, and the suppression flag plays no part here, unlike in
    // selectable.
    return o->level <= mmi_get_user_level() && visibility_of(*o) != mattr::HIDDEN ? 1 : 0;
}

int mmi_next_menu_option() {
    int o = step(menu().current_option, +1);
    if (o >= 0) menu().current_option = o;
    return 0;
}

int mmi_previous_menu_option() {
    int o = step(menu().current_option, -1);
    if (o >= 0) menu().current_option = o;
    return 0;
}

int mmi_first_menu_option() {
    // The previous selectable option from the current one, then the next from
    // there: the first selectable option at or after the current one. With no
    // selectable option at all the current option stays.
    int before = step(menu().current_option, -1);
    if (before < 0) return 0;
    // With current 2 and options 1 and 3 selectable, before is 1 and the result 3. This step
    // cannot fail, because it comes round to before itself at the latest.
    menu().current_option = step(before, +1);
    return 0;
}

const Menu& mmi_menu_model() { return menu(); }

TrackedPtr<Menu> mmi_menu_save() {
    TrackedPtr<Menu> saved = make_tracked<Menu>(std::move(menu()));
    // A move leaves the plain numbers as they were and the strings unspecified, so a fresh Menu is
    // assigned.
    menu() = Menu{};
    return saved;
}

void mmi_menu_restore(TrackedPtr<Menu> saved) {
    // An empty pointer leaves the present menu untouched; otherwise whatever the nested loop built
    // is replaced.
    if (!saved) return;
    menu() = std::move(*saved);
}
