// What the technician waits for, against the radio simulator pacing its line
// as 9600 8N1 (radiosim --pace --pace-report): reading a radio from the start
// of the operation (presence check included) until its data set is decoded,
// writing it back until the last echo is checked, and the radio query (check
// digit and kind). Each is reported as a ratio to the line-rate limit of an
// image transfer: every image byte and its echo are two 10-bit characters at
// 9600 baud, 512 x 2 x 10 / 9600 = 1.067 s. Targets: read and write within
// 1.10, the query under 30 ms. The link runs with its default limits.
#include <cstdint>

#include "link/protocol.h"
#include "link/transfer.h"
#include "link_radio.h"

namespace {

using bench_link::BenchRadio;
using bench_link::load_sample;
using bench_link::run_timed;

BenchRadio& radio() {
    static BenchRadio r({"--pace", "--pace-report"});
    return r;
}

// The read frame's work: presence check, image, kind, decoding, model limits.
void BM_PacedRead(benchmark::State& state) {
    run_timed(state, radio(), [] { return radio_read_sequence(); });
}

// The write frame's work on the sample radio's data set: presence check,
// consistency check, kind, size, encoding, image.
void BM_PacedWrite(benchmark::State& state) {
    if (!load_sample(state)) return;
    run_timed(state, radio(), [] { return radio_write_sequence(0); });
}

// The query frame's work: check digit, then kind.
void BM_PacedQuery(benchmark::State& state) {
    run_timed(state, radio(), [] {
        std::uint8_t digit = 0;
        std::uint8_t kind = 0;
        std::uint16_t error = radio_check(digit);
        return error ? error : radio_query_kind(kind);
    });
}

}  // namespace

BENCHMARK(BM_PacedRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedQuery)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
