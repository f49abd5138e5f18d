// The keyboard as the forms engine sees it: one-byte key codes (extended keys
// translated through the key table into 223..255), the key wait that keeps
// screen and clock up to date, fires the frame's time-out and handles the keys
// of the whole system (window keys, suspend, debug keys, hot-key frames), the
// insert mode with its cursor shape, and the table of hot-key frames.
//
// Key codes are returned as unsigned bytes (0..255). Callers that compare in
// the signed form (WINDOW_UP is -14) use mmi_signed_key().
#pragma once

#include <string_view>

#include "diag/sections.h"

namespace key {
// Codes of the key table.
inline constexpr int SAVE_RETURN = 223;
inline constexpr int DELETE_ITEM = 224;
inline constexpr int INSERT_ITEM = 225;
inline constexpr int SELECT_ITEM = 226;
inline constexpr int DELETE = 235;
inline constexpr int INSERT_OVER = 236;
inline constexpr int DOWN_ARROW = 237;
inline constexpr int RIGHT_ARROW = 238;
inline constexpr int LEFT_ARROW = 239;
inline constexpr int UP_ARROW = 240;
inline constexpr int WINDOW_DOWN = 241;
inline constexpr int WINDOW_UP = 242;
inline constexpr int END = 243;
inline constexpr int HOME = 244;
inline constexpr int SUSPEND_RESUME = 245;
inline constexpr int KEYBOARD = 246;
inline constexpr int SAVE = 247;
inline constexpr int START_AGAIN = 248;
inline constexpr int DELETE_LINE = 251;
inline constexpr int FRAME_HELP = 252;
inline constexpr int CLEAR_FORM = 253;
inline constexpr int DO_NOTHING = 255;
// Returned by mmi_get_key when a hot-key frame has run and the caller asked
// to hear about it.
inline constexpr int HOT_KEY_RAN = 204;
// Shift-Tab (the extended key with the Tab scan code): the engine's "previous
// field" code -51 as a byte. Tab itself is the character 9.
inline constexpr int BACK_TAB = 205;
inline constexpr int TAB = 9;
// Ordinary characters with a meaning of their own.
inline constexpr int CTRL_C = 3;
inline constexpr int CTRL_D = 4;
inline constexpr int CTRL_L = 12;
inline constexpr int CTRL_Q = 17;
inline constexpr int ESCAPE = 27;
inline constexpr int EXECUTABLE_DATE = 254;
}  // namespace key

inline constexpr int mmi_signed_key(int code) { return static_cast<signed char>(code & 0xFF); }

// The key code of a BIOS scan code; a scan code not in the table gets the code
// of the table's last entry (255).
int mmi_translate_scan_code(int scan_code);

// 1 when a key is waiting, else 0; the key stays.
int mmi_key_pressed();
// Reads and drops every waiting key.
int mmi_flush_keys();
// wait 0: drops waiting keys, reads one key and translates it (no hot keys).
// wait 1: drops waiting keys, then the key wait.
int mmi_read_key(int wait);
// Reads one key: an ordinary character as it is, an extended key as its code.
// With hot keys allowed a hot-key scan code runs its frame; afterwards the
// answer is 204 when return_after_hot_key is set, else the next key is read.
int mmi_get_key(int hot_keys_allowed, int return_after_hot_key);
// The key wait; returns the key code of the key that ends it.
int mmi_key_wait();
// Name of a key for the keyboard help: the table name of a key-table code,
// otherwise the character class ("Alphabetic", "Digit", ...).
const char* mmi_key_name(int code);

// Seconds of waiting after which TIMEOUT goes to the frame handler; -1 none.
int mmi_put_key_timeout(int seconds);
int mmi_get_key_timeout(int& seconds);

// 0 overwrite (underline cursor), 1 insert (half-block cursor).
int mmi_put_insert_mode(int mode);
int mmi_get_insert_mode(int& mode);

// Hot-key frames.
int mmi_enable_hot_keys(int enabled);
int mmi_add_hot_key(int scan_code, std::string_view frame, std::string_view description);
int mmi_free_hot_keys();
int mmi_hot_key_count();
// -3 table not set up, -1 no hot-key frame running, else the running entry.
int mmi_hot_key_state();
// Runs the frame of entry `index` in a nested navigation loop (see keywait.cpp).
int mmi_run_hot_key(int index);

// The key waits of the message boxes and the memory trace: one translated key
// (no hot keys, no system keys), the break request polled while waiting.
int mmi_wait_box_key();
// mmi_wait_box_key for the boxes and the memory trace: a key script that
// runs dry (tests) gives "N" instead of ending the wait.
int mmi_box_key();

// The ways out of the forms control (the key wait, the frame loop, field
// editing and the menu keys) into the rest of the program: one set, which
// tests replace.
struct KeyWaitHooks {
    int (*run_frames)(std::string_view first);  // the nested navigation loop
    int (*dispatch)(int event);                 // events to the frame handler
    void (*exit)();                             // ends the program
    // The user's mistakes as numbered messages of "mmi\\mmimess"; nullptr: the boxes.
    void (*user_message)(int number, Substitutions subs) = nullptr;
};
KeyWaitHooks& mmi_keywait_hooks();
// Shows a numbered message of "mmi\\mmimess" through user_message: without
// substitutions as a system message, else in a message window.
void mmi_user_message(int number, Substitutions subs = {});
// Back to the start state: no hot keys (table not set up, disabled), no
// time-out, overwrite mode, default hooks.
void mmi_keywait_reset();
