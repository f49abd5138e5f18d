#include "app/startup.h"

#include <cstdio>
#include <string>

#include "app/app.h"
#include "diag/memory.h"
#include "diag/message.h"
#include "forms/form.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "platform/env.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "radio/radio_data.h"
#include "screen/colour.h"
#include "screen/keywait.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/debuglog.h"
#include "shell/directory.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "shell/trace.h"

namespace {

constexpr int kTitleLength = 80;
constexpr int kFooterLength = 79;
constexpr int kHelpScanCode = 59;  // F1

void application_init() {
    mmi_build_directory_table();
    mmi_enable_hot_keys(1);
    mmi_put_first_frame("zafkor\\main");
    TrackedString footer;
    if (mmi_get_text("zafkor\\\\misc", 1, footer) == 0)
        mmi_put_footer_left_text(std::string_view(footer.data(), footer.size()));
    footer = TrackedString();  // released here, as the text is copied
    mmi_load_colours();
    radio_data_defaults();
    band_file_load();
}

}  // namespace

int mmi_startup(const char* program_file) {
    RunFlags& flags = mmi_run_flags();
    platform::set_break_handler(nullptr);               // 1. no Ctrl-C while starting
    const int saved_logging = flags.debug_logging;     // 2.
    flags.debug_logging = 0;
    mmi_memory_reset();                                 // 3.
    mmi_save_break_state();                             // 4. Ctrl-Break check off
    // 5. the break handler is installed at the end; 6. the exit status is 0.
    // 7. The screen is the terminal; without one the programmer cannot work.
    std::string error;
    if (!platform::start_terminal(&error)) {
        std::fprintf(stderr, "ZAF__KOR: %s\n", error.c_str());
        return 1;
    }
    mmi_screen_init();
    mmi_put_insert_mode(0);                             // 8. overwrite, underline cursor
    // 9. The clock shows the user's own local time, so TZ stays as it is.
    platform::set_env("TMP", "");
    mmi_put_key_timeout(-1);                            // 10.
    mmi_put_user_level(1);                              // 11.
    mmi_put_suppression_flag(1);
    mmi_put_screen_flags(0);
    mmi_put_verify_input(0);
    mmi_put_current_library("");                        // 12.
    mmi_put_current_directory("");
    mmi_enable_hot_keys(0);                             // 13.
    mmi_put_title_text(std::string(kTitleLength, ' ')); // 14.
    mmi_put_footer_text(std::string(kFooterLength, ' '));
    mmi_window_table_init();
    mmi_put_current_window(-1);
    mmi_read_executable_date(program_file);             // 15.
    mmi_register_exit_handler();                        // 16.
    mmi_dispatch_reset();                               // 17.
    // 18. No critical-error handler: every failing call returns its error.
    application_init();                                 // 19.
    if (auto first = platform::get_env("FIRST_FRAME"); first && !first->empty())
        mmi_put_first_frame(*first);                    // 20.
    mmi_add_hot_key(kHelpScanCode, "zafkor\\HELP", "Help system");  // 21.
    mmi_log_delete();                                   // 22.
    flags.debug_logging = saved_logging;                // 23.
    mmi_install_break_handler();                        // 24.
    return 0;
}

int mmi_main_run() {
    std::string first;
    mmi_get_first_frame(first);
    std::string system;
    mmi_get_directory(DIR_SYSTEM, system);
    mmi_debug_trace("Start at frame %s, resources in %s", first.c_str(), system.c_str());
    return mmi_run_frames(first);
}
