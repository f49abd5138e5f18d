/*
 * Checks how environment settings turn into a device and time limits, how a failed open is
 * explained, and how an open line delivers bytes or runs into its limit. The tests of settings
 * hold their variables in EnvGuard objects that live for one case or one test, and call
 * prog_port_reset where state kept by the port could carry over. Tests on the LinkTest fixture
 * call start first, which launches the simulator, points PROG_PORT at its pseudo-terminal and
 * opens the port. The others work on plain files, a made-up sysfs tree or a pseudo-terminal of
 * their own, and partly bypass the port by opening a platform::SerialLine directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <string>

#include "link/port.h"
#include "link_fixture.h"
#include "platform/env.h"
#include "platform/serial.h"
#include "support/env_guard.h"
#include "support/other_user.h"

namespace {

using test_support::EnvGuard;

}  // namespace

TEST(ProgPort, ChoosesTheDeviceFromProgPort) {
    struct Case {
        std::optional<std::string> prog_port;
        std::optional<std::string> com1, com2, com3;
        // Counts from zero, so COM1 is 0 and COM3 is 2. A device path given directly also yields
        // 0, and a refused name yields -1.
        int number;
        const char* device;  // empty: PROG_PORT names no port
        const char* label;
    };
    // PROG_PORT is looked at first, and ZAF_COM1 to ZAF_COM3 then replace the device behind a COM
    // name. With COM2 and ZAF_COM2 at /dev/ttyUSB0 the number stays 1 and the label shows both
    // names. A bare ttyUSB1 gets /dev/ put in front in ZAF_COM1, but a bare ttyUSB0 in PROG_PORT
    // is refused. A path in PROG_PORT ignores the ZAF_COM settings.
    const Case cases[] = {
        {std::nullopt, {}, {}, {}, 0, "/dev/ttyS0", "COM1 (/dev/ttyS0)"},
        {"", {}, {}, {}, 0, "/dev/ttyS0", "COM1 (/dev/ttyS0)"},
        {"COM1", {}, {}, {}, 0, "/dev/ttyS0", "COM1 (/dev/ttyS0)"},
        {"com2", {}, {}, {}, 1, "/dev/ttyS1", "COM2 (/dev/ttyS1)"},
        {"Com3", {}, {}, {}, 2, "/dev/ttyS2", "COM3 (/dev/ttyS2)"},
        {"/dev/pts/9", {}, {}, {}, 0, "/dev/pts/9", "/dev/pts/9"},
        {"COM2", {}, "/dev/ttyUSB0", {}, 1, "/dev/ttyUSB0", "COM2 (/dev/ttyUSB0)"},
        {std::nullopt, "ttyUSB1", {}, {}, 0, "/dev/ttyUSB1", "COM1 (/dev/ttyUSB1)"},
        {"COM3", "/dev/ttyUSB1", {}, "", 2, "/dev/ttyS2", "COM3 (/dev/ttyS2)"},
        {"/dev/ttyACM0", "/dev/ttyUSB1", {}, {}, 0, "/dev/ttyACM0", "/dev/ttyACM0"},
        // Names of no port: refused, never taken for COM1.
        {"COM4", {}, {}, {}, -1, "", "\"COM4\" (not a port)"},
        {"COM3 ", {}, {}, {}, -1, "", "\"COM3 \" (not a port)"},
        {"ttyUSB0", {}, {}, {}, -1, "", "\"ttyUSB0\" (not a port)"},
        {"dev/ttyS1", {}, {}, {}, -1, "", "\"dev/ttyS1\" (not a port)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prog_port.value_or("(unset)") + " -> " + c.device);
        // All four variables are set in each round, so that a value from the developer's own shell
        // cannot change a result. No reset is needed between rounds: the three functions have to
        // follow the environment as it is at the call.
        EnvGuard port("PROG_PORT", c.prog_port), com1("ZAF_COM1", c.com1), com2("ZAF_COM2", c.com2),
            com3("ZAF_COM3", c.com3);
        EXPECT_EQ(prog_port_number(), c.number);
        EXPECT_EQ(prog_port_device_name(), c.device);
        EXPECT_EQ(prog_port_label(), c.label);
    }
}

// A misspelt port must end in an error that quotes the name and lists the valid ones. Falling back
// to COM1 could send data to some other device.
TEST(ProgPort, PortThatNamesNoPortIsRefusedWithTheReason) {
    EnvGuard port("PROG_PORT", std::string("COM4"));
    // Drops a line or an error that an earlier test in the same process may have left.
    prog_port_reset();
    EXPECT_EQ(prog_port_open(), -1);
    EXPECT_FALSE(prog_port_is_open());
    EXPECT_EQ(prog_port_error().kind, platform::SerialError::unknown_port);
    const std::string text = prog_port_error_text();
    EXPECT_NE(text.find("\"COM4\" is not a programming port"), std::string::npos) << text;
    EXPECT_NE(text.find("COM1, COM2 or COM3"), std::string::npos) << text;
    EXPECT_EQ(prog_port_get(), -1);
    prog_port_reset();
}

// One string goes to all three variables, and the rows show where their ranges differ. The byte
// limit refuses 0 and 60001, the discard wait takes 0 but refuses 60001, and the transfer limit
// refuses 0 but takes 60001. A refused value, such as 12ms with its trailing letters, gives the
// default rather than the nearest allowed number.
TEST(ProgPort, TimeLimitSettings) {
    struct Case {
        std::optional<std::string> value;
        int byte_ms, discard_ms, transfer_ms;
    };
    // Without an open line the driver is taken to deliver at once.
    const Case cases[] = {
        {std::nullopt, 500, kDiscardTimeoutMs, kTransferTimeoutMs},
        {"", 500, kDiscardTimeoutMs, kTransferTimeoutMs},
        {"40", 40, 40, 40},
        {"0", 500, 0, kTransferTimeoutMs},
        {"60000", 60000, 60000, 60000},
        {"60001", 500, kDiscardTimeoutMs, 60001},
        {"-5", 500, kDiscardTimeoutMs, kTransferTimeoutMs},
        {"12ms", 500, kDiscardTimeoutMs, kTransferTimeoutMs},
        {"abc", 500, kDiscardTimeoutMs, kTransferTimeoutMs},
    };
    // The default discard wait depends on the open line, so the expected values hold only with the
    // port closed.
    prog_port_reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        EnvGuard byte("ZAF_BYTE_TIMEOUT_MS", c.value), discard("ZAF_DISCARD_TIMEOUT_MS", c.value),
            transfer("ZAF_TRANSFER_TIMEOUT_MS", c.value);
        EXPECT_EQ(platform::serial_byte_timeout_ms(), c.byte_ms);
        EXPECT_EQ(prog_port_discard_timeout_ms(), c.discard_ms);
        EXPECT_EQ(prog_port_transfer_timeout_ms(), c.transfer_ms);
    }
}

// The latency timer of a USB adapter as sysfs shows it, found through the
// links of the device's name (/dev/serial/by-id), and the wait for a
// left-over byte that follows from it when no setting gives one.
TEST(SerialOpen, AdapterLatencyTimerFromSysfsSetsTheDiscardWait) {
    namespace fs = std::filesystem;
    test_support::TempDir dir;
    fs::create_directories(dir.file("dev/serial/by-id"));
    std::ofstream(dir.file("dev/ttyUSB7")).put('\n');
    fs::create_symlink(dir.file("dev/ttyUSB7"), dir.file("dev/serial/by-id/usb-cable-port0"));
    // The timer lies under the kernel's name ttyUSB7 while the query below passes the by-id link,
    // so the number is found only if the link is followed first.
    const std::string timer = dir.file("sys/class/tty/ttyUSB7/device/latency_timer");
    fs::create_directories(fs::path(timer).parent_path());
    // A result of 0 stands for no usable timer: the file is missing, holds no number, or says 0
    // itself. The trailing newline of sysfs is optional.
    const struct {
        const char* shows;  // nullptr: no such file
        int ms;
    } timers[] = {{"16\n", 16}, {"1\n", 1}, {"255", 255}, {"0\n", 0}, {"fast\n", 0}, {nullptr, 0}};
    for (const auto& t : timers) {
        SCOPED_TRACE(t.shows ? t.shows : "(none)");
        // Removes the previous round's file, so that the nullptr row really finds none. Removing a
        // file that is not there is no error.
        fs::remove(timer);
        if (t.shows) std::ofstream(timer) << t.shows;
        EXPECT_EQ(platform::serial_adapter_latency_ms(dir.file("dev/serial/by-id/usb-cable-port0"), dir.file("sys")),
                  t.ms);
    }
    EXPECT_EQ(platform::serial_adapter_latency_ms(dir.file("dev/ttyGone"), dir.file("sys")), 0);

    // A prompt line waits 5 ms whatever the latency. Otherwise the wait is at least 20 ms and
    // grows with the timer so that it outlasts one period: 16 gives 20 and 32 gives 36.
    const struct {
        bool prompt;
        int latency_ms;
        int discard_ms;
    } waits[] = {{true, 0, 5}, {true, 1, 5}, {false, 0, 20}, {false, 16, 20}, {false, 32, 36}};
    for (const auto& w : waits)
        EXPECT_EQ(prog_port_default_discard_ms(w.prompt, w.latency_ms), w.discard_ms)
            << w.prompt << " " << w.latency_ms;
}

TEST(SerialOpen, SaysWhichDeviceFailedAndWhatToDo) {
    test_support::TempDir dir;
    std::string plain = dir.file("not-a-port");
    // A regular file can be opened, so this case fails later than the missing device does, at the
    // question whether it is a terminal.
    ASSERT_TRUE(test_support::write_image_file(plain, {}));
    struct Case {
        std::string device;
        platform::SerialError kind;
        const char* advice;
    };
    const Case cases[] = {
        {dir.file("ttyUSB7"), platform::SerialError::not_found, "PROG_PORT"},
        {plain, platform::SerialError::not_a_tty, "not a serial device"},
        {"/dev/null", platform::SerialError::not_a_tty, "not a serial device"},
    };
    for (const Case& c : cases) {
        platform::SerialLine line;
        platform::SerialOpenError error;
        EXPECT_FALSE(line.open(c.device, error)) << c.device;
        EXPECT_FALSE(line.is_open());
        EXPECT_EQ(error.kind, c.kind) << c.device;
        std::string text = platform::serial_error_text(error);
        EXPECT_NE(text.find(c.device), std::string::npos) << text;
        EXPECT_NE(text.find(c.advice), std::string::npos) << text;
    }
    // Filled in by hand, because the text depends on these fields alone and needs no real device.
    // The group is deliberately not dialout, which shows that the advice takes the name from the
    // error.
    platform::SerialOpenError denied;
    denied.kind = platform::SerialError::permission;
    denied.device = "/dev/ttyUSB0";
    denied.group = "uucp";
    std::string text = platform::serial_error_text(denied);
    EXPECT_NE(text.find("/dev/ttyUSB0"), std::string::npos);
    EXPECT_NE(text.find("usermod -aG uucp"), std::string::npos) << text;
}

TEST_F(LinkTest, DeviceHeldByAnotherProgramIsBusy) {
    start(test_support::pattern_image());
    platform::SerialLine second;
    platform::SerialOpenError error;
    // The kernel normally lets a terminal be opened several times, so the refusal depends on the
    // claim that the port opened by start holds on the device.
    EXPECT_FALSE(second.open(sim.slave_path(), error));
    EXPECT_EQ(error.kind, platform::SerialError::busy);
    EXPECT_NE(platform::serial_error_text(error).find(sim.slave_path()), std::string::npos);
    // Once the port is given back, the device can be opened again.
    prog_port_close();
    EXPECT_TRUE(second.open(sim.slave_path(), error)) << platform::serial_error_text(error);
}

TEST_F(LinkTest, QuietLineGivesMinusOneAfterTheTimeLimit) {
    start(test_support::pattern_image(), {"--fault", "no-answer"});
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(prog_port_get(), -1);
    double ms = elapsed_ms(begin);
    // One millisecond of slack covers rounding. The upper bound is wide so that a busy machine
    // does not fail the test: with a limit of 150 the accepted span is 149 to 1150 ms.
    EXPECT_GE(ms, kTestByteTimeoutMs - 1);
    EXPECT_LT(ms, kTestByteTimeoutMs + 1000);
    // A timeout leaves the line open, so a byte can still be sent.
    EXPECT_EQ(prog_port_put('x'), 0);
}

// Through a USB adapter's latency timer (radiosim --latency) the answers
// come in bursts at its ticks: two answers given together arrive together,
// and an answer asked for just after a tick waits for the next one.
TEST_F(LinkTest, AdapterLatencyDeliversTheAnswersInBurstsAtItsTicks) {
    constexpr int kLatencyMs = 100;
    start(test_support::pattern_image(), {"--latency", std::to_string(kLatencyMs), "--mask", "4", "--kind", "1"});
    // The fixture's 150 ms is little more than one tick of 100 ms, and a small delay could turn a
    // late burst into a timeout.
    platform::set_env("ZAF_BYTE_TIMEOUT_MS", "2000");
    ASSERT_EQ(prog_port_open(), 0);

    ASSERT_EQ(prog_port_put('m'), 0);
    ASSERT_EQ(prog_port_put('e'), 0);
    EXPECT_EQ(prog_port_get(), '4');
    // With a limit of 0 only a byte that has already arrived can be returned. Getting the 1 here
    // proves that it came together with the 4.
    EXPECT_EQ(prog_port_get_within(0), '1') << "the second answer came in another burst";

    // Just after a tick: the next answer is held a whole period.
    ASSERT_EQ(prog_port_put('s'), 0);
    ASSERT_EQ(prog_port_get(), 's');
    // The answer just read arrived at a tick, so this moment lies shortly after one, and the next
    // answer has almost a full period to wait.
    const auto tick = std::chrono::steady_clock::now();
    ASSERT_EQ(prog_port_put('s'), 0);
    EXPECT_EQ(prog_port_get(), 's');
    // The clock was read a little after the tick, so the measured wait may fall short of the
    // period; 80 of 100 ms is accepted.
    EXPECT_GE(elapsed_ms(tick), kLatencyMs * 0.8);
    EXPECT_LT(elapsed_ms(tick), kLatencyMs + 1000);
}

TEST(ProgPort, UnopenableDeviceFailsFastAndKeepsTheReason) {
    test_support::TempDir dir;
    EnvGuard port("PROG_PORT", dir.file("ttyGone"));
    prog_port_reset();
    EXPECT_EQ(prog_port_open(), -1);
    EXPECT_EQ(prog_port_error().kind, platform::SerialError::not_found);
    EXPECT_NE(prog_port_error_text().find(dir.file("ttyGone")), std::string::npos);
    // After a failed open, reading and writing both give -1, so a caller that ignored the result
    // of the open still sees the failure.
    EXPECT_EQ(prog_port_get(), -1);
    EXPECT_EQ(prog_port_put(0x41), -1);
    prog_port_reset();
}

// A group is worth naming only if its members could both read and write the device. The test walks
// a pseudo-terminal through three modes and tries to open each as an unprivileged user.
TEST(SerialOpen, DeviceTheUserMayNotOpenNamesAGroupOnlyWhenJoiningItHelps) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // The device in a group of its own (tty), not root's, as a serial port is.
    const struct group* tty = getgrnam("tty");
    ASSERT_NE(tty, nullptr);
    // Giving a file to any group takes root. Other users keep the group the system gave the
    // pseudo-terminal, and the check for group 0 below covers both paths. The uid of -1 leaves the
    // owner as it is.
    if (::getuid() == 0) {
        ASSERT_EQ(::fchown(slave, static_cast<uid_t>(-1), tty->gr_gid), 0);
    }
    struct stat st {};
    ASSERT_EQ(::stat(name, &st), 0);
    ASSERT_NE(st.st_gid, 0u) << "a pseudo-terminal in the group root";
    const std::string group = getgrgid(st.st_gid) ? getgrgid(st.st_gid)->gr_name : "";
    const struct {
        mode_t mode;
        std::string advice;  // empty: joining a group would not help
    } cases[] = {
        {0060, "usermod -aG " + group},  // the group may read and write, the owner not: join it
        {0620, ""},                      // the group may only write (a terminal's usual mode)
        {0000, ""},
    };
    for (const auto& c : cases) {
        // The mode is printed in decimal, so a failure in the 0060 case is traced as 48 and one in
        // the 0620 case as 400.
        SCOPED_TRACE(c.mode);
        // Changes the mode of the node that the open by name is checked against. The descriptors
        // held here keep working, since access is checked only at opening.
        ASSERT_EQ(::fchmod(slave, c.mode), 0);
        const int result = test_support::as_unprivileged_user([&] {
            platform::SerialLine line;
            platform::SerialOpenError error;
            if (line.open(name, error)) return 1;
            const std::string text = platform::serial_error_text(error);
            if (error.kind != platform::SerialError::permission || text.find(name) == std::string::npos) return 2;
            // Here the error must carry no group at all, and the text must send the user to the
            // administrator without offering usermod.
            if (c.advice.empty())
                return error.group.empty() && text.find("ask your administrator") != std::string::npos &&
                               text.find("usermod") == std::string::npos
                           ? 0
                           : 3;
            return error.group == group && text.find(c.advice) != std::string::npos ? 0 : 4;
        });
        EXPECT_EQ(result, 0) << "1: opened, 2: not a permission report, 3: a group named that would not help, "
                                "4: the group not named";
    }
    ::close(slave);
    ::close(master);
}
