#include "support/scripted_keys.h"

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace scripted_keys {
std::deque<int> script;
std::vector<std::string> waits;
std::function<void()> on_wait;
std::function<int()> on_pressed;

namespace {
// Feeds the script to the real key wait as keyboard keys: the window keys
// as their scan codes, every other code as a typed character. Each key read
// records the screen as the box shows it.
class DiagKeys : public platform::KeySource {
public:
    bool key_waiting() override { return on_pressed ? on_pressed() != 0 : false; }
    bool wait_key(int) override { return true; }  // a key is always there: "N" when the script is dry
    platform::Key read_key() override {
        waits.push_back(platform::screen_dump_text());
        if (on_wait) on_wait();
        if (script.empty()) return {'N', 0};  // never hang a box when the script runs dry
        const int code = script.front();
        script.pop_front();
        if (code == 242) return {0, platform::scan::PgUp};
        if (code == 241) return {0, platform::scan::PgDn};
        return {code, 0};
    }
    void flush() override {}
};

DiagKeys keys;
}  // namespace

void reset() {
    script.clear();
    waits.clear();
    on_wait = nullptr;
    on_pressed = nullptr;
    platform::set_key_source(&keys);
}
}  // namespace scripted_keys
