// A terminal backend that writes into a pipe standing for an 80x25 terminal
// of the given type, so that benchmarks can count the bytes it sends.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/terminal.h"

// Lets a benchmark run a backend and count its output in turn: the backend writes to the pipe's
// write end and drain() empties the read end. A caller either draws through backend() or moves the
// backend out with take(). After take(), backend() returns null, and the taken backend must be
// gone before this object closes the streams it was given.
class PipeTerminal {
public:
    explicit PipeTerminal(const char* term) {
        setenv("LINES", "25", 1);
        setenv("COLUMNS", "80", 1);
        if (::pipe(fds_) != 0) return;
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        ::fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);
        out_ = fdopen(fds_[1], "w");
        in_ = std::fopen("/dev/null", "r");
        platform::TerminalOptions options;
        options.term = term;
        options.out = out_;
        options.in = in_;
        options.handle_signals = false;
        std::string error;
        backend_ = platform::TerminalBackend::open(options, &error);
    }
    ~PipeTerminal() {
        backend_.reset();
        // Closing the stream also closes fds_[1], so only the read end is closed by descriptor.
        if (out_) std::fclose(out_);
        if (in_) std::fclose(in_);
        if (fds_[0] >= 0) ::close(fds_[0]);
    }
    platform::TerminalBackend* backend() { return backend_.get(); }
    std::unique_ptr<platform::TerminalBackend> take() { return std::move(backend_); }
    // The read end is non-blocking, so an empty pipe ends the loop instead of waiting.
    std::size_t drain() {
        std::size_t total = 0;
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fds_[0], buf, sizeof buf)) > 0) total += static_cast<std::size_t>(n);
        return total;
    }

private:
    int fds_[2] = {-1, -1};
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    std::unique_ptr<platform::TerminalBackend> backend_;
};
