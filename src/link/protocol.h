// The conversation with the radio over the programming port: five one-letter
// commands with byte echo and the byte-by-byte transfer of the 512-byte
// EEPROM image in both directions. Only raw images pass here; decoding and
// encoding belong to the radio data model.
//
// Every command begins with one read whose byte is thrown away: a byte left
// over from an earlier exchange. That read waits only the short discard limit
// of the port (prog_port_discard_timeout_ms), not the limit per byte, so a
// quiet line costs a command a few milliseconds. Then the command sends its
// letter. Each returns 0 or a message number of the error file of
// "zafkor\\\\zafkor". When the port is not open (or the line has failed) a
// command opens it again first; a port that cannot be opened gives 330.
// After a 330, radio_failure_text() says what went wrong.
//
// An image transfer is bounded as a whole as well as byte by byte: once
// prog_port_transfer_timeout_ms() has passed since its command letter it
// ends with 330 (a radio answering each byte just inside the limit per byte
// would otherwise hold the programmer for minutes).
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
inline constexpr std::uint16_t kNotAsWritten = 356;     // the image read back differs from the one written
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
std::uint16_t radio_read_image(std::span<std::uint8_t, kImageSize> image, const LinkProgress& progress = {});
// Command p: header (start 1, count 511) and image bytes 1 to 511, each
// answered by its echo; byte 0 is never sent. 330 on no answer or a wrong
// answer to the command or a header byte, 331 when every byte was sent but
// some echoes differed. With the dump flag on, the image is first logged to
// "EEPROM.DWN" in the working directory.
std::uint16_t radio_write_image(std::span<const std::uint8_t, kImageSize> image, const LinkProgress& progress = {});
// Command s: the radio must answer s, else 330.
std::uint16_t radio_squelch();

// Why the last command ended with 330.
enum class LinkFailure : std::uint8_t {
    none,
    port,          // the port could not be opened (prog_port_error_text says why)
    no_answer,     // nothing came within the limit per byte
    hung_up,       // the line broke off (other end hung up, device gone)
    too_slow,      // the transfer outlasted its overall limit
    wrong_answer,  // an answer that is not the one the command expects
};

struct LinkFailureInfo {
    LinkFailure kind = LinkFailure::none;
    char command = 0;  // the command letter
    int done = -1;     // image bytes that had gone over the line; -1 before the transfer
    int total = 0;     // image bytes of the transfer (512 read, 511 write)
};

const LinkFailureInfo& radio_last_failure();
// The reason of the last 330 in words for the user: what happened and what
// to do (also for a port that prog_port_open could not open). Empty when
// nothing failed.
std::string radio_failure_text();

inline constexpr const char* kDumpUpName = "EEPROM.UP";
inline constexpr const char* kDumpDownName = "EEPROM.DWN";
// The hex log of an image: "%2x " per byte and "\r\n" after every 16th.
std::string radio_dump_text(std::span<const std::uint8_t, kImageSize> image);
// Writes that log as `name` in the working directory, found through the
// drive map as the debug log is (a WORKING of "C:\\ZAF\\" is a host
// directory); 0, or 1 when the file cannot be written.
int radio_dump_image(const char* name, std::span<const std::uint8_t, kImageSize> image);
