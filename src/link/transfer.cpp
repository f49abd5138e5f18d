/*
 * Runs the steps of reading, writing and verifying a radio in a fixed order, stopping at the first
 * that fails and handing back its message number and step. A read fills the shared radio data set
 * from the image; a write checks that data set and encodes an image from it. The plain and the
 * verified write share write_sequence, which leaves the encoded image with its caller so that the
 * verified write can compare it with what it reads back. Hooks tell the caller about progress and
 * backups along the way.
 */
#include "link/transfer.h"

#include <array>
#include <cstdio>

#include "radio/tables.h"
#include "radio/memory_calc.h"

namespace {

// Notes the failing step for the caller and gives its number back.
std::uint16_t failed_at(TransferStep step, std::uint16_t number, TransferStep* failed) {
    // The caller may pass null when it does not care which step failed.
    if (failed) *failed = step;
    return number;
}

// Calling an empty std::function throws, so a hook left unset is skipped here.
void call(const std::function<void()>& hook) {
    if (hook) hook();
}

// The result goes to the hook alone and never alters the number a sequence returns.
void keep_backup(const TransferHooks& hooks, std::span<const std::uint8_t, kImageSize> image, BackupWay way) {
    const BackupResult kept = image_backup_keep(image, way);
    if (hooks.backup) hooks.backup(kept);
}

}  // namespace

// Every condition must hold: 6 channels pass and 7 do not.
bool radio_within_model(const RadioData& d) {
    return d.channel_count <= 6 && d.scan_seq_count == 0 && d.user_function[2] == 0 && d.user_function[3] == 0 &&
           d.sum_m07 == 0 && d.sum_m05 == 0 && d.fp09_b67 != 3 && d.fp10_b67 != 3;
}

std::uint16_t radio_query_own_kind(std::uint8_t& kind) {
    std::uint16_t error = radio_query_kind(kind);
    // The kind is judged only when the query succeeded, so 330 and 338 pass through unchanged.
    // With 337 the refused value is still in `kind`.
    if (error == 0 && kind > 1) error = link_msg::kKindTooHigh;
    return error;
}

std::uint16_t radio_read_sequence(const TransferHooks& hooks, TransferStep* failed) {
    if (failed) *failed = TransferStep::none;
    std::uint8_t digit = 0;
    // Only the fact of an answer counts; the digit itself is not used.
    if (std::uint16_t error = radio_check(digit)) return failed_at(TransferStep::presence, error, failed);

    std::array<std::uint8_t, kImageSize> image{};
    call(hooks.before_image);
    // The reset comes after the presence check: a radio that does not answer leaves the old data
    // set alone, while a failure in the image or kind step leaves the defaults.
    radio_data_defaults();
    // radio_read_image writes "EEPROM.UP" itself when the dump flag is on.
    std::uint16_t error = radio_read_image(image, hooks.progress);
    // Called before the error is tested, so that the caller's wait comes down after a failure as
    // well.
    call(hooks.after_image);
    if (error) return failed_at(TransferStep::image, error, failed);
    // Kept before decoding: an image this programmer refuses is worth keeping too.
    keep_backup(hooks, image, BackupWay::read);

    std::uint8_t kind = 0;
    if ((error = radio_query_own_kind(kind)) != 0) return failed_at(TransferStep::kind, error, failed);
    if (kind == 0 && hooks.warning) hooks.warning(link_msg::kKindZero);

    if ((error = radio_image_decode(kind, image)) != 0) {
        // Nothing of a refused image may stay behind in the data set.
        radio_data_defaults();
        return failed_at(TransferStep::decode, error, failed);
    }
    // The limits can be judged only on decoded data, so by now the data set is filled and has to
    // be reset once more on refusal.
    if (!radio_within_model(radio_data())) {
        radio_data_defaults();
        return failed_at(TransferStep::model, link_msg::kOutsideModel, failed);
    }
    return 0;
}

namespace {

// On success `image` holds the bytes that were sent, byte 0 included although it never goes over
// the line.
std::uint16_t write_sequence(std::uint8_t identity_entry, const TransferHooks& hooks, TransferStep* failed,
                             std::array<std::uint8_t, kImageSize>& image) {
    if (failed) *failed = TransferStep::none;
    std::uint8_t digit = 0;
    if (std::uint16_t error = radio_check(digit)) return failed_at(TransferStep::presence, error, failed);

    // A consistency hook replaces the standard check rather than adding to it; any number but 0
    // stops the write before the image is touched.
    const int finding = hooks.consistency ? hooks.consistency() : radio_data_check_number();
    if (finding != 0) return failed_at(TransferStep::consistency, static_cast<std::uint16_t>(finding), failed);

    std::uint8_t kind = 0;
    if (std::uint16_t error = radio_query_own_kind(kind)) return failed_at(TransferStep::kind, error, failed);
    // Tested before encoding, so a configuration that is too large is reported as 33 and not as an
    // encoding error.
    if (!memory_usage_current().fits()) return failed_at(TransferStep::size, link_msg::kTooLarge, failed);

    if (std::uint16_t error = radio_image_encode(identity_entry, kind, image))
        return failed_at(TransferStep::encode, error, failed);

    // radio_write_image writes "EEPROM.DWN" itself when the dump flag is on.
    call(hooks.before_image);
    const std::uint16_t error = radio_write_image(image, hooks.progress);
    call(hooks.after_image);
    // Wrong echoes (331) still put every byte into the radio.
    if (error == 0 || error == link_msg::kVerifyFailed) keep_backup(hooks, image, BackupWay::write);
    // 331 ends the sequence as a failure even though its image was kept, so a verified write does
    // not go on to read back after it.
    if (error) return failed_at(TransferStep::image, error, failed);
    return 0;
}

}  // namespace

std::uint16_t radio_write_sequence(std::uint8_t identity_entry, const TransferHooks& hooks, TransferStep* failed) {
    std::array<std::uint8_t, kImageSize> image{};
    return write_sequence(identity_entry, hooks, failed, image);
}

// Two hex digits are always written, so 5 becomes "0x05"; the offset is decimal.
std::array<std::string, 3> write_difference_fills(const WriteDifference& difference) {
    char written[8], read[8];
    std::snprintf(written, sizeof written, "0x%02X", difference.written);
    std::snprintf(read, sizeof read, "0x%02X", difference.read);
    return {std::to_string(difference.offset), written, read};
}

WriteDifference image_difference(std::span<const std::uint8_t, kImageSize> written,
                                 std::span<const std::uint8_t, kImageSize> read) {
    // Starts at 1, so images that differ at 0 and 7 give offset 7.
    for (std::size_t i = 1; i < kImageSize; ++i) {
        if (written[i] != read[i]) return {static_cast<int>(i), written[i], read[i]};
    }
    return {};
}

std::uint16_t radio_write_verified_sequence(std::uint8_t identity_entry, const TransferHooks& hooks,
                                            TransferStep* failed, WriteDifference* difference) {
    // Cleared first, so that a write failing before the comparison leaves offset -1 and not an
    // older finding.
    if (difference) *difference = {};
    std::array<std::uint8_t, kImageSize> written{};
    if (std::uint16_t error = write_sequence(identity_entry, hooks, failed, written)) return error;

    std::array<std::uint8_t, kImageSize> read{};
    // Comes before before_image, so the caller can change its wait text before the wait goes up.
    // before_image and after_image each run a second time for this read.
    call(hooks.before_read_back);
    call(hooks.before_image);
    std::uint16_t error = radio_read_image(read, hooks.progress);
    call(hooks.after_image);
    if (error) return failed_at(TransferStep::read_back, error, failed);
    // Kept before the comparison, so an image that differs from the one written is in the backups
    // too.
    keep_backup(hooks, read, BackupWay::read);

    const WriteDifference found = image_difference(written, read);
    if (difference) *difference = found;
    if (found.offset >= 0) return failed_at(TransferStep::verify, link_msg::kNotAsWritten, failed);
    return 0;
}
