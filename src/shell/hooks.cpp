/*
 * Holds the one hook table that the layers share and wraps two of its pointers, so that callers
 * need not test for an empty one.
 */
#include "shell/hooks.h"

#include <cstdarg>
#include <cstdio>

ShellHooks& mmi_shell_hooks() {
    static ShellHooks hooks;
    return hooks;
}

void mmi_report_internal_error(const char* format, ...) {
    const auto report = mmi_shell_hooks().internal_error;
    if (!report) return;
    // Longer reports are cut to 512 characters.
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    report(text);
}

int mmi_report_system_error(int fatal, int module, int identifier) {
    const auto report = mmi_shell_hooks().system_error;
    return report ? report(fatal, module, identifier) : 0;
}
