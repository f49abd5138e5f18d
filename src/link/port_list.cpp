/*
 * Lists the serial device nodes under a device root and turns the list into text for a person.
 * serial_port_list gathers the matching names, sorts them, then fills one entry per name from
 * sysfs, the by-id links, the port settings and the file's permissions. Links, settings and ports
 * are matched by their resolved paths, with an empty path meaning "does not resolve" and matching
 * nothing. serial_port_report works from the finished entries and looks up only the PROG_PORT
 * setting itself.
 */
#include "link/port_list.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <tuple>

#include "link/port.h"
#include "platform/env.h"
#include "platform/serial.h"

namespace fs = std::filesystem;

namespace {

// The position here is also the sort rank of a family, so reordering the names reorders the list.
constexpr std::array<std::string_view, 3> kFamilies = {"ttyS", "ttyUSB", "ttyACM"};
// A USB adapter's own directory lies a few levels above its tty in sysfs
// (interface, then device); the walk up stops after this many.
constexpr int kUsbLevels = 4;

// The family (index into kFamilies) and number of a name such as "ttyUSB0";
// false for any other name.
bool split_name(std::string_view name, std::size_t& family, long& number) {
    // The index is tested before it is lowered, so f runs 2, 1, 0 and the unsigned count ends
    // without wrapping.
    for (std::size_t f = kFamilies.size(); f-- > 0;) {
        const std::string_view prefix = kFamilies[f];
        if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) continue;
        const std::string_view digits = name.substr(prefix.size());
        // At most six digits keeps the value within 999999, so std::stol below cannot overflow and
        // throw. "ttyS1a" is refused here, and a bare "ttyS" by the length test above.
        if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            return false;
        family = f;
        number = std::stol(std::string(digits));
        return true;
    }
    return false;
}

// A file that is missing or unreadable gives an empty string, which the callers take as "not
// told".
std::string first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// The real place of a path (links followed); empty when it does not exist.
std::string canonical_or_empty(const fs::path& path) {
    // With an error code, a dangling link or a forbidden directory becomes an empty result instead
    // of an exception.
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    return ec ? std::string() : real.string();
}

// A UART port driver registers every possible ttyS; only those with a UART
// behind them have a type other than 0 (none).
bool has_uart(const DeviceRoots& roots, const std::string& name) {
    const std::string type = first_line(fs::path(roots.sys) / "class/tty" / name / "type");
    return !type.empty() && type != "0";
}

void read_usb_adapter(const DeviceRoots& roots, SerialPortEntry& entry, const std::string& name) {
    std::error_code ec;
    // The link is resolved before the walk, because parent_path only cuts text: on the unresolved
    // path it would climb through class/tty and not through the device tree.
    fs::path dir = fs::canonical(fs::path(roots.sys) / "class/tty" / name / "device", ec);
    if (ec) return;
    // For example .../1-2/1-2:1.0/ttyUSB0 reaches 1-2, the directory with idVendor, at level 2.
    // The parent of "/" is "/" again, so it is the level count that ends a fruitless walk.
    for (int level = 0; level < kUsbLevels && !dir.empty(); ++level, dir = dir.parent_path()) {
        // The nearest directory with idVendor is taken, so a hub further up does not lend its name
        // to the adapter.
        if (!fs::exists(dir / "idVendor", ec)) continue;
        entry.maker = first_line(dir / "manufacturer");
        entry.product = first_line(dir / "product");
        return;
    }
}

std::string owner_of(const struct stat& st) {
    std::array<char, 4096> buffer{};
    struct passwd record {};
    struct passwd* found = nullptr;
    // A user id without an account also returns 0 but leaves found null, hence both tests. pw_name
    // points into the local buffer and is copied into the returned string before that goes away.
    if (getpwuid_r(st.st_uid, &record, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(st.st_uid);
}

// The place under the device root of a device setting such as "/dev/ttyS0"
// or "/dev/serial/by-id/usb-...".
std::string setting_target(const DeviceRoots& roots, const std::string& device) {
    constexpr std::string_view kDev = "/dev/";
    // A path outside /dev/ is resolved as it stands. With the device root /tmp/t, "/dev/ttyS0"
    // becomes /tmp/t/ttyS0.
    if (device.compare(0, kDev.size(), kDev) != 0) return canonical_or_empty(device);
    return canonical_or_empty(fs::path(roots.dev) / device.substr(kDev.size()));
}

}  // namespace

std::vector<SerialPortEntry> serial_port_list(const DeviceRoots& roots) {
    struct Found {
        std::size_t family;
        long number;
        std::string name;
    };
    std::vector<Found> found;
    std::error_code ec;
    // A device root that cannot be opened yields no items, and so an empty list rather than an
    // exception.
    for (const auto& item : fs::directory_iterator(roots.dev, ec)) {
        const std::string name = item.path().filename().string();
        Found f{0, 0, name};
        if (!split_name(name, f.family, f.number)) continue;
        if (item.is_directory(ec)) continue;
        // Only the ttyS names need the sysfs test; a USB name is listed without it.
        if (kFamilies[f.family] == "ttyS" && !has_uart(roots, name)) continue;
        found.push_back(f);
    }
    // Comparing numbers and not text puts ttyS2 before ttyS10.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.family, a.number) < std::tie(b.family, b.number);
    });

    // The stable names, each with the device it leads to.
    std::vector<std::pair<std::string, std::string>> by_id;
    const fs::path by_id_dir = fs::path(roots.dev) / "serial/by-id";
    for (const auto& item : fs::directory_iterator(by_id_dir, ec))
        by_id.emplace_back(canonical_or_empty(item.path()), "/dev/serial/by-id/" + item.path().filename().string());
    // The pairs are sorted by target and then by link, so a port with several links lists them in
    // a steady order whatever order the directory gave.
    std::sort(by_id.begin(), by_id.end());

    std::array<std::string, 3> com;
    // The settings are resolved once here and compared with every port below; a setting that leads
    // nowhere stays empty.
    for (int n = 0; n < 3; ++n) com[static_cast<std::size_t>(n)] = setting_target(roots, com_port_device(n));
    const std::string prog = prog_port_device_name();
    const std::string prog_target = prog.empty() ? std::string() : setting_target(roots, prog);

    std::vector<SerialPortEntry> ports;
    for (const Found& f : found) {
        SerialPortEntry entry;
        entry.device = "/dev/" + f.name;
        const fs::path path = fs::path(roots.dev) / f.name;
        const std::string real = canonical_or_empty(path);
        // A dangling link has an empty target, so an unresolved port must be kept from matching
        // it; the same guard stands before the settings below.
        for (const auto& [target, link] : by_id)
            if (!real.empty() && target == real) entry.by_id.push_back(link);
        if (kFamilies[f.family] != "ttyS") read_usb_adapter(roots, entry, f.name);
        // The index counts from 0 and the names from 1: com[0] is COM1. One port can carry several
        // names when settings lead to the same device.
        for (std::size_t n = 0; n < com.size(); ++n)
            if (!real.empty() && com[n] == real) entry.names.push_back("COM" + std::to_string(n + 1));
        if (!real.empty() && prog_target == real) entry.names.push_back("PROG_PORT");
        // This asks about permission without opening the port. access judges by the real user id,
        // not the effective one.
        entry.may_open = ::access(path.c_str(), R_OK | W_OK) == 0;
        struct stat st {};
        // When stat fails, group and owner stay empty and the report falls back to "its owner".
        if (::stat(path.c_str(), &st) == 0) {
            entry.group = platform::serial_group_to_join(st);
            entry.owner = owner_of(st);
        }
        ports.push_back(std::move(entry));
    }
    return ports;
}

std::string serial_port_report(const std::vector<SerialPortEntry>& ports) {
    std::string out;
    // Set when an entry carries the name PROG_PORT; it decides the ending of the last line.
    bool prog_port_here = false;
    for (const SerialPortEntry& p : ports) {
        out += p.device;
        // Two spaces come before the first name and a comma before the others, as in "/dev/ttyUSB0
        // COM1, PROG_PORT".
        for (std::size_t i = 0; i < p.names.size(); ++i) {
            out += i == 0 ? "  " : ", ";
            out += p.names[i];
            if (p.names[i] == "PROG_PORT") prog_port_here = true;
        }
        out += '\n';
        for (const std::string& link : p.by_id) out += "    by-id    " + link + '\n';
        // Either text may be missing; the comma appears only when both are there.
        if (!p.maker.empty() || !p.product.empty()) {
            out += "    adapter  " + p.maker;
            out += p.maker.empty() || p.product.empty() ? "" : ", ";
            out += p.product + '\n';
        }
        if (p.may_open) {
            out += "    you may open it\n";
        } else if (!p.group.empty()) {
            out += "    you may not open it: add yourself to the group " + p.group + " (sudo adduser $USER " + p.group +
                   "), then log in again\n";
        } else {
            // Joining the group would not help: only the owner may use it.
            out += "    you may not open it: only " + (p.owner.empty() ? std::string("its owner") : p.owner) +
                   " may; ask your administrator to give it to the group dialout\n";
        }
    }
    if (ports.empty())
        out +=
            "No serial ports found: connect the USB adapter of the programming cable, then run zaftool ports "
            "again.\n";
    // Unset, PROG_PORT is the programmer's default, COM1: say so, lest the
    // technician think it set.
    const auto setting = platform::get_env("PROG_PORT");
    out += "PROG_PORT: ";
    // A variable set to nothing counts as not set.
    if (!setting || setting->empty()) out += "not set, so the programmer uses ";
    out += prog_port_label();
    // A negative port number leaves this ending off.
    if (!prog_port_here && prog_port_number() >= 0) out += ", which is not among these ports";
    out += '\n';
    return out;
}
