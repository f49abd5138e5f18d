// diff: what differs between two data sets (data files or images), in the
// words of radio/differences.h. Exit status as diff(1): 0 when equal, 1 when
// they differ, 2 on an error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "radio/differences.h"
#include "fleet.h"
#include "zaftool.h"

namespace zaftool {

namespace {

// A file that fails to load ends the run with kExitTrouble, whatever message number the load
// returned; the number itself goes into the printed message only.
constexpr int kExitDiffer = 1;
constexpr int kExitTrouble = 2;

int load_side(const std::string& path, DataSetSide& side, std::string& detail) {
    if (int err = load_data_set(path, detail)) return err;
    side = data_set_side();
    return 0;
}

int run_diff(Args command_line) {
    CommandLine line;
    if (std::string message = parse_command_line(command_line, {}, line); !message.empty())
        return usage_error("diff", message);
    const std::vector<std::string>& args = line.operands;
    if (args.size() != 2) return usage_error("diff", "diff needs two data files or images");
    DataSetSide a, b;
    std::string detail;
    if (int err = load_side(args[0], a, detail)) {
        fail_file(err, args[0], detail);
        return kExitTrouble;
    }
    if (int err = load_side(args[1], b, detail)) {
        fail_file(err, args[1], detail);
        return kExitTrouble;
    }
    const std::vector<std::string> differences = data_set_differences(a, b);
    for (const std::string& line : differences) std::printf("%s\n", line.c_str());
    // A list that could not be written all is trouble, as for diff(1).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        fail_file(kErrFile, "standard output", std::string("cannot be written: ") + std::strerror(errno));
        return kExitTrouble;
    }
    return differences.empty() ? 0 : kExitDiffer;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(diff, "diff", "A B",
                   "list what differs between two data files or images (status 0 equal, 1 different, 2 trouble)",
                   run_diff);

}  // namespace zaftool
