// Keyboard, key wait and hot-key frames.
//
// All keys of the programmer come through here from the platform key source.
// An extended key (character 0) is looked up by its BIOS scan code in the key
// table and becomes one of the codes 223..255. The key wait refreshes the
// screen and the clock while it waits, raises TIMEOUT when the frame's
// time-out has passed, and deals itself with the keys that belong to the
// whole system; every other key goes back to the caller.
#include "screen/keywait.h"

#include <array>
#include <cctype>
#include <ctime>
#include <string>
#include <utility>

#include "diag/memory.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/scope_guard.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "screen/help.h"
#include "screen/loop.h"
#include "screen/message.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/program.h"
#include "shell/dispatch.h"
#include "shell/flags.h"

namespace {

constexpr const char* ENGINE_MESSAGES = "mmi\\mmimess";
constexpr int MESSAGE_NOTHING_UP = 1036;
constexpr int MESSAGE_NOTHING_DOWN = 1037;
constexpr int MESSAGE_REFUSED = 1038;
constexpr int MESSAGE_ALREADY_RUNNING = 3000;
constexpr int MESSAGE_OTHER_RUNNING = 3001;
constexpr int MESSAGE_NOT_YET = 3002;
constexpr int MESSAGE_BREAK = 4001;

constexpr std::size_t FRAME_NAME_MAX = 64;
constexpr std::size_t DESCRIPTION_MAX = 80;

constexpr int TAB_SCAN = 0x0F;

constexpr int STATE_NOT_SET_UP = -3;
constexpr int STATE_IDLE = -1;


struct KeyEntry {
    int scan;
    int code;
    const char* name;
};

constexpr std::array<KeyEntry, 25> KEY_TABLE = {{
    {0x3B, 255, "DO_NOTHING"},  {0x3C, 252, "FRAME HELP"},     {0x3D, 251, "DELETE_LINE"}, {0x3E, 226, "SELECT_ITEM"},
    {0x3F, 225, "INSERT_ITEM"}, {0x40, 224, "DELETE_ITEM"},    {0x41, 248, "START_AGAIN"}, {0x42, 253, "CLEAR FORM"},
    {0x43, 223, "SAVE_RETURN"}, {0x44, 247, "SAVE"},           {0x85, 255, "DO_NOTHING"},  {0x86, 255, "DO_NOTHING"},
    {0x25, 246, "KEYBOARD"},    {0x1F, 245, "SUSPEND/RESUME"}, {0x47, 244, "HOME"},        {0x4F, 243, "END"},
    {0x49, 242, "WINDOW_UP"},   {0x51, 241, "WINDOW_DOWN"},    {0x48, 240, "UP_ARROW"},    {0x4B, 239, "LEFT_ARROW"},
    {0x4D, 238, "RIGHT_ARROW"}, {0x50, 237, "DOWN_ARROW"},     {0x52, 236, "INSERT_OVER"}, {0x53, 235, "DELETE"},
    {0xFF, 255, "Unknown"},
}};

const KeyEntry& entry_of_scan(int scan) {
    for (const KeyEntry& entry : KEY_TABLE)
        if (entry.scan == scan) return entry;
    return KEY_TABLE.back();
}

struct HotKey {
    int scan = 0;
    TrackedString frame;
    TrackedString description;
};

struct KeyWaitState {
    int timeout = -1;
    int insert_mode = 0;
    int hot_keys_enabled = 0;
    int hot_state = STATE_NOT_SET_UP;
    TrackedVector<HotKey> hot_keys;
    bool timeout_running = false;  // a TIMEOUT event is being handled
    bool ctrl_c_seen = false;      // debug mode: the next Ctrl-C ends the program
};

KeyWaitState& state() {
    static KeyWaitState s;
    return s;
}

void default_exit() { mmi_exit(); }

KeyWaitHooks default_hooks() { return KeyWaitHooks{mmi_run_frames, mmi_dispatch_event, default_exit}; }

int find_hot_key(int scan) {
    const auto& keys = state().hot_keys;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].scan == scan) return static_cast<int>(i);
    return -1;
}

std::string description_of(int index) {
    const HotKey& entry = state().hot_keys[static_cast<std::size_t>(index)];
    return std::string(entry.description.data(), entry.description.size());
}

// Milliseconds until the footer clock shows the next minute. The wait sleeps
// that long at most: a key, a signal (the break request, a change of size) or
// the frame's time-out wake it earlier, and nothing else does.
int ms_to_next_minute() {
    const std::time_t now = platform::clock().wall();
    const int into = static_cast<int>(((now % 60) + 60) % 60);
    return (60 - into) * 1000;
}

// Waits until a key is there without painting anything, polling the break
// request and keeping the clock right.
void wait_quietly() {
    platform::KeySource& source = platform::key_source();
    while (!source.key_waiting()) {
        platform::poll_break();
        mmi_screen_clock();
        if (source.wait_key(ms_to_next_minute())) break;
    }
}

// Step 2 of the key wait: while no key is waiting, keep the screen and the
// clock up to date and fire the time-out.
void idle_until_key() {
    KeyWaitState& s = state();
    platform::KeySource& source = platform::key_source();
    RunFlags& flags = mmi_run_flags();
    if (s.timeout_running) {
        // A handler answering TIMEOUT waits for a key: no second time-out,
        // and no trace of the refresh onto the screen.
        while (!source.key_waiting()) {
            platform::poll_break();
            const int output = flags.debug_output;
            flags.debug_output = 0;
            mmi_screen_refresh();
            flags.debug_output = output;
            if (source.wait_key(ms_to_next_minute())) break;
        }
        return;
    }
    platform::Clock& clock = platform::clock();
    std::int64_t start = clock.now_ms();
    while (!source.key_waiting()) {
        platform::poll_break();
        mmi_screen_refresh();
        int wait = ms_to_next_minute();
        if (s.timeout >= 0) {
            const std::int64_t limit = static_cast<std::int64_t>(s.timeout) * 1000;
            if (clock.now_ms() - start >= limit) {
                int answer = 0;
                {
                    s.timeout_running = true;
                    platform::ScopeGuard done([&s] { s.timeout_running = false; });
                    answer = mmi_keywait_hooks().dispatch(event::TIMEOUT);
                }
                if (answer != 0) mmi_keywait_hooks().exit();
                start = clock.now_ms();
                continue;  // the handler may have changed the screen
            }
            const std::int64_t left = start + limit - clock.now_ms();
            if (left < wait) wait = left < 1 ? 1 : static_cast<int>(left);
        }
        mmi_screen_clock();
        if (source.wait_key(wait)) break;
    }
}

void refuse() { mmi_system_message(MESSAGE_REFUSED); }

const char* character_class(int c) {
    if (c == 0) return "NULL";
    if (c == ' ') return "Space";
    if (c == 255) return "Unused";
    if ((c < 128 && std::isalpha(c)) || c == 0x9C) return "Alphabetic";  // 0x9C: the pound sign
    if (c < 128 && std::isdigit(c)) return "Digit";
    if (c < 128 && std::ispunct(c)) return "Punctuation";
    return "Unknown";
}

void keyboard_help() {
    mmi_status_prompt("Press <ESC> to finish");
    platform::KeySource& source = platform::key_source();
    for (;;) {
        wait_quietly();
        const platform::Key k = source.read_key();
        if (k.ascii == key::ESCAPE) break;
        const char* name = k.ascii != 0 ? character_class(k.ascii & 0xFF) : entry_of_scan(k.scan).name;
        mmi_status_prompt("Press <ESC> to finish - %s key", name);
    }
    mmi_status_prompt("Completed keyboard help");
}

void suspend() {
    mmi_status_prompt("..... SUSPENDED .....");
    mmi_screen_clear_form_area();  // marks everything, so the next refresh repaints it
    platform::screen_present();
    for (;;) {
        wait_quietly();
        if (mmi_get_key(0, 0) == key::SUSPEND_RESUME) break;
        mmi_error_chirp();
    }
    mmi_restore_title_line();
}

void toggle(int& flag, const char* format) {
    flag = flag ? 0 : 1;
    mmi_status_prompt(format, flag ? "ON" : "OFF");
}

// Step 4 of the key wait: true when the key ends the wait.
bool act_on(int code) {
    RunFlags& flags = mmi_run_flags();
    const bool debug = flags.debug != 0;
    switch (code) {
        case key::CTRL_C:
            if (debug) {
                if (state().ctrl_c_seen) mmi_keywait_hooks().exit();
                state().ctrl_c_seen = true;
            }
            // The same advice as a Ctrl-C from outside: the menus are the way out.
            mmi_system_message(MESSAGE_BREAK);
            return false;
        case key::CTRL_D:
            if (debug) toggle(flags.debug_output, "Debugging %s");
            else refuse();
            return false;
        case key::CTRL_L:
            if (debug) toggle(flags.debug_logging, "Debug logging %s");
            else refuse();
            return false;
        case key::CTRL_Q:
            if (debug) toggle(flags.memory_debugging, "Memory debugging %s");
            else refuse();
            return false;
        case key::HOT_KEY_RAN: return false;
        case key::WINDOW_DOWN:
            if (mmi_window_key_down() != 0) mmi_system_message(MESSAGE_NOTHING_DOWN);
            return false;
        case key::WINDOW_UP:
            if (mmi_window_key_up() != 0) mmi_system_message(MESSAGE_NOTHING_UP);
            return false;
        case key::SUSPEND_RESUME: suspend(); return false;
        case key::KEYBOARD:
            if (debug) keyboard_help();
            else refuse();
            return false;
        case key::EXECUTABLE_DATE: mmi_show_executable_date(); return false;
        case key::DO_NOTHING: refuse(); return false;
        default: return true;
    }
}

}  // namespace

KeyWaitHooks& mmi_keywait_hooks() {
    static KeyWaitHooks hooks = default_hooks();
    return hooks;
}

void mmi_user_message(int number, Substitutions subs) {
    if (auto sink = mmi_keywait_hooks().user_message) {
        sink(number, subs);
        return;
    }
    if (subs.empty()) mmi_system_message(number);
    else mmi_message_window("mmi\\mmimess", subs, number);
}

void mmi_keywait_reset() {
    KeyWaitState& s = state();
    s.hot_keys = TrackedVector<HotKey>();
    s.hot_state = STATE_NOT_SET_UP;
    s.hot_keys_enabled = 0;
    s.timeout = -1;
    s.insert_mode = 0;
    s.timeout_running = false;
    s.ctrl_c_seen = false;
    mmi_keywait_hooks() = default_hooks();
}

int mmi_translate_scan_code(int scan_code) { return entry_of_scan(scan_code).code; }

int mmi_key_pressed() { return platform::key_source().key_waiting() ? 1 : 0; }

int mmi_flush_keys() {
    platform::key_source().flush();
    return 0;
}

int mmi_read_key(int wait) {
    mmi_flush_keys();
    if (wait) return mmi_key_wait();
    return mmi_get_key(0, 0);
}

int mmi_get_key(int hot_keys_allowed, int return_after_hot_key) {
    platform::KeySource& source = platform::key_source();
    for (;;) {
        const platform::Key k = source.read_key();
        if (k.ascii != 0) return k.ascii & 0xFF;
        const int index = hot_keys_allowed ? find_hot_key(k.scan) : -1;
        if (index < 0 && k.scan == TAB_SCAN) return key::BACK_TAB;
        if (index < 0) return mmi_translate_scan_code(k.scan);
        mmi_run_hot_key(index);
        if (return_after_hot_key) return key::HOT_KEY_RAN;
    }
}

int mmi_key_wait() {
    int cursor = cursor_state::HIDDEN;
    mmi_get_cursor_state(cursor);
    platform::ScopeGuard restore_cursor([cursor] { mmi_cursor_state(cursor); });
    mmi_cursor_state(cursor_state::HIDDEN);

    int code = 0;
    do {
        idle_until_key();
        code = mmi_get_key(1, 1);
    } while (!act_on(code));

    int flags = 0;
    mmi_get_screen_flags(flags);
    if (flags & screen_flag::PROMPT) mmi_prompt_key_seen();
    return code;
}

const char* mmi_key_name(int code) {
    code &= 0xFF;
    for (const KeyEntry& entry : KEY_TABLE)
        if (entry.code == code && entry.scan != 0xFF) return entry.name;
    return character_class(code);
}

int mmi_put_key_timeout(int seconds) {
    state().timeout = seconds < 0 ? -1 : seconds;
    return 0;
}

int mmi_get_key_timeout(int& seconds) {
    seconds = state().timeout;
    return 0;
}

int mmi_put_insert_mode(int mode) {
    // The footer shows the mode while a form has the focus.
    if (state().insert_mode != (mode ? 1 : 0)) put_screen_modified(screen_modified::FOOTER);
    state().insert_mode = mode ? 1 : 0;
    int cursor = cursor_state::HIDDEN;
    mmi_get_cursor_state(cursor);
    // Sets the shape the cursor takes when it is next shown; a hidden cursor stays hidden.
    mmi_cursor_state(state().insert_mode ? cursor_state::HALF_BLOCK : cursor_state::UNDERLINE);
    if (cursor == cursor_state::HIDDEN) mmi_cursor_state(cursor_state::HIDDEN);
    return 0;
}

int mmi_get_insert_mode(int& mode) {
    mode = state().insert_mode;
    return 0;
}

int mmi_enable_hot_keys(int enabled) {
    state().hot_keys_enabled = enabled ? 1 : 0;
    return 0;
}

int mmi_add_hot_key(int scan_code, std::string_view frame, std::string_view description) {
    KeyWaitState& s = state();
    HotKey entry;
    entry.scan = scan_code & 0xFF;
    entry.frame.assign(frame.substr(0, FRAME_NAME_MAX));
    entry.description.assign(description.substr(0, DESCRIPTION_MAX));
    s.hot_keys.reserve(s.hot_keys.size() + 1);  // the table grows one entry at a time
    s.hot_keys.push_back(std::move(entry));
    if (s.hot_state == STATE_NOT_SET_UP) s.hot_state = STATE_IDLE;
    return 0;
}

int mmi_free_hot_keys() {
    KeyWaitState& s = state();
    if (s.hot_state == STATE_NOT_SET_UP && s.hot_keys.empty()) return 0;
    s.hot_keys = TrackedVector<HotKey>();
    s.hot_state = STATE_NOT_SET_UP;
    return 0;
}

int mmi_hot_key_count() { return static_cast<int>(state().hot_keys.size()); }

int mmi_hot_key_state() { return state().hot_state; }

// Runs a hot-key frame in a nested navigation loop. The form, menu and
// navigation state of the frame below are taken out for the run and put back
// afterwards, and so are its windows (a screen's picture and side lists keep
// their numbers); the screen is repainted from the restored frame at the end.
int mmi_run_hot_key(int index) {
    KeyWaitState& s = state();
    if (index < 0 || index >= mmi_hot_key_count()) return 1;
    if (!s.hot_keys_enabled) {
        mmi_system_message(MESSAGE_NOT_YET);
        return 0;
    }
    if (s.hot_state == index) {
        const std::array<std::string, 1> subs{description_of(index)};
        mmi_message_window(ENGINE_MESSAGES, subs, MESSAGE_ALREADY_RUNNING);
        return 0;
    }
    if (s.hot_state >= 0) {
        const std::array<std::string, 2> subs{description_of(s.hot_state), description_of(index)};
        mmi_message_window(ENGINE_MESSAGES, subs, MESSAGE_OTHER_RUNNING);
        return 0;
    }

    s.hot_state = index;
    const HotKey& entry = s.hot_keys[static_cast<std::size_t>(index)];
    const std::string frame(entry.frame.data(), entry.frame.size());
    const int insert_mode = s.insert_mode;
    std::string title;
    mmi_get_title_text(title);
    int screen_flags = 0;
    mmi_get_screen_flags(screen_flags);

    TrackedPtr<Form> form = mmi_form_save();
    TrackedPtr<Menu> menu = mmi_menu_save();
    TrackedPtr<NavigationState> navigation = mmi_navigation_save();
    mmi_window_table_push();

    {
        platform::ScopeGuard restore([&] {
            mmi_navigation_restore(std::move(navigation));
            mmi_menu_restore(std::move(menu));
            mmi_form_restore(std::move(form));
            mmi_window_table_pop();
            mmi_put_insert_mode(insert_mode);
            mmi_put_title_text(title);
            mmi_put_screen_flags(screen_flags & ~screen_flag::PROMPT);
            put_screen_modified(screen_modified::ALL);
            state().hot_state = STATE_IDLE;
        });
        mmi_keywait_hooks().run_frames(frame);
    }
    mmi_screen_refresh();
    return 0;
}

int mmi_wait_box_key() {
    wait_quietly();
    return mmi_get_key(0, 0);
}

// The boxes and the memory trace read their keys here, translated through
// the key table and watching for an outside Ctrl-C. A key script that runs
// dry (tests) closes the box with "N" rather than waiting forever.
int mmi_box_key() {
    try {
        return mmi_wait_box_key();
    } catch (const platform::KeyScriptExhausted&) {
        return 'N';
    }
}
