/*
 * Holds the one hook table, empty until the layers above fill it.
 */
#include "shell/hooks.h"

ShellHooks& mmi_shell_hooks() {
    static ShellHooks hooks;
    return hooks;
}
