// The free space of a drive, as the operating system reports it to this user.
#pragma once

#include <optional>
#include <string>

namespace instdun {

// Bytes available on the file system of the native directory; nullopt when
// the system cannot tell.
//
// A test build (INSTDUN_TEST_SEAMS) takes the answer from the environment
// variable INSTDUN_TEST_FREE_BYTES when it is set: a number, or "fail".
std::optional<long long> free_bytes(const std::string& directory);

}  // namespace instdun
