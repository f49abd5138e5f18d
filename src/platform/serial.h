// The serial line to the radio: a tty in raw mode at 9600 baud, 8 data bits,
// no parity, 1 stop bit, held for exclusive use (TIOCEXCL and flock), with
// the driver's low-latency mode where it offers one (USB adapters otherwise
// hold received bytes for their latency timer, commonly 16 ms). A driver may
// take the low-latency flag and leave the adapter's timer as it was: where
// sysfs shows the timer, the line goes by that.
//
// Every wait for the line is bounded by a time limit per byte. The limit is
// 500 ms unless the environment variable ZAF_BYTE_TIMEOUT_MS gives another
// (1 to 60000); it is read when the line is opened. A single read may be
// given a shorter limit of its own (get_byte_within).
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform {

inline constexpr int kSerialDefaultByteTimeoutMs = 500;
inline constexpr int kSerialMaxByteTimeoutMs = 60000;

// Why a device could not be opened as the programming line.
enum class SerialError {
    none,
    not_found,     // no such device
    busy,          // another program holds it
    permission,    // the user may not open it (not in the device's group)
    not_a_tty,     // the name is not a serial device
    unknown_port,  // the setting names no port (device holds the setting)
    other,         // any other failure of the system
};

struct SerialOpenError {
    SerialError kind = SerialError::none;
    std::string device;    // the device that was tried
    std::string group;     // the group whose members may open it (for permission; empty: none may)
    int system_error = 0;  // errno of the failing call
};

// A sentence for the user that says which device failed and what to do.
// How the advice names another device: PROG_PORT (the programmer's setting)
// or --port (zaftool's option).
enum class PortNaming { prog_port, option };
std::string serial_error_text(const SerialOpenError& error, PortNaming naming = PortNaming::prog_port);
// The group a user joins to open a device of status `st`: its group when that
// group may read and write it and is not root's; empty when joining would
// not help.
std::string serial_group_to_join(const struct stat& st);

// The latency timer of the USB adapter behind `device` (a device path, links
// followed), from SYS_ROOT/class/tty/NAME/device/latency_timer, in
// milliseconds; 0 when the device shows none (a pseudo-terminal, a UART, an
// adapter without such a timer).
int serial_adapter_latency_ms(const std::string& device, const std::string& sys_root = "/sys");

// The time limit per byte from ZAF_BYTE_TIMEOUT_MS, else the default.
int serial_byte_timeout_ms();
// A time setting in milliseconds from the environment variable `name`: its
// value when it is a whole number from `min_ms` to `max_ms`, else `fallback`.
int serial_setting_ms(const char* name, int fallback, int min_ms, int max_ms);

class SerialLine {
public:
    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;
    SerialLine(SerialLine&& other) noexcept;
    SerialLine& operator=(SerialLine&& other) noexcept;

    // Opens and configures the device; false and the reason in `error` when
    // it cannot. Input that is already waiting is thrown away.
    bool open(std::string_view device, SerialOpenError& error);
    // Gives the device back (its exclusive mark and lock released).
    void close();

    bool is_open() const { return fd_ >= 0; }
    // True once the other end has hung up or the device has gone away; every
    // later call fails at once until the line is opened again.
    bool failed() const { return failed_; }
    const std::string& device() const { return device_; }
    // True when the driver hands each received byte on at once: its
    // low-latency mode is on, or it has no such setting (a pseudo-terminal).
    // False for a serial driver that refused the mode, or an adapter whose
    // latency timer stays above 1 ms (it then holds bytes for that long).
    bool prompt_delivery() const { return prompt_delivery_; }
    // The adapter's latency timer as sysfs shows it after the open; 0 when
    // it shows none.
    int latency_timer_ms() const { return latency_timer_ms_; }
    int byte_timeout_ms() const { return timeout_ms_; }
    void set_byte_timeout_ms(int ms) { timeout_ms_ = ms; }

    // The next received byte (0 to 255), or -1 when none arrives within the
    // time limit, the line has failed or is not open.
    int get_byte();
    // The same with a limit of its own for this one read (0: only a byte
    // that is already there).
    int get_byte_within(int timeout_ms);
    // Hands one byte to the line; 0, or -1 when the line will not take it
    // within the time limit or has failed.
    int put_byte(unsigned char byte);
    // Throws away every byte already received, without waiting.
    void discard_input();

private:
    int fd_ = -1;
    bool failed_ = false;
    bool locked_ = false;
    bool prompt_delivery_ = true;
    int latency_timer_ms_ = 0;
    int timeout_ms_ = kSerialDefaultByteTimeoutMs;
    std::string device_;
};

}  // namespace platform
