#include "link/protocol.h"

#include <cstdio>
#include <string>

#include "link/port.h"
#include "platform/safe_write.h"
#include "shell/directory.h"
#include "shell/flags.h"
#include "shell/trace.h"

namespace {

constexpr int kProgressStep = 16;
constexpr int kImageBytes = static_cast<int>(kImageSize);

// The common start of every command: reopen a port that is not usable,
// throw away one byte (or wait out one time limit), send the letter.
bool start_command(std::uint8_t letter) {
    if (prog_port_ensure_open() != 0) return false;
    (void)prog_port_get();
    return prog_port_put(letter) == 0;
}

void report(const LinkProgress& progress, int done) {
    if (progress && (done % kProgressStep == 0 || done == kImageBytes)) progress(done, kImageBytes);
}

// Notes in the debug trace where an exchange broke off (byte -1: before the
// transfer), then gives the message of a failed exchange.
std::uint16_t no_answer(char command, int byte) {
    mmi_debug_trace("radio link: command %c failed at byte %d", command, byte);
    return link_msg::kNoAnswer;
}

bool is_digit(int answer) { return answer >= '0' && answer <= '9'; }

}  // namespace

std::uint16_t radio_query_kind(std::uint8_t& kind) {
    if (!start_command(link_cmd::kKind)) return link_msg::kNoAnswer;
    int answer = prog_port_get();
    if (answer < 0) return link_msg::kNoAnswer;
    answer &= 0x7F;
    if (!is_digit(answer)) return link_msg::kKindNotDigit;
    kind = static_cast<std::uint8_t>(answer - '0');
    return 0;
}

std::uint16_t radio_check(std::uint8_t& digit) {
    if (!start_command(link_cmd::kCheck)) return link_msg::kNoAnswer;
    int answer = prog_port_get();
    if (answer < 0) return link_msg::kNoAnswer;
    answer &= 0x7F;
    if (is_digit(answer)) {
        digit = static_cast<std::uint8_t>(answer - '0');
        return 0;
    }
    // A line that only echoes (a cable with nothing behind it) answers "m".
    if (answer == link_cmd::kCheck) return link_msg::kNoAnswer;
    return link_msg::kCheckUnexpected;
}

std::uint16_t radio_read_image(std::span<std::uint8_t, kImageSize> image, const LinkProgress& progress) {
    if (!start_command(link_cmd::kRead)) return no_answer('d', -1);
    if (progress) progress(0, kImageBytes);
    for (int i = 0; i < kImageBytes; ++i) {
        int byte = prog_port_get();
        if (byte < 0 || prog_port_put(byte) != 0) return no_answer('d', i);
        image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byte);
        report(progress, i + 1);
    }
    if (mmi_run_flags().dump) radio_dump_image(kDumpUpName, image);
    return 0;
}

std::uint16_t radio_write_image(std::span<const std::uint8_t, kImageSize> image,
                                const LinkProgress& progress) {
    if (mmi_run_flags().dump) radio_dump_image(kDumpDownName, image);
    if (!start_command(link_cmd::kWrite)) return no_answer('p', -1);
    if (progress) progress(0, kImageBytes);
    int answer = prog_port_get();
    if (answer < 0 || (answer & 0x7F) != link_cmd::kWrite) return no_answer('p', -1);

    // Start offset 1 and count 511, high byte first; each byte echoed.
    static constexpr std::uint8_t kHeader[4] = {0x00, 0x01, 0x01, 0xFF};
    for (std::uint8_t h : kHeader) {
        if (prog_port_put(h) != 0 || prog_port_get() != h) return no_answer('p', -1);
    }

    // The data bytes: a wrong echo is counted and the transfer goes on, so
    // that the radio always receives the whole image.
    int differences = 0;
    for (int i = 1; i < kImageBytes; ++i) {
        std::uint8_t byte = image[static_cast<std::size_t>(i)];
        if (prog_port_put(byte) != 0) return no_answer('p', i);
        int echo = prog_port_get();
        if (echo < 0) return no_answer('p', i);
        if (echo != byte) ++differences;
        report(progress, i + 1);
    }
    if (differences) {
        mmi_debug_trace("radio link: %d wrong echoes after writing", differences);
        return link_msg::kVerifyFailed;
    }
    return 0;
}

std::uint16_t radio_squelch() {
    if (!start_command(link_cmd::kSquelch)) return link_msg::kNoAnswer;
    return prog_port_get() == link_cmd::kSquelch ? 0 : link_msg::kNoAnswer;
}

std::string radio_dump_text(std::span<const std::uint8_t, kImageSize> image) {
    std::string text;
    text.reserve(kImageSize * 3 + 2 * (kImageSize / 16));
    char cell[8];
    for (std::size_t i = 0; i < kImageSize; ++i) {
        std::snprintf(cell, sizeof cell, "%2x ", static_cast<unsigned>(image[i]));
        text += cell;
        if ((i + 1) % 16 == 0) text += "\r\n";
    }
    return text;
}

int radio_dump_image(const char* name, std::span<const std::uint8_t, kImageSize> image) {
    std::string path;
    mmi_get_directory(DIR_WORKING, path);
    path += name;
    return platform::write_file_atomically(path, radio_dump_text(image)) == platform::WriteError::none ? 0 : 1;
}
