// The application's exit handler and Ctrl-C handler. Program end, tones and
// the executable date, which every layer may call, are in shell/program.h.
#pragma once

#include "shell/program.h"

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
