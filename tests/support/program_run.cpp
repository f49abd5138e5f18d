/*
 * Starts a program with its three standard streams on memory files, polls until it ends, then
 * reads back what it wrote. The input is written in full and rewound before the fork, and the
 * output is read after the wait, so no stream needs serving while the program runs. A status still
 * at -1 means that the set-up failed, a signal ended the child or the time ran out.
 */
#include "support/program_run.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace test_support {

namespace {

// The child's writes move the file offset that it shares with this process, so without the rewind
// the read would start at the end and return nothing.
std::string read_all(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[8192];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

}  // namespace

ProgramResult run_program(const ProgramCall& call) {
    ProgramResult result;
    // Files in memory rather than pipes: nothing can fill up while the test waits.
    const int in = ::memfd_create("stdin", 0);
    const int out = ::memfd_create("stdout", 0);
    const int err = ::memfd_create("stderr", 0);
    if (in < 0 || out < 0 || err < 0) return result;
    for (std::size_t done = 0; done < call.input.size();) {
        const ssize_t n = ::write(in, call.input.data() + done, call.input.size() - done);
        if (n <= 0) return result;
        done += static_cast<std::size_t>(n);
    }
    ::lseek(in, 0, SEEK_SET);

    std::vector<std::string> args{call.program};
    args.insert(args.end(), call.args.begin(), call.args.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = call.env;
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // Exit 126 stands for a directory that cannot be entered and 127 for a program that cannot
        // be executed; the caller sees both as ordinary exit statuses.
        if (!call.directory.empty() && ::chdir(call.directory.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        pid_t done = 0;
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        } else if (done == pid && WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
        }
    }
    result.out = read_all(out);
    result.err = read_all(err);
    ::close(in);
    ::close(out);
    ::close(err);
    return result;
}

}  // namespace test_support
