// The channel screen: one store of a channel (the find-or-add chain through
// the shared tables and the move into number order) on a data set whose
// tables are at their largest, and the cost of a key on the screen: a digit
// typed into the Rx field (time, and the bytes the terminal backend sends
// for it, counter "bytes") and Enter on that field (completion, the Tx
// frequency following it, the side list).
#include <benchmark/benchmark.h>

#include <string>

#include "pipe_terminal.h"

#include "screen/edit.h"
#include "forms/form.h"
#include "forms/navigation.h"
#include "forms/parser.h"
#include "platform/screen.h"
#include "radio/radio_data.h"
#include "screen/colour.h"
#include "screen/keywait.h"
#include "screen/paint.h"
#include "screen/render.h"
#include "screen/window.h"
#include "screens/channel_rules.h"
#include "shell/directory.h"
#include "shell/dispatch.h"
#include "shell/handlers.h"

namespace {

using namespace channel;

int add(int number, const std::string& rx, const std::string& tx, Values v) {
    v.number = number;
    v.rx = rx;
    v.tx = tx;
    state().current = number;
    return store(v, state()).message;
}

// 100 channels, 64 signalling modes, 32 fixed calls, 8 acknowledge
// sequences, 15 sub-audio tones beside 16 selective-call tones.
bool largest_tables() {
    radio_data_defaults();
    state_reset();
    RadioData& d = radio_data();
    d.signalling_used = d.subaudio_used = 1;
    d.sum_ack_on = d.sum_fixed_call_on = d.sum_m16 = d.sum_m15 = 2;
    d.selcall_tone_count = 16;
    const char* tones[] = {"67.0", "71.9", "74.4", "77.0", "79.7", "82.5", "85.4", "88.5"};
    for (int i = 0; i < 100; ++i) {
        Values v;
        v.channel_class = 2;
        // Channel i and i + 64 share a mode.
        const int m = i % 64;
        v.tone_a = tones[m % 8];
        v.tone_b = tones[m / 8];
        v.m16 = 1;
        v.ack_on = m < 8 ? 1 : 0;
        v.ack = std::to_string(100 + m);
        v.fixed_on = m < 32 ? 1 : 0;
        v.call = std::to_string(200 + m);
        const std::string rx = "146." + std::to_string(10000 + i * 125).substr(1);
        if (add(99 - i, rx, rx, v) != 0) return false;
    }
    return d.channel_count == 100 && d.mode_count == 64 && d.fixed_call_count == 32 && d.ack_seq_count == 8;
}

void BM_ChannelStoreLargestTables(benchmark::State& state) {
    if (!largest_tables()) {
        state.SkipWithError("tables not filled");
        return;
    }
    // Channel 50 changes its Tx offset and its tones back and forth.
    channel::state().current = 50;
    Values a = show_values(50, Values{});
    Values b = a;
    b.tx = "147.00000";
    b.tone_a = "88.5";
    int n = 0;
    for (auto _ : state) {
        const Outcome out = store((n++ & 1) ? a : b, channel::state());
        benchmark::DoNotOptimize(out);
        if (out.message != 0) {
            state.SkipWithError("store failed");
            break;
        }
    }
}

void clean_screen() {
    mmi_window_table_init();
    mmi_colour_reset();
    mmi_screen_init();
    mmi_paint_reset();
    mmi_free_form();
}

// The channel screen of six channels on the pipe terminal, cursor in the Rx field.
struct Screen {
    PipeTerminal pipe{"xterm-256color"};
    std::unique_ptr<platform::ScreenBackend> headless;
    bool ready = false;

    Screen() {
        auto backend = pipe.take();
        if (!backend) return;
        headless = platform::set_screen_backend(std::move(backend));
        const std::string resources = std::string(ZAF_SOURCE_DIR) + "/resources/";
        mmi_put_directory(DIR_SYSTEM, resources);
        mmi_put_directory(DIR_INTERACT, resources);
        radio_data_defaults();
        state_reset();
        Values v;
        v.channel_class = 2;
        for (int i = 1; i <= 6; ++i) add(i, "146.5", "147.1", v);
        clean_screen();
        mmi_put_insert_mode(0);
        mmi_put_current_frame("zafkor\\channel");
        if (mmi_parse_frame("zafkor\\channel") != 0 || channel_handler(event::BEFORE) != 0) return;
        mmi_form_layer(1);
        mmi_menu_window_build();
        mmi_put_page_current_field(0, kRx);
        mmi_screen_refresh();
        pipe.drain();
        ready = true;
    }
    ~Screen() {
        mmi_form_layer(0);
        clean_screen();
        if (headless) platform::set_screen_backend(std::move(headless));
    }
};

void BM_ChannelTypedDigit(benchmark::State& state) {
    Screen screen;
    if (!screen.ready) {
        state.SkipWithError("screen did not open");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mmi_put_field_content(0, kRx, "146.50000");
        mmi_put_page_cursor_offset(0, 2);
        mmi_screen_refresh();
        screen.pipe.drain();
        state.ResumeTiming();

        mmi_form_key('7');
        mmi_screen_refresh();
        bytes += screen.pipe.drain();
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_ChannelEnterOnRx(benchmark::State& state) {
    Screen screen;
    if (!screen.ready) {
        state.SkipWithError("screen did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mmi_put_page_current_field(0, kRx);
        mmi_put_field_content(0, kRx, (n++ & 1) ? "146.50000" : "146.60000");
        mmi_screen_refresh();
        screen.pipe.drain();
        state.ResumeTiming();

        mmi_form_key(13);
        mmi_screen_refresh();
        screen.pipe.drain();
    }
}

BENCHMARK(BM_ChannelStoreLargestTables);
BENCHMARK(BM_ChannelTypedDigit);
BENCHMARK(BM_ChannelEnterOnRx);

}  // namespace
