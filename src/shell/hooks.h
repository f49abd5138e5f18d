// The ways from the shell up into the layers above it. The shell lies below
// the messages, the frame model and the screen, so it reaches them only
// through these pointers, each filled in by the layer that provides it when
// the program is loaded (src/forms/hooks.cpp, src/screen/hooks.cpp). An empty
// one does nothing: a program without the screen shows no trace and no boxes.
#pragma once

#include <string>

struct ShellHooks {
    // The name of the current frame (the navigation state).
    int (*current_frame)(std::string& name) = nullptr;
    // A frame name in canonical form, lower-cased: library\[directory\]name.
    int (*canonical_name)(std::string& name, std::string& result) = nullptr;
    // An internal error report: logged, chirped and shown.
    void (*internal_error)(const std::string& text) = nullptr;
    // A system error of a module (1 = MMI); fatal ones, and all without DEBUG,
    // end the program.
    int (*system_error)(int fatal, int module, int identifier) = nullptr;
    // Shows one line on the top line of the screen.
    void (*status_line)(const std::string& text) = nullptr;
    // Waits for one key (hot keys and debug keys included) and returns it.
    int (*key_wait)() = nullptr;
};

ShellHooks& mmi_shell_hooks();
