#include "installer/lzhpack/lzh_writer.h"

#include <array>
#include <limits>

namespace lzh {

namespace {

// The fixed part of a level-2 header, up to and including the OS byte.
constexpr std::size_t kFixedSize = 24;
constexpr char kOsUnix = 'U';
constexpr char kAttribute = 0x20;  // the archive bit, which every reader expects
constexpr unsigned char kExtCrc = 0x00;
constexpr unsigned char kExtName = 0x01;
constexpr unsigned char kExtDirectory = 0x02;
constexpr unsigned char kExtUnixMode = 0x50;
constexpr unsigned char kDirectorySeparator = 0xFF;

constexpr std::array<std::uint16_t, 256> make_table() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t value = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
        table[i] = value;
    }
    return table;
}
constexpr auto kTable = make_table();

void put16(std::string& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::size_t at, std::uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

// One extended header: its size (counting the size field, type and data), type, data.
void append_extension(std::string& out, unsigned char type, std::string_view data) {
    const std::size_t at = out.size();
    out.append(3, '\0');
    put16(out, at, static_cast<std::uint32_t>(data.size() + 3));
    out[at + 2] = static_cast<char>(type);
    out.append(data);
}

}  // namespace

std::uint16_t crc16(std::string_view bytes, std::uint16_t crc) {
    for (unsigned char c : bytes) crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ c) & 0xFF]);
    return crc;
}

std::string encode_member(const Member& member, std::string& error) {
    std::string directory;
    std::string name = member.name;
    if (const auto slash = name.rfind('/'); slash != std::string::npos) {
        for (char c : name.substr(0, slash)) directory += c == '/' ? static_cast<char>(kDirectorySeparator) : c;
        directory += static_cast<char>(kDirectorySeparator);
        name = name.substr(slash + 1);
    }
    if (name.empty()) {
        error = "a member needs a file name";
        return {};
    }
    // Every header field and the whole header count in 16 bits.
    if (name.size() + directory.size() > 60000) {
        error = "the name is too long for an archive header";
        return {};
    }
    if (member.data.size() > std::numeric_limits<std::uint32_t>::max()) {
        error = "the file is too large for an archive member";
        return {};
    }

    std::string header(kFixedSize, '\0');
    header.replace(2, 5, "-lh0-");
    const auto size = static_cast<std::uint32_t>(member.data.size());
    put32(header, 7, size);  // stored: compressed size is the original size
    put32(header, 11, size);
    put32(header, 15, member.mtime);
    header[19] = kAttribute;
    header[20] = 2;
    put16(header, 21, crc16(member.data));
    header[23] = kOsUnix;

    const std::size_t crc_at = header.size() + 3;
    append_extension(header, kExtCrc, std::string(2, '\0'));
    append_extension(header, kExtName, name);
    if (!directory.empty()) append_extension(header, kExtDirectory, directory);
    std::string mode(2, '\0');
    put16(mode, 0, member.mode);
    append_extension(header, kExtUnixMode, mode);
    header.append(2, '\0');  // no further extended header
    // A header whose size has a zero low byte would read as the end of the
    // archive, whose mark is a zero byte; one byte of padding avoids it.
    if ((header.size() & 0xFF) == 0) header += '\0';
    put16(header, 0, static_cast<std::uint32_t>(header.size()));
    put16(header, crc_at, crc16(header));
    return header + member.data;
}

}  // namespace lzh
