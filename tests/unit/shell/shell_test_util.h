// Helpers of the shell tests: environment and temporary directories.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/env.h"

namespace shelltest {

// Sets or unsets an environment variable for the life of the object.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
        old_ = platform::get_env(name);
        if (value)
            platform::set_env(name, *value);
        else
            platform::unset_env(name);
    }
    ~EnvGuard() {
        if (old_)
            platform::set_env(name_, *old_);
        else
            platform::unset_env(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/zaf-shell-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace shelltest
