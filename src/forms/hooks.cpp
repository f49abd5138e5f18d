// The frame model's hooks, and its own part in the shell's: the dispatcher
// finds the current frame and canonical names through the model.
#include "forms/hooks.h"

#include "forms/navigation.h"
#include "forms/resource.h"
#include "shell/hooks.h"

FormsScreenHooks& forms_screen_hooks() {
    static FormsScreenHooks hooks;
    return hooks;
}

namespace {

[[maybe_unused]] const bool registered = [] {
    ShellHooks& shell = mmi_shell_hooks();
    shell.current_frame = mmi_get_current_frame;
    shell.canonical_name = mmi_canonical_name;
    return true;
}();

}  // namespace
