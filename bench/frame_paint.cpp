// A form of fifty fields: the time to load its frame file through the search
// path, parse it and paint it on the headless screen; and the bytes that the
// terminal backend sends for one character typed into a field and for one move
// of the selection in the main menu (the counter "bytes" is the average output
// of one key and its refresh). The terminal writes into a pipe that stands for
// an 80x25 terminal.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "pipe_terminal.h"

#include "screen/edit.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "screen/menukey.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "screen/colour.h"
#include "screen/keywait.h"
#include "screen/paint.h"
#include "screen/render.h"
#include "screen/window.h"
#include "shell/directory.h"

namespace {

constexpr const char* kFrame = "bench\\bench50";

// A search directory holding the fixture as the frame "bench\\bench50".
class FrameDirectory {
public:
    FrameDirectory() {
        char pattern[] = "/tmp/zaf-bench-XXXXXX";
        if (!mkdtemp(pattern)) return;
        root_ = pattern;
        const std::filesystem::path frames = root_ / "bench" / "frames";
        std::filesystem::create_directories(frames);
        std::filesystem::copy_file(std::filesystem::path(ZAF_SOURCE_DIR) / "tests/fixtures/frames/bench50.f",
                                   frames / "bench50.f");
        std::filesystem::copy_file(std::filesystem::path(ZAF_SOURCE_DIR) / "resources/zafkor/frames/main.f",
                                   frames / "menu.f");
        const std::string dir = root_.string() + "/";
        mmi_put_directory(DIR_SYSTEM, dir);
        mmi_put_directory(DIR_INTERACT, dir);
        mmi_put_directory(DIR_WORKING, dir);
    }
    ~FrameDirectory() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    bool ready() const { return !root_.empty(); }

private:
    std::filesystem::path root_;
};

void clean_screen() {
    mmi_window_table_init();
    mmi_colour_reset();
    mmi_screen_init();
    mmi_paint_reset();
    mmi_free_form();
}

bool show_frame() {
    if (mmi_parse_frame(kFrame) != 0) return false;
    mmi_form_layer(1);
    mmi_screen_refresh();
    return true;
}

void BM_LoadParsePaint50Fields(benchmark::State& state) {
    FrameDirectory directory;
    if (!directory.ready()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    clean_screen();
    for (auto _ : state) {
        if (!show_frame()) {
            state.SkipWithError("frame did not load");
            break;
        }
        mmi_free_form();
    }
    int fields = 0;
    if (show_frame()) mmi_get_page_number_fields(0, fields);
    state.counters["fields"] = fields;
    mmi_form_layer(0);
    clean_screen();
}

const char* term_name(int index) { return index == 0 ? "xterm-256color" : "linux"; }

// The pipe terminal of the benchmark's argument in place of the headless
// screen, for as long as it lives.
class PipeScreen {
public:
    explicit PipeScreen(const benchmark::State& state) : pipe_(term_name(static_cast<int>(state.range(0)))) {
        auto backend = pipe_.take();
        if (!backend) return;
        headless_ = platform::set_screen_backend(std::move(backend));
        open_ = true;
    }
    ~PipeScreen() {
        if (open_) platform::set_screen_backend(std::move(headless_));
    }
    PipeScreen(const PipeScreen&) = delete;
    PipeScreen& operator=(const PipeScreen&) = delete;
    bool open() const { return open_; }
    std::size_t drain() { return pipe_.drain(); }

private:
    PipeTerminal pipe_;
    std::unique_ptr<platform::ScreenBackend> headless_;
    bool open_ = false;
};

// Skips the benchmark, saying why, when its frames or its terminal are missing.
bool cannot_run(benchmark::State& state, const FrameDirectory& directory, const PipeScreen& pipe) {
    if (!directory.ready()) state.SkipWithError("no temporary directory");
    else if (!pipe.open()) state.SkipWithError("terminal did not open");
    else return false;
    return true;
}

// The bytes sent, as the average of one iteration, and the terminal type.
void report_bytes(benchmark::State& state, std::size_t bytes) {
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.SetLabel(term_name(static_cast<int>(state.range(0))));
}

// Field 1 (type A, length 12) is current; each iteration types one letter at
// the end of its content and refreshes, as the key loop does.
void BM_TypedCharacterBytes(benchmark::State& state) {
    FrameDirectory directory;
    PipeScreen pipe(state);
    if (cannot_run(state, directory, pipe)) return;
    clean_screen();
    mmi_put_insert_mode(0);
    if (!show_frame()) {
        state.SkipWithError("frame did not load");
        return;
    }
    mmi_put_page_current_field(0, 0);
    mmi_screen_refresh();
    pipe.drain();

    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to a short content with the cursor at its end, already shown.
        mmi_put_field_content(0, 0, "Text");
        mmi_put_page_cursor_offset(0, 4);
        mmi_screen_refresh();
        pipe.drain();
        state.ResumeTiming();

        mmi_type_character(0, 0, 'x');
        mmi_screen_refresh();
        bytes += pipe.drain();
    }
    report_bytes(state, bytes);

    mmi_form_layer(0);
    clean_screen();
}

// The main menu of the package; each iteration moves the selection one
// option down (wrapping at the end) and refreshes.
void BM_MenuMoveBytes(benchmark::State& state) {
    FrameDirectory directory;
    PipeScreen pipe(state);
    if (cannot_run(state, directory, pipe)) return;
    clean_screen();
    if (mmi_parse_frame("bench\\menu") != 0) {
        state.SkipWithError("menu did not load");
        return;
    }
    mmi_form_layer(1);
    mmi_screen_refresh();
    pipe.drain();

    std::size_t bytes = 0;
    for (auto _ : state) {
        mmi_menu_key(key::DOWN_ARROW);
        mmi_screen_refresh();
        bytes += pipe.drain();
    }
    report_bytes(state, bytes);

    mmi_form_layer(0);
    mmi_reset_menu();
    clean_screen();
}

}  // namespace

BENCHMARK(BM_MenuMoveBytes)->Arg(0)->Arg(1);
BENCHMARK(BM_LoadParsePaint50Fields)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedCharacterBytes)->Arg(0)->Arg(1);
