// Files of the installation: a file is replaced whole or not at all, through a
// temporary file beside it that is renamed over it, so a running program or
// an earlier installation is never left with half a file.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace installer {

// Fills the open temporary file; false when it could not.
using Filler = std::function<bool(int fd)>;

// Writes `path` (a native path) through `fill`, with the permission bits `mode`.
bool replace_file(const std::string& path, const Filler& fill, mode_t mode);
bool replace_file(const std::string& path, const std::string& bytes, mode_t mode);
// Copies the file `from` to `to` (native paths), keeping its permission bits.
bool copy_file(const std::string& from, const std::string& to);
// Writes all of `size` bytes, through interruptions and short writes.
bool write_all(int fd, const char* data, std::size_t size);

// The outcome of creating a directory.
enum class MadeDirectory { created, exists, failed };
MadeDirectory make_directory(const std::string& path);
// Creates the directory and those above it that are missing.
bool make_directories(const std::string& path);

}  // namespace installer
