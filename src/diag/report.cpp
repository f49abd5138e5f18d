/*
 * Passes each report either to the sink, as plain text, or, while no sink is set, on to the
 * shell's hooks and mmi_report_system_error.
 */
#include "diag/report.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "shell/hooks.h"

namespace {
FormsReportSink g_sink = nullptr;
}  // namespace

// Returns the sink it replaces so that the caller can put it back; nullptr brings the shell's own
// reports back.
FormsReportSink forms_set_report_sink(FormsReportSink sink) {
    FormsReportSink old = g_sink;
    g_sink = sink;
    return old;
}

int forms_report(const char* format, ...) {
    // Holds 512 characters and the final zero; vsnprintf cuts longer text.
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (g_sink) {
        g_sink(FormsReport::Internal, text);
        return 1;
    }
    if (auto report = mmi_shell_hooks().internal_error) report(text);
    return 0;
}

int forms_error_window(std::string_view module, Substitutions subs, int number) {
    if (g_sink) {
        // Module "m", number 7 and substitutions "a" and "b" give "m 7 a b".
        std::string text = std::string(module) + " " + std::to_string(number);
        for (const std::string& s : subs) text += " " + s;
        g_sink(FormsReport::ErrorWindow, text);
        return 0;
    }
    auto window = mmi_shell_hooks().error_window;
    return window ? window(module, subs, number) : 0;
}

// With a sink set, `fatal` has no effect and the call returns 1.
int forms_system_error(int identifier, int fatal) {
    if (g_sink) {
        g_sink(FormsReport::SystemError, std::to_string(identifier));
        return 1;
    }
    return mmi_report_system_error(fatal, 1, identifier);
}
