// Bytes the terminal backend writes: for a change of one cell, for a screen
// where every cell changed, and for a full repaint (after a resize). The
// backend writes into a pipe that stands for an 80x25 terminal; the counter
// "bytes" is the average output of one present().
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "pipe_terminal.h"

#include "platform/screen.h"
#include "platform/terminal.h"

namespace {

// A busy screen: text in several colours, line boxes, a few bright cells.
void fill(platform::ScreenBuffer& b, int variant) {
    for (int row = 0; row < platform::SCREEN_ROWS; ++row)
        for (int column = 0; column < platform::SCREEN_COLUMNS; ++column) {
            unsigned char ch = static_cast<unsigned char>(row % 4 == 0 ? 0xC4 : 'A' + (row + column + variant) % 26);
            unsigned char attr = platform::make_attr(
                (row + variant) % 8, (column / 20 + variant) % 8, (column % 7) == 0);
            b.set_cell(column, row, platform::Cell{ch, attr});
        }
    b.set_cursor_visible(false);
}

const char* term_name(int index) { return index == 0 ? "xterm-256color" : "linux"; }

void BM_OneCellChange(benchmark::State& state) {
    PipeTerminal pipe(term_name(static_cast<int>(state.range(0))));
    if (!pipe.backend()) {
        state.SkipWithError("terminal did not open");
        return;
    }
    platform::ScreenBuffer buffer;
    fill(buffer, 0);
    pipe.backend()->present(buffer);
    pipe.drain();
    std::size_t bytes = 0;
    int n = 0;
    for (auto _ : state) {
        // One cell in the middle of the screen changes its character and colour.
        buffer.set_cell(40,
                        12,
                        platform::Cell{static_cast<unsigned char>((n & 1) ? 0x9C : 'x'),
                                       platform::make_attr(n & 7, 1, (n & 1) != 0)});
        pipe.backend()->present(buffer);
        bytes += pipe.drain();
        ++n;
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.SetLabel(term_name(static_cast<int>(state.range(0))));
}

void BM_EveryCellChanged(benchmark::State& state) {
    PipeTerminal pipe(term_name(static_cast<int>(state.range(0))));
    if (!pipe.backend()) {
        state.SkipWithError("terminal did not open");
        return;
    }
    platform::ScreenBuffer a, b;
    fill(a, 0);
    fill(b, 1);
    pipe.backend()->present(a);
    pipe.drain();
    std::size_t bytes = 0;
    int n = 0;
    for (auto _ : state) {
        pipe.backend()->present((n++ & 1) ? a : b);
        bytes += pipe.drain();
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.SetLabel(term_name(static_cast<int>(state.range(0))));
}

void BM_FullRepaint(benchmark::State& state) {
    PipeTerminal pipe(term_name(static_cast<int>(state.range(0))));
    if (!pipe.backend()) {
        state.SkipWithError("terminal did not open");
        return;
    }
    platform::ScreenBuffer buffer;
    fill(buffer, 0);
    pipe.backend()->present(buffer);
    pipe.drain();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // As after a resize: the terminal is cleared and every cell sent again.
        pipe.backend()->repaint_all();
        pipe.backend()->present(buffer);
        bytes += pipe.drain();
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.SetLabel(term_name(static_cast<int>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_OneCellChange)->Arg(0)->Arg(1);
BENCHMARK(BM_EveryCellChanged)->Arg(0)->Arg(1);
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(1);
