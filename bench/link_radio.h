// A radio simulator for the link benchmarks: build/bin/radiosim on a copy of
// the sample radio (resources/samples/WORKS12.BIN) with the arguments given,
// started when the object is made and stopped when it goes, and the timing of
// link operations against it, as the technician waits for them.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "link/port.h"
#include "platform/env.h"
#include "radio/radio_data.h"
#include "shell/directory.h"

namespace bench_link {

// Every image byte and its echo are two 10-bit characters at 9600 baud:
// 512 x 2 x 10 / 9600 = 1.067 s for an image transfer.
inline constexpr double kLineLimitSeconds = 512.0 * 2 * 10 / 9600;

inline std::array<std::uint8_t, 512> sample_image() {
    std::array<std::uint8_t, 512> image{};
    if (std::FILE* f = std::fopen(ZAF_SOURCE_DIR "/resources/samples/WORKS12.BIN", "rb")) {
        if (std::fread(image.data(), 1, image.size(), f) != image.size()) image.fill(0);
        std::fclose(f);
    }
    return image;
}

class BenchRadio {
public:
    explicit BenchRadio(std::initializer_list<const char*> args) {
        char dir_template[] = "/tmp/zaf-bench-XXXXXX";
        if (!mkdtemp(dir_template)) return;
        dir_ = dir_template;
        image_ = dir_ + "/radio.img";
        // The sample radio, so that a read decodes and a write encodes.
        const auto image = sample_image();
        if (std::FILE* f = std::fopen(image_.c_str(), "wb")) {
            std::fwrite(image.data(), 1, image.size(), f);
            std::fclose(f);
        }
        const std::string program = std::string(ZAF_BIN_DIR) + "/radiosim";
        std::vector<const char*> argv = {program.c_str(), "--image", image_.c_str()};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(program.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        struct pollfd p {
            out[0], POLLIN, 0
        };
        while (poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        slave_ = line;
    }
    ~BenchRadio() {
        prog_port_reset();
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        // The image and whatever the simulator wrote beside it (a fleet's radio.img.k).
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    BenchRadio(const BenchRadio&) = delete;
    BenchRadio& operator=(const BenchRadio&) = delete;

    bool ready() const { return !slave_.empty(); }
    const std::string& slave() const { return slave_; }

private:
    pid_t pid_ = -1;
    std::string dir_, image_, slave_;
};

// Points the programming port at the radio, with the package's band files for
// decoding and encoding; false, the benchmark skipped, when it cannot.
inline bool attach(benchmark::State& state, const BenchRadio& radio) {
    if (!radio.ready()) {
        state.SkipWithError("radiosim did not start (build the radiosim target)");
        return false;
    }
    const std::string resources = ZAF_SOURCE_DIR "/resources/";
    mmi_put_directory(DIR_SYSTEM, resources);
    mmi_put_directory(DIR_INTERACT, resources);
    prog_port_reset();
    platform::set_env("PROG_PORT", radio.slave());
    if (prog_port_open() != 0) {
        state.SkipWithError(prog_port_error_text().c_str());
        return false;
    }
    return true;
}

// The sample radio's data set, for the writes.
inline bool load_sample(benchmark::State& state) {
    mmi_put_directory(DIR_SYSTEM, ZAF_SOURCE_DIR "/resources/");
    mmi_put_directory(DIR_INTERACT, ZAF_SOURCE_DIR "/resources/");
    if (radio_image_decode(1, sample_image()) == 0) return true;
    state.SkipWithError("the sample image does not decode");
    return false;
}

// Times `operation` from its start to its return, as the user waits for it:
// counters "ms" and "ratio" (to the line-rate limit of an image transfer).
template <class Operation>
void run_timed(benchmark::State& state, const BenchRadio& radio, Operation operation) {
    if (!attach(state, radio)) return;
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

}  // namespace bench_link
