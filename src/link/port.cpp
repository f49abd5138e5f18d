#include "link/port.h"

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

bool equals_nocase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && b[i] == '\0';
}

}  // namespace

int prog_port_number() {
    auto value = platform::get_env("PROG_PORT");
    if (value && equals_nocase(*value, "COM2")) return 1;
    if (value && equals_nocase(*value, "COM3")) return 2;
    return 0;
}

std::string prog_port_device_name() {
    auto value = platform::get_env("PROG_PORT");
    if (value && !value->empty() && (*value)[0] == '/') return *value;
    static constexpr std::array<const char*, 3> kOverrides = {"ZAF_COM1", "ZAF_COM2", "ZAF_COM3"};
    int number = prog_port_number();
    auto mapped = platform::get_env(kOverrides[static_cast<std::size_t>(number)]);
    if (mapped && !mapped->empty()) {
        if (mapped->find('/') == std::string::npos) return "/dev/" + *mapped;
        return *mapped;
    }
    return "/dev/ttyS" + std::to_string(number);
}

int prog_port_open() {
    PortState& s = state();
    std::string device = prog_port_device_name();
    s.device = device;
    if (s.line.is_open() && !s.line.failed() && s.line.device() == device) {
        s.line.set_byte_timeout_ms(platform::serial_byte_timeout_ms());
        s.line.discard_input();
        return 0;
    }
    s.line.close();
    return s.line.open(device, s.error) ? 0 : -1;
}

int prog_port_get() { return state().line.get_byte(); }

int prog_port_put(int byte) { return state().line.put_byte(static_cast<unsigned char>(byte & 0xFF)); }

int prog_port_ensure_open() {
    PortState& s = state();
    if (s.line.is_open() && !s.line.failed()) return 0;
    s.line.close();
    if (s.device.empty()) s.device = prog_port_device_name();
    return s.line.open(s.device, s.error) ? 0 : -1;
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
