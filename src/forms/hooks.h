// The ways from the frame model up to the screen that shows it: the model
// says when the whole screen must be painted again and when a new frame
// starts with its screen flags clear. The screen fills them in when the
// program is loaded (src/screen/hooks.cpp); an empty one does nothing.
#pragma once

struct FormsScreenHooks {
    void (*repaint_all)() = nullptr;
    void (*clear_screen_flags)() = nullptr;
};

FormsScreenHooks& forms_screen_hooks();
