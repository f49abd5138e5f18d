// zaftool: the programmer's operations without the screen.
//
// Each subcommand lives in its own file and adds itself to the table with
// ZAFTOOL_SUBCOMMAND, so that further subcommands come as further files of
// this directory.
//
// Exit statuses: 0 done, 1 failed (a file, the data set, the radio), 2 the
// command line is wrong. A failure is one line on standard error:
// "zaftool: error NNN: [FILE: ]TEXT". NNN is the number the programmer shows
// for the same fault; the texts about files named on the command line are
// the tool's own, the findings about a data set or a radio come from the
// error file of "zafkor\\zafkor" under SYSTEM.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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

// Message numbers of the failures about files.
inline constexpr int kErrModel = 25;         // data set beyond this model
inline constexpr int kErrFileMissing = 301;  // no such file
inline constexpr int kErrFile = 302;         // cannot be read or written otherwise
inline constexpr int kErrImageForm = 344;    // neither a raw image nor its hex dump
inline constexpr int kErrNotDataFile = 346;  // no fixed parameter block
inline constexpr int kErrIsDirectory = 329;  // the name is a directory's

// The text of message `number` of the error file "zafkor\\zafkor", its text
// lines joined into one line (UTF-8). Its placeholders %0, %1, ... take the
// entries of `fills`; one without an entry is dropped, and so are the blanks
// that leaves doubled or at either end. When the error file has no such
// text, a sentence that says where the file was looked for.
std::string error_text(int number, std::span<const std::string> fills = {});
// The name of administration text `index` as the administration screen labels
// it: "Customer" ... "Radio site" for the short texts, "Notes line 1" to 5.
std::string admin_text_name(std::size_t index);
// The last failure told on standard error, as "error NNN: [FILE: ]TEXT"
// (empty before any): for a log that keeps what went wrong.
const std::string& last_failure();
void note_failure(std::string text);
// Prints "zaftool: error NNN: TEXT" to standard error; returns kExitFailure.
int fail(int number, std::span<const std::string> fills = {});
// A failure about the file `name` of the command line: "zaftool: error NNN:
// NAME: TEXT", with the tool's own text for the faults of reading and writing
// files and the error file's text for the rest (a damaged data file, a wrong
// checksum, a consistency finding). Band file errors concern the package,
// not `name`, and are printed as fail() does. `detail` is the text of a
// read failure (kErrFile) as read_input gives it, else a reason that goes
// after the text in brackets. Returns kExitFailure.
int fail_file(int number, const std::string& name, std::string_view detail = {});
// Prints "zaftool: MESSAGE" and the usage of the subcommand; returns kExitUsage.
int usage_error(std::string_view command, std::string_view message);
// "usage: zaftool NAME USAGE" (no blank after a command without arguments).
std::string usage_line(const Subcommand& command);

// The command line of a subcommand: its options and the operands (files).
struct OptionDef {
    std::string_view name;  // "--port"
    bool takes_value;
};
struct CommandLine {
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;  // as given; a flag has an empty value
    bool has(std::string_view name) const;
    // The value of the option given last; nullopt when it is not given.
    std::optional<std::string> value(std::string_view name) const;
};
// Splits `args` by the options of `known_options`. An argument after "--" is an
// operand whatever it looks like. Returns the message of a usage error
// ("unknown option -x", "--port needs a value") or an empty string.
std::string parse_command_line(Args args, std::span<const OptionDef> known_options, CommandLine& out);
// An identity entry number 0 to 99; nullopt for anything else.
std::optional<long> parse_identity(const std::string& text);

using Image = std::array<std::uint8_t, kImageSize>;

// A file of the command line read whole: 0, kErrFileMissing, kErrIsDirectory
// or kErrFile (with what went wrong in `detail`: "cannot be read: ...").
int read_input(const std::string& path, std::string& bytes, std::string& detail);
// Whether the bytes of a file are an image: 512 raw bytes, or the hex dump
// form of EEPROM.UP (512 values of one or two hex digits separated by
// blanks and line ends). Fills `image` when they are.
bool image_from_bytes(std::string_view bytes, Image& image);
// Reads a file as an image: 0, a read_input failure or kErrImageForm.
int read_image_file(const std::string& path, Image& image, std::string& detail);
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

// The radio data set from a data file (starting from the defaults), as the
// programmer reads one, whatever its length: 0, a read_input failure,
// kErrNotDataFile, 310 to 319 or a band file error.
int load_data_file(const std::string& path);
// The radio data set from an image: 0 or a number (342, 410, band file errors).
int load_image(const Image& image);
// 0, or kErrModel when the data set uses more than this model allows (as the
// programmer refuses it on reading a radio or a data file).
int model_check();

// The resource directory (SYSTEM, or the built-in one) when it does not
// exist or is no directory: a sentence saying so; empty when it is there.
std::string system_directory_problem();

}  // namespace zaftool
