// Writing LZH archives of stored members, as the distribution kit carries
// them: each member uncompressed ("-lh0-") behind a level-2 header with its
// name, its directory, its Unix permissions and the CRC-16 of the header and
// of the data. Any LZH reader extracts such an archive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lzh {

// CRC-16 as the LZH format uses it (polynomial 0x8005, reflected, start 0),
// continued from `crc`.
std::uint16_t crc16(std::string_view bytes, std::uint16_t crc = 0);

struct Member {
    std::string name;  // stored path, components separated by '/'
    std::string data;
    std::uint16_t mode = 0100644;  // Unix st_mode: file type and permission bits
    std::uint32_t mtime = 0;       // seconds since 1970
};

// The header and data of one member; empty (with the reason in `error`) when
// the member cannot be stored: an empty name, a name too long for a header,
// or data of 4 GiB or more.
std::string encode_member(const Member& member, std::string& error);

// The byte that ends an archive.
inline constexpr char end_of_archive = '\0';

}  // namespace lzh
