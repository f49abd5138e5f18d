/*
 * Lays out the setup record byte by byte, so its form does not depend on the machine's byte order
 * or structure padding.
 */
#include "installer2/setup_file.h"

#include <algorithm>
#include <cctype>

namespace instdun {

namespace {

constexpr std::size_t kPathField = 100;
constexpr std::size_t kMarkAt = 100;
constexpr std::size_t kInterfaceAt = 102;
constexpr std::uint16_t kMark = 88;

void put16(SetupRecord& record, std::size_t at, std::uint16_t value) {
    record[at] = static_cast<std::uint8_t>(value & 0xFF);
    record[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

SetupRecord setup_record(char drive, std::string_view directory, int interface) {
    SetupRecord record{};
    std::string path(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
    path += ":\\";
    path += directory;
    path += "\\zaf.dat\\";
    // The record starts zeroed and at most 99 bytes are copied, so byte 99 stays zero.
    // "D:\DIR\zaf.dat\" fills bytes 0 to 14.
    std::copy_n(path.begin(), std::min(path.size(), kPathField - 1), record.begin());
    put16(record, kMarkAt, kMark);
    put16(record, kInterfaceAt, static_cast<std::uint16_t>(interface));
    return record;
}

}  // namespace instdun
