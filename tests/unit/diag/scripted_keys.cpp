/*
 * Answers the key waits of the diagnostic code from a script: each wait records the screen text,
 * runs on_wait, then takes the next key. The state is global, so tests call reset() to drop
 * leftovers.
 */
#include "scripted_keys.h"

#include "diag/hooks.h"
#include "platform/screen.h"

namespace scripted_keys {
std::deque<int> script;
std::vector<std::string> waits;
std::function<void()> on_wait;
std::function<int()> on_pressed;

void reset() {
    script.clear();
    waits.clear();
    on_wait = nullptr;
    on_pressed = nullptr;
}
}  // namespace scripted_keys

using namespace scripted_keys;

int mmi_diag_wait_key() {
    waits.push_back(platform::screen_dump_text());
    if (on_wait) on_wait();
    if (script.empty()) return 'N';  // never hang a box when the script runs dry
    int key = script.front();
    script.pop_front();
    return key;
}

int mmi_diag_key_pressed() { return on_pressed ? on_pressed() : 0; }

void mmi_diag_flush_keys() {}
