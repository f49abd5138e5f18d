/*
 * Runs the engine's own frame loop under a test by standing behind its hooks. The constructor
 * resets the engine, then installs the clock, the recording key source and the event and error
 * hooks; run() walks the frames until the loop returns or an exception breaks it off. On the way
 * the free hook functions find the runner through one file-wide pointer, raise() logs each event
 * and picks who answers it, and key_read() stores the screen. The accessors at the end read those
 * logs or ask the engine for its present state.
 */
#include "support/frame_runner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "screen/edit.h"
#include "forms/form.h"
#include "screen/loop.h"
#include "forms/menu.h"
#include "screen/menukey.h"
#include "forms/navigation.h"
#include "forms/resource.h"
#include "platform/screen.h"
#include "screen/colour.h"
#include "screen/help.h"
#include "screen/keywait.h"
#include "screen/paint.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/directory.h"
#include "shell/dispatch.h"
#include "shell/flags.h"
#include "support/engine_reset.h"

namespace test_support {

namespace {

// The hooks are plain functions without a context argument, so this pointer is their way to the
// runner. While it is null, raise_hook hands events straight to the dispatcher and the other two
// reporting hooks drop what they get.
FrameRunner* active = nullptr;

// The program would end here (a TIMEOUT answered non-zero, a second Ctrl-C in
// debug mode); the runner breaks the walk off instead.
struct ProgramExit {};

int raise_hook(int event) { return active ? active->raise(event) : mmi_dispatch_event(event); }

void report_hook(FormsReport kind, std::string_view text) {
    if (active) active->report(static_cast<int>(kind), text);
}

// The identifier travels as decimal text because report() takes text for both kinds; report()
// turns it back into a number.
int dispatch_error_hook(int, int, int identifier) {
    if (active) active->report(static_cast<int>(FormsReport::SystemError), std::to_string(identifier));
    return 1;
}

// The exception has to unwind through the key wait and the frame loop up to run(), which catches
// it and counts the walk as ended.
void exit_hook() { throw ProgramExit{}; }

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Both on_frame and raise() build their handler key here, so a handler is found whatever case its
// name was given in.
std::string canonical(std::string_view name) {
    std::string copy = lower(name);
    std::string result;
    mmi_canonical_name(copy, result);
    return result;
}

// Every key the program reads goes through here, so the screen it was
// looking at can be kept. Each key is typed as by a person who waits for the
// screen: the first look finds no key waiting, so the key wait refreshes the
// screen before it takes the key, as it does between real key presses.
class RecordingKeySource : public platform::KeySource {
public:
    RecordingKeySource(FrameRunner& runner, platform::ScriptedKeySource& inner) : runner_(runner), inner_(inner) {}
    bool key_waiting() override {
        if (!looked_) {
            looked_ = true;
            return false;
        }
        return inner_.key_waiting();
    }
    bool wait_key(int timeout_ms) override {
        // The script has run out: this is the screen the program ends on.
        if (inner_.keys_left() == 0 && !final_taken_) {
            // Set so that repeated waits on an empty script store that last screen once; read_key
            // clears it again.
            final_taken_ = true;
            runner_.key_read();
        }
        looked_ = true;
        return inner_.wait_key(timeout_ms);
    }
    platform::Key read_key() override {
        // Stores the screen before the key is taken, so entry 0 is what the first key answered.
        // With two keys and a wait for a third, entries 0 and 1 belong to the keys and entry 2,
        // stored by wait_key, is the last screen.
        if (inner_.keys_left() > 0) runner_.key_read();
        looked_ = false;
        final_taken_ = false;
        return inner_.read_key();
    }
    void flush() override { inner_.flush(); }

private:
    FrameRunner& runner_;
    platform::ScriptedKeySource& inner_;
    bool looked_ = false;
    bool final_taken_ = false;
};

}  // namespace

FrameRunner::FrameRunner() {
    // Thrown before anything global is touched, and a constructor that throws runs no destructor
    // body, so the first runner stays active and keeps its hooks.
    if (active) throw std::logic_error("only one FrameRunner at a time");
    active = this;
    reset_engine_state();
    recorder_ = std::make_unique<RecordingKeySource>(*this, keys_);
    platform::set_clock(&clock_);
    platform::set_key_source(recorder_.get());

    const std::string system = dir_.path() + "/";
    std::filesystem::create_directories(dir_.file("data"));
    mmi_put_directory(DIR_SYSTEM, system);
    mmi_put_directory(DIR_INTERACT, system + ";" + std::string(ZAF_SOURCE_DIR) + "/resources/");
    mmi_put_directory(DIR_WORKING, system);
    mmi_put_directory(DIR_DATAFILE, dir_.file("data") + "/");

    mmi_keywait_hooks().dispatch = raise_hook;
    mmi_keywait_hooks().exit = exit_hook;
    forms_set_report_sink(report_hook);
    mmi_dispatch_set_error_raiser(dispatch_error_hook);
}

FrameRunner::~FrameRunner() {
    // The engine still points at clock_ and recorder_, which are destroyed after this body, so the
    // reset has to happen here.
    reset_engine_state();
    active = nullptr;
}

std::string FrameRunner::resource_path(std::string_view name, std::string_view kind, std::string_view extension) const {
    const std::string text = lower(name);
    const auto first = text.find('\\');
    const auto last = text.rfind('\\');
    if (first == std::string::npos) throw std::invalid_argument("a resource name needs its library");
    // For zafkor\dir\x the backslashes stand at 6 and 10, so three characters from 7 give "dir",
    // and a frame file lands in zafkor/frames/dir/x.f. With a single backslash both positions are
    // equal and there is no directory part.
    std::string directory = last > first ? text.substr(first + 1, last - first - 1) : "";
    while (!directory.empty() && directory.front() == '\\') directory.erase(0, 1);
    std::replace(directory.begin(), directory.end(), '\\', '/');
    std::filesystem::path path = std::filesystem::path(dir_.path()) / text.substr(0, first) / kind;
    // The part must not start with a slash, since appending an absolute path would replace the
    // whole path built so far; hence the trimming above.
    if (!directory.empty()) path /= directory;
    std::filesystem::create_directories(path);
    return (path / (text.substr(last + 1) + std::string(extension))).string();
}

void FrameRunner::add_frame(std::string_view name, std::string_view text) {
    // Opening for output truncates, so adding the same name again replaces the earlier text.
    std::ofstream(resource_path(name, "frames", ".f"), std::ios::binary) << text;
}

void FrameRunner::add_frame_file(std::string_view name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("no frame file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    add_frame(name, text.str());
}

void FrameRunner::add_help(std::string_view module, std::string_view text) {
    std::ofstream(resource_path(module, "help", ".hlp"), std::ios::binary) << text;
}

void FrameRunner::on_frame(std::string_view name, std::function<int(int)> handler) {
    handlers_[canonical(name)] = std::move(handler);
}

bool FrameRunner::keys(std::string_view script) { return keys_.push_keys(script); }

void FrameRunner::add_help_hot_key() { mmi_add_hot_key(platform::scan::F1, "zafkor\\HELP", "Help system"); }

bool FrameRunner::run(std::string_view first) {
    bool ended = true;
    try {
        mmi_run_frames(first);
    } catch (const platform::KeyScriptExhausted&) {
        ended = false;
    } catch (const ProgramExit&) {
        ended = true;
    }
    // Also reached after a normal end. A run started from inside a handler finds the depth above
    // zero and leaves the outer walk's window and form layer alone.
    if (mmi_loop_depth() == 0) {
        // A walk broken off leaves its frame open: take its menu window down
        // and the form layer off. The form and menu models stay for the test
        // to read; the next run or the runner's end releases them.
        mmi_menu_window_remove();
        mmi_form_layer(0);
    }
    return ended;
}

// The parameter hides the namespace of the same name, yet event::BEFORE still resolves, because a
// name before :: is looked up only among namespaces and types.
int FrameRunner::raise(int event) {
    std::string frame;
    mmi_get_current_frame(frame);
    if (event == event::BEFORE) before_reentered_.push_back(reentered());
    // The entry goes in before the handler runs, so that events the handler
    // causes come after it.
    const std::size_t index = events_.size();
    events_.push_back({frame, event, 0});
    int result = 0;
    if (auto it = handlers_.find(canonical(frame)); it != handlers_.end()) result = it->second(event);
    else result = mmi_dispatch_event(event);
    // Goes by index, not by a kept reference: events raised inside the handler may have grown the
    // vector and moved its entries. If the handler throws, the result stays 0.
    events_[index].result = result;
    return result;
}

// Text and colours are pushed together, so one key index fits both lists.
void FrameRunner::key_read() {
    screens_.push_back(platform::screen_dump_text());
    colours_.push_back(platform::screen_dump_colours());
}

void FrameRunner::report(int kind, std::string_view text) {
    if (kind == static_cast<int>(FormsReport::SystemError)) system_errors_.push_back(std::stoi(std::string(text)));
    else reports_.emplace_back(text);
}

std::string FrameRunner::screen() const { return platform::screen_dump_text(); }

// An index past the last stored screen gives an empty text, in which a search for any word fails.
std::string FrameRunner::screen_at(std::size_t key_index) const {
    return key_index < screens_.size() ? screens_[key_index] : std::string();
}

std::string FrameRunner::line(int row) const { return platform::screen_dump_line(row - 1); }

unsigned char FrameRunner::attr(int column, int row) const { return platform::screen_attr_at(column - 1, row - 1); }

// Answers 0 for a key or cell out of range, which a test can't tell from a cell whose attribute is
// 0.
unsigned char FrameRunner::attr_at(std::size_t key_index, int column, int row) const {
    if (key_index >= colours_.size() || column < 1 || column > platform::SCREEN_COLUMNS || row < 1 ||
        row > platform::SCREEN_ROWS)
        return 0;
    // Rows of 80 two-digit attributes, joined by line feeds.
    const std::size_t at = static_cast<std::size_t>(row - 1) * (platform::SCREEN_COLUMNS * 2 + 1) +
                           static_cast<std::size_t>(column - 1) * 2;
    // A row takes 160 digits and a line feed, so column 3 of row 2 starts at 161 + 4 = 165; the
    // digits "1F" there give 31.
    return static_cast<unsigned char>(std::stoi(colours_[key_index].substr(at, 2), nullptr, 16));
}

std::string FrameRunner::current_frame() const {
    std::string name;
    mmi_get_current_frame(name);
    return name;
}

std::string FrameRunner::next_frame() const {
    std::string name;
    mmi_get_next_frame(name);
    return name;
}

std::vector<std::string> FrameRunner::history() const {
    std::vector<std::string> names;
    for (int i = 0; i < mmi_history_size(); ++i) {
        std::string name;
        mmi_history_entry(i, name);
        names.push_back(name);
    }
    return names;
}

int FrameRunner::reentered() const {
    int value = 0;
    mmi_get_frame_reentered(value);
    return value;
}

int FrameRunner::returnable() const {
    int value = 0;
    mmi_get_frame_returnable(value);
    return value;
}

std::vector<int> FrameRunner::events_of(std::string_view frame) const {
    const std::string name = canonical(frame);
    std::vector<int> out;
    for (const FrameEvent& e : events_)
        if (e.frame == name) out.push_back(e.event);
    return out;
}

// A frame entered twice is listed twice.
std::vector<std::string> FrameRunner::frames_entered() const {
    std::vector<std::string> out;
    for (const FrameEvent& e : events_)
        if (e.event == event::BEFORE) out.push_back(e.frame);
    return out;
}

// Runs parallel to frames_entered(), as raise() adds one value here for each BEFORE it logs: the
// same index means the same entry.
std::vector<int> FrameRunner::reentered_at_before() const { return before_reentered_; }

}  // namespace test_support
