// The conversation with the radio over the programming port: five one-letter
// commands with byte echo and the byte-by-byte transfer of the 512-byte
// EEPROM image in both directions. Only raw images pass here; decoding and
// encoding belong to the radio data model.
//
// Every command begins with one read whose byte is thrown away (a byte left
// over from an earlier exchange, or the wait of one time limit), then sends
// its letter. Each returns 0 or a message number of the error file of
// "zafkor\\\\zafkor". When the port is not open (or the line has failed) a
// command opens it again first; a port that cannot be opened gives 330 and
// prog_port_error_text() says why.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "radio/radio_data.h"

namespace link_msg {
inline constexpr std::uint16_t kOutsideModel = 25;      // radio uses features outside this model
inline constexpr std::uint16_t kTooLarge = 33;          // configuration too large
inline constexpr std::uint16_t kNoAnswer = 330;         // no answer or transmission failure
inline constexpr std::uint16_t kVerifyFailed = 331;     // differences after writing
inline constexpr std::uint16_t kKindTooHigh = 337;      // radio kind above 1
inline constexpr std::uint16_t kKindNotDigit = 338;     // kind answer not a digit
inline constexpr std::uint16_t kCheckUnexpected = 341;  // unexpected answer to the presence check
inline constexpr std::uint16_t kKindZero = 343;         // radio kind 0 (warning)
}  // namespace link_msg

namespace link_cmd {
inline constexpr std::uint8_t kKind = 'e';
inline constexpr std::uint8_t kCheck = 'm';
inline constexpr std::uint8_t kRead = 'd';
inline constexpr std::uint8_t kWrite = 'p';
inline constexpr std::uint8_t kSquelch = 's';
}  // namespace link_cmd

// How far an image transfer has come: `done` of `total` (512) image bytes.
// Called with 0 as soon as the command letter is out, after every 16 bytes
// and at the end; a caller that paints keeps the painting short.
using LinkProgress = std::function<void(int done, int total)>;

// Command e: the radio's kind, the value of its digit (bit 7 ignored).
// 330 no answer, 338 not a digit.
std::uint16_t radio_query_kind(std::uint8_t& kind);
// Command m, also the presence check: the digit the radio answers.
// 330 no answer or the answer "m" itself, 341 anything else.
std::uint16_t radio_check(std::uint8_t& digit);
// Command d: the 512 image bytes, each echoed back as its acknowledgement.
// 330 when any byte fails. With the dump flag on, a good read is logged to
// "EEPROM.UP" in the working directory.
std::uint16_t radio_read_image(std::span<std::uint8_t, kImageSize> image,
                               const LinkProgress& progress = {});
// Command p: header (start 1, count 511) and image bytes 1 to 511, each
// answered by its echo; byte 0 is never sent. 330 on no answer or a wrong
// answer to the command or a header byte, 331 when every byte was sent but
// some echoes differed. With the dump flag on, the image is first logged to
// "EEPROM.DWN" in the working directory.
std::uint16_t radio_write_image(std::span<const std::uint8_t, kImageSize> image,
                                const LinkProgress& progress = {});
// Command s: the radio must answer s, else 330.
std::uint16_t radio_squelch();

inline constexpr const char* kDumpUpName = "EEPROM.UP";
inline constexpr const char* kDumpDownName = "EEPROM.DWN";
// The hex log of an image: "%2x " per byte and "\r\n" after every 16th.
std::string radio_dump_text(std::span<const std::uint8_t, kImageSize> image);
// Writes that log as `name` in the working directory; 0, or 1 when the file
// cannot be written.
int radio_dump_image(const char* name, std::span<const std::uint8_t, kImageSize> image);
