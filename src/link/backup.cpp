#include "link/backup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/clock.h"
#include "platform/paths.h"
#include "shell/directory.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kStampLength = 19;  // "2026-12-24T10-31-07"

std::string_view way_word(BackupWay way) { return way == BackupWay::read ? "read" : "write"; }

bool digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The time stamp and number within its second of a backup's file name;
// nullopt for any other name.
struct NameParts {
    std::string stamp;
    int sequence = 1;
};

std::optional<NameParts> parse_name(std::string_view name) {
    // The length test comes first, so that size() - 4 cannot wrap below zero.
    if (name.size() < kStampLength + 1 || name.substr(name.size() - 4) != ".bin") return std::nullopt;
    const std::string_view stamp = name.substr(0, kStampLength);
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const char c = stamp[i];
        const bool separator = i == 4 || i == 7 || i == 13 || i == 16;
        // Position 10 must be 'T', positions 4, 7, 13 and 16 a '-', and the remaining ones digits.
        if (i == 10 ? c != 'T' : separator ? c != '-' : !(c >= '0' && c <= '9')) return std::nullopt;
    }
    // The length cannot wrap below zero: in a name shorter than 23 characters the '.' of ".bin"
    // falls inside the stamp, and the loop has already refused it.
    std::string_view rest = name.substr(kStampLength, name.size() - kStampLength - 4);  // "-read-2"
    if (rest.empty() || rest[0] != '-') return std::nullopt;
    rest.remove_prefix(1);
    std::string_view way = rest;
    NameParts parts{std::string(stamp), 1};
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        way = rest.substr(0, dash);
        const std::string_view number = rest.substr(dash + 1);
        // Six digits at most keep std::stoi within range. A leading zero is refused, and so is 1
        // below, because image_backup_name writes neither: "-read-2" parses, "-read-02" and
        // "-read-1" do not.
        if (!digits(number) || number.size() > 6 || number[0] == '0') return std::nullopt;
        parts.sequence = std::stoi(std::string(number));
        if (parts.sequence < 2) return std::nullopt;
    }
    if (way != "read" && way != "write") return std::nullopt;
    return parts;
}

// The working directory as a host directory, matched without regard to case
// as the transfer logs find it.
std::string working_directory() {
    std::string directory;
    mmi_get_directory(DIR_WORKING, directory);
    std::optional<std::string> native = platform::find_path_nocase(directory);
    // When the search finds no such path, the plain conversion of the name is used instead.
    if (!native) native = platform::native_path(directory);
    if (!native || native->empty()) return {};
    std::string path = *native;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string image_backup_folder() {
    const std::string working = working_directory();
    if (working.empty()) return {};
    // For the root the prefix is dropped, which gives "/images" and not "//images".
    return (working == "/" ? std::string() : working) + "/" + std::string(kBackupFolder);
}

std::string image_backup_name(std::time_t when, BackupWay way, int sequence) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    // Fixed-width fields from year down to second make the stamps sort by time when compared as
    // text.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
    std::string name = std::string(stamp) + "-" + std::string(way_word(way));
    if (sequence > 1) name += "-" + std::to_string(sequence);
    return name + ".bin";
}

std::vector<std::string> image_backups(const std::string& folder) {
    struct Entry {
        NameParts parts;
        std::string name;
    };
    std::vector<Entry> found;
    std::error_code ec;
    // The error-code forms do not throw on a failed open or step: a missing folder simply gives an
    // empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        auto parts = parse_name(name);
        if (!parts) continue;
        // A separate code, because an error in ec would end the loop: one entry whose type cannot
        // be read is skipped and the rest are still listed.
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec)) continue;
        found.push_back({std::move(*parts), name});
    }
    // Numbers are compared as numbers, since as text "-10" would come before "-2". The name
    // settles the order when a read and a write share stamp and number.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.parts.stamp != b.parts.stamp) return a.parts.stamp < b.parts.stamp;
        if (a.parts.sequence != b.parts.sequence) return a.parts.sequence < b.parts.sequence;
        return a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (Entry& e : found) names.push_back(std::move(e.name));
    return names;
}

BackupResult image_backup_keep(std::span<const std::uint8_t, kImageSize> image, BackupWay way) {
    BackupResult result;
    const std::string folder = image_backup_folder();
    if (folder.empty()) {
        result.error = platform::WriteError::no_directory;
        return result;
    }
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        result.path = folder;
        result.error = errno == ENOSPC || errno == EDQUOT    ? platform::WriteError::disk_full
                       : errno == ENOENT || errno == ENOTDIR ? platform::WriteError::no_directory
                                                             : platform::WriteError::not_permitted;
        return result;
    }
    // The name taken by something else than a folder (a file, a dangling link).
    struct stat folder_status {};
    if (::stat(folder.c_str(), &folder_status) != 0 || !S_ISDIR(folder_status.st_mode)) {
        result.path = folder;
        result.error = platform::WriteError::no_directory;
        return result;
    }

    // The number within the second follows the backups of that second in
    // either way, so the names sort in the order the images went.
    const std::time_t now = platform::clock().wall();
    const std::vector<std::string> existing = image_backups(folder);
    const std::string stamp = image_backup_name(now, way, 1).substr(0, kStampLength);
    int sequence = 1;
    for (const std::string& name : existing) {
        const auto parts = parse_name(name);
        if (parts && parts->stamp == stamp) sequence = std::max(sequence, parts->sequence + 1);
    }
    std::string path = folder + "/" + image_backup_name(now, way, sequence);
    // A file of that name that is no backup of ours (a directory, say) is
    // passed over rather than replaced.
    std::error_code ec;
    while (fs::exists(fs::symlink_status(path, ec))) path = folder + "/" + image_backup_name(now, way, ++sequence);

    result.path = path;
    result.error = platform::write_file_atomically(
        path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    if (!result.kept()) return result;

    // The oldest go; the one just kept stays even when a clock set back
    // makes its name sort first.
    const std::string kept_name = fs::path(path).filename().string();
    std::vector<std::string> all = image_backups(folder);
    std::erase(all, kept_name);
    for (std::size_t i = 0; i + kBackupsKept < all.size() + 1; ++i) fs::remove(folder + "/" + all[i], ec);
    return result;
}
