// Files of the installation. A file is replaced whole or not at all, through
// the platform's safe write, so a running program or an earlier installation
// is never left with half a file.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/safe_write.h"

namespace installer {

// Writes `path` (a native path) through `fill` and gives it the permission
// bits `mode`, less the umask.
bool replace_file(const std::string& path, const platform::FileFiller& fill, mode_t mode);
bool replace_file(const std::string& path, std::string_view bytes, mode_t mode);
// Copies the file `from` to `to` (native paths), keeping its permission bits.
bool copy_file(const std::string& from, const std::string& to);

// The outcome of creating a directory.
enum class MadeDirectory { created, exists, failed };
MadeDirectory make_directory(const std::string& path);
// Creates the directory and those above it that are missing.
bool make_directories(const std::string& path);

}  // namespace installer
