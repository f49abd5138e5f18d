// Linked with the objects of shell, diag, radio and forms, and the platform,
// without the screen and the layers above it: the link succeeds only while
// those layers reach upward through the hooks alone (shell/hooks.h). Run, it
// checks that the hooks are empty here and that their shorthands do nothing.
#include "radio/radio_data.h"
#include "shell/hooks.h"

int main() {
    const ShellHooks& hooks = mmi_shell_hooks();
    if (hooks.internal_error || hooks.system_error || hooks.box_key || hooks.menu_option_changed) return 1;
    mmi_report_internal_error("no screen: %d", 1);
    if (mmi_report_system_error(1, 1, 20) != 0) return 1;
    return radio_data().channel_count == 0 ? 0 : 1;
}
