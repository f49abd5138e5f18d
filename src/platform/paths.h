// DOS-style paths on Linux: drive letters through the drive map (ZAF_DRIVE_X,
// C: defaults to the home directory), backslashes as separators, native
// absolute paths unchanged, names matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The native form of a path; nullopt when it names a drive that is not mapped.
std::optional<std::string> native_path(std::string_view path);
// The existing file or directory that the path names, each component matched
// without regard to case; nullopt when there is none.
std::optional<std::string> find_path_nocase(std::string_view path);

}  // namespace platform
