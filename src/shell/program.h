// Program end, tones, the executable date and the saved Ctrl-Break state:
// what every layer may call. The exit handler itself belongs to the
// application (src/app/app.h), which hands it over here.
#pragma once

#include <cstdint>

[[noreturn]] void mmi_exit();
[[noreturn]] void mmi_fatal_exit();
void mmi_show_executable_date();

struct Tone {
    int frequency;  // Hz; 0 is a pause, -1 ends a list
    int duration;   // hundredths of a second
};
void mmi_play_tone(int frequency, int duration);
void mmi_play_tones(const Tone* tones);
void mmi_error_chirp();

// The error chirp: 2000 and 1900 Hz twice, a hundredth of a second each.
extern const Tone MMI_ERROR_CHIRP[5];

// Reads the modification time of the running program (0 when it cannot be read).
void mmi_read_executable_date(const char* program_file);
std::int64_t mmi_get_executable_date();
const char* mmi_release_text();
int mmi_get_exit_status();
int mmi_get_fatal_mark();

// Clears the fatal-error mark and makes `handler` run once at the end of the
// process: at mmi_exit, or at exit() by any other way.
using ExitHandler = void (*)();
void mmi_put_exit_handler(ExitHandler handler);
// Runs the exit handler; once, however often it is called.
void mmi_run_exit_handler();

// The saved Ctrl-Break checking state: kept and given back, with no effect.
void mmi_save_break_state();
void mmi_restore_break_state();
