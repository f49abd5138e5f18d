// Command-line options of ZAF__KOR.
#pragma once

#include <cstdio>

inline constexpr int OPTION_DUMP = 0;
inline constexpr int OPTION_DEBUG = 1;
inline constexpr int OPTION_LOG = 3;
inline constexpr int OPTION_MEMORY_CHECK = 5;
inline constexpr int OPTION_VERSION = 6;

// Clears the run flags and applies the arguments after argv[0] in order,
// printing each option's line to `out`. Returns 0 when the program goes on,
// 1 when it ends here (a bad argument, or the version report).
int mmi_read_options(int argc, const char* const* argv, std::FILE* out);
// The option an argument text (after its slash) selects, or -1.
int mmi_match_option(const char* text);
void mmi_print_version(std::FILE* out);
void mmi_print_usage(std::FILE* out);
