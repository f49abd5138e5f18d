// The directory table: SYSTEM (0), INTERACT (1, a search list), WORKING (2) and
// DATAFILE (3). Each entry ends with a path separator.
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
void mmi_build_directory_table();
