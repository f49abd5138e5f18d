// Runs a real program of the build as a user at a console would: replies
// scripted on standard input, standard output and standard error collected,
// in a chosen directory and environment.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct ProgramCall {
    std::string program;            // a path
    std::vector<std::string> args;  // without argv[0]
    std::string input;              // all of standard input; it ends after this
    std::string directory;          // the working directory ("" : the test's own)
    std::vector<std::string> env;   // the whole environment, NAME=value
};

struct ProgramResult {
    int status = -1;  // exit status; -1 when it did not end by itself within the time limit
    std::string out;
    std::string err;
};

// Runs the program and waits for it, at most 60 seconds.
ProgramResult run_program(const ProgramCall& call);

}  // namespace test_support
