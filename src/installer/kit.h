// The distribution kit: its LZH archives, looked up in the current directory
// without regard to case, and the extraction of their members.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace installer {

// The kit file of that name in the current directory, matched without regard
// to case, as the DOS file system did.
std::optional<std::string> find_kit_file(std::string_view name);

enum class Layout {
    names_only,    // members go straight into the target, without their folders
    with_folders,  // members keep the folders stored with them
};

// Extracts from the archive `archive` (a name without its extension, in the
// current directory) the members that `pattern` selects (DOS wildcards on the
// member's name, any letter case; empty: every member) into the native
// directory `target`. False when the archive is missing or unreadable, a
// member cannot be written or would land outside the target, or nothing is
// selected.
//
// The programs of the kit carry no extension on this system: the pattern
// "*.exe" also selects every member stored as executable.
bool extract(std::string_view archive, std::string_view pattern, Layout layout, const std::string& target);

}  // namespace installer
