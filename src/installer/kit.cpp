#include "installer/kit.h"

#include <archive.h>
#include <archive_entry.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "installer/files.h"
#include "platform/paths.h"

namespace installer {

namespace {

constexpr std::string_view kArchiveExtension = ".lzh";
constexpr std::string_view kProgramPattern = "*.exe";

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

// The folders and name of a stored path; empty when the path would leave the
// target (absolute, "..") or names nothing.
std::vector<std::string> safe_components(std::string_view stored) {
    std::vector<std::string> parts;
    if (stored.empty() || stored.front() == '/' || stored.front() == '\\') return {};
    std::string part;
    // Ends one component: empty ones and "." are dropped, ".." rejects the whole path. So
    // "bin\./zaf" gives "bin" and "zaf", while "a/../b" gives nothing.
    auto close_part = [&]() {
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
        return true;
    };
    for (char c : stored) {
        if (c == '/' || c == '\\') {
            if (!close_part()) return {};
        } else {
            part += c;
        }
    }
    // The last component has no separator after it and is closed here; without this the file name
    // would be lost.
    if (!close_part()) return {};
    return parts;
}

bool selected(std::string_view pattern, const std::string& name, mode_t mode) {
    if (pattern.empty()) return true;
    // Applies to this exact pattern text only; any other pattern is matched by name alone.
    if (pattern == kProgramPattern && (mode & 0111) != 0) return true;
    return ::fnmatch(std::string(pattern).c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

bool write_member(archive* a, const std::string& path, mode_t mode) {
    return replace_file(
        path,
        [a](int fd) {
            const void* block;
            size_t size;
            la_int64_t offset;
            la_int64_t written = 0;
            for (;;) {
                const int status = archive_read_data_block(a, &block, &size, &offset);
                if (status == ARCHIVE_EOF) return true;
                // A warning here is a bad CRC: the member is damaged.
                if (status != ARCHIVE_OK || offset != written) return false;
                if (!platform::write_all(fd, std::string_view(static_cast<const char*>(block), size))) return false;
                written += static_cast<la_int64_t>(size);
            }
        },
        mode);
}

}  // namespace

std::optional<std::string> find_kit_file(std::string_view name) {
    auto found = platform::find_path_nocase(name);
    if (!found) return std::nullopt;
    struct stat st;
    // A directory bearing the name does not count as a kit file.
    if (::stat(found->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return found;
}

bool extract(std::string_view archive_name, std::string_view pattern, Layout layout, const std::string& target) {
    const auto file = find_kit_file(std::string(archive_name) + std::string(kArchiveExtension));
    if (!file) return false;
    Archive a(archive_read_new());
    if (!a || archive_read_support_format_lha(a.get()) != ARCHIVE_OK ||
        archive_read_open_filename(a.get(), file->c_str(), 16384) != ARCHIVE_OK)
        return false;

    int extracted = 0;
    archive_entry* entry;
    for (;;) {
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK) return false;
        const char* stored = archive_entry_pathname(entry);
        const auto parts = safe_components(stored ? stored : "");
        if (parts.empty()) return false;
        const mode_t mode = archive_entry_mode(entry);
        if (S_ISDIR(mode)) {
            if (layout == Layout::with_folders && pattern.empty() && !make_folders_below(target, parts)) return false;
            continue;
        }
        if (!S_ISREG(mode) || !selected(pattern, parts.back(), mode)) continue;

        std::string path = target;
        if (layout == Layout::with_folders) {
            const std::vector<std::string> folders(parts.begin(), parts.end() - 1);
            if (!make_folders_below(target, folders)) return false;
            for (const auto& folder : folders) path += "/" + folder;
        }
        path += "/" + parts.back();
        if (!write_member(a.get(), path, mode)) return false;
        ++extracted;
    }
    return extracted > 0;
}

}  // namespace installer
