// Stand-ins for operations that the diagnostics and the resource loader call
// before their real modules exist. Every one is weak, so the real definition
// replaces it automatically.
#include <cstdarg>
#include <cstdio>

#include "diag/debuglog.h"
#include "diag/hooks.h"
#include "diag/message.h"
#include "shell/app.h"
#include "shell/flags.h"

// stand-in until the real one is built: the text goes to the debug log and
// to standard error.
__attribute__((weak)) int mmi_derror_message(const char* format, ...) {
    char text[513];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    mmi_log("mmi_derror_message( %s )", text);
    std::fprintf(stderr, "mmi_derror_message( %s )\n", text);
    return 0;
}

// stand-in until the real one is built
__attribute__((weak)) int mmi_system_error(int fatal, int module, int identifier) {
    const char* name = module == 0 ? "ZAFMAV" : module == 1 ? "MMI" : "???";
    mmi_log("System error in %s module %d identifier %d", name, module, identifier);
    std::fprintf(stderr, "System error in %s module %d identifier %d\n", name, module, identifier);
    if (fatal || !mmi_run_flags().debug) mmi_fatal_exit();
    return 1;
}

// stand-in until the real one is built
__attribute__((weak)) void mmi_diag_show_top_line(std::string_view text, int) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

// stand-in until the real one is built
__attribute__((weak)) void mmi_diag_restore_top_line() {}

// stand-in until the real one is built: answers "N" at once, which closes any
// box and answers no to a question.
__attribute__((weak)) int mmi_diag_wait_key() { return 'N'; }

// stand-in until the real one is built
__attribute__((weak)) int mmi_diag_key_pressed() { return 0; }

// stand-in until the real one is built
__attribute__((weak)) void mmi_diag_flush_keys() {}
