// The screen's part in the hooks of the layers below it (shell/hooks.h): the
// reports and boxes, the top line, the key waits, the repaint requests of the
// frame model and the lines of its menu.
#include <string>

#include "screen/colour.h"
#include "screen/keywait.h"
#include "screen/message.h"
#include "screen/paint.h"
#include "screen/render.h"
#include "shell/hooks.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    ShellHooks& shell = mmi_shell_hooks();
    shell.internal_error = [](const std::string& text) { mmi_derror_message("%s", text.c_str()); };
    shell.error_window = mmi_error_window;
    shell.system_error = mmi_system_error;
    // What waits to be painted goes out first: a whole-screen repaint at the
    // next key wait would otherwise wipe the line before anyone saw it.
    shell.status_line = [](const std::string& text) {
        mmi_screen_refresh();
        mmi_status_prompt("%s", text.c_str());
    };
    shell.top_line_prompt = [](std::string_view text, int colour_entry) {
        mmi_status_prompt_in(colour_entry < 0 ? colour_entry::TOP_PROMPT : colour_entry, text);
    };
    shell.restore_top_line = [] { mmi_restore_title_line(); };
    shell.key_wait = mmi_key_wait;
    shell.box_key = mmi_box_key;
    shell.repaint_all = [] { put_screen_modified(screen_modified::ALL); };
    shell.clear_screen_flags = [] { mmi_put_screen_flags(0); };
    shell.menu_option_changed = [](int option) { mmi_menu_put_option(option, -1, -1); };
    return true;
}();

}  // namespace
