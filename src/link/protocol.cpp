#include "link/protocol.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "link/port.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "shell/directory.h"
#include "shell/flags.h"
#include "shell/trace.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kProgressStep = 16;
constexpr int kImageBytes = static_cast<int>(kImageSize);

LinkFailureInfo& last_failure() {
    static LinkFailureInfo info;
    return info;
}

// Notes in the debug trace where an exchange broke off and why (byte -1:
// before the transfer), keeps the reason for radio_failure_text, and gives
// the message of a failed exchange.
std::uint16_t failed(LinkFailure kind, char command, int done = -1, int total = 0) {
    // A quiet line that has hung up meanwhile is a hang-up; an unopened port
    // is the port.
    if (kind == LinkFailure::no_answer && prog_port_hung_up()) kind = LinkFailure::hung_up;
    if (!prog_port_is_open() && !prog_port_hung_up()) kind = LinkFailure::port;
    last_failure() = LinkFailureInfo{kind, command, done, total};
    mmi_debug_trace("radio link: command %c failed at byte %d (%d)", command, done, static_cast<int>(kind));
    return link_msg::kNoAnswer;
}

// The common start of every command: reopen a port that is not usable,
// take a byte left over from an earlier exchange (waiting only the short
// discard limit), send the letter.
bool start_command(std::uint8_t letter) {
    last_failure() = LinkFailureInfo{};
    if (prog_port_ensure_open() != 0) return false;
    (void)prog_port_get_within(prog_port_discard_timeout_ms());
    return prog_port_put(letter) == 0;
}

void report(const LinkProgress& progress, int done) {
    if (progress && (done % kProgressStep == 0 || done == kImageBytes)) progress(done, kImageBytes);
}

bool is_digit(int answer) { return answer >= '0' && answer <= '9'; }

// The receiving side of an image transfer: each byte within the limit per
// byte and the whole within the transfer's own limit, counted from the
// command letter.
class TransferClock {
public:
    TransferClock()
        : per_byte_ms_(prog_port_byte_timeout_ms()),
          deadline_(SteadyClock::now() + std::chrono::milliseconds(prog_port_transfer_timeout_ms())) {}

    // The next byte, or -1; `late` tells a transfer that ran out of time.
    int get() {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - SteadyClock::now()).count();
        if (left <= 0) {
            late_ = true;
            return -1;
        }
        const bool capped = left < per_byte_ms_;
        const int byte = prog_port_get_within(capped ? static_cast<int>(left) : per_byte_ms_);
        if (byte < 0 && capped && SteadyClock::now() >= deadline_) late_ = true;
        return byte;
    }
    LinkFailure failure() const { return late_ ? LinkFailure::too_slow : LinkFailure::no_answer; }

private:
    int per_byte_ms_;
    SteadyClock::time_point deadline_;
    bool late_ = false;
};

// "10 s", "2.5 s".
std::string seconds_text(int ms) {
    char text[32];
    if (ms % 1000 == 0) std::snprintf(text, sizeof text, "%d s", ms / 1000);
    else std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
}

std::string of_total(int done, int total) { return std::to_string(done) + " of " + std::to_string(total) + " bytes"; }

}  // namespace

const LinkFailureInfo& radio_last_failure() { return last_failure(); }

std::string radio_failure_text() {
    const LinkFailureInfo& f = last_failure();
    const std::string advice = " Check the cable and that the radio is switched on, then try again.";
    const bool in_transfer = f.done >= 0 && f.total > 0;
    switch (f.kind) {
        case LinkFailure::none:
            // A port that failed to open before any command was tried.
            if (!prog_port_is_open() && prog_port_error().kind != platform::SerialError::none)
                return prog_port_error_text();
            return {};
        case LinkFailure::port: return prog_port_error_text();
        case LinkFailure::no_answer:
            if (in_transfer) return "The radio stopped answering after " + of_total(f.done, f.total) + "." + advice;
            return "The radio does not answer." + advice;
        case LinkFailure::hung_up:
            return "The line to the radio broke off after " +
                   of_total(in_transfer ? f.done : 0, f.total > 0 ? f.total : 512) +
                   (f.command == link_cmd::kWrite ? " had been written." : " had arrived.") +
                   " Check that the cable and the adapter are plugged in, then try again.";
        case LinkFailure::too_slow:
            return "The radio answered too slowly: after " + seconds_text(prog_port_transfer_timeout_ms()) + " only " +
                   of_total(in_transfer ? f.done : 0, f.total) + " had gone over the line." +
                   // The usual cause: a USB adapter holding every answer for its latency timer.
                   " With a USB cable, set the latency timer of its adapter to 1 ms"
                   " (/sys/bus/usb-serial/devices/ttyUSB0/latency_timer), then try again.";
        case LinkFailure::wrong_answer: return "The radio did not confirm the command." + advice;
    }
    return {};
}

std::uint16_t radio_query_kind(std::uint8_t& kind) {
    if (!start_command(link_cmd::kKind)) return failed(LinkFailure::no_answer, 'e');
    int answer = prog_port_get();
    if (answer < 0) return failed(LinkFailure::no_answer, 'e');
    answer &= 0x7F;
    if (!is_digit(answer)) return link_msg::kKindNotDigit;
    kind = static_cast<std::uint8_t>(answer - '0');
    return 0;
}

std::uint16_t radio_check(std::uint8_t& digit) {
    if (!start_command(link_cmd::kCheck)) return failed(LinkFailure::no_answer, 'm');
    int answer = prog_port_get();
    if (answer < 0) return failed(LinkFailure::no_answer, 'm');
    answer &= 0x7F;
    if (is_digit(answer)) {
        digit = static_cast<std::uint8_t>(answer - '0');
        return 0;
    }
    // A line that only echoes (a cable with nothing behind it) answers "m".
    if (answer == link_cmd::kCheck) return failed(LinkFailure::no_answer, 'm');
    return link_msg::kCheckUnexpected;
}

std::uint16_t radio_read_image(std::span<std::uint8_t, kImageSize> image, const LinkProgress& progress) {
    if (!start_command(link_cmd::kRead)) return failed(LinkFailure::no_answer, 'd');
    TransferClock clock;
    if (progress) progress(0, kImageBytes);
    for (int i = 0; i < kImageBytes; ++i) {
        int byte = clock.get();
        if (byte < 0) return failed(clock.failure(), 'd', i, kImageBytes);
        if (prog_port_put(byte) != 0) return failed(LinkFailure::no_answer, 'd', i, kImageBytes);
        image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byte);
        report(progress, i + 1);
    }
    if (mmi_run_flags().dump) radio_dump_image(kDumpUpName, image);
    return 0;
}

std::uint16_t radio_write_image(std::span<const std::uint8_t, kImageSize> image, const LinkProgress& progress) {
    constexpr int kSent = kImageBytes - 1;  // bytes 1 to 511
    if (mmi_run_flags().dump) radio_dump_image(kDumpDownName, image);
    if (!start_command(link_cmd::kWrite)) return failed(LinkFailure::no_answer, 'p');
    TransferClock clock;
    if (progress) progress(0, kImageBytes);
    int answer = clock.get();
    if (answer < 0) return failed(clock.failure(), 'p', 0, kSent);
    if ((answer & 0x7F) != link_cmd::kWrite) return failed(LinkFailure::wrong_answer, 'p');

    // Start offset 1 and count 511, high byte first; each byte echoed.
    static constexpr std::uint8_t kHeader[4] = {0x00, 0x01, 0x01, 0xFF};
    for (std::uint8_t h : kHeader) {
        if (prog_port_put(h) != 0) return failed(LinkFailure::no_answer, 'p', 0, kSent);
        const int echo = clock.get();
        if (echo < 0) return failed(clock.failure(), 'p', 0, kSent);
        if (echo != h) return failed(LinkFailure::wrong_answer, 'p');
    }

    // The data bytes: a wrong echo is counted and the transfer goes on, so
    // that the radio always receives the whole image.
    int differences = 0;
    for (int i = 1; i < kImageBytes; ++i) {
        std::uint8_t byte = image[static_cast<std::size_t>(i)];
        if (prog_port_put(byte) != 0) return failed(LinkFailure::no_answer, 'p', i - 1, kSent);
        int echo = clock.get();
        if (echo < 0) return failed(clock.failure(), 'p', i - 1, kSent);
        if (echo != byte) ++differences;
        report(progress, i + 1);
    }
    if (differences) {
        mmi_debug_trace("radio link: %d wrong echoes after writing", differences);
        return link_msg::kVerifyFailed;
    }
    return 0;
}

std::uint16_t radio_squelch() {
    if (!start_command(link_cmd::kSquelch)) return failed(LinkFailure::no_answer, 's');
    const int answer = prog_port_get();
    if (answer < 0) return failed(LinkFailure::no_answer, 's');
    return answer == link_cmd::kSquelch ? 0 : failed(LinkFailure::wrong_answer, 's');
}

std::string radio_dump_text(std::span<const std::uint8_t, kImageSize> image) {
    std::string text;
    text.reserve(kImageSize * 3 + 2 * (kImageSize / 16));
    char cell[8];
    for (std::size_t i = 0; i < kImageSize; ++i) {
        std::snprintf(cell, sizeof cell, "%2x ", static_cast<unsigned>(image[i]));
        text += cell;
        if ((i + 1) % 16 == 0) text += "\r\n";
    }
    return text;
}

int radio_dump_image(const char* name, std::span<const std::uint8_t, kImageSize> image) {
    std::string directory;
    mmi_get_directory(DIR_WORKING, directory);
    // The directory matched without regard to case, the name as given.
    std::optional<std::string> native = platform::find_path_nocase(directory);
    if (!native) native = platform::native_path(directory);
    if (!native) return 1;
    std::string path = *native;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return platform::write_file_atomically(path, radio_dump_text(image)) == platform::WriteError::none ? 0 : 1;
}
