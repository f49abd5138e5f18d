// Stand-ins for operations of modules that are not built yet. Each is weak and
// is replaced automatically by the real (strong) definition once its module
// exists. They do the least that lets the programmer start and end cleanly.
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "diag/debuglog.h"
#include "diag/memory.h"
#include "diag/message.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "shell/app.h"
#include "shell/directory.h"
#include "shell/external.h"
#include "shell/flags.h"
#include "shell/trace.h"

#define STAND_IN __attribute__((weak))

namespace {
std::string stand_in_current_frame;
std::string stand_in_first_frame;
std::string stand_in_library;
std::string stand_in_directory;
std::uint32_t stand_in_total = 0;
std::uint16_t stand_in_blocks = 0;
}  // namespace

// --- screen rendering: stand-in until the real one is built -----------------
STAND_IN int mmi_screen_init() { return 0; }
STAND_IN int mmi_screen_restore() { return 0; }
STAND_IN int mmi_screen_clear_form_area() { return 0; }
STAND_IN int mmi_screen_refresh() { return 0; }
STAND_IN int mmi_put_screen_flags(int) { return 0; }
STAND_IN int mmi_put_title_text(std::string_view) { return 0; }
STAND_IN int mmi_put_footer_text(std::string_view) { return 0; }
STAND_IN int mmi_put_footer_left_text(std::string_view) { return 0; }
STAND_IN int mmi_status_prompt(const char*, ...) { return 0; }

// --- keyboard and key wait: stand-in until the real one is built ------------
STAND_IN int mmi_put_insert_mode(int) { return 0; }
STAND_IN int mmi_put_key_timeout(int) { return 0; }
STAND_IN int mmi_enable_hot_keys(int) { return 0; }
STAND_IN int mmi_add_hot_key(int, std::string_view, std::string_view) { return 0; }
STAND_IN int mmi_free_hot_keys() { return 0; }
STAND_IN int mmi_key_wait() { return 27; }

// --- window table: stand-in until the real one is built ---------------------
STAND_IN void mmi_window_table_init() {}
STAND_IN int mmi_put_current_window(int) { return 0; }

// --- form model: stand-in until the real one is built -----------------------
STAND_IN void mmi_put_user_level(int) {}
STAND_IN void mmi_put_suppression_flag(int) {}

// --- colour table: stand-in until the real one is built ---------------------
STAND_IN int mmi_load_colours() { return 1; }

// --- navigation loop: stand-in until the real one is built ------------------
STAND_IN int mmi_run_frames(std::string_view) { return 0; }
STAND_IN int mmi_put_current_frame(std::string_view name) {
    stand_in_current_frame.assign(name);
    return 0;
}
STAND_IN int mmi_get_current_frame(std::string& buffer) {
    buffer = stand_in_current_frame;
    return 0;
}
STAND_IN int mmi_put_first_frame(std::string_view name) {
    stand_in_first_frame.assign(name);
    return 0;
}
STAND_IN int mmi_get_first_frame(std::string& buffer) {
    buffer = stand_in_first_frame;
    return 0;
}
STAND_IN int mmi_put_verify_input(int) { return 0; }

// --- resource names: stand-in until the real one is built -------------------
STAND_IN const std::string& mmi_get_current_library() { return stand_in_library; }
STAND_IN const std::string& mmi_get_current_directory() { return stand_in_directory; }
STAND_IN void mmi_put_current_library(std::string_view library) { stand_in_library.assign(library); }
STAND_IN void mmi_put_current_directory(std::string_view directory) {
    stand_in_directory.assign(directory);
}
STAND_IN int mmi_canonical_name(std::string& name, std::string& result) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "return" || name == "exit" || name == "none") {
        result = name;
        return 0;
    }
    const auto first = name.find('\\');
    if (first == std::string::npos) {
        result = name;
        return 0;
    }
    const auto last = name.rfind('\\');
    const std::string library = name.substr(0, first);
    const std::string directory = last > first ? name.substr(first + 1, last - first - 1) : "";
    const std::string base = name.substr(last + 1);
    result = directory.empty() ? library + "\\" + base : library + "\\" + directory + "\\" + base;
    return 0;
}

// --- memory tracker: stand-in until the real one is built -------------------
STAND_IN int mmi_memory_allocate(std::size_t size, void** address) {
    *address = std::calloc(size ? size : 1, 1);
    if (!*address) return 1;
    stand_in_total += static_cast<std::uint32_t>(size);
    ++stand_in_blocks;
    return 0;
}
STAND_IN int mmi_memory_reallocate(std::size_t size, void** address) {
    if (!*address) return mmi_memory_allocate(size, address);
    void* p = std::realloc(*address, size ? size : 1);
    if (!p) return 1;
    *address = p;
    return 0;
}
STAND_IN void mmi_memory_free(void* address) {
    if (!address) return;
    std::free(address);
    if (stand_in_blocks) --stand_in_blocks;
}
STAND_IN void mmi_memory_free_and_clear(void** address) {
    mmi_memory_free(*address);
    *address = nullptr;
}
STAND_IN std::uint32_t mmi_memory_total() { return stand_in_total; }
STAND_IN std::uint16_t mmi_memory_blocks() { return stand_in_blocks; }
STAND_IN void mmi_memory_reset() {
    stand_in_total = 0;
    stand_in_blocks = 0;
}
STAND_IN void mmi_memory_report() {}

// --- debug log: stand-in until the real one is built ------------------------
STAND_IN int mmi_log_path(std::string& path) {
    mmi_get_directory(DIR_WORKING, path);
    path += "mmi.log";
    return 0;
}
STAND_IN int mmi_log_delete() {
    std::string path;
    mmi_log_path(path);
    ::unlink(path.c_str());
    return 0;
}
STAND_IN void mmi_log(const char* format, ...) {
    if (!mmi_run_flags().debug_logging) return;
    std::string path;
    mmi_log_path(path);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return;
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(file, "%s\n", text);
    std::fclose(file);
}

// --- messages and system errors: stand-ins until the real ones are built ----
STAND_IN int mmi_get_text(std::string_view, int, TrackedString& text) {
    text.clear();
    return 1;
}
STAND_IN int mmi_system_message(int) { return 0; }
STAND_IN int mmi_derror_message(const char* format, ...) {
    char text[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    mmi_log("%s: %s", mmi_get_module_name().c_str(), text);
    std::fprintf(stderr, "%s\n", text);
    return 0;
}
STAND_IN int mmi_system_error(int fatal, int module, int identifier) {
    mmi_log("%s: FATAL ERROR ( system error %d of module %d )", mmi_get_module_name().c_str(),
            identifier, module);
    std::fprintf(stderr, "System error %d of module %d\n", identifier, module);
    if (fatal || !mmi_run_flags().debug) mmi_fatal_exit();
    return 1;
}
