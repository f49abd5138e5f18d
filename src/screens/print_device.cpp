#include "screens/print_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "link/port.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/serial.h"
#include "platform/spawn.h"

namespace printer {

namespace {

// What the spooler may say on its standard error before the rest is dropped.
constexpr std::size_t kSpoolerErrorsMax = 4096;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name in lower case without a colon at its end ("LPT1:" is "lpt1").
std::string dos_name(const std::string& name) {
    std::string n = lower(name);
    if (!n.empty() && n.back() == ':') n.pop_back();
    return n;
}

const char* start_problem(platform::SpawnError error) {
    switch (error) {
        case platform::SpawnError::not_found: return "the print spooler \"lp\" was not found";
        case platform::SpawnError::not_executable: return "the print spooler \"lp\" cannot be run";
        case platform::SpawnError::no_memory: return "there is no memory to start the print spooler \"lp\"";
        default: return "the print spooler \"lp\" cannot be started";
    }
}

std::string took_nothing(int ms) { return "it took nothing for " + std::to_string((ms + 999) / 1000) + " seconds"; }

// Milliseconds since `start` on the program's clock (a virtual one in tests,
// where the scripted user's pauses make the time of a wait).
std::int64_t now() { return platform::clock().now_ms(); }
std::int64_t since(std::int64_t start) { return now() - start; }

// The last line of the spooler's standard error that holds anything, in the
// program's character set.
std::string last_line(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
        std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        if (end > start) return platform::utf8_to_cp437(text.substr(start, end - start));
        end = start;
    }
    return {};
}

void set_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

std::string device_name() {
    if (auto value = platform::get_env("PRINTER")) return *value;
    return "prn";
}

bool is_spooler_name(const std::string& name) {
    const std::string n = dos_name(name);
    return n == "prn" || n == "lpt1" || n == "lpt2" || n == "lpt3";
}

int com_number(const std::string& name) {
    const std::string n = dos_name(name);
    if (n.size() == 4 && n.compare(0, 3, "com") == 0 && n[3] >= '1' && n[3] <= '3') return n[3] - '1';
    return -1;
}

std::string spooler_destination(const std::string& name) {
    const std::string n = dos_name(name);
    if (n.size() != 4 || n.compare(0, 3, "lpt") != 0) return {};
    const std::string variable = std::string("ZAF_LPT") + n[3];
    return platform::get_env(variable).value_or("");
}

int device_timeout_ms() { return platform::serial_setting_ms("ZAF_PRINTER_TIMEOUT_MS", kDeviceTimeoutMs, 100, 600000); }

Device::~Device() { close(); }

bool Device::open(const std::string& name) {
    close();
    problem_.clear();
    spooler_said_.clear();
    error_ = 0;
    stopped_ = false;
    const bool opened = is_spooler_name(name) ? start_spooler(name) : open_file(name);
    if (opened) ignore_broken_pipe();
    return opened;
}

bool Device::open_file(const std::string& name) {
    std::string path;
    int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (const int com = com_number(name); com >= 0) {
        // A serial port is never created: a missing one is a missing port.
        path = com_port_device(com);
    } else {
        const std::optional<std::string> native = platform::native_path(name);
        if (!native || native->empty()) {
            problem_ = "not a path of this machine (is its drive mapped?)";
            return false;
        }
        path = *native;
        if (auto found = platform::find_path_nocase(path)) path = *found;
        flags |= O_CREAT | O_TRUNC;
    }
    const int limit = device_timeout_ms();
    const std::int64_t start = now();
    for (;;) {
        fd_ = ::open(path.c_str(), flags, 0666);
        if (fd_ >= 0) break;
        const int error = errno;
        if (error == EINTR) continue;
        // A FIFO with no reader yet (ENXIO) or a device busy for a moment
        // may still open; anything else will not.
        if (error != ENXIO && error != EAGAIN && error != EBUSY) {
            problem_ = com_number(name) >= 0 ? path + ": " + std::strerror(error) : std::strerror(error);
            return false;
        }
        if (since(start) >= limit) {
            problem_ = took_nothing(limit);
            return false;
        }
        if (!wait_step(-1, 0)) {
            stopped_ = true;
            return false;
        }
    }
    // A serial printer needs no carrier to take the report.
    termios settings{};
    if (::isatty(fd_) && ::tcgetattr(fd_, &settings) == 0) {
        settings.c_cflag |= CLOCAL;
        ::tcsetattr(fd_, TCSANOW, &settings);
    }
    return true;
}

bool Device::start_spooler(const std::string& name) {
    std::vector<std::string> argv = {kSpooler};
    if (const std::string destination = spooler_destination(name); !destination.empty()) {
        argv.push_back("-d");
        argv.push_back(destination);
    }
    int errors[2] = {-1, -1};
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        problem_ = start_problem(platform::SpawnError::other);
        return false;
    }
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    platform::SpawnOptions options;
    options.stdin_pipe = &fd_;
    options.stdout_fd = quiet;
    options.stderr_fd = errors[1];
    options.drop_env = {"PRINTER", "LPDEST"};
    const platform::SpawnError error = platform::spawn_program(kSpooler, argv, spooler_, options);
    if (quiet >= 0) ::close(quiet);
    ::close(errors[1]);
    if (error != platform::SpawnError::none) {
        ::close(errors[0]);
        spooler_ = 0;
        fd_ = -1;
        problem_ = start_problem(error);
        return false;
    }
    spooler_errors_ = errors[0];
    set_nonblocking(spooler_errors_);
    set_nonblocking(fd_);
    return true;
}

bool Device::wait_step(int fd, short events) {
    bool ready = false;
    if (fd >= 0) {
        pollfd wanted{fd, events, 0};
        ready = ::poll(&wanted, 1, kDevicePollMs) > 0;
    }
    const int wait = ready ? 0 : kWaitStepMs;
    if (stop_) return !stop_(wait);
    platform::clock().sleep_ms(wait);
    return true;
}

void Device::fail(int error, std::string problem) {
    if (error_ != 0) return;
    error_ = error;
    problem_ = std::move(problem);
}

void Device::write(std::string_view text) { write_bytes(platform::cp437_to_utf8(text)); }

void Device::write_bytes(std::string_view bytes) {
    if (fd_ < 0 || error_ != 0) return;
    const int limit = device_timeout_ms();
    std::int64_t taken = now();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            taken = now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int error = errno;
            fail(error, std::strerror(error));
            return;
        }
        // The device takes nothing now.
        if (since(taken) >= limit) {
            fail(ETIMEDOUT, took_nothing(limit));
            return;
        }
        if (!wait_step(fd_, POLLOUT)) {
            stopped_ = true;
            fail(ECANCELED, "stopped");
            return;
        }
    }
}

void Device::ignore_broken_pipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    pipe_ignored_ = ::sigaction(SIGPIPE, &ignore, &old_pipe_action_) == 0;
}

bool Device::read_spooler_errors() {
    std::array<char, 512> block;
    for (;;) {
        const ssize_t n = ::read(spooler_errors_, block.data(), block.size());
        if (n > 0) {
            const std::size_t room = kSpoolerErrorsMax - std::min(kSpoolerErrorsMax, spooler_said_.size());
            spooler_said_.append(block.data(), std::min(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Waits for the spooler's end (ending it first when `kill` is set): its exit status, -1 for none.
int Device::end_spooler(bool kill) {
    if (kill) ::kill(spooler_, SIGTERM);
    const int status = platform::wait_program(spooler_);
    spooler_ = 0;
    if (spooler_errors_ >= 0) ::close(spooler_errors_);
    spooler_errors_ = -1;
    return status;
}

bool Device::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pipe_ignored_) ::sigaction(SIGPIPE, &old_pipe_action_, nullptr);
    pipe_ignored_ = false;
    if (spooler_ <= 0) return true;
    if (stopped_ || error_ != 0) {
        // A report that is not whole must not reach the paper: the spooler
        // goes, and its own reason, when it ended by itself, is the one told.
        read_spooler_errors();
        end_spooler(true);
        if (const std::string reason = last_line(spooler_said_); !reason.empty() && !stopped_) problem_ = reason;
        return false;
    }
    // The report is all with the spooler: wait until it has taken it (its
    // standard error ends when it does), the user able to stop the wait.
    const std::int64_t start = now();
    while (read_spooler_errors()) {
        if (since(start) >= kSpoolerTimeoutMs) {
            end_spooler(true);
            problem_ = "the print spooler \"lp\" did not answer";
            return false;
        }
        if (!wait_step(spooler_errors_, POLLIN)) {
            stopped_ = true;
            end_spooler(true);
            return false;
        }
    }
    const int status = end_spooler(false);
    if (status == 0) return true;
    const std::string reason = last_line(spooler_said_);
    problem_ = reason.empty() ? "the print spooler \"lp\" did not take the report" : reason;
    return false;
}

}  // namespace printer
