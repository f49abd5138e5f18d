// The screen's part in the hooks of the layers below it: the shell's reports,
// top line and key wait, and the frame model's repaint requests.
#include <string>

#include "diag/message.h"
#include "forms/hooks.h"
#include "screen/keywait.h"
#include "screen/render.h"
#include "shell/hooks.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    ShellHooks& shell = mmi_shell_hooks();
    shell.internal_error = [](const std::string& text) { mmi_derror_message("%s", text.c_str()); };
    shell.system_error = mmi_system_error;
    // What waits to be painted goes out first: a whole-screen repaint at the
    // next key wait would otherwise wipe the line before anyone saw it.
    shell.status_line = [](const std::string& text) {
        mmi_screen_refresh();
        mmi_status_prompt("%s", text.c_str());
    };
    shell.key_wait = mmi_key_wait;

    FormsScreenHooks& forms = forms_screen_hooks();
    forms.repaint_all = [] { put_screen_modified(screen_modified::ALL); };
    forms.clear_screen_flags = [] { mmi_put_screen_flags(0); };
    return true;
}();

}  // namespace
