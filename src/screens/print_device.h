// The printer device of the report. PRINTER names a file or a device, opened
// for writing without blocking; COM1, COM2 and COM3 (any case, with or
// without a colon) are the serial ports of those names, mapped as the
// programming port maps them (ZAF_COM1..ZAF_COM3, else /dev/ttyS0..2). The DOS
// printer names PRN, LPT1, LPT2 and LPT3 send the report to the system's
// print spooler `lp`, started without a shell and without PRINTER and LPDEST
// in its environment (lp would take them as the name of its destination);
// LPT1..LPT3 go to the destination that ZAF_LPT1..ZAF_LPT3 names (`lp -d
// NAME`) when it is set, every other one to the spooler's default.
//
// A device that takes nothing (a FIFO nobody reads, a printer off line) is
// waited for in steps: a short look at the device, then the caller's stop
// test, which waits a moment for the user's key (Esc asks whether to stop).
// When it has taken nothing for ZAF_PRINTER_TIMEOUT_MS (default 5 s) of the
// program's clock the print fails. The spooler has 30 s to take the report
// once it has it all; when it refuses it, its own reason (the last line of
// its standard error) is kept for the error box.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "screens/report.h"

namespace printer {

// The device name: PRINTER, or "prn" when it is not set.
std::string device_name();
// True for the names that print through the spooler.
bool is_spooler_name(const std::string& name);
// 0, 1, 2 for the serial port names COM1, COM2, COM3; -1 for any other name.
int com_number(const std::string& name);
// The spooler's destination for a spooler name: ZAF_LPTn for LPTn when it is
// set and not empty; "" for the default destination.
std::string spooler_destination(const std::string& name);

// The spooler program.
inline constexpr const char* kSpooler = "lp";
// A step of a wait for the device: the look at the device, and the wait for a key after it.
inline constexpr int kDevicePollMs = 10;
inline constexpr int kWaitStepMs = 50;
// How long a device may take nothing before the print fails.
inline constexpr int kDeviceTimeoutMs = 5000;
// How long the spooler may take over the report once it has it all.
inline constexpr int kSpoolerTimeoutMs = 30000;
// ZAF_PRINTER_TIMEOUT_MS when it is a whole number from 100 to 600000, else kDeviceTimeoutMs.
int device_timeout_ms();

// The open device, and a sink of the report over it: the report's CP437
// text goes out in UTF-8. Once a write has failed (or the wait was stopped)
// every later write is dropped and error() keeps the reason: ETIMEDOUT for a
// device that took nothing within the limit, ECANCELED for a stopped wait,
// else the system's error number (ENOSPC for a full device).
class Device : public report::Sink {
public:
    // Asked in every step of a wait: waits up to `wait_ms` for a key (0:
    // looks only at a key already typed); true stops the print.
    using StopTest = std::function<bool(int wait_ms)>;

    explicit Device(StopTest stop = {}) : stop_(std::move(stop)) {}
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Opens the device `name`, waiting for one that is not ready yet. False
    // when it cannot be opened or the spooler cannot be started (problem()
    // tells why) or the wait was stopped (stopped()).
    bool open(const std::string& name);
    void write(std::string_view text) override;
    void write_bytes(std::string_view bytes) override;
    void flush() override {}
    int error() const override { return error_; }
    bool spooled() const { return spooler_ > 0; }
    // Closes the device; with the spooler, waits until it has taken the
    // report. False when the spooler did not take it (or the wait for it was
    // stopped).
    bool close();
    // The user stopped a wait for the device.
    bool stopped() const { return stopped_; }
    // What went wrong, in words for the error box.
    const std::string& problem() const { return problem_; }

private:
    bool start_spooler(const std::string& name);
    bool open_file(const std::string& name);
    // One step of a wait: a short look whether `fd` is ready for `events`
    // (fd -1: none), then the stop test, which waits when it is not. False
    // when the stop test stops the print.
    bool wait_step(int fd, short events);
    void fail(int error, std::string problem);
    // Reads what the spooler has written to its standard error; false at its end.
    bool read_spooler_errors();
    int end_spooler(bool kill);

    StopTest stop_;
    int fd_ = -1;
    pid_t spooler_ = 0;
    int spooler_errors_ = -1;  // reading end of the spooler's standard error
    std::string spooler_said_;
    int error_ = 0;
    bool stopped_ = false;
    std::string problem_;

    // SIGPIPE is ignored while the device is open: a spooler, or the reader
    // of a pipe that PRINTER names, that ends early gives a failed write, not
    // the end of the program.
    void ignore_broken_pipe();
    struct sigaction old_pipe_action_ {};
    bool pipe_ignored_ = false;
};

}  // namespace printer
