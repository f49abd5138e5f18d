// The radio link as read, write and fleet use it: the port of --port, the
// progress lines and the failure lines on standard error.
#pragma once

#include <string>

#include "link/protocol.h"
#include "link/transfer.h"

namespace zaftool {

// Opens the port named by --port (a path, a name under /dev, COM1 to COM3); 0 or 330.
int open_port(const std::string& device);
// The failure of a step, as one line. A 330 also says what went wrong on
// the line (the port that could not be opened and what to do about it, the
// silent radio, the hang-up). Returns kExitFailure.
int link_fail(int number);
// Progress lines on standard error, headed by `what` (read at each line, so
// the caller may change it): on a terminal one line counted up in place,
// elsewhere (a log, a pipe) a line for every quarter of the image.
LinkProgress progress_printer(const std::string& what);
// Writes the radio data set with identity entry `identity` into the radio on
// the open port, read back and compared when `verify`; the image backups
// are reported. `extra` gives further hooks (progress and the read back are
// this function's; its backup hook hears of each backup after the report). 0, or the failure told on standard error
// (`file` names the data set in a finding about it) and kExitFailure.
int write_radio(const std::string& file, long identity, bool verify, const TransferHooks& extra = {});

}  // namespace zaftool
