// The navigation state: the current, next, first and help frames, the
// frame kind and flags, and the history. The frame loop that walks it is
// mmi_run_frames (screen/loop.h).
#pragma once

#include <string>
#include <string_view>

#include "diag/memory.h"

inline constexpr int FRAME_MENU = 1;
inline constexpr int FRAME_FORM = 2;
inline constexpr int FRAME_COMBINED = 3;

int mmi_put_next_frame(std::string_view name);
int mmi_get_next_frame(std::string& buffer);
int mmi_put_current_frame(std::string_view name);
int mmi_get_current_frame(std::string& buffer);
int mmi_put_first_frame(std::string_view name);
int mmi_get_first_frame(std::string& buffer);
int mmi_put_help_frame(std::string_view name);
int mmi_get_help_frame(std::string& buffer);
int mmi_get_frame_kind(int& value);
int mmi_put_frame_kind(int value);
int mmi_put_frame_returnable(int flag);
int mmi_get_frame_returnable(int& value);
int mmi_get_frame_reentered(int& value);
int mmi_put_frame_reentered(int flag);
int mmi_put_verify_input(int flag);
int mmi_get_verify_input(int& value);
int mmi_get_verify_character(int& value);
int mmi_put_verify_character(int character);
int mmi_history_push(std::string_view name, int& found);
int mmi_history_pop(std::string& name);
int mmi_history_clear();

inline constexpr int HISTORY_MAX = 20;

// The navigation state: frame names, flags and the history. A nested loop (the
// hot-key frames) takes it out and puts it back around its own run.
struct NavigationState {
    std::string first_frame;
    std::string current_frame;
    std::string next_frame;
    std::string help_frame;
    int frame_kind = 0;
    int returnable = 0;
    int reentered = 0;
    int verify_input = 0;
    int verify_character = 0;
    TrackedVector<TrackedPtr<TrackedString>> history;
};

TrackedPtr<NavigationState> mmi_navigation_save();
void mmi_navigation_restore(TrackedPtr<NavigationState> saved);
// Empties every name, flag and the history (tests start clean).
void mmi_navigation_reset();
// The number of history entries and one of them, oldest first.
int mmi_history_size();
int mmi_history_entry(int index, std::string& name);
