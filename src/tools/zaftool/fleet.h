// What the fleet subcommands share (export-csv, import-csv, diff) and what
// read and write take from them: a data set from a data file or an image,
// and the note on the image backup a transfer keeps.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "link/backup.h"
#include "screens/channel_rules.h"

namespace zaftool {

// The radio data set from a data file or an image (raw or hex dump); either
// must lie within this model, as the programmer refuses a radio or a data
// file beyond it. 0 or a message number, with what went wrong reading the
// file in `detail` (for fail_file).
int load_data_set(const std::string& path, std::string& detail);

// The fields of one channel as the channel screen shows them, in field
// order, as CSV cells ("On", "Rx only", "156.01250", "103.5", "12312").
using ChannelRow = std::array<std::string, channel::kFieldCount>;
// The header text of each field (the CSV columns), and the kinds by name.
extern const std::array<std::string_view, channel::kFieldCount> kChannelColumns;
extern const std::array<std::string_view, 3> kChannelKinds;
// The rows of the channels of the radio data set, in table order.
std::vector<ChannelRow> channel_rows();
// The name of decoder identity entry `entry` of the radio data set (UTF-8).
std::string identity_name(std::size_t entry);
// A text with the blanks at either end taken off.
std::string trimmed(std::string_view text);

// Tells on standard error where the image of a transfer was kept, or that
// none was kept and why; the transfer goes on either way.
void report_backup(const BackupResult& backup);

}  // namespace zaftool
