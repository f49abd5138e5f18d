// The debug log "mmi.log" in the working directory. Each line is appended by
// opening, writing and closing the file, so every line is on disk before the
// next one is written. Without a usable working directory nothing happens.
#include "shell/debuglog.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <optional>

#include "platform/paths.h"
#include "shell/directory.h"
#include "shell/flags.h"

namespace {
constexpr const char* LOG_NAME = "mmi.log";
constexpr std::size_t LOG_LINE_MAX = 512;
}  // namespace

int mmi_log_path(std::string& path) {
    std::string directory;
    mmi_get_directory(DIR_WORKING, directory);
    // The directory itself is matched without regard to case, the file name
    // is always the lower-case one.
    std::optional<std::string> native = platform::find_path_nocase(directory);
    if (!native) native = platform::native_path(directory);
    if (!native) {
        path = directory + LOG_NAME;
        return 1;
    }
    path = *native;
    if (!path.empty() && path.back() != '/') path += '/';
    path += LOG_NAME;
    return 0;
}

int mmi_log_delete() {
    std::string path;
    if (mmi_log_path(path) != 0) return 1;
    std::remove(path.c_str());
    return 0;
}

bool mmi_log_directory_writable() {
    std::string path;
    if (mmi_log_path(path) != 0) return false;
    const std::size_t cut = path.find_last_of('/');
    const std::string directory = cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

void mmi_log(const char* format, ...) {
    if (!mmi_run_flags().debug_logging) return;
    std::string path;
    if (mmi_log_path(path) != 0) return;
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return;
    char text[LOG_LINE_MAX + 1];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    std::fprintf(file, "%s\n", text);
    std::fclose(file);
}
