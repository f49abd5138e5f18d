// The one way up. A lower layer (shell, diag, radio, forms) never calls the
// layers above it by name: it calls these pointers, each filled in by the
// layer that provides it when the program is loaded (src/forms/hooks.cpp,
// src/screen/hooks.cpp). An empty one does nothing, so a program without the
// screen links and runs: it shows no trace, no boxes and no top line.
// ARCHITECTURE.md lists every hook with its provider.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct ShellHooks {
    // ---- from the frame model (src/forms/hooks.cpp)
    // The name of the current frame (the navigation state).
    int (*current_frame)(std::string& name) = nullptr;
    // A frame name in canonical form, lower-cased: library\[directory\]name.
    int (*canonical_name)(std::string& name, std::string& result) = nullptr;

    // ---- from the screen (src/screen/hooks.cpp)
    // An internal error report: logged, chirped and shown.
    void (*internal_error)(const std::string& text) = nullptr;
    // A numbered error box of a module's message file, %0, %1, ... filled
    // from the substitutions.
    int (*error_window)(std::string_view module, std::span<const std::string> subs, int number) = nullptr;
    // A system error of a module (1 = MMI); fatal ones, and all without DEBUG,
    // end the program.
    int (*system_error)(int fatal, int module, int identifier) = nullptr;
    // Shows one line on the top line of the screen.
    void (*status_line)(const std::string& text) = nullptr;
    // Shows a prompt on the top line in the colour of a colour entry (a
    // negative entry: the normal prompt colour), and puts the line back.
    void (*top_line_prompt)(std::string_view text, int colour_entry) = nullptr;
    void (*restore_top_line)() = nullptr;
    // Waits for one key (hot keys and debug keys included) and returns it.
    int (*key_wait)() = nullptr;
    // Waits for one key for a box or a trace: translated, no hot keys.
    int (*box_key)() = nullptr;
    // The whole screen must be painted again.
    void (*repaint_all)() = nullptr;
    // A new frame starts: its screen flags are clear.
    void (*clear_screen_flags)() = nullptr;
    // A menu option's text or attribute changed: its line is painted again.
    void (*menu_option_changed)(int option) = nullptr;
};

ShellHooks& mmi_shell_hooks();

// Shorthands for the callers below the screen; each does nothing (and
// returns 0) while its hook is empty.
void mmi_report_internal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
int mmi_report_system_error(int fatal, int module, int identifier);
