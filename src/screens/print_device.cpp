/*
 * Opens the output stream for the report, either as a plain file or device or as a pipe into a
 * spooler process, and shuts it down again. Device::open() chooses the way with is_spooler_name(),
 * and both ways end with SIGPIPE ignored. Device::close() undoes this in a fixed order and is also
 * the first step of open(), so one Device can be opened again. When the spooler fails, problem_
 * holds a sentence for the error box.
 */
#include "screens/print_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include "platform/env.h"
#include "platform/paths.h"
#include "platform/spawn.h"

namespace printer {

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char* start_problem(platform::SpawnError error) {
    switch (error) {
        case platform::SpawnError::not_found: return "the print spooler \"lp\" was not found";
        case platform::SpawnError::not_executable: return "the print spooler \"lp\" cannot be run";
        case platform::SpawnError::no_memory: return "there is no memory to start the print spooler \"lp\"";
        default: return "the print spooler \"lp\" cannot be started";
    }
}

}  // namespace

std::string device_name() {
    if (auto value = platform::get_env("PRINTER")) return *value;
    return "prn";
}

bool is_spooler_name(const std::string& name) {
    std::string n = lower(name);
    // One trailing colon is dropped, so "LPT1:" matches as "lpt1", while "lpt1::" does not and is
    // taken as a path.
    if (!n.empty() && n.back() == ':') n.pop_back();
    return n == "prn" || n == "lpt1" || n == "lpt2" || n == "lpt3";
}

bool Device::open(const std::string& name) {
    close();
    problem_.clear();
    if (!is_spooler_name(name)) {
        const std::optional<std::string> native = platform::native_path(name);
        if (!native || native->empty()) return false;
        std::string path = *native;
        if (auto found = platform::find_path_nocase(path)) path = *found;
        stream_ = std::fopen(path.c_str(), "w");
        if (!stream_) return false;
        ignore_broken_pipe();
        return true;
    }

    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int pipe_end = -1;
    platform::SpawnOptions options;
    options.stdin_pipe = &pipe_end;
    options.stdout_fd = quiet;
    options.stderr_fd = quiet;
    const platform::SpawnError error = platform::spawn_program(kSpooler, {kSpooler}, spooler_, options);
    // The parent needs this descriptor only for the start of the spooler.
    if (quiet >= 0) ::close(quiet);
    if (error != platform::SpawnError::none) {
        spooler_ = 0;
        problem_ = start_problem(error);
        return false;
    }
    stream_ = ::fdopen(pipe_end, "w");
    if (!stream_) {
        ::close(pipe_end);
        // The child has started by now, so it is waited for here and does not stay behind as a
        // zombie.
        platform::wait_program(spooler_);
        spooler_ = 0;
        problem_ = start_problem(platform::SpawnError::other);
        return false;
    }
    ignore_broken_pipe();
    return true;
}

void Device::ignore_broken_pipe() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    pipe_ignored_ = ::sigaction(SIGPIPE, &ignore, &old_pipe_action_) == 0;
}

bool Device::close() {
    // The stream is closed before the wait, because the spooler reads until its input ends and
    // waiting first could hang. SIGPIPE is still ignored here, since fclose() may write buffered
    // data.
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (pipe_ignored_) ::sigaction(SIGPIPE, &old_pipe_action_, nullptr);
    pipe_ignored_ = false;
    if (spooler_ <= 0) return true;
    const int status = platform::wait_program(spooler_);
    spooler_ = 0;
    if (status == 0) return true;
    problem_ = "the print spooler \"lp\" did not take the report";
    return false;
}

}  // namespace printer
