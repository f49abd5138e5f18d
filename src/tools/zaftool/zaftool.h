// zaftool: the programmer's operations without the screen.
//
// Each subcommand lives in its own file and adds itself to the table with
// ZAFTOOL_SUBCOMMAND, so that further subcommands (reading and writing a
// radio) come as further files of this directory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "radio/radio_data.h"

namespace zaftool {

using Args = std::span<const std::string>;

struct Subcommand {
    std::string_view name;
    std::string_view usage;    // arguments, as shown in the usage text
    std::string_view summary;  // one line on what it does
    int (*run)(Args args);     // args after the subcommand name; returns the exit status
};

// Adds a subcommand to the table; returns true so it can initialise a static.
bool register_subcommand(const Subcommand& command);
const std::vector<Subcommand>& subcommands();

#define ZAFTOOL_SUBCOMMAND(id, ...) \
    static const bool zaftool_registered_##id = ::zaftool::register_subcommand({__VA_ARGS__})

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The text of message `number` of the error file "zafkor\\zafkor", its text
// lines joined into one line (UTF-8). Its placeholders %0, %1, ... take the
// entries of `fills`; one without an entry is dropped, and so are the blanks
// that leaves doubled or at either end.
std::string error_text(int number, std::span<const std::string> fills = {});
// Prints "zaftool: error NNN: TEXT" to standard error; returns kExitFailure.
int fail(int number, std::span<const std::string> fills = {});
// Prints "zaftool: MESSAGE" and the usage of the subcommand; returns kExitUsage.
int usage_error(std::string_view command, std::string_view message);

using Image = std::array<std::uint8_t, kImageSize>;

// Message numbers of the tool's own failures in the error file.
inline constexpr int kErrFile = 302;        // file cannot be opened or written
inline constexpr int kErrImageForm = 344;   // neither a raw image nor its hex dump
inline constexpr int kErrModel = 25;        // image beyond this model
inline constexpr int kErrNoDataFile = 311;  // no fixed parameter block

// Reads a file as an image: 512 raw bytes, or the hex dump form of EEPROM.UP
// (512 values of one or two hex digits separated by blanks and line ends).
// Returns 0, kErrFile or kErrImageForm.
int read_image_file(const std::string& path, Image& image);
// Parses the hex dump form; false when the text is not one.
bool parse_hex_dump(std::string_view text, Image& image);
// The hex dump form: "%2x " per byte, "\r\n" after every 16th.
std::string hex_dump(std::span<const std::uint8_t, kImageSize> image);
// Writes bytes to a file through a temporary file in the same directory and a
// rename, so a failed write leaves an existing file as it was. 0, a message of
// write_msg (write-protected, disk full, ...) or kErrFile.
int write_file(const std::string& path, std::string_view bytes);
// 0, or the message "Output is the input" when both name one file (through
// other letter cases and links).
int refuse_output_onto_input(const std::string& input, const std::string& output);

// The radio data set from a data file (starting from the defaults): 0 or a number.
int load_data_file(const std::string& path);
// The radio data set from an image: 0 or a number (342, 410, band file errors).
int load_image(const Image& image);
// 0, or kErrModel when the decoded image uses more than this model allows.
int model_check();

}  // namespace zaftool
