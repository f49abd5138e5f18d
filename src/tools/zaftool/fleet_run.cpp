// fleet: one data set into radio after radio, each with the next identity of
// its list. For each entry the tool names the radio to connect, waits for a
// radio to answer the presence check, writes the data set with that entry as
// the own identity, reads it back and compares, logs the radio, and waits
// until the radio no longer answers before it goes on. A failed radio is
// logged with its reason and the same entry is offered to the next radio.
// Ctrl-C (or SIGTERM, SIGHUP) ends the run between radios, a write under way
// finished first, so the radio is never left half written and the log has
// a row for every radio that was written.
//
// The log is CSV, one row per radio, appended to: Time, Entry, Name, Digits,
// Result ("ok", or the error number and text), Backup (the file name of the
// image read back, else the one written) and its SHA-256.
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "link/port.h"
#include "link/protocol.h"
#include "platform/signals.h"
#include "radio/codes.h"
#include "radio/radio_data.h"
#include "csv_table.h"
#include "fleet.h"
#include "link_steps.h"
#include "zaftool.h"

namespace zaftool {

namespace {

constexpr std::array<std::string_view, 7> kLogColumns =
    {"Time", "Entry", "Name", "Digits", "Result", "Backup", "SHA-256"};
// Between two presence checks that found no radio.
constexpr auto kPollPause = std::chrono::milliseconds(100);

void on_break() {}

bool stop_asked() { return platform::break_pending() || platform::end_requested(); }

std::string sha256_hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    std::string hex;
    char cell[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(cell, sizeof cell, "%02x", digest[i]);
        hex += cell;
    }
    return hex;
}

std::string now_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The log, a row appended and flushed to the disk for each radio.
class Log {
public:
    // 0, or a failure already told.
    int open(const std::string& path) {
        if (path.empty()) return 0;
        std::error_code ec;
        const bool fresh = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
        file_ = std::fopen(path.c_str(), "ab");
        if (!file_) return fail_file(kErrFile, path, "cannot be written");
        path_ = path;
        if (fresh) return row(kLogColumns);
        return 0;
    }
    ~Log() {
        if (file_) std::fclose(file_);
    }
    template <typename Fields>
    int row(const Fields& fields) {
        if (!file_) return 0;
        const std::string line = csv_line(fields);
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0 ||
            ::fsync(::fileno(file_)) != 0)
            return fail_file(kErrFile, path_, "cannot be written");
        return 0;
    }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

// Waits until the radio answers the presence check (`present`) or no longer
// does; false when the run is asked to stop first.
bool wait_for_radio(bool present) {
    bool told = false;
    for (;;) {
        if (stop_asked()) return false;
        std::uint8_t digit = 0;
        const std::uint16_t check = radio_check(digit);
        const bool answers = check == 0;
        if (answers == present) return true;
        // Something answers, but not as a radio does: said once, so that the
        // technician does not wait for a radio that is already there.
        if (present && check == link_msg::kCheckUnexpected && !told) {
            std::fprintf(stderr, "zaftool: error %u: %s\n", static_cast<unsigned>(check), error_text(check).c_str());
            told = true;
        }
        if (stop_asked()) return false;
        std::this_thread::sleep_for(kPollPause);
    }
}

struct Range {
    long first = 0;
    long last = 0;
};

// "A-B" or "A"; nullopt for anything else.
std::optional<Range> parse_range(const std::string& text) {
    const auto dash = text.find('-');
    const auto first = parse_identity(text.substr(0, dash));
    const auto last = dash == std::string::npos ? first : parse_identity(text.substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    return Range{*first, *last};
}

constexpr OptionDef kFleetOptions[] = {{"--port", true}, {"--entries", true}, {"--log", true}};

int run_fleet(Args args) {
    CommandLine line;
    if (std::string message = parse_command_line(args, kFleetOptions, line); !message.empty())
        return usage_error("fleet", message);
    if (line.operands.size() != 1) return usage_error("fleet", "fleet needs one data file or image");
    const auto port = line.value("--port");
    if (!port) return usage_error("fleet", "--port DEV is needed: the serial device of the programming cable");
    const std::string& file = line.operands[0];
    std::string detail;
    if (int err = load_data_set(file, detail)) return fail_file(err, file, detail);

    const long count = radio_data().decoder_id_count > 0 ? radio_data().decoder_id_count : 1;
    Range range = count > 1 ? Range{1, count - 1} : Range{0, 0};
    if (const auto text = line.value("--entries")) {
        const auto given = parse_range(*text);
        if (!given) return usage_error("fleet", "--entries needs A-B, entries from 0 to 99 with A not above B");
        if (given->last >= count)
            return usage_error(
                "fleet", "--entries goes beyond the identity list, whose last entry is " + std::to_string(count - 1));
        range = *given;
    }
    Log log;
    if (int status = log.open(line.value("--log").value_or(""))) return status;
    if (int err = open_port(*port)) return link_fail(err);

    // Ctrl-C and the ending signals are only noted: the run ends between radios.
    platform::set_break_handler(on_break);
    platform::set_end_requests(true);

    int ok = 0, failed = 0;
    long entry = range.first;
    while (entry <= range.last && !stop_asked()) {
        const auto index = static_cast<std::size_t>(entry);
        const std::string name = identity_name(index);
        const std::string digits = digits_to_text(radio_data().decoder_ids[index].digits, 5);
        // An entry without a name is named by its number and digits alone.
        std::printf(
            "Connect the radio for entry %ld, %s%s%s\n", entry, name.c_str(), name.empty() ? "" : ", ", digits.c_str());
        std::fflush(stdout);
        if (!wait_for_radio(true)) break;

        // A write broken off before its last byte keeps no image: no file, no digest.
        std::optional<BackupResult> last_backup;
        TransferHooks hooks;
        hooks.backup = [&last_backup](const BackupResult& backup) { last_backup = backup; };
        note_failure({});
        const bool done = write_radio(file, entry, true, hooks) == 0;
        std::string hash;
        std::string backup_name;
        if (last_backup && last_backup->kept()) {
            std::ifstream in(last_backup->path, std::ios::binary);
            hash = sha256_hex(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            backup_name = std::filesystem::path(last_backup->path).filename().string();
        }
        const std::array<std::string, 7> row = {now_text(),
                                                std::to_string(entry),
                                                name,
                                                digits,
                                                done ? std::string("ok") : last_failure(),
                                                backup_name,
                                                hash};
        if (int status = log.row(row)) return status;
        if (done) {
            ++ok;
            ++entry;
            std::puts("done: unplug it");
        } else {
            ++failed;
            std::printf("failed: unplug it; entry %ld is offered again\n", entry);
        }
        std::fflush(stdout);
        if (!wait_for_radio(false)) break;
    }
    const long not_done = range.last - entry + 1;
    std::printf("fleet: %d ok, %d failed, %ld not done%s\n", ok, failed, not_done, stop_asked() ? " (stopped)" : "");
    return not_done == 0 ? 0 : kExitFailure;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(
    fleet, "fleet", "--port DEV IN.ZAF [--entries A-B] [--log FILE]",
    "write radio after radio with identity entries A to B (default: the further ones), verified and logged", run_fleet);

}  // namespace zaftool
