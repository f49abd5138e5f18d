// zaftool ports: the serial ports of this machine, to find the programming
// cable among them.
#include <cstdio>

#include "link/port_list.h"
#include "zaftool.h"

namespace zaftool {

namespace {

int run_ports(Args args) {
    if (!args.empty()) return usage_error("ports", "ports takes no arguments");
    std::fputs(serial_port_report(serial_port_list()).c_str(), stdout);
    return 0;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(ports, "ports", "",
                   "list the serial ports: stable names, USB adapters, the settings naming them, access", run_ports);

}  // namespace zaftool
