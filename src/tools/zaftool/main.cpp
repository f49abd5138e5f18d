// zaftool: converting images and data files and checking a data set, for
// scripts and fleet work. Usage: zaftool COMMAND ARGS...; see `zaftool help`.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/safe_write.h"
#include "shell/directory.h"
#include "zaftool.h"

namespace zaftool {

// Registrations run while static objects of several source files are initialised, in no fixed
// order between the files. A static inside the function exists from the first call on, so each of
// them finds a constructed vector.
std::vector<Subcommand>& table() {
    static std::vector<Subcommand> commands;
    return commands;
}

bool register_subcommand(const Subcommand& command) {
    table().push_back(command);
    return true;
}

const std::vector<Subcommand>& subcommands() {
    std::sort(table().begin(), table().end(), [](const Subcommand& a, const Subcommand& b) { return a.name < b.name; });
    return table();
}

namespace {

constexpr const char* kVersion = "zaftool " ZAF_VERSION " (ZAFKOR radio programming package)";

void print_usage(std::FILE* out) {
    std::fputs("usage: zaftool COMMAND ARGS...\n       zaftool --version\n", out);
    for (const Subcommand& c : subcommands()) {
        std::fprintf(out,
                     "  zaftool %.*s%s%.*s\n      %.*s\n",
                     static_cast<int>(c.name.size()),
                     c.name.data(),
                     c.usage.empty() ? "" : " ",
                     static_cast<int>(c.usage.size()),
                     c.usage.data(),
                     static_cast<int>(c.summary.size()),
                     c.summary.data());
    }
    std::fputs(
        "Band files and texts come from SYSTEM (the built-in resources when it is not set).\n"
        "Exit status: 0 done, 1 failed (error NNN on standard error), 2 wrong command line.\n",
        out);
}

int run_help(Args) {
    print_usage(stdout);
    return 0;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(help, "help", "", "show this text", run_help);

}  // namespace zaftool

int main(int argc, char** argv) {
    using namespace zaftool;
    // Killed in the middle of writing a file, the tool leaves no temporary file.
    platform::remove_temporary_on_ending_signals();
    if (argc < 2) {
        print_usage(stderr);
        return kExitUsage;
    }
    const std::string name = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (name == "--help" || name == "-h") return run_help(args);
    if (name == "--version") {
        std::puts(kVersion);
        return 0;
    }
    for (const Subcommand& c : subcommands()) {
        if (c.name != name) continue;
        if (c.run == run_help) return run_help(args);
        // "zaftool COMMAND --help": the usage of that command.
        const auto operands = std::find(args.begin(), args.end(), "--");
        if (std::find(args.begin(), operands, "--help") != operands) {
            std::printf("%s\n  %.*s\n", usage_line(c).c_str(), static_cast<int>(c.summary.size()), c.summary.data());
            return 0;
        }
        // The directory table as the programmer builds it: SYSTEM gives
        // the band files and the texts.
        mmi_build_directory_table();
        if (const std::string problem = system_directory_problem(); !problem.empty()) {
            std::fprintf(stderr, "zaftool: %s\n", problem.c_str());
            return kExitFailure;
        }
        const int status = c.run(args);
        // Output that could not be written (a full disk) is no success.
        if (status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
            return fail_file(kErrFile, "standard output", "cannot be written");
        return status;
    }
    if (name.size() > 1 && name[0] == '-') {
        std::fprintf(stderr, "zaftool: unknown option %s\n", name.c_str());
    } else {
        std::fprintf(stderr, "zaftool: unknown command \"%s\"\n", name.c_str());
    }
    print_usage(stderr);
    return kExitUsage;
}
