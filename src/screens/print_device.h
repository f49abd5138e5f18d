// The printer device of the report: PRINTER names a file or a device, opened
// for writing; the DOS printer names PRN, LPT1, LPT2 and LPT3 (any case, with
// or without a colon) send the report to the system's print spooler `lp`,
// started without a shell, whose standard input is the report.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/types.h>

namespace printer {

// The device name: PRINTER, or "prn" when it is not set.
std::string device_name();
// True for the names that print through the spooler.
bool is_spooler_name(const std::string& name);
// The spooler program.
inline constexpr const char* kSpooler = "lp";

class Device {
public:
    Device() = default;
    ~Device() { close(); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Opens the device `name`. False when it cannot be opened (or the
    // spooler cannot be started); problem() then tells why.
    bool open(const std::string& name);
    std::FILE* stream() const { return stream_; }
    bool spooled() const { return spooler_ > 0; }
    // Closes the device; with the spooler, waits for it. False when the
    // spooler did not take the report.
    bool close();
    // What went wrong, for the error box ("" for a plain file that would not open).
    const std::string& problem() const { return problem_; }

private:
    std::FILE* stream_ = nullptr;
    pid_t spooler_ = 0;
    std::string problem_;

    void ignore_broken_pipe();
    // SIGPIPE is ignored while the device is open: a spooler, or the reader
    // of a pipe that PRINTER names, that ends early gives a failed write, not
    // the end of the program.
    struct sigaction old_pipe_action_{};
    bool pipe_ignored_ = false;
};

}  // namespace printer
