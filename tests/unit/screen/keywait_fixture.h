// The key wait on the headless screen: scripted keys that note what the screen
// showed at each key read, the engine's own message files, and the key wait's
// ways out (events, the nested frame loop, program end) replaced by recorders.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/navigation.h"
#include "platform/keyboard.h"
#include "platform/tone.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "shell/dispatch.h"
#include "screen_fixture.h"

namespace keywait_test {

// The screen text at the moment each key was taken.
class RecordingKeys : public platform::ScriptedKeySource {
public:
    platform::Key read_key() override {
        // The screen is noted before the key is taken, so entry n shows the effect of the keys
        // before key n. A message box raised by key 0 is therefore found in entry 1.
        screens.push_back(platform::screen_dump_text());
        return ScriptedKeySource::read_key();
    }
    std::vector<std::string> screens;
};

class ToneCounter : public platform::ToneDevice {
public:
    // Counts calls, one for each list of steps, however many steps a list has.
    void play(std::span<const platform::ToneStep>) override { ++lists; }
    int lists = 0;
};

// Thrown in place of ending the process, so that the key wait is left without returning a key and
// a test can catch it.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

struct Recorded {
    std::vector<int> events;
    // Runs parallel to events: entry i is the clock's time in milliseconds when event i was
    // raised.
    std::vector<long long> event_times;
    std::function<int(int)> on_event;
    std::vector<std::string> frames_run;
    std::function<void()> in_frame;
};

inline Recorded& recorded() {
    // The hooks are plain functions without an object of their own, so they and the tests meet in
    // this one instance.
    static Recorded r;
    return r;
}

inline int record_event(int event) {
    // Noted before the handler runs, so events raised inside a handler come after the one that
    // caused them. Without a handler the answer is 0, which lets the key wait go on.
    recorded().events.push_back(event);
    recorded().event_times.push_back(platform::clock().now_ms());
    return recorded().on_event ? recorded().on_event(event) : 0;
}

inline int record_frames(std::string_view first) {
    recorded().frames_run.emplace_back(first);
    // Runs inside the key wait that started the frame, so in_frame may itself call mmi_key_wait,
    // taking keys from the same script.
    if (recorded().in_frame) recorded().in_frame();
    return 0;
}

inline void end_program() { throw ProgramEnded(); }

class KeyWaitTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        mmi_put_directory(DIR_INTERACT, dir.file("interact") + "/;" + std::string(ZAF_SOURCE_DIR) + "/resources/");
        mmi_run_flags().debug_logging = 0;
        mmi_keywait_reset();
        mmi_navigation_reset();
        mmi_reset_form();
        mmi_reset_menu();
        recorded() = Recorded{};
        mmi_keywait_hooks() = KeyWaitHooks{record_frames, record_event, end_program};
        platform::set_key_source(&keys);
        platform::set_tone_device(&tones);
    }
    void TearDown() override {
        // The engine holds pointers to members of this fixture, so they are withdrawn before the
        // object is destroyed.
        platform::set_key_source(nullptr);
        platform::set_tone_device(nullptr);
        mmi_keywait_reset();
        mmi_navigation_reset();
        mmi_reset_form();
        mmi_reset_menu();
        // Also drops handlers that captured local variables of the finished test by reference.
        recorded() = Recorded{};
        ScreenTest::TearDown();
    }

    void script(std::string_view text) { ASSERT_TRUE(keys.push_keys(text)) << text; }
    // The screen when the n-th key (from 0) was read.
    std::string screen_at(std::size_t n) const {
        return n < keys.screens.size() ? keys.screens[n] : std::string("(no such read)");
    }
    static bool shows(const std::string& screen, std::string_view text) {
        return screen.find(text) != std::string::npos;
    }
    void write_interact(const std::string& relative, const std::string& text) {
        const std::filesystem::path p = dir.file("interact") + "/" + relative;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps each newline as one byte. The temporary stream closes at the end of
        // the statement, so the file is complete before the engine reads it.
        std::ofstream(p, std::ios::binary) << text;
    }

    RecordingKeys keys;
    ToneCounter tones;
};

}  // namespace keywait_test
