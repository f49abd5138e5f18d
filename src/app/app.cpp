#include "app/app.h"

#include <cstdio>

#include "diag/memory.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "screen/keywait.h"
#include "screen/message.h"
#include "screen/render.h"
#include "shell/flags.h"

namespace {

platform::BreakHandler chosen_break = mmi_break_handler;
TerminalClosedHook terminal_closed_hook = nullptr;

void break_exit() { mmi_exit(); }

// Gives the screen, the keyboard and the terminal back as they were found.
void exit_handler() {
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
}

}  // namespace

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
    // Nobody sees the screen any more: the hook must not wait for a key.
    if (TerminalClosedHook hook = terminal_closed_hook) {
        terminal_closed_hook = nullptr;
        hook();
    }
    mmi_exit();
}

void mmi_install_break_handler() { platform::set_break_handler(chosen_break); }

void mmi_register_exit_handler() { mmi_put_exit_handler(exit_handler); }

void mmi_exit_handler() { mmi_run_exit_handler(); }
