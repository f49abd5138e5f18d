// Reading and writing a whole radio: the steps around the image transfer
// (presence check, radio kind, decoding and the limits of this model on the
// way in; consistency check, kind, size and encoding on the way out), with no
// screen of their own. The read and write frames and zaftool's read and write
// run these same sequences and differ only in how they show progress, the
// warning and the failure.
//
// Each returns 0 or a message number of the error file of "zafkor\\\\zafkor".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <functional>

#include "link/backup.h"
#include "link/protocol.h"
#include "radio/radio_data.h"

// The smaller model of the family this package serves: at most 6 channels, no
// scan sequences, no user functions on keys 3 and 4, and none of the
// signalling features of the larger model.
bool radio_within_model(const RadioData& data);

// Command e with the rule of this package: a kind above 1 belongs to another
// package and gives 337. Otherwise as radio_query_kind (330, 338).
std::uint16_t radio_query_own_kind(std::uint8_t& kind);

// Which step of a sequence gave its result.
enum class TransferStep : std::uint8_t {
    none,         // every step passed
    presence,     // command m
    consistency,  // the consistency check of the radio data set (write)
    kind,         // command e and the 337 rule
    size,         // the encoded size against the memory of the radio (write)
    encode,       // encoding the radio data set (write)
    image,        // the image over the line (command d or p)
    read_back,    // reading the image back after writing it (command d)
    verify,       // comparing the image read back with the one written
    decode,       // decoding the image read (read)
    model,        // the limits of this model (read)
};

// What the caller does around the steps; every member may be left empty.
struct TransferHooks {
    // How far the image transfer has come (see LinkProgress).
    LinkProgress progress;
    // A finding that does not stop the read: 343 (radio kind 0).
    std::function<void(std::uint16_t number)> warning;
    // Just before the image goes over the line, and just after it (whether
    // it went well or not): where a caller puts up and takes down its wait.
    std::function<void()> before_image;
    std::function<void()> after_image;
    // A verified write: just before the image is read back (the second half
    // of the work), when the caller says so in its wait text.
    std::function<void()> before_read_back;
    // The consistency check of a write; radio_data_check_number when empty.
    std::function<int()> consistency;
    // Every image that went over the line whole (a read, or a write that sent
    // all its bytes) is kept in the backup folder (link/backup.h); this hears
    // how that went. A backup that could not be kept never stops the transfer.
    std::function<void(const BackupResult& backup)> backup;
};

// Reads the radio into the radio data set: presence check; the data set
// reset to its defaults; the image; the kind (0 warns and goes on); decoding
// with that kind; the limits of this model (25). After a failure from the
// decoding on, the data set holds the defaults again.
std::uint16_t radio_read_sequence(const TransferHooks& hooks = {}, TransferStep* failed = nullptr);

// Writes the radio data set into the radio: presence check; consistency
// check; kind; size (33 when the configuration cannot fit into 512 bytes);
// encoding with decoder identity entry `identity_entry` (0 to 99); the image.
// The radio data set is left as it was.
std::uint16_t radio_write_sequence(std::uint8_t identity_entry, const TransferHooks& hooks = {},
                                   TransferStep* failed = nullptr);

// Where the image read back after a write first differs from the one sent
// (bytes 1 to 511: byte 0 is never written); offset -1 when they agree.
struct WriteDifference {
    int offset = -1;
    std::uint8_t written = 0;
    std::uint8_t read = 0;
};

// The fills of message 356: the offset, the byte written and the byte read
// ("40", "0x3A", "0xC5").
std::array<std::string, 3> write_difference_fills(const WriteDifference& difference);

// The first byte from 1 on in which `written` and `read` differ.
WriteDifference image_difference(std::span<const std::uint8_t, kImageSize> written,
                                 std::span<const std::uint8_t, kImageSize> read);

// A verified write: radio_write_sequence, then the image read back from the
// radio (kept in the backups as a read, beside the image written) and
// compared with the one sent. A difference gives 356 with the first byte
// that differs in `difference`; a read back that fails gives its own number
// (step read_back). The radio data set is left as it was.
std::uint16_t radio_write_verified_sequence(std::uint8_t identity_entry, const TransferHooks& hooks = {},
                                            TransferStep* failed = nullptr, WriteDifference* difference = nullptr);
