// Program end, tones and the executable date.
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

// Start-up and exit state.
// Reads the modification time of the running program (0 when it cannot be read).
void mmi_read_executable_date(const char* program_file);
std::int64_t mmi_get_executable_date();
const char* mmi_release_text();
int mmi_get_exit_status();
int mmi_get_fatal_mark();
// Clears the fatal-error mark and makes the exit handler run at process end.
void mmi_register_exit_handler();
// The exit handler; runs once, however often it is called.
void mmi_exit_handler();
// The terminal has gone away (its input ended): the registered hook runs
// (at most once), then the program ends through mmi_exit().
using TerminalClosedHook = void (*)();
void mmi_put_terminal_closed_hook(TerminalClosedHook hook);
[[noreturn]] void mmi_terminal_closed();
// Ctrl-C: blanks the form area, shows message 4001 of "mmi\\mmimess"; in debug
// mode the next Ctrl-C ends the program.
void mmi_break_handler();
// The handler the start-up installs for Ctrl-C at its end.
void mmi_install_break_handler();
// The saved Ctrl-Break checking state: kept and given back, with no effect.
void mmi_save_break_state();
void mmi_restore_break_state();
