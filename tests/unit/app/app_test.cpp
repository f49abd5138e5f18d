// Tones, Ctrl-C, the ending signals, the debug trace and the executable date.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "diag/memory.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/tone.h"
#include "shell/directory.h"
#include "shell/flags.h"
#include "shell/trace.h"
#include "../shell/shell_test_util.h"

namespace {

// Keeps each play() call as a list of its own, so a test can tell one list of four tones from four
// single tones. Sleeping on the platform clock makes the playing time visible in the virtual
// clock.
class ToneRecorder : public platform::ToneDevice {
public:
    void play(std::span<const platform::ToneStep> steps) override {
        lists.emplace_back(steps.begin(), steps.end());
        for (const auto& s : steps) platform::clock().sleep_ms(s.duration_ms);
    }
    std::vector<std::vector<platform::ToneStep>> lists;
};

class Tones : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_clock(&clock_);
        platform::set_tone_device(&recorder_);
    }
    // The platform holds plain pointers to the two members below, so both are withdrawn before the
    // fixture is destroyed.
    void TearDown() override {
        platform::set_tone_device(nullptr);
        platform::set_clock(nullptr);
    }
    platform::VirtualClock clock_;
    ToneRecorder recorder_;
};

TEST_F(Tones, TheChirpIsOneListOfFourTones) {
    mmi_error_chirp();
    ASSERT_EQ(recorder_.lists.size(), 1u);
    const std::vector<platform::ToneStep> chirp = {{2000, 10}, {1900, 10}, {2000, 10}, {1900, 10}};
    EXPECT_EQ(recorder_.lists[0], chirp);
    EXPECT_EQ(clock_.now_ms(), 40);
}

// At this level a duration of 25 becomes 250 ms. In a list, frequency 0 is a pause that is passed
// on, while -1 ends the list, so neither {-1, 99} nor {500, 7} reaches the device. The clock adds
// up 250 + 30 + 20 + 10 = 310 ms.
TEST_F(Tones, DurationsAreHundredthsAndZeroIsAPause) {
    mmi_play_tone(0, 25);
    mmi_play_tone(440, 3);
    const Tone list[] = {{1000, 2}, {0, 1}, {-1, 99}, {500, 7}};
    mmi_play_tones(list);
    ASSERT_EQ(recorder_.lists.size(), 3u);
    EXPECT_EQ(recorder_.lists[0], (std::vector<platform::ToneStep>{{0, 250}}));
    EXPECT_EQ(recorder_.lists[1], (std::vector<platform::ToneStep>{{440, 30}}));
    EXPECT_EQ(recorder_.lists[2], (std::vector<platform::ToneStep>{{1000, 20}, {0, 10}}));
    EXPECT_EQ(clock_.now_ms(), 310);
}

// A constant of about 1.33 million divided by the frequency gives 665 and 700. For 10 the quotient
// would be near 133,000 and is held at 0xFFFF; for 5000000 it would fall below 1 and is raised to
// 1. Frequency 0 must give 0 instead of dividing.
TEST(Tone, DivisorUsesTheProgrammersConstantWithin16Bits) {
    EXPECT_EQ(platform::tone_divisor(2000), 665);
    EXPECT_EQ(platform::tone_divisor(1900), 700);
    EXPECT_EQ(platform::tone_divisor(10), 0xFFFF);
    EXPECT_EQ(platform::tone_divisor(5000000), 1);
    EXPECT_EQ(platform::tone_divisor(0), 0);
}

// Uses the default device, as no recorder is set. Unlike in mmi_play_tones(), a negative frequency
// does not end the list here: it counts as a pause, so both steps take their time, 30 + 20 = 50
// ms.
TEST(Tone, TheSpeakerKeepsPausesWithoutSound) {
    platform::VirtualClock virt;
    platform::set_clock(&virt);
    const platform::ToneStep pause[] = {{0, 30}, {-5, 20}};
    platform::play_tones(pause);
    platform::set_clock(nullptr);
    EXPECT_EQ(virt.now_ms(), 50);
}

// The handler takes no argument, so its count has to live outside the test; the test resets it
// before use.
int breaks = 0;
void count_break() { ++breaks; }

TEST(Signals, CtrlCRunsTheBreakHandlerAtTheNextPoll) {
    breaks = 0;
    platform::set_break_handler(count_break);
    ::raise(SIGINT);
    // raise() returns only after the signal has been delivered, so the break must be pending by
    // now, with the handler still to be called by a poll.
    EXPECT_TRUE(platform::break_pending());
    EXPECT_EQ(breaks, 0);  // never inside the signal
    EXPECT_TRUE(platform::poll_break());
    EXPECT_EQ(breaks, 1);
    EXPECT_FALSE(platform::poll_break());

    platform::set_break_handler(nullptr);  // ignored: the signal leaves no trace
    ::raise(SIGINT);
    EXPECT_FALSE(platform::break_pending());
    EXPECT_FALSE(platform::poll_break());
    EXPECT_EQ(breaks, 1);
}

int hook_pipe = -1;
// Hooks run while a signal is being handled, where write() is allowed but stdio is not. The pipe
// carries their order to the parent.
void hook_first() { [[maybe_unused]] auto n = ::write(hook_pipe, "1", 1); }
void hook_second() { [[maybe_unused]] auto n = ::write(hook_pipe, "2", 1); }

// Each signal gets a child of its own because the default action ends the process. The hooks are
// expected in reverse order of registration, hence "21".
TEST(Signals, EndingSignalsRunTheRestoreHooksThenTheDefaultAction) {
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            hook_pipe = fds[1];
            platform::add_restore_hook(hook_first);
            platform::add_restore_hook(hook_second);
            ::raise(sig);
            ::_exit(0);  // not reached: the default action ends the process
        }
        ::close(fds[1]);
        // Waiting before reading cannot block the child, as two bytes fit easily into a pipe. It
        // also means that both bytes are there for the single read().
        int status = 0;
        ::waitpid(child, &status, 0);
        char buffer[8] = {};
        const auto n = ::read(fds[0], buffer, sizeof buffer);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << sig;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "21") << sig;
    }
}

TEST(DebugTrace, WritesModuleAndTextToTheLogOnlyWhenLoggingIsOn) {
    shelltest::TempDir dir;
    std::string saved;
    mmi_get_directory(DIR_WORKING, saved);
    mmi_put_directory(DIR_WORKING, dir.path() + "/");
    // Flags and working directory are global to the test program, so they are saved here and put
    // back before the checks, where a failure can no longer leave them changed.
    const RunFlags saved_flags = mmi_run_flags();
    mmi_run_flags() = RunFlags{};

    mmi_debug_trace("not logged %d", 1);
    mmi_run_flags().debug_logging = 1;
    mmi_debug_trace("Frame %s event %s", "zafkor\\main", "BEFORE");
    mmi_put_module_name("zafkor\\channel");
    mmi_debug_trace("%s", std::string(600, 'x').c_str());
    mmi_put_module_name("MMI");

    mmi_run_flags() = saved_flags;
    mmi_put_directory(DIR_WORKING, saved);
    std::ifstream in(dir.path() + "/mmi.log");
    std::stringstream log;
    log << in.rdbuf();
    // The limit of 512 covers the prefix as well: "zafkor\channel: " takes 16 characters, which
    // leaves 496 of the 600 x's. The newline comes on top.
    EXPECT_EQ(log.str(), "MMI: Frame zafkor\\main event BEFORE\nzafkor\\channel: " + std::string(512 - 16, 'x') + "\n");
}

TEST(ModuleName, IsCutTo64Characters) {
    mmi_put_module_name(std::string(80, 'm'));
    EXPECT_EQ(mmi_get_module_name(), std::string(64, 'm'));
    mmi_put_module_name("MMI");
}

// The date is the program file's own modification time: that of this test
// program, found without the name it was started by.
TEST(ExecutableDate, IsTheFileTimeOfTheRunningProgram) {
    struct stat program {};
    ASSERT_EQ(::stat("/proc/self/exe", &program), 0);
    // The name passed in leads nowhere, so a correct date can only come from the running program
    // itself.
    mmi_read_executable_date("/nonexistent");
    EXPECT_EQ(mmi_get_executable_date(), static_cast<std::int64_t>(program.st_mtime));
    EXPECT_STREQ(mmi_release_text(), "Not a recognised release");
}

// Every way out runs the exit handler exactly once and ends with status 0:
// the memory report it writes appears once in the log.
TEST(ExitHandler, RunsOnceOnEveryWayOutWithStatusZero) {
    enum class Way { normal, fatal, plain_exit };
    for (Way way : {Way::normal, Way::fatal, Way::plain_exit}) {
        shelltest::TempDir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            mmi_put_directory(DIR_WORKING, dir.path() + "/");
            mmi_run_flags() = RunFlags{};
            mmi_run_flags().memory_checking = 1;
            mmi_run_flags().debug_logging = 1;
            mmi_memory_reset();
            // Never freed, so that the exit report has exactly 24 bytes to name.
            void* held = nullptr;
            mmi_memory_allocate(24, &held);
            mmi_register_exit_handler();
            if (way == Way::normal) mmi_exit();
            if (way == Way::fatal) mmi_fatal_exit();
            // std::exit() does not destroy local objects, so the child's copy of dir leaves the
            // directory in place and the parent can still read the log.
            std::exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(dir.path() + "/mmi.log");
        std::stringstream log;
        log << in.rdbuf();
        const std::string text = log.str();
        const std::string report = "24 (0x18) bytes left allocated";
        const auto first = text.find(report);
        ASSERT_NE(first, std::string::npos) << static_cast<int>(way) << text;
        // A second match would mean that the handler ran twice, for example once from mmi_exit()
        // and again from the exit it leads to.
        EXPECT_EQ(text.find(report, first + 1), std::string::npos) << static_cast<int>(way);
    }
}

}  // namespace
