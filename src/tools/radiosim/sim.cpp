#include "sim.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/safe_write.h"

namespace radiosim {

namespace {

using SteadyClock = std::chrono::steady_clock;

// One 9600 8N1 character: start bit, 8 data bits, stop bit.
constexpr auto kCharTime = std::chrono::nanoseconds(10'000'000'000LL / 9600);
// How long the radio waits inside a transfer for the programmer's next byte
// before it gives the transfer up and listens for commands again.
constexpr int kTransferTimeoutMs = 2000;

volatile std::sig_atomic_t g_stop = 0;

// The last part of a paced wait is spun: a sleep may wake tens of
// microseconds late, a spin does not.
constexpr auto kSpinPart = std::chrono::microseconds(300);

void sleep_until(SteadyClock::time_point when) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    struct timespec ts {};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000LL);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000LL);
    // steady_clock is CLOCK_MONOTONIC on Linux.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
}

void wait_until(SteadyClock::time_point when) {
    if (SteadyClock::now() < when - kSpinPart) sleep_until(when - kSpinPart);
    while (SteadyClock::now() < when) {}
}

double ms(std::chrono::nanoseconds ns) { return std::chrono::duration<double, std::milli>(ns).count(); }

bool parse_int(std::string_view text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

}  // namespace

void request_stop() { g_stop = 1; }
bool stop_requested() { return g_stop != 0; }

bool parse_fault(std::string_view fault, Faults& faults) {
    if (fault == "no-answer") {
        faults.no_answer = true;
        return true;
    }
    if (fault == "echo-m") {
        faults.echo_m = true;
        return true;
    }
    auto eq = fault.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = fault.substr(0, eq);
    int n = 0;
    if (!parse_int(fault.substr(eq + 1), n) || n < 0 || n >= static_cast<int>(kImageSize)) return false;
    if (name == "silent-from") faults.silent_from = n;
    else if (name == "wrong-echo") faults.wrong_echo.insert(n);
    else if (name == "hangup") faults.hangup = n;
    else if (name == "bad-cell") faults.bad_cell.insert(n);
    else return false;
    return true;
}

int Line::read(int timeout_ms) {
    if (fd_ < 0) return -2;
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    // Signals stay blocked except while waiting here, so that a stop request
    // can never slip in between the check and the wait.
    sigset_t open_mask;
    sigemptyset(&open_mask);
    for (;;) {
        if (g_stop) return -2;
        deliver_due();
        struct timespec ts {};
        struct timespec* limit = nullptr;
        // The wait ends at the deadline, or earlier at the adapter's next
        // tick while it holds answers.
        std::optional<SteadyClock::time_point> wake;
        if (timeout_ms >= 0) {
            if (deadline <= SteadyClock::now()) return -1;
            wake = deadline;
        }
        if (!held_.empty() && (!wake || deliver_at_ < *wake)) wake = deliver_at_;
        if (wake) {
            auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*wake - SteadyClock::now());
            if (left.count() < 0) left = std::chrono::nanoseconds(0);
            ts.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000LL);
            ts.tv_nsec = static_cast<long>(left.count() % 1'000'000'000LL);
            limit = &ts;
        }
        struct pollfd p {
            fd_, POLLIN, 0
        };
        int n = ppoll(&p, 1, limit, &open_mask);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -2;
        }
        if (n == 0) continue;  // the checks above end the wait or deliver
        if (p.revents & POLLIN) {
            unsigned char byte = 0;
            ssize_t got = ::read(fd_, &byte, 1);
            if (got == 1) {
                last_read_ = SteadyClock::now();
                return byte;
            }
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        }
        // No slave is open (cannot happen while the spare is held) or the
        // master failed: wait a little rather than spin.
        if (p.revents & (POLLHUP | POLLERR)) {
            struct timespec pause {
                0, 10'000'000
            };
            nanosleep(&pause, nullptr);
            continue;
        }
        if (p.revents & POLLNVAL) return -2;
    }
}

void Line::begin_exchange() {
    start_ = due_ = sent_ = last_read_;
    last_held_ = {};
    stats_ = PaceStats{};
}

void Line::write(std::uint8_t byte) {
    if (fd_ < 0) return;
    deliver_due();
    if (pace_) {
        // The programmer's part: from the moment the last answer reached it
        // to the byte that this one answers (nothing for the first answer).
        // Added to the due time, not to the moment it went out, so that
        // lateness of our own is not passed on; so is the time the adapter
        // held the last answer.
        const auto programmer = last_read_ > sent_ ? last_read_ - sent_ : SteadyClock::duration{};
        due_ += 2 * kCharTime + programmer + last_held_;
        last_held_ = {};
        wait_until(due_);
        sent_ = SteadyClock::now();
        const auto late = std::chrono::duration_cast<std::chrono::nanoseconds>(sent_ - due_);
        stats_.answers += 1;
        stats_.programmer += std::chrono::duration_cast<std::chrono::nanoseconds>(programmer);
        stats_.late_sum += late;
        if (late > stats_.late_max) stats_.late_max = late;
        stats_.elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(sent_ - start_);
    }
    if (latency_ <= SteadyClock::duration::zero()) {
        send(byte);
        return;
    }
    // Into the adapter, out at its next tick: the ticks run every latency
    // from the start, and a byte that comes on a tick goes at once.
    if (held_.empty()) {
        const auto since = (SteadyClock::now() - ticks_from_).count();
        const auto period = latency_.count();
        deliver_at_ = ticks_from_ + latency_ * ((since + period - 1) / period);
    }
    held_.push_back(byte);
    deliver_due();
}

void Line::deliver_due() {
    if (held_.empty() || fd_ < 0) return;
    const auto now = SteadyClock::now();
    if (now < deliver_at_) return;
    for (std::uint8_t byte : held_) send(byte);
    held_.clear();
    if (pace_) {
        last_held_ = now - sent_;
        stats_.held += std::chrono::duration_cast<std::chrono::nanoseconds>(last_held_);
        sent_ = now;
        stats_.elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(sent_ - start_);
    }
}

void Line::send(std::uint8_t byte) {
    // Nobody reading means the byte goes nowhere, as on a real line.
    for (;;) {
        ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1 || (n < 0 && errno != EINTR)) return;
    }
}

void Line::hang_up() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_.clear();
}

int Radio::run(Line& line) {
    for (;;) {
        int letter = line.read(-1);
        if (letter == -2) return 0;
        if (letter < 0) continue;
        if (command(line, letter) == Step::stop) return 0;
    }
}

Radio::Step Radio::command(Line& line, int letter) {
    if (options_.fleet > 0 && radio_ > options_.fleet) return Step::go_on;  // nobody connected
    if (options_.faults.no_answer || silent_) {
        broken_ = true;
        return options_.fleet > 0 ? next_radio(line) : Step::go_on;
    }
    line.begin_exchange();
    switch (letter) {
        case 'e': line.write(static_cast<std::uint8_t>('0' + options_.kind)); return Step::go_on;
        case 'm':
            line.write(options_.faults.echo_m ? 'm' : static_cast<std::uint8_t>('0' + options_.mask));
            // A fleet's first radio that only echoes (a bare cable) gives way to the next one.
            if (options_.faults.echo_m && options_.fleet > 0) {
                broken_ = true;
                return next_radio(line);
            }
            return Step::go_on;
        case 's': line.write('s'); return Step::go_on;
        case 'd': {
            const Step step = read_image(line);
            report(line, 'd');
            // Written and read back, or broken by a fault: the radio is done.
            if (step == Step::go_on && options_.fleet > 0 && (written_ || broken_)) return next_radio(line);
            return step;
        }
        case 'p': {
            const Step step = write_image(line);
            report(line, 'p');
            if (step == Step::go_on && options_.fleet > 0 && broken_) return next_radio(line);
            return step;
        }
        default: return Step::go_on;  // not a command: ignored
    }
}

Radio::Step Radio::next_radio(Line& line) {
    save();
    // Unplugged: what the programmer sends meanwhile goes nowhere.
    const auto back = SteadyClock::now() + std::chrono::seconds(1);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(back - SteadyClock::now()).count();
        if (left <= 0) break;
        if (line.read(static_cast<int>(left)) == -2) return Step::stop;
    }
    ++radio_;
    eeprom_ = first_;
    options_.faults = Faults{};
    silent_ = written_ = broken_ = false;
    return Step::go_on;
}

bool Radio::fault_at(Line& line, int offset, Step& step) {
    if (offset == options_.faults.hangup) {
        line.hang_up();
        step = Step::stop;
        return true;
    }
    if (offset == options_.faults.silent_from) {
        silent_ = broken_ = true;
        step = Step::go_on;
        return true;
    }
    return false;
}

Radio::Step Radio::read_image(Line& line) {
    for (int i = 0; i < static_cast<int>(kImageSize); ++i) {
        Step step = Step::go_on;
        if (fault_at(line, i, step)) return step;
        line.write(eeprom_[static_cast<std::size_t>(i)]);
        // The next byte goes out only after this one has been echoed.
        int echo = line.read(kTransferTimeoutMs);
        if (echo == -2) return Step::stop;
        if (echo < 0) return Step::go_on;
    }
    return Step::go_on;
}

Radio::Step Radio::write_image(Line& line) {
    line.write('p');
    std::array<int, 4> header{};
    for (int& h : header) {
        h = line.read(kTransferTimeoutMs);
        if (h == -2) return Step::stop;
        if (h < 0) return Step::go_on;
        line.write(static_cast<std::uint8_t>(h));
    }
    int start = header[0] << 8 | header[1];
    int count = header[2] << 8 | header[3];

    // The bytes land in a copy; the EEPROM and FILE change only once the
    // whole write has arrived, so an interrupted write leaves both as they were.
    Image scratch = eeprom_;
    for (int i = 0; i < count; ++i) {
        int byte = line.read(kTransferTimeoutMs);
        if (byte == -2) return Step::stop;
        if (byte < 0) return Step::go_on;
        int offset = start + i;
        Step step = Step::go_on;
        if (fault_at(line, offset, step)) return step;
        const bool bad_cell = options_.faults.bad_cell.count(offset) != 0;
        if (offset < static_cast<int>(kImageSize))
            scratch[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(bad_cell ? byte ^ 0xFF : byte);
        // FILE is saved before the last echo goes out: once the programmer
        // has its last answer, FILE holds the new image.
        if (i + 1 == count) {
            eeprom_ = scratch;
            written_ = true;
            save();
        }
        bool wrong = options_.faults.wrong_echo.count(offset) != 0;
        if (wrong) broken_ = true;
        line.write(static_cast<std::uint8_t>(wrong ? byte ^ 0xFF : byte));
    }
    if (count == 0) {
        eeprom_ = scratch;
        save();
    }
    return Step::go_on;
}

void Radio::report(const Line& line, char command) const {
    if (!options_.pace || !options_.pace_report) return;
    const PaceStats& st = line.stats();
    const auto line_time = 2 * st.answers * kCharTime;
    const double mean_late = st.answers ? ms(st.late_sum) / st.answers : 0.0;
    std::fprintf(stderr,
                 "radiosim: pace %c: %d answers in %.3f ms: line %.3f ms, adapter %.3f ms, programmer %.3f ms, "
                 "own lateness %.3f ms (mean %.4f ms, max %.4f ms)\n",
                 command,
                 st.answers,
                 ms(st.elapsed),
                 ms(line_time),
                 ms(st.held),
                 ms(st.programmer),
                 ms(st.late_sum),
                 mean_late,
                 ms(st.late_max));
    std::fflush(stderr);
}

bool Radio::save() {
    std::string error;
    const std::string path = options_.fleet > 0 ? options_.image_path + "." + std::to_string(radio_)
                                                : options_.image_path;
    if (save_image(path, eeprom_, error)) return true;
    std::fprintf(stderr, "radiosim: %s\n", error.c_str());
    return false;
}

bool load_image(const std::string& path, Image& image, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t got = std::fread(image.data(), 1, image.size(), file);
    bool longer = std::fgetc(file) != EOF;
    std::fclose(file);
    if (got != image.size() || longer) {
        error = path + " is not an image of 512 bytes";
        return false;
    }
    return true;
}

bool save_image(const std::string& path, const Image& image, std::string& error) {
    const auto result = platform::write_file_atomically(
        path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    if (result == platform::WriteError::none) return true;
    error = "cannot save " + path + ": " + std::string(platform::write_error_text(result));
    return false;
}

}  // namespace radiosim
