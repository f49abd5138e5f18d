// Files of the installation. A file is replaced whole or not at all, through
// the platform's safe write, so a running program or an earlier installation
// is never left with half a file.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/safe_write.h"

namespace installer {

// Writes `path` (a native path) through `fill` and gives it the permission
// bits `mode`, less the umask. A symbolic link standing at `path` is replaced,
// never written through.
bool replace_file(const std::string& path, const platform::FileFiller& fill, mode_t mode);
bool replace_file(const std::string& path, std::string_view bytes, mode_t mode);
// Copies the file `from` to `to` (native paths), keeping its permission bits;
// a symbolic link at `to` is replaced in the same way.
bool copy_file(const std::string& from, const std::string& to);

// The outcome of creating a directory.
enum class MadeDirectory { created, exists, failed };
MadeDirectory make_directory(const std::string& path);
// Creates the folders `parts` one inside the other below `base`; a symbolic
// link standing in place of one of them is replaced by a directory.
bool make_folders_below(const std::string& base, const std::vector<std::string>& parts);

}  // namespace installer
