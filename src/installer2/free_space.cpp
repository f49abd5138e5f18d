/*
 * Asks statvfs for the free space, unless a test build forces the answer.
 */
#include "installer2/free_space.h"

#include <sys/statvfs.h>

#include <cstdlib>

namespace instdun {

std::optional<long long> free_bytes(const std::string& directory) {
#ifdef INSTDUN_TEST_SEAMS
    if (const char* forced = std::getenv("INSTDUN_TEST_FREE_BYTES")) {
        if (std::string(forced) == "fail") return std::nullopt;
        return std::atoll(forced);
    }
#endif
    struct statvfs fs;
    if (::statvfs(directory.c_str(), &fs) != 0) return std::nullopt;
    // f_bavail counts blocks open to unprivileged users in units of f_frsize: 1000 blocks of 4096
    // give 4096000 bytes.
    return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

}  // namespace instdun
