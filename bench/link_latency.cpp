// What a USB-serial adapter's latency timer costs the technician, against the
// radio simulator on a 9600 8N1 line whose answers pass through such an
// adapter (radiosim --pace --latency MS): 1 ms, the adapter in low-latency
// mode (which the programmer asks the serial driver for), and 16 ms, the
// common default of an adapter left as it came.
//
// Read and write of a whole radio, from the start of the operation to its
// end. Every answer of the radio waits for the adapter's next tick, and the
// protocol has only one answer under way at a time, so an image costs about
// 512 ticks besides the line itself. Counters: "ms"; "ratio", to the
// line-rate limit of an image transfer (1.067 s); "of_limit", the share of
// the limit of a whole transfer (ZAF_TRANSFER_TIMEOUT_MS, 10 s by default)
// that it takes.
//
// The discard limit: each command first waits ZAF_DISCARD_TIMEOUT_MS for a
// byte left over from an exchange that was given up, so that it is not taken
// for the answer. Here the answer to a presence check is left unread, then
// the radio kind is asked at once; "stale" is the share of the tries in which
// the kind read was the left-over answer. The arguments are the latency
// timer and the discard limit: the programmer's 5 ms on a prompt driver, and
// its 20 ms on a driver that refused the low-latency mode.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "link/port.h"
#include "link/protocol.h"
#include "link/transfer.h"
#include "link_radio.h"
#include "platform/env.h"

namespace {

using bench_link::BenchRadio;
using bench_link::load_sample;
using bench_link::run_timed;

// The digit the simulator answers to the presence check, and its kind.
constexpr const char* kMaskDigit = "7";
constexpr std::uint8_t kKind = 1;

BenchRadio& radio(int latency_ms) {
    static BenchRadio low({"--pace", "--mask", kMaskDigit, "--latency", "1"});
    static BenchRadio common({"--pace", "--mask", kMaskDigit, "--latency", "16"});
    return latency_ms == 1 ? low : common;
}

void share_of_transfer_limit(benchmark::State& state) {
    state.counters["of_limit"] = benchmark::Counter(state.counters["ms"] / prog_port_transfer_timeout_ms(),
                                                    benchmark::Counter::kAvgIterations);
}

void BM_AdapterRead(benchmark::State& state) {
    run_timed(state, radio(static_cast<int>(state.range(0))), [] { return radio_read_sequence(); });
    share_of_transfer_limit(state);
}

void BM_AdapterWrite(benchmark::State& state) {
    if (!load_sample(state)) return;
    run_timed(state, radio(static_cast<int>(state.range(0))), [] { return radio_write_sequence(0); });
    share_of_transfer_limit(state);
}

void BM_AdapterLeftOverAnswer(benchmark::State& state) {
    platform::set_env("ZAF_DISCARD_TIMEOUT_MS", std::to_string(state.range(1)));
    if (!bench_link::attach(state, radio(static_cast<int>(state.range(0))))) return;
    int stale = 0;
    int tries = 0;
    for (auto _ : state) {
        // The presence check given up: its answer is still on the way.
        prog_port_put(link_cmd::kCheck);
        std::uint8_t kind = 0;
        const std::uint16_t error = radio_query_kind(kind);
        ++tries;
        if (error != 0 || kind != kKind) ++stale;
        // Whatever is left comes in before the next try and goes.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        while (prog_port_get_within(0) >= 0) {}
        state.ResumeTiming();
    }
    platform::unset_env("ZAF_DISCARD_TIMEOUT_MS");
    state.counters["stale"] = tries ? static_cast<double>(stale) / tries : 0.0;
}

}  // namespace

BENCHMARK(BM_AdapterRead)->Arg(1)->Arg(16)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdapterWrite)->Arg(1)->Arg(16)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdapterLeftOverAnswer)
    ->Args({1, 5})
    ->Args({16, 5})
    ->Args({16, 20})
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);
