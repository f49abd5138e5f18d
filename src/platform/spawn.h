// Starting a child program: posix_spawnp with an argument vector, never a
// shell, so no text of the user is ever read as a command. The start errors
// come in the four kinds the programs tell apart.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

enum class SpawnError {
    none,
    not_found,       // no such program on the search path
    not_executable,  // found, but it may not or cannot be run
    no_memory,       // no memory (or no room for the arguments) to start it
    other,
};

struct SpawnOptions {
    // A descriptor the child reads as its standard input (-1: the parent's own).
    int stdin_fd = -1;
    // When set, the child's standard input is a pipe and its writing end is
    // put here (close-on-exec); the caller writes to it and closes it.
    int* stdin_pipe = nullptr;
    // Descriptors the child writes its standard output and error to (-1: the
    // parent's own), so that a child's chatter stays off a full-screen terminal.
    int stdout_fd = -1;
    int stderr_fd = -1;
    // Names of environment variables the child does not get (the parent's
    // environment otherwise).
    std::vector<std::string> drop_env;
};

// Starts `program` (looked up on PATH unless it holds a '/') with `argv`
// (argv[0] first) and the parent's environment (less options.drop_env).
SpawnError spawn_program(const std::string& program, const std::vector<std::string>& argv, pid_t& pid,
                         const SpawnOptions& options = {});

// Waits for a child started by spawn_program: its exit status, or -1 when it
// was ended by a signal or could not be waited for.
int wait_program(pid_t pid);

struct ProgramRun {
    SpawnError error = SpawnError::none;
    int status = -1;  // as wait_program; -1 when it never started
};

// spawn_program and wait_program in one (stdin_pipe is not used: standard
// input is stdin_fd or the parent's own).
ProgramRun run_program(const std::string& program, const std::vector<std::string>& argv,
                       const SpawnOptions& options = {});

}  // namespace platform
