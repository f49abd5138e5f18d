/*
 * Wraps the process environment for string_view callers, copying each argument because the C calls
 * need a terminating NUL.
 */
#include "platform/env.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> get_env(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    // Copied, since a later setenv may change the storage getenv points to.
    return std::string(value);
}

void set_env(std::string_view name, std::string_view value) {
    setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

void unset_env(std::string_view name) { unsetenv(std::string(name).c_str()); }

}  // namespace platform
