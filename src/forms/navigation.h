// Navigation state and the frame loop.
#pragma once

#include <string>
#include <string_view>

inline constexpr int FRAME_MENU = 1;
inline constexpr int FRAME_FORM = 2;
inline constexpr int FRAME_COMBINED = 3;

int mmi_run_frames(std::string_view first);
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
int mmi_start_again(int& result);
int mmi_history_push(std::string_view name, int& found);
int mmi_history_pop(std::string& name);
int mmi_history_clear();
