// Paced image transfers against the radio simulator (radiosim --pace), each
// reported as a ratio to the line-rate limit: every image byte and its echo
// are two 10-bit characters at 9600 baud, 512 x 2 x 10 / 9600 = 1.067 s.
// The target is a ratio of at most 1.15. The time runs from the moment the
// command letter is out to the end of the transfer; the discarded first read
// of every command is not part of the transfer.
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
#include "platform/env.h"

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
        std::array<unsigned char, 512> image{};
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7 + 3);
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
            execl(program.c_str(), program.c_str(), "--image", image_.c_str(), "--pace", nullptr);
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
    // A short limit keeps the discarded first read of each command brief;
    // paced bytes come every 2 ms, far inside it.
    platform::set_env("ZAF_BYTE_TIMEOUT_MS", "100");
    platform::set_env("PROG_PORT", radio().slave());
    if (prog_port_open() != 0) {
        state.SkipWithError(prog_port_error_text().c_str());
        return false;
    }
    return true;
}

template <class Transfer>
void run_paced(benchmark::State& state, Transfer transfer) {
    if (!attach(state)) return;
    double ratio_sum = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point begin{};
        auto progress = [&](int done, int) {
            if (done == 0) begin = std::chrono::steady_clock::now();
        };
        std::uint16_t result = transfer(progress);
        auto end = std::chrono::steady_clock::now();
        if (result != 0) {
            state.SkipWithError("transfer failed");
            return;
        }
        double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        ratio_sum += seconds / kLineLimitSeconds;
    }
    state.counters["ratio"] = benchmark::Counter(ratio_sum, benchmark::Counter::kAvgIterations);
}

void BM_PacedRead(benchmark::State& state) {
    std::array<std::uint8_t, 512> image{};
    run_paced(state, [&](const LinkProgress& p) { return radio_read_image(image, p); });
}

void BM_PacedWrite(benchmark::State& state) {
    std::array<std::uint8_t, 512> image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    run_paced(state, [&](const LinkProgress& p) { return radio_write_image(image, p); });
}

}  // namespace

BENCHMARK(BM_PacedRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
