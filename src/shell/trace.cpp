/*
 * Formats a trace line and sends it to the debug log, the top line of the screen or both, as the
 * run flags say, headed by the current module name. After showing a line it waits for a key
 * through the hooks.
 */
#include "shell/trace.h"

#include <pthread.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "shell/debuglog.h"
#include "shell/flags.h"
#include "shell/hooks.h"

namespace {

constexpr std::size_t kModuleNameMax = 64;
constexpr std::size_t kTraceMax = 512;

std::string& module_name() {
    static std::string name = "MMI";
    return name;
}

// Bytes of stack left below the caller, for the on-screen trace.
int stack_left() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* low = nullptr;
    std::size_t size = 0;
    const int status = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    if (status != 0) return 0;
    // The stack grows downwards, so the distance from its lowest address to a local variable is
    // what remains.
    char here = 0;
    const auto left = reinterpret_cast<std::uintptr_t>(&here) - reinterpret_cast<std::uintptr_t>(low);
    return left > INT32_MAX ? INT32_MAX : static_cast<int>(left);
}

}  // namespace

const std::string& mmi_get_module_name() { return module_name(); }

void mmi_put_module_name(std::string_view name) { module_name().assign(name.substr(0, kModuleNameMax)); }

void mmi_debug_trace(const char* format, ...) {
    RunFlags& flags = mmi_run_flags();
    if (!flags.debug_output && !flags.debug_logging) return;
    const int output = flags.debug_output;
    // Off until the line is shown, so a trace raised meanwhile does not reach the screen.
    flags.debug_output = 0;

    char text[kTraceMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    // The module name may change while the key wait runs a frame: keep a copy.
    const std::string module = mmi_get_module_name();
    if (flags.debug_logging) mmi_log("%s: %s", module.c_str(), text);
    if (output) {
        // Fits the longest line: 512 + 64 characters, at most 26 for the separator and the stack
        // figure, and the end mark.
        char shown[kTraceMax + kModuleNameMax + 32];
        std::snprintf(shown, sizeof shown, "%s: %s (stack left %d)", module.c_str(), text, stack_left());
        const ShellHooks& hooks = mmi_shell_hooks();
        if (hooks.status_line) hooks.status_line(shown);
        // Back on before the wait, so that frames run by it can trace too.
        flags.debug_output = 1;
        if (hooks.key_wait) hooks.key_wait();
    }
}
