// The keys of a menu frame.
#include "screen/menukey.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "screen/edit.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "screen/loop.h"
#include "shell/dispatch.h"

namespace {

constexpr int MESSAGE_FORM_CHANGED = 105;
constexpr int MESSAGE_NOTHING_UP = 1036;
constexpr int MESSAGE_NOTHING_DOWN = 1037;
constexpr int MESSAGE_NO_SUCH_OPTION = 1039;
constexpr int MESSAGE_KEY_REFUSED = 1042;

constexpr int ENTER = 13;
constexpr int BACKSPACE = 8;
constexpr int SPACE = ' ';

int raise(int event) { return mmi_keywait_hooks().dispatch(event); }

// Numbered messages of the engine, as the key wait and the form keys show them.
void show(int number, Substitutions subs = {}) { mmi_user_message(number, subs); }

// Key codes 223..255 are the extended keys; compared in their signed form.
int normalise(int key) { return key >= 223 && key <= 255 ? mmi_signed_key(key) : key; }

constexpr int K(int code) { return mmi_signed_key(code); }

int current_option() {
    int option = 0;
    mmi_get_menu_current_option(option);
    return option;
}

void clear_prefix() { mmi_put_menu_prefix_length(0); }

unsigned char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool begins_with(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i])) return false;
    return true;
}

// The menu keeps the length of the typed text; the text itself is the start
// of the current option's text (the search made that option current). The
// letters as typed are kept beside it, for the message that names them.
std::string g_typed;

std::string typed_text() {
    int length = 0;
    mmi_get_menu_prefix_length(length);
    std::string text;
    mmi_get_menu_option_text(current_option(), text);
    text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0))));
    if (g_typed.size() == text.size() && begins_with(text, g_typed)) return g_typed;
    return text;
}

int type_ahead(int key) {
    if (key == BACKSPACE) {
        int length = 0;
        mmi_get_menu_prefix_length(length);
        if (length > 0) {
            g_typed = typed_text();
            if (!g_typed.empty()) g_typed.pop_back();
            mmi_put_menu_prefix_length(length - 1);
        }
        return 0;
    }
    if (key < SPACE) {
        show(MESSAGE_KEY_REFUSED);
        return 0;
    }
    std::string typed = typed_text();
    if (key == SPACE && typed.empty()) {
        mmi_next_menu_option();
        return 0;
    }
    typed.push_back(static_cast<char>(key));
    int options = 0;
    mmi_get_menu_number_options(options);
    const int from = std::clamp(current_option(), 0, std::max(options - 1, 0));
    for (int i = 0; i < options; ++i) {
        const int option = (from + i) % options;
        if (!mmi_menu_option_selectable(option)) continue;
        std::string text;
        mmi_get_menu_option_text(option, text);
        if (!begins_with(text, typed)) continue;
        mmi_put_menu_current_option(option);
        mmi_put_menu_prefix_length(static_cast<int>(typed.size()));
        g_typed = typed;
        return 0;
    }
    // The key that matched nothing is not kept: the next one extends what
    // had matched so far.
    const std::array<std::string, 1> subs{typed};
    show(MESSAGE_NO_SUCH_OPTION, subs);
    return 0;
}

// Enter and SAVE: the current option's destination, then SAVE.
int choose() {
    clear_prefix();
    // CLEAR FORM may have left an option current that cannot be chosen: the
    // selection moves on to one that can, and the user chooses it with the
    // next Enter (never an option the menu did not show as selected).
    if (!mmi_menu_option_selectable(current_option())) {
        mmi_first_menu_option();
        if (!mmi_menu_option_selectable(current_option())) show(MESSAGE_KEY_REFUSED);
        return 0;
    }
    const int option = current_option();
    std::string destination;
    mmi_get_menu_option_destination(option, destination);
    mmi_put_next_frame(destination);
    return raise(event::SAVE) == 0 ? 1 : 0;
}

bool form_changed_refused() {
    int changed = 0;
    mmi_get_form_changed(changed);
    if (!changed) return false;
    const std::array<std::string, 1> subs{mmi_key_name(key::CLEAR_FORM)};
    show(MESSAGE_FORM_CHANGED, subs);
    return true;
}

}  // namespace

int mmi_menu_key(int key) {
    key = normalise(key);
    if (key == ENTER || key == K(key::SAVE)) return choose();
    if (key == key::ESCAPE || key == K(key::SAVE_RETURN)) {
        clear_prefix();
        mmi_put_next_frame("return");
        return raise(event::ABANDON) == 0 ? 1 : 0;
    }
    if (key == K(key::DOWN_ARROW) || key == FORM_KEY_NEXT_FIELD) {
        mmi_next_menu_option();
        clear_prefix();
        return 0;
    }
    if (key == K(key::UP_ARROW) || key == FORM_KEY_PREVIOUS_FIELD) {
        mmi_previous_menu_option();
        clear_prefix();
        return 0;
    }
    if (key == K(key::CLEAR_FORM)) {
        mmi_put_menu_current_option(0);
        clear_prefix();
        return 0;
    }
    // The key wait handles the window keys itself; should one come here, it
    // does the same.
    if (key == K(key::WINDOW_DOWN)) {
        if (mmi_window_key_down()) show(MESSAGE_NOTHING_DOWN);
        return 0;
    }
    if (key == K(key::WINDOW_UP)) {
        if (mmi_window_key_up()) show(MESSAGE_NOTHING_UP);
        return 0;
    }
    if (key == K(key::INSERT_OVER)) {
        int mode = 0;
        mmi_get_insert_mode(mode);
        mmi_put_insert_mode(mode ? 0 : 1);
        return 0;
    }
    if (key == K(key::START_AGAIN)) {
        clear_prefix();
        if (form_changed_refused()) return 0;
        if (raise(event::ABANDON) != 0) return 0;
        int result = 0;
        mmi_start_again(result);
        return result;
    }
    if (key == K(key::FRAME_HELP)) {
        mmi_frame_help();
        return 0;
    }
    return type_ahead(key);
}

int mmi_menu_wait_key() { return mmi_menu_key(mmi_key_wait()); }
