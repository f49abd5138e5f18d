// Copying the package's files and writing its setup file through the
// platform's safe write: a target is replaced whole or not at all, so an
// earlier installation is never left with half a file.
#pragma once

#include <string>
#include <string_view>

namespace instdun {

enum class CopyFault { none, not_found, access_denied, disk_full, other };

// The copy's own report of a fault ("File not found", ...).
std::string_view fault_text(CopyFault fault);

// Copies the file `from` to `to` (native paths), keeping its permission bits.
CopyFault copy_file(const std::string& from, const std::string& to);
// Writes `bytes` as the whole file `to`.
CopyFault write_file(const std::string& to, std::string_view bytes);

}  // namespace instdun
