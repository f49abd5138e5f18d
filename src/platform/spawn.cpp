/*
 * Starts child programs with posix_spawnp and collects their exit status. spawn_program() builds
 * the argument list, the redirections and the reduced environment, starts the child and hands back
 * its pid and, if asked, the writing end of a pipe to its standard input. The caller then passes
 * the pid to wait_program(), while run_program() does both steps in one call. System error numbers
 * are reduced to SpawnError by from_errno().
 */
#include "platform/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

extern char** environ;

namespace platform {

namespace {

SpawnError from_errno(int error) {
    switch (error) {
        case 0: return SpawnError::none;
        case ENOENT:
        case ENOTDIR: return SpawnError::not_found;
        case EACCES:
        case EPERM:
        case ENOEXEC:
        case EISDIR:
        case ETXTBSY: return SpawnError::not_executable;
        case ENOMEM:
        case E2BIG:
        case EAGAIN: return SpawnError::no_memory;
        default: return SpawnError::other;
    }
}

// The file actions of one start, destroyed however the start ends.
class FileActions {
public:
    FileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        // Only a list that was initialised may be destroyed.
        if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

// The parent's environment without the entries named in `drop`.
std::vector<char*> child_environment(const std::vector<std::string>& drop) {
    // Holds pointers into the parent's environment, not copies, so it is valid only while that
    // environment stays unchanged.
    std::vector<char*> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        // The whole name before '=' is compared: "PATH" drops "PATH=/bin", but "PAT" does not.
        const std::string_view name = text.substr(0, text.find('='));
        bool dropped = false;
        for (const std::string& d : drop) dropped = dropped || name == d;
        if (!dropped) env.push_back(*entry);
    }
    env.push_back(nullptr);
    return env;
}

}  // namespace

SpawnError spawn_program(const std::string& program, const std::vector<std::string>& argv, pid_t& pid,
                         const SpawnOptions& options) {
    // Stays 0 on every failure, a value that wait_program() rejects.
    pid = 0;
    if (program.empty() || argv.empty()) return SpawnError::not_found;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to the caller's strings, which must stay unchanged until the child is
    // started.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    FileActions actions;
    if (!actions.ok()) return SpawnError::no_memory;
    int pipe_ends[2] = {-1, -1};
    if (options.stdin_pipe) {
        // Close-on-exec keeps the child from inheriting the writing end; holding it itself, it
        // would never see the end of its input. The copy made by dup2 as standard input stays
        // open. A pipe takes precedence over stdin_fd.
        if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return from_errno(errno);
        ::posix_spawn_file_actions_adddup2(actions.get(), pipe_ends[0], STDIN_FILENO);
    } else if (options.stdin_fd >= 0 && options.stdin_fd != STDIN_FILENO) {
        ::posix_spawn_file_actions_adddup2(actions.get(), options.stdin_fd, STDIN_FILENO);
    }

    // The child carries out these actions in the order they were added.
    if (options.stdout_fd >= 0 && options.stdout_fd != STDOUT_FILENO)
        ::posix_spawn_file_actions_adddup2(actions.get(), options.stdout_fd, STDOUT_FILENO);
    if (options.stderr_fd >= 0 && options.stderr_fd != STDERR_FILENO)
        ::posix_spawn_file_actions_adddup2(actions.get(), options.stderr_fd, STDERR_FILENO);

    std::vector<char*> env = child_environment(options.drop_env);
    const int start = ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, args.data(), env.data());
    // The parent gives up the reading end, so that its writes fail once no reader is left instead
    // of filling the pipe.
    if (pipe_ends[0] >= 0) ::close(pipe_ends[0]);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (start != 0) {
        if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
        pid = 0;
        return from_errno(start);
    }
    // Written only after a successful start; on failure the caller's variable is left as it was.
    if (options.stdin_pipe) *options.stdin_pipe = pipe_ends[1];
    return SpawnError::none;
}

int wait_program(pid_t pid) {
    // waitpid() would take 0 or a negative pid as a group of children and might collect another
    // one's status.
    if (pid <= 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal handled during the wait, such as SIGINT without SA_RESTART, interrupts
        // waitpid() although the child still runs, so the wait is repeated.
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& argv, const SpawnOptions& options) {
    ProgramRun run;
    pid_t pid = 0;
    SpawnOptions own = options;
    own.stdin_pipe = nullptr;  // nobody could write to it while the child is waited for
    run.error = spawn_program(program, argv, pid, own);
    // A child killed by a signal gives error none with status -1, so status alone does not tell
    // that from a failed start.
    if (run.error == SpawnError::none) run.status = wait_program(pid);
    return run;
}

}  // namespace platform
