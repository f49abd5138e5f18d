// Resource names and the loaders of frame, error, help, message and text files.
// A loaded resource is one tracked block: the file's bytes converted to CP437,
// a final Ctrl-Z dropped, ended by the terminator 0xFF.
#pragma once

#include <string>
#include <string_view>

#include "diag/memory.h"
#include "diag/sections.h"

inline constexpr std::size_t NAME_MAX_LENGTH = 64;
inline constexpr std::size_t LIBRARY_MAX = 14;

int mmi_load_frame(std::string_view name, std::string& path, TrackedBlock& block);
int mmi_load_error_file(std::string_view name, std::string& path, TrackedBlock& block);
int mmi_load_help_file(std::string_view name, std::string& path, TrackedBlock& block);
int mmi_load_message_file(std::string_view name, std::string& path, TrackedBlock& block);
int mmi_load_text_file(std::string_view name, std::string& path, TrackedBlock& block);

int mmi_split_name(std::string_view name, std::string& library, std::string& directory, std::string& base);
int mmi_make_name(std::string_view library, std::string_view directory, std::string_view base, std::string& name);
int mmi_canonical_name(std::string& name, std::string& result);

const std::string& mmi_get_current_library();
const std::string& mmi_get_current_directory();
void mmi_put_current_library(std::string_view library);
void mmi_put_current_directory(std::string_view directory);
