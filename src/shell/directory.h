// The directory table: SYSTEM (0), INTERACT (1, a search list), WORKING (2) and
// DATAFILE (3). Each entry ends with a path separator: a backslash for DOS-form
// values (drive letter or backslashes), a slash for native ones.
#pragma once

#include <string>
#include <string_view>

inline constexpr int DIR_SYSTEM = 0;
inline constexpr int DIR_INTERACT = 1;
inline constexpr int DIR_WORKING = 2;
inline constexpr int DIR_DATAFILE = 3;
inline constexpr std::size_t DIRECTORY_MAX = 144;

int mmi_get_directory(int index, std::string& buffer);
int mmi_put_directory(int index, std::string_view path);
// Builds the table from the environment (SYSTEM, INTERACT, WORKING, DATAFILE).
// Without SYSTEM the built-in resource directory is the system directory and
// WORKING and DATAFILE default to the per-user directory, created here.
void mmi_build_directory_table();

// The built-in resource directory (with a final '/') of the running program,
// as mmi_resource_directory_for finds it.
std::string mmi_builtin_resource_directory();
// The resource directory of the program at path `program`: the source tree's
// resources when it lies in a build tree (bin/ below CMakeCache.txt); its own
// directory when that holds the resource tree (mmi/ and zafkor/, as CFG__KOR
// installs it); else <prefix>/share/zafkor for a program in <prefix>/bin; a
// program with none of these takes the configured installation's resources,
// else <prefix>/share/zafkor all the same (and the start reports it missing).
std::string mmi_resource_directory_for(std::string_view program);
// Whether the built-in resource directory is a shared tree that no program
// writes into (the source tree, <prefix>/share/zafkor); false when it is the
// program's own installation directory, which belongs to the technician.
bool mmi_builtin_resources_are_shared();
// The per-user directory ~/.local/share/zafkor/ (empty when there is no home).
std::string mmi_user_directory();
// Expands a directory pattern: every "%s" becomes `system`, "%%" a single '%';
// any other '%' stands for itself.
std::string mmi_expand_directory_pattern(std::string_view pattern, std::string_view system);
// Appends the separator that fits the value when it does not end with one.
std::string mmi_with_separator(std::string value);
