// Helpers of the shell tests: environment and temporary directories.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/env.h"
#include "support/env_guard.h"

namespace shelltest {

using test_support::EnvGuard;

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so this must be a writable array.
        char pattern[] = "/tmp/zaf-shell-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempDir() {
        // Passing an error code makes a failed removal go unreported instead of throwing from the
        // destructor, which would terminate the test.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace shelltest
