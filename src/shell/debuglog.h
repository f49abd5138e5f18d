// The debug log "mmi.log" in the working directory.
#pragma once

#include <string>

int mmi_log_path(std::string& path);
int mmi_log_delete();
// Whether the working directory takes files (the debug log, the transfer
// logs): it exists and this user may write into it.
bool mmi_log_directory_writable();
void mmi_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
