// "setup.zaf", the setup file that the programs of the second package read:
// the data directory path, the value 88 and the serial interface number.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace instdun {

inline constexpr std::size_t kSetupSize = 104;
using SetupRecord = std::array<std::uint8_t, kSetupSize>;

// The record for the package in `directory` on `drive`: "D:\DIR\zaf.dat\"
// (drive letter in upper case, directory as typed) zero-padded to 100 bytes,
// then 88 and the interface as 16-bit little-endian values. The path is cut
// to leave its terminating zero.
SetupRecord setup_record(char drive, std::string_view directory, int interface);

}  // namespace instdun
