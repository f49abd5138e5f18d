#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/env.h"

namespace platform {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string home_directory() {
    if (auto home = get_env("HOME"); home && !home->empty()) return *home;
    return {};
}

// The host directory of a DOS drive, or empty when the drive is not mapped.
std::string drive_root(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::string variable = "ZAF_DRIVE_";
    variable += upper;
    if (auto mapped = get_env(variable); mapped && !mapped->empty()) return *mapped;
    if (upper == 'C') return home_directory();
    return {};
}

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The entry of a directory whose name matches without regard to case, or
// failing that whose CP437 form does. Several entries that match alike: the
// one that sorts first, so the choice does not depend on the order of the
// directory.
std::optional<std::string> match_entry(const std::string& directory, std::string_view name) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> matches;
    std::vector<std::string> shown_alike;
    while (const dirent* entry = ::readdir(dir)) {
        if (equal_nocase(entry->d_name, name)) matches.emplace_back(entry->d_name);
        else if (equal_nocase(host_name_to_cp437(entry->d_name), name)) shown_alike.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty()) matches = std::move(shown_alike);
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

bool drive_mapped(char letter) { return !drive_root(letter).empty(); }

std::optional<std::string> native_path(std::string_view path) {
    std::string result;
    std::string_view rest = path;
    const bool has_drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (has_drive) {
        result = drive_root(path[0]);
        if (result.empty()) return std::nullopt;
        rest = path.substr(2);
        // "C:name" and "C:\name" both start at the root of the drive: the
        // program has no current directory per drive.
        if (!result.empty() && result.back() != '/') result += '/';
        while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
    }
    for (char c : rest) result += (c == '\\') ? '/' : c;
    // Doubled separators (a directory ending in one joined to a name starting
    // with one) mean nothing on the host; fold them.
    std::string folded;
    folded.reserve(result.size());
    for (char c : result) {
        if (c == '/' && !folded.empty() && folded.back() == '/') continue;
        folded += c;
    }
    return folded;
}

std::optional<std::string> find_path_nocase(std::string_view path) {
    auto native = native_path(path);
    if (!native || native->empty()) return std::nullopt;
    if (exists(*native)) return native;

    const std::string& full = *native;
    std::string resolved;
    std::size_t pos = 0;
    if (full.front() == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= full.size()) {
        std::size_t next = full.find('/', pos);
        if (next == std::string::npos) next = full.size();
        const std::string_view component(full.data() + pos, next - pos);
        const bool last = next >= full.size();
        if (!component.empty()) {
            std::string candidate = resolved;
            if (!candidate.empty() && candidate.back() != '/') candidate += '/';
            candidate.append(component);
            if (component == "." || component == ".." || exists(candidate)) {
                resolved = std::move(candidate);
            } else {
                auto entry = match_entry(resolved, component);
                if (!entry) return std::nullopt;
                if (!resolved.empty() && resolved.back() != '/') resolved += '/';
                resolved += *entry;
            }
        }
        if (last) {
            // Keep a final separator: the caller named a directory.
            if (!full.empty() && full.back() == '/' && resolved.back() != '/') resolved += '/';
            break;
        }
        pos = next + 1;
    }
    if (resolved.empty() || !exists(resolved)) return std::nullopt;
    return resolved;
}

std::optional<std::string> host_path_for_writing(std::string_view path) {
    auto native = native_path(path);
    if (!native) return std::nullopt;
    if (native->empty()) return native;
    if (auto found = find_path_nocase(*native)) return found;
    const std::size_t cut = native->rfind('/');
    std::string directory = cut == std::string::npos ? std::string() : native->substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? *native : native->substr(cut + 1);
    if (!directory.empty()) {
        if (auto found = find_path_nocase(directory)) directory = *found;
        if (directory.back() != '/') directory += '/';
    }
    return directory + cp437_to_utf8(name);
}

std::string path_last_part(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace platform
