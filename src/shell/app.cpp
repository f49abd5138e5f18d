#include "shell/app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "diag/memory.h"
#include "diag/message.h"
#include "platform/terminal.h"
#include "platform/signals.h"
#include "platform/tone.h"
#include "shell/external.h"
#include "shell/flags.h"

const Tone MMI_ERROR_CHIRP[5] = {{2000, 1}, {1900, 1}, {2000, 1}, {1900, 1}, {-1, 0}};

namespace {

constexpr const char* kReleaseText = "Not a recognised release";
constexpr std::size_t kMaxTones = 256;  // a list without its end mark stops here

std::uint8_t exit_status = 0;
int fatal_mark = 0;
std::int64_t executable_date = 0;
bool exit_handler_registered = false;
bool exit_handler_running = false;
bool exit_handler_done = false;

// The Ctrl-Break checking state: the terminal runs raw, so it has no effect,
// but it is saved and given back as the program always did.
int break_state = 0;
int saved_break_state = 0;

platform::BreakHandler chosen_break = mmi_break_handler;
TerminalClosedHook terminal_closed_hook = nullptr;

void break_exit() { mmi_exit(); }

void exit_handler_atexit() { mmi_exit_handler(); }

// Plays a tone list with Ctrl-C ignored, then puts back the Ctrl-C state found.
void play_guarded(const std::vector<platform::ToneStep>& steps) {
    const platform::BreakHandler previous = platform::break_handler();
    platform::set_break_handler(nullptr);
    platform::play_tones(steps);
    platform::set_break_handler(previous);
}

}  // namespace

void mmi_read_executable_date(const char* program_file) {
    executable_date = 0;
    struct stat st;
    if (::stat("/proc/self/exe", &st) == 0 ||
        (program_file && *program_file && ::stat(program_file, &st) == 0))
        executable_date = static_cast<std::int64_t>(st.st_mtime);
}

std::int64_t mmi_get_executable_date() { return executable_date; }

const char* mmi_release_text() { return kReleaseText; }

int mmi_get_exit_status() { return exit_status; }

int mmi_get_fatal_mark() { return fatal_mark; }

void mmi_show_executable_date() {
    if (executable_date == 0) {
        mmi_status_prompt("Cannot find execution date");
        return;
    }
    const std::time_t when = static_cast<std::time_t>(executable_date);
    std::tm local{};
    localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &local);
    mmi_status_prompt("Executable created %s (version %s)", date, kReleaseText);
}

void mmi_play_tone(int frequency, int duration) {
    play_guarded({{frequency, duration * 10}});
}

void mmi_play_tones(const Tone* tones) {
    if (!tones) return;
    std::vector<platform::ToneStep> steps;
    for (std::size_t i = 0; i < kMaxTones && tones[i].frequency != -1; ++i)
        steps.push_back({tones[i].frequency, tones[i].duration * 10});
    play_guarded(steps);
}

void mmi_error_chirp() { mmi_play_tones(MMI_ERROR_CHIRP); }

void mmi_save_break_state() {
    saved_break_state = break_state;
    if (break_state) break_state = 0;
}

void mmi_restore_break_state() { break_state = saved_break_state; }

void mmi_break_handler() {
    platform::set_break_handler(nullptr);
    mmi_screen_clear_form_area();
    mmi_screen_refresh();
    mmi_system_message(4001);
    if (mmi_run_flags().debug) chosen_break = break_exit;
    platform::set_break_handler(chosen_break);
}

void mmi_put_terminal_closed_hook(TerminalClosedHook hook) { terminal_closed_hook = hook; }

void mmi_terminal_closed() {
    // Nobody sees the screen any more: no box may wait for a key now.
    if (TerminalClosedHook hook = terminal_closed_hook) {
        terminal_closed_hook = nullptr;
        hook();
    }
    mmi_exit();
}

void mmi_install_break_handler() { platform::set_break_handler(chosen_break); }

void mmi_register_exit_handler() {
    fatal_mark = 0;
    if (!exit_handler_registered) {
        exit_handler_registered = true;
        std::atexit(exit_handler_atexit);
    }
    exit_handler_done = false;
}

void mmi_exit_handler() {
    if (!exit_handler_registered || exit_handler_done || exit_handler_running) return;
    exit_handler_running = true;

    platform::set_break_handler(nullptr);
    mmi_put_key_timeout(-1);
    mmi_restore_break_state();
    mmi_free_hot_keys();
    mmi_screen_clear_form_area();
    mmi_screen_restore();
    // Give the terminal back: leave the alternate screen, reset its modes.
    platform::stop_terminal();
    if (mmi_run_flags().memory_checking) mmi_memory_report();
    std::fflush(nullptr);
    // After a fatal error outside debug mode the PC was restarted; here the
    // process simply ends, with the terminal restored.

    exit_handler_running = false;
    exit_handler_done = true;
}

void mmi_exit() {
    platform::set_break_handler(nullptr);
    if (exit_handler_running) {
        // A fatal error inside the exit handler: end at once, without running
        // the handlers a second time.
        std::fflush(nullptr);
        std::_Exit(exit_status);
    }
    // The exit handler runs here, before static objects are destroyed, so that
    // it may still use every module; the atexit registration covers any other
    // way out through exit().
    mmi_exit_handler();
    std::exit(exit_status);
}

void mmi_fatal_exit() {
    if (exit_status == 0) fatal_mark = 1;
    mmi_exit();
}
