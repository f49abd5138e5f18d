// Scripted keys for the diagnostics tests: the boxes and the memory trace
// wait through these, and every wait records what the screen shows.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace scripted_keys {
extern std::deque<int> script;
extern std::vector<std::string> waits;  // the screen text at each key wait
extern std::function<void()> on_wait;
extern std::function<int()> on_pressed;
void reset();
}  // namespace scripted_keys
