// What the fleet subcommands share (export-csv, import-csv, diff) and what
// read and write take from them: a data set from a data file or an image,
// and the note on the image backup a transfer keeps.
#pragma once

#include <string>

#include "link/backup.h"

namespace zaftool {

// The radio data set from a data file or an image (raw or hex dump); an
// image must lie within this model, as when it is read from a radio.
// 0 or a message number.
int load_data_set(const std::string& path);

// Tells on standard error where the image of a transfer was kept, or that
// none was kept and why; the transfer goes on either way.
void report_backup(const BackupResult& backup);

}  // namespace zaftool
