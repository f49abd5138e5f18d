// A headless frame runner: runs any frame of a frame file through the real
// navigation loop with scripted keys on the headless screen and a virtual
// clock, and lets the test read the screen, the events and the navigation
// state afterwards (or at every key the program waited for).
//
//   test_support::FrameRunner runner;
//   runner.add_frame("zafkor\\h12_menu", "Menu \"Pick\" \"Title\" 1 \"One\" exit");
//   runner.keys("{Down}{Enter}");
//   runner.run("zafkor\\h12_menu");
//   EXPECT_NE(runner.screen_at(0).find("One"), std::string::npos);
//
// Frames are looked for first in the runner's own resource directory (where
// add_frame puts them) and then in the source tree's resources, so the
// program's real frames, messages and help files are there as well. The
// system directory (colours.db) is the runner's temporary directory.
//
// The runner starts and ends with the whole engine reset (support/
// engine_reset.h). The run flags are all off (set mmi_run_flags().debug for
// a test that needs debug mode). System errors of the forms library and of the
// dispatcher are recorded instead of ending the program.
//
// Handlers set with on_frame answer the events of their frame before the
// program's own handler table is asked; the events raised by the loop, the
// form keys, the menu keys and the key wait's time-out reach them (HELP,
// raised by the frame help, goes to the program's handler only).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "support/radiosim_process.h"

namespace test_support {

struct FrameEvent {
    std::string frame;  // the current frame when the event was raised
    int event = 0;
    int result = 0;
};

class FrameRunner {
public:
    FrameRunner();
    ~FrameRunner();
    FrameRunner(const FrameRunner&) = delete;
    FrameRunner& operator=(const FrameRunner&) = delete;

    // Writes a frame file for the frame name ("zafkor\\x" or "zafkor\\dir\\x")
    // into the runner's resource directory.
    void add_frame(std::string_view name, std::string_view text);
    // The same with the text of a file (tests/fixtures/frames/...).
    void add_frame_file(std::string_view name, const std::string& path);
    // The same for a help file of a module ("zafkor\\\\hx").
    void add_help(std::string_view module, std::string_view text);
    // A test handler for one frame (any case); it answers before the program's.
    void on_frame(std::string_view name, std::function<int(int event)> handler);

    // Keys as platform::ScriptedKeySource::push_keys reads them: "12{Enter}{F10}".
    bool keys(std::string_view script);
    platform::ScriptedKeySource& key_script() { return keys_; }
    // Hot keys as the program registers them: F1 opens "zafkor\\HELP".
    void add_help_hot_key();

    // Runs the walk from the frame. True when it ended by itself; false when
    // the key script ran out while the program waited for a key (the walk is
    // then broken off and the engine left as clean as for the next run).
    bool run(std::string_view first);

    // The screen now, as 25 lines of text, and at each key the program read
    // (index 0 is the first key); a line; the attribute byte of a cell
    // (columns and rows from 1).
    std::string screen() const;
    std::string screen_at(std::size_t key_index) const;
    std::size_t keys_read() const { return screens_.size(); }
    std::string line(int row) const;
    unsigned char attr(int column, int row) const;
    // The attribute byte of a cell on the screen at a key (as screen_at).
    unsigned char attr_at(std::size_t key_index, int column, int row) const;

    // Navigation state and what happened.
    std::string current_frame() const;
    std::string next_frame() const;
    std::vector<std::string> history() const;
    int reentered() const;
    int returnable() const;
    const std::vector<FrameEvent>& events() const { return events_; }
    // The events raised for one frame, in order.
    std::vector<int> events_of(std::string_view frame) const;
    // BEFORE events per frame, in order of their raising: the frames shown.
    std::vector<std::string> frames_entered() const;
    // The values of the re-entered flag that each BEFORE saw.
    std::vector<int> reentered_at_before() const;
    // System errors of the forms library (identifiers) and internal reports.
    const std::vector<int>& system_errors() const { return system_errors_; }
    const std::vector<std::string>& reports() const { return reports_; }

    const std::string& directory() const { return dir_.path(); }
    platform::VirtualClock& clock() { return clock_; }

    // Used by the hooks; not for tests.
    int raise(int event);
    void key_read();
    void report(int kind, std::string_view text);

private:
    std::string resource_path(std::string_view name, std::string_view kind, std::string_view extension) const;

    TempDir dir_;
    platform::VirtualClock clock_;
    platform::ScriptedKeySource keys_;
    std::unique_ptr<platform::KeySource> recorder_;
    std::map<std::string, std::function<int(int)>> handlers_;
    std::vector<FrameEvent> events_;
    std::vector<int> before_reentered_;
    std::vector<std::string> screens_;
    std::vector<std::string> colours_;
    std::vector<int> system_errors_;
    std::vector<std::string> reports_;
};

}  // namespace test_support
