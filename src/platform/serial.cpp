/*
 * Opens a serial device as a raw 9600 baud line with 8 data bits, no parity and one stop bit, and
 * moves single bytes over it under a time limit. SerialLine::open locks the device, sets the line
 * up, asks for low latency and empties the input, and its failures become a SerialOpenError that
 * serial_error_text words for the user. The descriptor is non-blocking, so the waiting happens in
 * wait_ready. A time-out leaves the line usable, while a hang-up or I/O error sets failed_, after
 * which reads and writes return -1 until the line is opened again.
 */
#include "platform/serial.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/env.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Falls back to dialout when the group has no entry, the lookup fails or the entry does not fit
// the buffer.
std::string group_name(gid_t gid) {
    std::vector<char> buffer(4096);
    struct group entry {};
    struct group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->gr_name)
        return found->gr_name;
    return "dialout";
}

// EBUSY is what the open gives when another process has marked the tty exclusive; EWOULDBLOCK
// stands for a lock that is held.
SerialError open_error_kind(int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case EIO:  // a serial port with no hardware behind it
            return SerialError::not_found;
        case EACCES:
        case EPERM: return SerialError::permission;
        case EBUSY:
        case EWOULDBLOCK: return SerialError::busy;
        case ENOTTY: return SerialError::not_a_tty;
        default: return SerialError::other;
    }
}

// Waits until the descriptor is ready for `events` or the deadline passes.
// Returns the revents, 0 at the deadline, -1 on a failure of poll itself.
int wait_ready(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        // The remaining time is worked out anew in each round, so interruptions by signals do not
        // lengthen the wait.
        auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - SteadyClock::now());
        // With the deadline already past, ppoll still looks once without waiting, so a byte that
        // is already there is not missed.
        if (left.count() < 0) left = std::chrono::nanoseconds(0);
        struct timespec limit {};
        // 1500 ms become 1 second and 500,000,000 nanoseconds; tv_nsec must stay below one
        // thousand million.
        limit.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000LL);
        limit.tv_nsec = static_cast<long>(left.count() % 1'000'000'000LL);
        struct pollfd p {
            fd, events, 0
        };
        int n = ::ppoll(&p, 1, &limit, nullptr);
        if (n > 0) return p.revents;
        if (n == 0) {
            // A wake-up slightly before the deadline is no time-out yet, so the rest is waited
            // for.
            if (SteadyClock::now() >= deadline) return 0;
            continue;
        }
        if (errno != EINTR) return -1;
    }
}

}  // namespace

// The whole value must be a number within the inclusive range: "250" may count, while "250ms",
// "+250" and an empty value give the fallback. An out-of-range number is not clamped but gives the
// fallback too.
int serial_setting_ms(const char* name, int fallback, int min_ms, int max_ms) {
    auto value = get_env(name);
    if (!value || value->empty()) return fallback;
    int ms = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    auto [end, ec] = std::from_chars(first, last, ms);
    if (ec != std::errc() || end != last || ms < min_ms || ms > max_ms) return fallback;
    return ms;
}

int serial_adapter_latency_ms(const std::string& device, const std::string& sys_root) {
    char resolved[PATH_MAX];
    // Resolves links first, because the system directory knows only the kernel's name: a link to
    // /dev/ttyUSB0 leads to class/tty/ttyUSB0/device/latency_timer under sys_root.
    if (!::realpath(device.c_str(), resolved)) return 0;
    const std::string path(resolved);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty()) return 0;
    std::FILE* file = std::fopen((sys_root + "/class/tty/" + name + "/device/latency_timer").c_str(), "r");
    // 0 stands for an unknown latency: many ports have no such file, and that is no error.
    if (!file) return 0;
    char text[16] = {};
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    if (!read) return 0;
    int ms = 0;
    const char* end = text;
    while (*end && *end != '\n') ++end;
    // The number must fill the line up to its newline: "16\n" gives 16, while "16 ms", zero or a
    // negative number gives 0.
    const auto [last, ec] = std::from_chars(text, end, ms);
    return ec == std::errc() && last == end && ms > 0 ? ms : 0;
}

// Reads the environment at each call. SerialLine::open stores the result, so a change counts from
// the next open.
int serial_byte_timeout_ms() {
    return serial_setting_ms("ZAF_BYTE_TIMEOUT_MS", kSerialDefaultByteTimeoutMs, 1, kSerialMaxByteTimeoutMs);
}

namespace {

// How the user names another device: through PROG_PORT (the programmer) or
// through --port (zaftool). `cable` is what the device belongs to.
std::string name_the_device(PortNaming naming, const std::string& cable, bool sentence_start) {
    // Only the first letter depends on sentence_start, so the same phrase can follow "or" or begin
    // a sentence.
    if (naming == PortNaming::option)
        return std::string(sentence_start ? "N" : "n") + "ame the device of " + cable +
               " with --port (for example --port /dev/ttyUSB0)";
    return std::string(sentence_start ? "S" : "s") + "et PROG_PORT to the device of " + cable +
           " (for example /dev/ttyUSB0)";
}

}  // namespace

// Names a group only when joining it would help: it must have both read and write permission and
// must not be group 0. Mode 0660 with group dialout gives "dialout"; mode 0600 gives an empty
// string, for which serial_error_text has a different advice.
std::string serial_group_to_join(const struct stat& st) {
    const mode_t rw = S_IRGRP | S_IWGRP;
    return st.st_gid != 0 && (st.st_mode & rw) == rw ? group_name(st.st_gid) : std::string();
}

std::string serial_error_text(const SerialOpenError& error, PortNaming naming) {
    const std::string& dev = error.device;
    // Where to find the right device when this one is not it.
    const std::string ports = " zaftool ports lists the serial ports of this computer.";
    switch (error.kind) {
        case SerialError::none: return {};
        case SerialError::not_found:
            return "There is no serial device " + dev + ". Connect the programming cable, or " +
                   name_the_device(naming, "your adapter", false) + "." + ports;
        case SerialError::busy:
            return dev +
                   " is in use by another program. Close that program (a terminal program, "
                   "a modem manager or a second programmer).";
        case SerialError::permission:
            // An empty group means that joining one would not open the device, so the text sends
            // the user to the administrator.
            if (error.group.empty())
                return "You may not open " + dev + ", and no group may: ask your administrator to give it to the " +
                       "group dialout, then add your user to that group." + ports;
            return "You may not open " + dev + ". Add your user to the group " + error.group + " (sudo usermod -aG " +
                   error.group + " $USER) and log in again.";
        case SerialError::not_a_tty:
            return dev + " is not a serial device. " + name_the_device(naming, "the programming cable", true) + "." +
                   ports;
        case SerialError::unknown_port:
            return "\"" + dev + "\" is not a programming port. " +
                   (naming == PortNaming::option
                        ? "Give --port COM1, COM2 or COM3, or the full path of a device (for example --port "
                          "/dev/ttyUSB0)."
                        : "Name COM1, COM2 or COM3, or the full path of a device (for example /dev/ttyUSB0).") +
                   ports;
        case SerialError::other:
            // The only text that shows the system's own error, since the kind alone says nothing
            // about the cause.
            return dev + " could not be opened as a serial line (" + std::strerror(error.system_error) +
                   "). Check the cable and the adapter." + ports;
    }
    return {};
}

SerialLine::~SerialLine() { close(); }

// The source is left with descriptor -1, so its destructor neither unlocks nor closes the line
// that has moved.
SerialLine::SerialLine(SerialLine&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      failed_(std::exchange(other.failed_, false)),
      locked_(std::exchange(other.locked_, false)),
      prompt_delivery_(other.prompt_delivery_),
      latency_timer_ms_(other.latency_timer_ms_),
      timeout_ms_(other.timeout_ms_),
      device_(std::move(other.device_)) {}

SerialLine& SerialLine::operator=(SerialLine&& other) noexcept {
    // Moving a line onto itself must not reach close(), which would shut the very line to be kept.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        failed_ = std::exchange(other.failed_, false);
        locked_ = std::exchange(other.locked_, false);
        prompt_delivery_ = other.prompt_delivery_;
        latency_timer_ms_ = other.latency_timer_ms_;
        timeout_ms_ = other.timeout_ms_;
        device_ = std::move(other.device_);
    }
    return *this;
}

bool SerialLine::open(std::string_view device, SerialOpenError& error) {
    // An object may be opened again: the line it holds is given up first, even if the new open
    // then fails.
    close();
    device_ = std::string(device);
    failed_ = false;
    timeout_ms_ = serial_byte_timeout_ms();
    error = SerialOpenError{};
    error.device = device_;

    // The one way out for failures: fills in the error, closes what was opened and returns false.
    // The caller passes errno as a saved value, because stat and close here may change it.
    auto fail = [&](SerialError kind, int err) {
        error.kind = kind;
        error.system_error = err;
        if (kind == SerialError::permission) {
            struct stat st {};
            // When the device cannot even be examined, dialout is the best advice available.
            error.group = ::stat(device_.c_str(), &st) != 0 ? "dialout" : serial_group_to_join(st);
        }
        // Closing the descriptor also releases a lock taken on it, so locked_ is simply cleared.
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        locked_ = false;
        return false;
    };

    if (device_.empty()) return fail(SerialError::not_found, ENOENT);
    // Non-blocking, so that the open does not wait for a carrier and the
    // waits below stay under our own time limit.
    fd_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        int err = errno;
        return fail(open_error_kind(err), err);
    }
    struct stat st {};
    // Both tests count: /dev/null, for example, is a character device but no tty.
    if (::fstat(fd_, &st) != 0 || !S_ISCHR(st.st_mode) || !::isatty(fd_)) return fail(SerialError::not_a_tty, ENOTTY);

    // Another programmer (or anything else that takes the customary lock)
    // holding the device: refuse rather than interleave bytes with it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        return fail(err == EWOULDBLOCK ? SerialError::busy : SerialError::other, err);
    }
    locked_ = true;
    // No further opens of the tty while we hold it (root is exempt).
    ::ioctl(fd_, TIOCEXCL);

    struct termios tio {};
    if (::tcgetattr(fd_, &tio) != 0) {
        // Saved before the ioctl, which may overwrite errno. The exclusive mark is cleared here
        // because fail only closes the descriptor.
        int err = errno;
        ::ioctl(fd_, TIOCNXCL);
        return fail(err == ENOTTY ? SerialError::not_a_tty : SerialError::other, err);
    }
    ::cfmakeraw(&tio);
    // The bytes are binary. With software flow control on, 0x11 and 0x13 would be taken as start
    // and stop signs, and stripping would cut the eighth bit.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem lines, so a cable without a carrier signal works; CREAD switches
    // the receiver on.
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // With VMIN at 0 an empty read could return 0, which get_byte_within takes for a hang-up. With
    // 1 it gives EAGAIN on this non-blocking descriptor.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        int err = errno;
        ::ioctl(fd_, TIOCNXCL);
        return fail(SerialError::other, err);
    }

    // Low latency where the driver has it; a pseudo-terminal or a driver
    // without the setting simply keeps its default.
    prompt_delivery_ = true;
    struct serial_struct ss {};
    if (::ioctl(fd_, TIOCGSERIAL, &ss) == 0 && !(ss.flags & ASYNC_LOW_LATENCY)) {
        ss.flags |= ASYNC_LOW_LATENCY;
        // The flags are read back after setting them, since a driver may accept the call and still
        // ignore the flag.
        prompt_delivery_ = ::ioctl(fd_, TIOCSSERIAL, &ss) == 0 && ::ioctl(fd_, TIOCGSERIAL, &ss) == 0 &&
                           (ss.flags & ASYNC_LOW_LATENCY);
    }
    latency_timer_ms_ = serial_adapter_latency_ms(device_);
    // An adapter that holds bytes back for more than 1 ms is not prompt, whatever the flag says: a
    // timer of 16 gives false, while 1 or an unknown 0 leaves the result as it was.
    if (latency_timer_ms_ > 1) prompt_delivery_ = false;

    ::tcflush(fd_, TCIOFLUSH);
    // Reads away what may have arrived since the flush, so that the first get_byte does not return
    // an old byte.
    discard_input();
    return true;
}

void SerialLine::close() {
    // Makes a second close harmless, so the destructor, open and the move assignment can call it
    // in any state.
    if (fd_ < 0) return;
    // The exclusive mark belongs to the tty, not to this descriptor: clear it,
    // or a tty that something else keeps open could not be opened again.
    ::ioctl(fd_, TIOCNXCL);
    // Unlocked explicitly, because the lock belongs to the open file and would outlast this
    // descriptor if a child process had inherited a copy.
    if (locked_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    locked_ = false;
    failed_ = false;
}

int SerialLine::get_byte() { return get_byte_within(timeout_ms_); }

// Returns the byte as 0 to 255, or -1 for both a time-out and a failure. Only a failure sets
// failed_, so after a time-out the caller may try again.
int SerialLine::get_byte_within(int timeout_ms) {
    if (fd_ < 0 || failed_) return -1;
    // A negative limit counts as 0: a waiting byte is taken, but none is waited for.
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        int revents = wait_ready(fd_, POLLIN, deadline);
        if (revents == 0) return -1;
        if (revents < 0) {
            failed_ = true;
            return -1;
        }
        // Tested before the hang-up flags, so that bytes received before the other end went away
        // are still delivered.
        if (revents & POLLIN) {
            unsigned char byte = 0;
            ssize_t n = ::read(fd_, &byte, 1);
            if (n == 1) return byte;
            // The byte may be gone although poll announced it; the wait goes on under the same
            // deadline.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            failed_ = true;  // end of file or EIO: the other end hung up
            return -1;
        }
        if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
            failed_ = true;
            return -1;
        }
    }
}

// Tries the write first and waits only when the output buffer is full. A result of 0 means that
// the driver has taken the byte, not that it has left the port.
int SerialLine::put_byte(unsigned char byte) {
    if (fd_ < 0 || failed_) return -1;
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms_);
    for (;;) {
        ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return 0;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            failed_ = true;
            return -1;
        }
        int revents = wait_ready(fd_, POLLOUT, deadline);
        // A full buffer at the deadline is a time-out and does not set failed_.
        if (revents == 0) return -1;
        // When POLLOUT comes together with an error flag, the write is tried again and its own
        // result decides.
        if (revents < 0 || (revents & (POLLHUP | POLLERR | POLLNVAL) && !(revents & POLLOUT))) {
            failed_ = true;
            return -1;
        }
    }
}

// Stops when nothing is waiting, which the non-blocking descriptor reports as EAGAIN. Another read
// error ends it too without setting failed_; the next read or write finds it.
void SerialLine::discard_input() {
    if (fd_ < 0 || failed_) return;
    unsigned char buffer[256];
    for (;;) {
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
}

}  // namespace platform
