// Stand-ins used by the band, table and data file code until the real ones
// are built. Each is weak, so the real definition replaces it.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "diag/message.h"
#include "platform/paths.h"
#include "shell/directory.h"
#include "shell/trace.h"

namespace {
std::string g_stand_in_directories[4] = {std::string(ZAF_SOURCE_RESOURCES) + "/", "./", "./", "./"};
}

// stand-in until the real one is built
__attribute__((weak)) int mmi_get_directory(int index, std::string& buffer) {
    if (index < 0 || index > 3) return 1;
    buffer = g_stand_in_directories[index];
    return 0;
}

// stand-in until the real one is built
__attribute__((weak)) int mmi_put_directory(int index, std::string_view path) {
    if (index < 0 || index > 3) return 1;
    g_stand_in_directories[index] = std::string(path);
    return 0;
}

// stand-in until the real one is built
__attribute__((weak)) void mmi_debug_trace(const char*, ...) {}

// stand-in until the real one is built
__attribute__((weak)) int mmi_error_window(std::string_view module, Substitutions, int number) {
    std::fprintf(stderr, "%.*s: error %d\n", static_cast<int>(module.size()), module.data(), number);
    return 0;
}

namespace platform {

// stand-in until the real one is built
__attribute__((weak)) std::optional<std::string> native_path(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// stand-in until the real one is built
__attribute__((weak)) std::optional<std::string> find_path_nocase(std::string_view path) {
    struct stat st {};
    std::string p(path);
    if (stat(p.c_str(), &st) == 0) return p;
    return std::nullopt;
}

}  // namespace platform
