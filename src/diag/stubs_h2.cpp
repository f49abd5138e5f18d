// Stand-ins for the keyboard operations that the boxes and the memory trace
// use, until the key wait with its key table is built. Every one is weak, so
// the real definition replaces it automatically.
#include "diag/hooks.h"
#include "platform/keyboard.h"
#include "screen/render.h"
#include "screen/window.h"

namespace {
// Page Up and Page Down are the window keys; every other extended key counts
// as a key that does nothing.
int translate(const platform::Key& key) {
    if (key.ascii != 0) return key.ascii & 0xFF;
    if (key.scan == platform::scan::PgUp) return 242;
    if (key.scan == platform::scan::PgDn) return 241;
    return 255;
}
}  // namespace

// stand-in until the real one is built: reads the platform keys directly.
// With no key left (tests without a script) it answers "N", which closes any
// box and answers no to a question.
__attribute__((weak)) int mmi_diag_wait_key() {
    try {
        return translate(platform::key_source().read_key());
    } catch (const platform::KeyScriptExhausted&) {
        return 'N';
    }
}

// stand-in until the real one is built
__attribute__((weak)) int mmi_diag_key_pressed() {
    return platform::key_source().key_waiting() ? 1 : 0;
}

// stand-in until the real one is built
__attribute__((weak)) void mmi_diag_flush_keys() { platform::key_source().flush(); }

namespace {
// The current window when there is one, else a text window.
int scroll_target() {
    int number = -1;
    int exists = 0;
    mmi_get_current_window(number);
    if (number >= 0 && mmi_window_exists(number, exists) == 0 && exists) return number;
    mmi_find_window_of_type(window_type::TEXT_WINDOW, number);
    return number;
}

int scroll(bool up) {
    int number = scroll_target();
    if (number < 0) return 1;
    if (up) mmi_window_scroll_up(number);
    else mmi_window_scroll_down(number);
    mmi_window_draw(number);
    mmi_screen_refresh();
    return 0;
}
}  // namespace

// stand-in until the real one is built
__attribute__((weak)) int mmi_window_key_up() { return scroll(true); }

// stand-in until the real one is built
__attribute__((weak)) int mmi_window_key_down() { return scroll(false); }
