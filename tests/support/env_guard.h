// Sets or unsets an environment variable for the life of the object and puts
// the old value back afterwards.
#pragma once

#include <optional>
#include <string>

#include "platform/env.h"

namespace test_support {

class EnvGuard {
public:
    EnvGuard(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        old_ = platform::get_env(name_);
        if (value) platform::set_env(name_, *value);
        else platform::unset_env(name_);
    }
    ~EnvGuard() {
        if (old_) platform::set_env(name_, *old_);
        else platform::unset_env(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace test_support
