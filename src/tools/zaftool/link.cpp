// read and write: a radio on a serial line to a data file and back, with the
// same steps and the same message numbers as the programmer's read and write
// frames. How far the image transfer has come goes to standard error.
#include <unistd.h>

#include <array>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/datafile.h"
#include "link/port.h"
#include "link/protocol.h"
#include "link/transfer.h"
#include "platform/env.h"
#include "radio/differences.h"
#include "radio/radio_data.h"
#include "fleet.h"
#include "link_steps.h"
#include "zaftool.h"

namespace zaftool {

namespace {

// "COM" and one digit, any letter case: a DOS port name.
bool is_com_name(const std::string& name) {
    if (name.size() != 4) return false;
    bool com = true;
    for (std::size_t i = 0; i < 3; ++i) com = com && (name[i] | 0x20) == "com"[i];
    return com && name[3] >= '0' && name[3] <= '9';
}

// Points the programming port at DEV: COM1 to COM3 (mapped as the programmer
// maps them, ZAF_COM1..3 included), a bare device name such as "ttyUSB0"
// (taken under /dev, as ZAF_COM1..3 take it), or a path, made absolute here
// because the port takes a path only when it begins with "/". Any other COM
// name goes to the port as it is, which refuses it as no port.
bool select_port(const std::string& device) {
    if (device.empty()) return false;
    if (is_com_name(device)) {
        platform::set_env("PROG_PORT", device);
        return true;
    }
    if (device.find('/') == std::string::npos) {
        platform::set_env("PROG_PORT", "/dev/" + device);
        return true;
    }
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(device, ec);
    if (ec) return false;
    platform::set_env("PROG_PORT", path.string());
    return true;
}

// What went wrong with the port and what to do, in the terms of this
// command line (--port), for the device that was tried.
std::string port_problem_text(const platform::SerialOpenError& error) {
    return platform::serial_error_text(error, platform::PortNaming::option);
}

// True while a progress line on a terminal waits for its line end.
bool g_progress_line_open = false;

}  // namespace

int link_fail(int number) {
    if (g_progress_line_open) {
        std::fputc('\n', stderr);
        g_progress_line_open = false;
    }
    if (number == link_msg::kNoAnswer) {
        // A port that could not be opened: the tool's own advice, in the
        // terms of its command line.
        const LinkFailure kind = radio_last_failure().kind;
        if ((kind == LinkFailure::port || kind == LinkFailure::none) && !prog_port_is_open() &&
            prog_port_error().kind != platform::SerialError::none) {
            char head[16];
            std::snprintf(head, sizeof head, "error %03d: ", number);
            note_failure(head + port_problem_text(prog_port_error()));
            std::fprintf(stderr, "zaftool: %s\n", last_failure().c_str());
            return kExitFailure;
        }
        const std::array<std::string, 1> reason{radio_failure_text()};
        return fail(number, reason);
    }
    return fail(number);
}

LinkProgress progress_printer(const std::string& what) {
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    return [&what, terminal](int done, int total) {
        if (terminal) {
            std::fprintf(stderr, "\rzaftool: %s: %3d/%d bytes", what.c_str(), done, total);
            g_progress_line_open = done != total;
            if (done == total) std::fputc('\n', stderr);
        } else if (done % 128 == 0 || done == total) {
            std::fprintf(stderr, "zaftool: %s: %d/%d bytes\n", what.c_str(), done, total);
        }
        std::fflush(stderr);
    };
}

int open_port(const std::string& device) {
    if (!select_port(device)) return link_msg::kNoAnswer;
    return prog_port_open() == 0 ? 0 : link_msg::kNoAnswer;
}

int write_radio(const std::string& file, long identity, bool verify, const TransferHooks& extra) {
    std::string what = "writing the radio";
    TransferHooks hooks = extra;
    hooks.progress = progress_printer(what);
    hooks.backup = [also = extra.backup](const BackupResult& backup) {
        report_backup(backup);
        if (also) also(backup);
    };
    hooks.before_read_back = [&what] { what = "reading the radio back"; };
    TransferStep failed = TransferStep::none;
    WriteDifference difference;
    const auto entry = static_cast<std::uint8_t>(identity);
    const std::uint16_t err = verify ? radio_write_verified_sequence(entry, hooks, &failed, &difference)
                                     : radio_write_sequence(entry, hooks, &failed);
    if (err == 0) return 0;
    // Findings about the data set itself are no failure of the link.
    const bool data_finding = failed == TransferStep::consistency || failed == TransferStep::size ||
                              failed == TransferStep::encode;
    if (data_finding) return fail_file(err, file);
    if (failed == TransferStep::verify) return fail(err, write_difference_fills(difference));
    return link_fail(err);
}

namespace {

struct LinkArgs {
    std::string port;
    std::string file;
    long identity = 0;
    bool verify = false;
    std::string against;  // --show-changes: the image the radio holds
};

constexpr OptionDef kReadOptions[] = {{"--port", true}};
constexpr OptionDef kWriteOptions[] = {{"--port", true},
                                       {"--identity", true},
                                       {"--verify", false},
                                       {"--show-changes", false},
                                       {"--against", true}};

// Parses --port DEV FILE [--identity N]; an empty message when they are good.
std::string parse_args(Args args, bool identity_allowed, LinkArgs& out) {
    CommandLine line;
    std::string message = parse_command_line(
        args, identity_allowed ? std::span<const OptionDef>(kWriteOptions) : kReadOptions, line);
    if (!message.empty()) return message;
    if (line.operands.size() > 1) return "too many arguments";
    if (auto text = line.value("--identity")) {
        const auto value = parse_identity(*text);
        if (!value) return "--identity needs a number from 0 to 99";
        out.identity = *value;
    }
    const auto port = line.value("--port");
    if (!port) return "--port DEV is needed: the serial device of the programming cable";
    out.port = *port;
    out.verify = line.has("--verify");
    if (line.has("--show-changes")) {
        const auto against = line.value("--against");
        if (!against) return "--show-changes needs --against FILE: the image last read from the radio";
        out.against = *against;
    } else if (line.has("--against")) {
        return "--against goes with --show-changes";
    }
    if (line.operands.empty()) return "a data file is needed";
    out.file = line.operands[0];
    return {};
}

// Reading the radio: presence check, the image, the kind, decoding, the limits
// of this model; the data file is written only when all of them pass.
int run_read(Args args) {
    LinkArgs a;
    if (std::string message = parse_args(args, false, a); !message.empty()) return usage_error("read", message);
    if (int err = open_port(a.port)) return link_fail(err);

    TransferHooks hooks;
    const std::string what = "reading the radio";
    hooks.progress = progress_printer(what);
    hooks.warning = [](std::uint16_t number) {
        std::fprintf(stderr, "zaftool: warning %03d: %s\n", number, error_text(number).c_str());
    };
    hooks.backup = report_backup;
    if (std::uint16_t err = radio_read_sequence(hooks)) return link_fail(err);
    if (int err = data_file_write(a.file)) return fail_file(err, a.file);
    std::printf("%s: read from the radio on %s\n", a.file.c_str(), prog_port_device_name().c_str());
    return 0;
}

// Writing the radio: the data file first (nothing goes to the radio when it
// cannot be read), then presence check, consistency check, kind, size,
// encoding and the image.
int run_write(Args args) {
    LinkArgs a;
    if (std::string message = parse_args(args, true, a); !message.empty()) return usage_error("write", message);
    // A data file or an image, within the limits of this model (as the
    // programmer refuses a data file beyond them on reading it), before
    // anything goes to the radio.
    std::string detail;
    DataSetSide before;
    if (!a.against.empty()) {
        if (int err = load_data_set(a.against, detail)) return fail_file(err, a.against, detail);
        before = data_set_side();
    }
    if (int err = load_data_set(a.file, detail)) return fail_file(err, a.file, detail);
    // As in the write frame: the identity is one of the list's entries, or
    // entry 0 when the list is empty.
    const int count = radio_data().decoder_id_count;
    if (a.identity > 0 && a.identity >= (count > 0 ? count : 1)) {
        return usage_error("write", "--identity names an entry beyond the decoder identity list");
    }
    if (!a.against.empty()) {
        // What the write changes in the radio, in the words of zaftool diff.
        DataSetSide after;
        if (int err = data_set_side_as_written(static_cast<std::uint8_t>(a.identity), after))
            return fail_file(err, a.file);
        const std::vector<std::string> changes = data_set_differences(before, after);
        if (changes.empty()) std::printf("no changes against %s\n", a.against.c_str());
        for (const std::string& change : changes) std::printf("%s\n", change.c_str());
        std::fflush(stdout);
    }
    if (int err = open_port(a.port)) return link_fail(err);
    if (int status = write_radio(a.file, a.identity, a.verify)) return status;
    std::printf("%s: written to the radio on %s%s\n",
                a.file.c_str(),
                prog_port_device_name().c_str(),
                a.verify ? " and verified" : "");
    return 0;
}

}  // namespace

ZAFTOOL_SUBCOMMAND(read, "read", "--port DEV OUT.ZAF",
                   "read the radio on serial device DEV (a path, or COM1 to COM3) into a data file", run_read);
ZAFTOOL_SUBCOMMAND(write, "write", "--port DEV IN.ZAF|IMAGE [--identity N] [--verify] [--show-changes --against FILE]",
                   "check a data file or an image (a backup) and write it into the radio on serial device DEV "
                   "(--verify: read back and compared; --show-changes: first list what changes against FILE)",
                   run_write);

}  // namespace zaftool
