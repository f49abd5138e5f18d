// The debug log "mmi.log" in the working directory.
#pragma once

#include <string>

int mmi_log_path(std::string& path);
int mmi_log_delete();
void mmi_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
