#include "app/startup.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/recovery.h"
#include "diag/memory.h"
#include "diag/sections.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "forms/resource.h"
#include "platform/env.h"
#include "platform/keyboard.h"
#include "platform/paths.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "radio/radio_data.h"
#include "radio/state.h"
#include "screen/colour.h"
#include "screen/keywait.h"
#include "screen/loop.h"
#include "screen/message.h"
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
constexpr const char* kDefaultFirstFrame = "zafkor\\main";
constexpr const char* kEngineMessages = "mmi\\mmimess";
// Messages the engine cannot do without: the report box and the break advice.
constexpr int kEngineSections[] = {3, 1038, 4001};
constexpr std::size_t kReportsKept = 3;

std::vector<std::string>* g_reports = nullptr;

void collect_report(const std::string& text) {
    if (g_reports && g_reports->size() < kReportsKept) g_reports->push_back(text);
}

std::string first_frame_name() {
    if (auto first = platform::get_env("FIRST_FRAME"); first && !first->empty()) return *first;
    return kDefaultFirstFrame;
}

// SYSTEM, when it is set, must name a directory.
bool check_system(std::string& why) {
    const auto value = platform::get_env("SYSTEM");
    if (!value) return true;
    const auto native = platform::native_path(*value);
    struct stat st {};
    if (!native || ::stat(native->c_str(), &st) != 0) {
        why = "SYSTEM=" + *value + ": no such directory";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "SYSTEM=" + *value + ": not a directory (it must name the resource directory)";
        return false;
    }
    return true;
}

// The engine's message file must be found and hold the messages that every
// other report depends on.
bool check_engine_messages(std::string& why) {
    std::string path;
    TrackedBlock block;
    std::string interact;
    mmi_get_directory(DIR_INTERACT, interact);
    if (mmi_load_message_file(kEngineMessages, path, block) != 0) {
        why = "the engine message file mmi\\mmimess (mmi/message/mmimess.m) is not in " + interact +
              ": SYSTEM or INTERACT does not name a resource directory";
        return false;
    }
    for (int section : kEngineSections) {
        SectionReader reader(block.data(), block.size());
        if (!reader.find_section(section)) {
            why = path + ": the engine message file cannot be used: it has no message " + std::to_string(section);
            return false;
        }
    }
    return true;
}

// The first frame must load and parse without faults, and a menu frame must
// offer at least one option to choose: a broken first frame would hold the
// user behind its fault reports with no way on. A combined frame needs no
// option: its handler may fill the list when the frame starts (the data
// files of the write frame), and without one it runs as a form.
bool check_first_frame(std::string& why) {
    const std::string name = first_frame_name();
    // The special destinations end the loop at once: nothing to load.
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "exit" || lower == "return" || lower == "none") return true;
    std::string path;
    TrackedBlock block;
    std::string interact;
    mmi_get_directory(DIR_INTERACT, interact);
    if (mmi_load_frame(name, path, block) != 0) {
        why = "the first frame " + name + " is not in " + interact;
        return false;
    }
    std::vector<std::string> reports;
    g_reports = &reports;
    const DerrorSink previous = mmi_set_derror_sink(collect_report);
    const int parsed = mmi_parse_frame_block(name, std::span<const unsigned char>(block.data(), block.size()));
    mmi_set_derror_sink(previous);
    g_reports = nullptr;
    int kind = 0;
    mmi_get_frame_kind(kind);
    int choosable = 0;
    if (parsed == 0 && kind == FRAME_MENU) {
        int options = 0;
        mmi_get_menu_number_options(options);
        for (int option = 0; option < options; ++option) {
            int visibility = 0;
            std::string destination;
            mmi_get_menu_option_visibility(option, visibility);
            mmi_get_menu_option_destination(option, destination);
            if ((visibility & (mattr::HIDDEN | mattr::GREYED)) == 0 && !destination.empty()) ++choosable;
        }
    }
    mmi_reset_menu();
    mmi_reset_form();
    mmi_put_frame_kind(0);
    if (parsed != 0 || !reports.empty()) {
        why = path + ": the first frame " + name + " cannot be used";
        if (!reports.empty()) why += ": " + reports.front();
        return false;
    }
    if (kind == FRAME_MENU && choosable == 0) {
        why = path + ": the first frame " + name + " cannot be used: its menu has no option to choose";
        return false;
    }
    return true;
}

// What must be right before the screen is taken over; false with the reason.
bool check_resources(std::string& why) {
    if (!check_system(why)) return false;
    mmi_build_directory_table();
    mmi_put_current_library("");
    mmi_put_current_directory("");
    return check_engine_messages(why) && check_first_frame(why);
}

// The terminal has gone or the user left the notice of a too small
// terminal: both end the program the same way, through the terminal-closed
// hook (which keeps unsaved data) and the exit handler. Leaving the notice
// may happen in the middle of a session, after a resize.
void terminal_leave(platform::TerminalLeave) { mmi_terminal_closed(); }

// Texts of "zafkor\\\\misc": the footer's status, and the notice of logs
// that cannot be kept.
constexpr int kStatusUnsaved = 1110;  // %0 the data file
constexpr int kStatusUnsavedNoFile = 1111;
constexpr int kTextNoLogs = 1113;  // %0 the working directory

std::string misc_text(int number) {
    TrackedString text;
    if (mmi_get_text("zafkor\\\\misc", number, text) != 0) return {};
    return std::string(text.data(), text.size());
}

// Whether the data set holds what no data file has: read from a radio, or
// edited since it was saved.
bool data_set_unsaved() {
    return menu_get_unsaved_data() != 0 || (menu_get_save_question() != 0 && menu_data_changed_since_question());
}

// The footer shows the data file in use and marks an unsaved data set.
std::string footer_status() {
    static const std::string unsaved_form = misc_text(kStatusUnsaved);
    static const std::string unsaved_no_file = misc_text(kStatusUnsavedNoFile);
    const std::string& path = menu_get_data_set_file();
    const std::string name = platform::path_last_part(path);
    if (!data_set_unsaved()) return name;
    if (name.empty()) return unsaved_no_file;
    const std::array<std::string, 1> subs{name};
    return section_substitute(unsaved_form, subs);
}

// The terminal closed, or SIGTERM or SIGHUP: an unsaved data set is kept in
// a recovery file (app/recovery.h).
void keep_unsaved_data() {
    if (data_set_unsaved()) recovery_keep_data_set();
}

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
    mmi_put_footer_status(footer_status);
    mmi_put_terminal_closed_hook(keep_unsaved_data);
    platform::set_end_requests(true);
}

}  // namespace

int mmi_startup(const char* program_file) {
    RunFlags& flags = mmi_run_flags();
    platform::set_break_handler(nullptr);           // 1. no Ctrl-C while starting
    const int saved_logging = flags.debug_logging;  // 2.
    flags.debug_logging = 0;
    mmi_memory_reset();      // 3.
    mmi_save_break_state();  // 4. Ctrl-Break check off
    // 5. the break handler is installed at the end; 6. the exit status is 0.
    // The resources the run cannot do without are checked before the
    // terminal is taken over, so that a fault is told on standard error.
    std::string error;
    // No trace on the screen yet: there is none to show it on.
    const int saved_output = flags.debug_output;
    flags.debug_output = 0;
    const bool usable = check_resources(error);
    flags.debug_output = saved_output;
    if (!usable) {
        std::fprintf(stderr, "ZAF__KOR: %s\n", error.c_str());
        return 1;
    }
    // 7. The screen is the terminal; without one the programmer cannot work.
    if (!platform::start_terminal(&error)) {
        std::fprintf(stderr, "ZAF__KOR: %s\n", error.c_str());
        return 1;
    }
    platform::set_terminal_leave_handler(terminal_leave);
    mmi_screen_init();
    mmi_put_insert_mode(0);  // 8. overwrite, underline cursor
    // 9. The clock shows the user's own local time, so TZ stays as it is.
    platform::set_env("TMP", "");
    mmi_put_key_timeout(-1);  // 10.
    mmi_put_user_level(1);    // 11.
    mmi_put_suppression_flag(1);
    mmi_put_screen_flags(0);
    mmi_put_verify_input(0);
    mmi_put_current_library("");  // 12.
    mmi_put_current_directory("");
    mmi_enable_hot_keys(0);                              // 13.
    mmi_put_title_text(std::string(kTitleLength, ' '));  // 14.
    mmi_put_footer_text(std::string(kFooterLength, ' '));
    mmi_window_table_init();
    mmi_put_current_window(-1);
    mmi_read_executable_date(program_file);  // 15.
    mmi_register_exit_handler();             // 16.
    mmi_dispatch_reset();                    // 17.
    // 18. No critical-error handler: every failing call returns its error.
    application_init();                                                                                        // 19.
    if (auto first = platform::get_env("FIRST_FRAME"); first && !first->empty()) mmi_put_first_frame(*first);  // 20.
    mmi_add_hot_key(kHelpScanCode, "zafkor\\HELP", "Help system");                                             // 21.
    const std::string recovered = recovery_file_of_last_run();
    mmi_log_delete();  // 22.
    if (!recovered.empty()) {
        mmi_status_notice(recovery_notice(recovered));
    } else if ((saved_logging || flags.dump) && !mmi_log_directory_writable()) {
        // Asked for logs that cannot be kept: said once, at the start.
        TrackedString text;
        std::string working;
        mmi_get_directory(DIR_WORKING, working);
        if (mmi_get_text("zafkor\\\\misc", kTextNoLogs, text) == 0) {
            const std::array<std::string, 1> subs{working};
            mmi_status_notice(section_substitute(std::string(text.data(), text.size()), subs));
        }
    }
    flags.debug_logging = saved_logging;  // 23.
    mmi_install_break_handler();          // 24.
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
