// Environment access.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The string is the caller's own copy, so later changes to the environment leave it intact.
std::optional<std::string> get_env(std::string_view name);
void set_env(std::string_view name, std::string_view value);
void unset_env(std::string_view name);

}  // namespace platform
