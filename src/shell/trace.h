// Debug trace and the current module name.
#pragma once

#include <string>
#include <string_view>

void mmi_debug_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
const std::string& mmi_get_module_name();
void mmi_put_module_name(std::string_view name);
