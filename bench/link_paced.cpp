// What the technician waits for, against the radio simulator pacing its line
// as 9600 8N1 (radiosim --pace --pace-report): reading a radio from the start
// of the operation (presence check included) until its data set is decoded,
// writing it back until the last echo is checked, and the radio query (check
// digit and kind). Each is reported as a ratio to the line-rate limit of an
// image transfer: every image byte and its echo are two 10-bit characters at
// 9600 baud, 512 x 2 x 10 / 9600 = 1.067 s. Targets: read and write within
// 1.10, the query under 30 ms. The link runs with its default limits.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "link/port.h"
#include "link/protocol.h"
#include "link/transfer.h"
#include "platform/env.h"
#include "radio/radio_data.h"
#include "shell/directory.h"

namespace {

constexpr double kLineLimitSeconds = 512.0 * 2 * 10 / 9600;

// One paced simulator for the whole run.
class PacedRadio {
public:
    PacedRadio() {
        char dir_template[] = "/tmp/zaf-bench-XXXXXX";
        if (!mkdtemp(dir_template)) return;
        dir_ = dir_template;
        image_ = dir_ + "/radio.img";
        // The sample radio, so that a read decodes and a write encodes.
        std::array<unsigned char, 512> image{};
        if (std::FILE* f = std::fopen(ZAF_SOURCE_DIR "/resources/samples/WORKS12.BIN", "rb")) {
            if (std::fread(image.data(), 1, image.size(), f) != image.size()) image.fill(0);
            std::fclose(f);
        }
        if (std::FILE* f = std::fopen(image_.c_str(), "wb")) {
            std::fwrite(image.data(), 1, image.size(), f);
            std::fclose(f);
        }
        int out[2];
        if (pipe(out) != 0) return;
        std::string program = std::string(ZAF_BIN_DIR) + "/radiosim";
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(program.c_str(), program.c_str(), "--image", image_.c_str(), "--pace", "--pace-report", nullptr);
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        struct pollfd p {out[0], POLLIN, 0};
        while (poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        slave_ = line;
    }
    ~PacedRadio() {
        prog_port_reset();
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!image_.empty()) unlink(image_.c_str());
        if (!dir_.empty()) rmdir(dir_.c_str());
    }
    bool ready() const { return !slave_.empty(); }
    const std::string& slave() const { return slave_; }

private:
    pid_t pid_ = -1;
    std::string dir_, image_, slave_;
};

PacedRadio& radio() {
    static PacedRadio r;
    return r;
}

bool attach(benchmark::State& state) {
    if (!radio().ready()) {
        state.SkipWithError("radiosim did not start (build the radiosim target)");
        return false;
    }
    // The band files of the package's resources, for decoding and encoding.
    const std::string resources = ZAF_SOURCE_DIR "/resources/";
    mmi_put_directory(DIR_SYSTEM, resources);
    mmi_put_directory(DIR_INTERACT, resources);
    platform::set_env("PROG_PORT", radio().slave());
    if (prog_port_open() != 0) {
        state.SkipWithError(prog_port_error_text().c_str());
        return false;
    }
    return true;
}

// Times `operation` from its start to its return, as the user waits for it.
template <class Operation>
void run_paced(benchmark::State& state, Operation operation) {
    if (!attach(state)) return;
    double seconds_sum = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const std::uint16_t result = operation();
        const auto end = std::chrono::steady_clock::now();
        if (result != 0) {
            state.SkipWithError(("operation failed with " + std::to_string(result)).c_str());
            return;
        }
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        seconds_sum += seconds;
    }
    state.counters["ratio"] = benchmark::Counter(seconds_sum / kLineLimitSeconds, benchmark::Counter::kAvgIterations);
    state.counters["ms"] = benchmark::Counter(seconds_sum * 1000, benchmark::Counter::kAvgIterations);
}

// The read frame's work: presence check, image, kind, decoding, model limits.
void BM_PacedRead(benchmark::State& state) {
    run_paced(state, [] { return radio_read_sequence(); });
}

// The write frame's work on the sample radio's data set: presence check,
// consistency check, kind, size, encoding, image.
void BM_PacedWrite(benchmark::State& state) {
    std::array<std::uint8_t, 512> sample{};
    if (std::FILE* f = std::fopen(ZAF_SOURCE_DIR "/resources/samples/WORKS12.BIN", "rb")) {
        if (std::fread(sample.data(), 1, sample.size(), f) != sample.size()) sample.fill(0);
        std::fclose(f);
    }
    mmi_put_directory(DIR_SYSTEM, ZAF_SOURCE_DIR "/resources/");
    mmi_put_directory(DIR_INTERACT, ZAF_SOURCE_DIR "/resources/");
    if (radio_image_decode(1, sample) != 0) {
        state.SkipWithError("the sample image does not decode");
        return;
    }
    run_paced(state, [] { return radio_write_sequence(0); });
}

// The query frame's work: check digit, then kind.
void BM_PacedQuery(benchmark::State& state) {
    run_paced(state, [] {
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
