/*
 * Keeps the one serial line to the radio in a single shared state and works out from the
 * environment which device it is. The settings are read again at each call, so the label shown and
 * the device opened follow their current values. An exchange opens the line, passes bytes through
 * it and closes it; the reason of a failed open outlives the close, so it can still be shown
 * afterwards.
 */
#include "link/port.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/env.h"

namespace {

struct PortState {
    platform::SerialLine line;
    platform::SerialOpenError error;
    std::string device;  // chosen by prog_port_open, kept for reopening
};

PortState& state() {
    static PortState s;
    return s;
}

// Only `a` is raised to upper case, so `b` must be given in capitals. Both must end together:
// "COM" and "COM12" do not match "COM1".
bool equals_nocase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && b[i] == '\0';
}

// PROG_PORT names COM1..COM3 (number 0 to 2), a device path (number 0 and
// `path` set), nothing (COM1), or no port at all (false).
bool parse_prog_port(int& number, std::string& path) {
    // Both results are set before any return, so number is 0 on a refusal too: callers must test
    // the return value, not the number.
    number = 0;
    path.clear();
    auto value = platform::get_env("PROG_PORT");
    if (!value || value->empty()) return true;
    if ((*value)[0] == '/') {
        path = *value;
        return true;
    }
    static constexpr std::array<const char*, 3> kNames = {"COM1", "COM2", "COM3"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (equals_nocase(*value, kNames[i])) {
            number = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// `number` must be 0 to 2, as it indexes the table unchecked; com_port_device tests the range for
// outside callers.
std::string com_device(int number) {
    static constexpr std::array<const char*, 3> kOverrides = {"ZAF_COM1", "ZAF_COM2", "ZAF_COM3"};
    auto mapped = platform::get_env(kOverrides[static_cast<std::size_t>(number)]);
    if (mapped && !mapped->empty()) {
        if (mapped->find('/') == std::string::npos) return "/dev/" + *mapped;
        return *mapped;
    }
    return "/dev/ttyS" + std::to_string(number);
}

}  // namespace

std::string com_port_device(int number) { return number >= 0 && number < 3 ? com_device(number) : std::string(); }

int prog_port_number() {
    int number = 0;
    std::string path;
    return parse_prog_port(number, path) ? number : -1;
}

std::string prog_port_device_name() {
    int number = 0;
    std::string path;
    if (!parse_prog_port(number, path)) return {};
    return path.empty() ? com_device(number) : path;
}

std::string prog_port_label() {
    int number = 0;
    std::string path;
    if (!parse_prog_port(number, path)) return "\"" + platform::get_env("PROG_PORT").value_or("") + "\" (not a port)";
    if (!path.empty()) return path;
    return "COM" + std::to_string(number + 1) + " (" + com_device(number) + ")";
}

int prog_port_default_discard_ms(bool prompt_delivery, int latency_timer_ms) {
    if (prompt_delivery) return kDiscardTimeoutMs;
    // The longer wait wins: a 16 ms timer gives max(20, 16 + 4) = 20 ms, a 32 ms timer 36 ms.
    return std::max(kDiscardTimeoutSlowDriverMs, latency_timer_ms + kDiscardLatencyMarginMs);
}

int prog_port_discard_timeout_ms() {
    const platform::SerialLine& line = state().line;
    const int fallback = prog_port_default_discard_ms(line.prompt_delivery(), line.latency_timer_ms());
    return platform::serial_setting_ms("ZAF_DISCARD_TIMEOUT_MS", fallback, 0, platform::kSerialMaxByteTimeoutMs);
}

int prog_port_byte_timeout_ms() { return state().line.byte_timeout_ms(); }

int prog_port_transfer_timeout_ms() {
    return platform::serial_setting_ms("ZAF_TRANSFER_TIMEOUT_MS", kTransferTimeoutMs, 1, 3'600'000);
}

namespace {

// Opens `device`, or records why PROG_PORT names none.
int open_device(PortState& s) {
    // With no device the line's own open is not reached, so the error is filled in here, with the
    // refused setting as its device name.
    if (s.device.empty()) {
        s.error = platform::SerialOpenError{};
        s.error.kind = platform::SerialError::unknown_port;
        s.error.device = platform::get_env("PROG_PORT").value_or("");
        return -1;
    }
    return s.line.open(s.device, s.error) ? 0 : -1;
}

}  // namespace

int prog_port_open() {
    PortState& s = state();
    std::string device = prog_port_device_name();
    s.device = device;
    // An open line is reused only if it is healthy and still the device named now; then the byte
    // limit is set afresh and old input dropped. Otherwise it is closed and opened anew.
    if (s.line.is_open() && !s.line.failed() && s.line.device() == device) {
        s.line.set_byte_timeout_ms(platform::serial_byte_timeout_ms());
        s.line.discard_input();
        return 0;
    }
    s.line.close();
    return open_device(s);
}

int prog_port_get() { return state().line.get_byte(); }

int prog_port_get_within(int timeout_ms) { return state().line.get_byte_within(timeout_ms); }

// Asks for a line that is open and failed, where prog_port_is_open wants one open and not failed:
// the two are never both true.
bool prog_port_hung_up() { return state().line.is_open() && state().line.failed(); }

// Only the low eight bits go out: 0x141 is sent as 0x41.
int prog_port_put(int byte) { return state().line.put_byte(static_cast<unsigned char>(byte & 0xFF)); }

int prog_port_ensure_open() {
    PortState& s = state();
    // A healthy line is kept without looking at PROG_PORT or discarding input, so a changed
    // setting takes effect only after a close.
    if (s.line.is_open() && !s.line.failed()) return 0;
    s.line.close();
    // The port is opened for each transfer: the one PROG_PORT names now.
    s.device = prog_port_device_name();
    return open_device(s);
}

void prog_port_close() { state().line.close(); }

bool prog_port_is_open() { return state().line.is_open() && !state().line.failed(); }

const platform::SerialOpenError& prog_port_error() { return state().error; }

std::string prog_port_error_text() { return platform::serial_error_text(state().error); }

void prog_port_reset() {
    PortState& s = state();
    s.line.close();
    s.error = platform::SerialOpenError{};
    s.device.clear();
}
