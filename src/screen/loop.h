// The walk through the frames: mmi_run_frames loads the current frame, lets
// its handler prepare it (BEFORE), shows it and runs its keys until the user
// leaves it, then goes where the frame leads: a frame name, "return" (back
// along the history), "exit" (end of the walk) or "none" (the same frame
// again). mmi_start_again (F7) walks back through the history until a frame's
// CLEAN-UP answer claims it as the point to start again from.
#pragma once

#include <string_view>

#include "forms/navigation.h"

// The events the loop raises itself (BEFORE, and CLEAN-UP during
// START_AGAIN) go through the hooks of the forms control (screen/keywait.h).
int mmi_run_frames(std::string_view first);
int mmi_start_again(int& result);

// How deep the walks are nested now (0 outside any, 1 in the main walk, 2 in a
// hot-key frame run from it).
int mmi_loop_depth();
