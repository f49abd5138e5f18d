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
// Whether DOS drive `letter` names a host directory (C: always does while
// there is a home directory).
bool drive_mapped(char letter);
// The existing file or directory that the path names, each component matched
// without regard to case; nullopt when there is none. A component that no
// host name matches so also matches a host name whose CP437 form
// (host_name_to_cp437) it equals: the names the program shows and the user
// picks or types ("M\x81ller.ZAF") find their UTF-8 files ("Müller.ZAF").
std::optional<std::string> find_path_nocase(std::string_view path);
// The host path of a file to be written: the existing file the path names
// (find_path_nocase), else the path of a new file, whose directories are
// matched as find_path_nocase does and whose name, the program's in CP437,
// becomes UTF-8. nullopt when the path names a drive that is not mapped.
std::optional<std::string> host_path_for_writing(std::string_view path);
// The last part of a path, after its last slash or backslash: "WORKS.ZAF".
std::string path_last_part(std::string_view path);

}  // namespace platform
