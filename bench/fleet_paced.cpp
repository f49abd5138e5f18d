// A fleet run as the technician waits for it: zaftool fleet writing and
// verifying three radios of radiosim --pace --fleet 3 (a 9600 8N1 line), from
// the first "Connect the radio" to the summary. Reported as a ratio to the
// line time of the work, 3 x (write + read) image transfers of
// 512 x 2 x 10 / 9600 = 1.067 s each, plus the simulator's three unplug
// pauses of one second. Target: 1.10 at most.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link_radio.h"

namespace {

using bench_link::kLineLimitSeconds;
constexpr int kRadios = 3;
constexpr double kUnplugSeconds = 1.0;

// Runs a program of the build with `args` in `dir`; its exit status.
int run(const std::string& dir, std::vector<std::string> args) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_PacedFleetOfThree(benchmark::State& state) {
    namespace fs = std::filesystem;
    char dir_template[] = "/tmp/zaf-bench-fleet-XXXXXX";
    if (!mkdtemp(dir_template)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string dir = dir_template;
    setenv("SYSTEM", ZAF_SOURCE_DIR "/resources/", 1);
    setenv("WORKING", (dir + "/").c_str(), 1);
    const std::string tool = std::string(ZAF_BIN_DIR) + "/zaftool";
    std::ofstream(dir + "/ids.csv") << "Entry,Name,Digits\n1,Vehicle 1,11111\n2,Vehicle 2,22222\n3,Vehicle 3,33333\n";
    if (run(dir, {tool, "import-ids", ZAF_SOURCE_DIR "/resources/samples/WORKS12.ZAF", "ids.csv", "FLEET.ZAF"}) != 0) {
        state.SkipWithError("import-ids failed");
        return;
    }
    double seconds_sum = 0;
    for (auto _ : state) {
        // Three sample radios, one after another on the simulator's line.
        const bench_link::BenchRadio radios({"--pace", "--fleet", "3"});
        if (!radios.ready()) {
            state.SkipWithError("radiosim did not start (build the radiosim target)");
            break;
        }
        const std::string slave = radios.slave();

        const auto begin = std::chrono::steady_clock::now();
        const int status = run(dir, {tool, "fleet", "--port", slave, "FLEET.ZAF", "--log", "log.csv"});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (status != 0) {
            state.SkipWithError("zaftool fleet failed");
            break;
        }
        state.SetIterationTime(seconds);
        seconds_sum += seconds;
    }
    fs::remove_all(dir);
    const double limit = kRadios * (2 * kLineLimitSeconds + kUnplugSeconds);
    state.counters["ratio"] = benchmark::Counter(seconds_sum / limit, benchmark::Counter::kAvgIterations);
    state.counters["ms"] = benchmark::Counter(seconds_sum * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PacedFleetOfThree)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
