#include "shell/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "platform/tone.h"
#include "shell/hooks.h"

const Tone MMI_ERROR_CHIRP[5] = {{2000, 1}, {1900, 1}, {2000, 1}, {1900, 1}, {-1, 0}};

namespace {

constexpr const char* kReleaseText = "Not a recognised release";
constexpr std::size_t kMaxTones = 256;  // a list without its end mark stops here

std::uint8_t exit_status = 0;
int fatal_mark = 0;
std::int64_t executable_date = 0;
ExitHandler exit_handler = nullptr;
bool exit_handler_registered = false;
bool exit_handler_running = false;
bool exit_handler_done = false;

// The Ctrl-Break checking state: the terminal runs raw, so it has no effect,
// but it is saved and given back as the program always did.
int break_state = 0;
int saved_break_state = 0;

void exit_handler_atexit() { mmi_run_exit_handler(); }

// Plays a tone list with Ctrl-C ignored, then puts back the Ctrl-C state found.
void play_guarded(const std::vector<platform::ToneStep>& steps) {
    const platform::BreakHandler previous = platform::break_handler();
    platform::set_break_handler(nullptr);
    platform::play_tones(steps);
    platform::set_break_handler(previous);
}

void show_status(const char* text) {
    if (auto status_line = mmi_shell_hooks().status_line) status_line(text);
}

}  // namespace

void mmi_read_executable_date(const char* program_file) {
    executable_date = 0;
    struct stat st;
    if (::stat("/proc/self/exe", &st) == 0 || (program_file && *program_file && ::stat(program_file, &st) == 0))
        executable_date = static_cast<std::int64_t>(st.st_mtime);
}

std::int64_t mmi_get_executable_date() { return executable_date; }

const char* mmi_release_text() { return kReleaseText; }

int mmi_get_exit_status() { return exit_status; }

int mmi_get_fatal_mark() { return fatal_mark; }

void mmi_show_executable_date() {
    if (executable_date == 0) {
        show_status("Cannot find execution date");
        return;
    }
    const std::time_t when = static_cast<std::time_t>(executable_date);
    std::tm local{};
    localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &local);
    char text[128];
    std::snprintf(text, sizeof text, "Executable created %s (version %s)", date, kReleaseText);
    show_status(text);
}

void mmi_play_tone(int frequency, int duration) { play_guarded({{frequency, duration * 10}}); }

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

void mmi_put_exit_handler(ExitHandler handler) {
    fatal_mark = 0;
    exit_handler = handler;
    if (!exit_handler_registered) {
        exit_handler_registered = true;
        std::atexit(exit_handler_atexit);
    }
    exit_handler_done = false;
}

void mmi_run_exit_handler() {
    if (!exit_handler || exit_handler_done || exit_handler_running) return;
    exit_handler_running = true;
    exit_handler();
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
    mmi_run_exit_handler();
    std::exit(exit_status);
}

void mmi_fatal_exit() {
    if (exit_status == 0) fatal_mark = 1;
    mmi_exit();
}
