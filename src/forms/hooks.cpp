// The frame model's part in the hooks: the dispatcher finds the current
// frame and canonical names through the model.
#include "forms/navigation.h"
#include "forms/resource.h"
#include "shell/hooks.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    ShellHooks& shell = mmi_shell_hooks();
    shell.current_frame = mmi_get_current_frame;
    shell.canonical_name = mmi_canonical_name;
    return true;
}();

}  // namespace
