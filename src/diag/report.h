// The report sink: internal errors, numbered error boxes and system errors of
// the engine go through here, so that tests and the fuzzer may divert them all
// to a sink of their own. Without a sink they go up through the hooks
// (shell/hooks.h: internal_error, error_window, system_error of module 1).
#pragma once

#include <string_view>

#include "diag/sections.h"

enum class FormsReport { Internal, ErrorWindow, SystemError };
using FormsReportSink = void (*)(FormsReport kind, std::string_view text);
FormsReportSink forms_set_report_sink(FormsReportSink sink);
int forms_report(const char* format, ...) __attribute__((format(printf, 1, 2)));
int forms_error_window(std::string_view module, Substitutions subs, int number);
// A system error of the forms library (module 1); fatal ones end the program.
int forms_system_error(int identifier, int fatal = 0);
