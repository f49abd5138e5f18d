#include "files/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "diag/write_message.h"
#include "platform/cp437.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "shell/directory.h"

namespace {

struct DiskState {
    std::string current_data_file;
    std::string other_directory;
};

DiskState& state() {
    static DiskState s;
    return s;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The host file a path names: an existing one matched without regard to
// case (or by the name the program shows for it), else the host form of a
// file still to be made.
std::optional<std::string> resolve(std::string_view path) { return platform::host_path_for_writing(path); }

bool same_file(const std::string& a, const std::string& b) { return a == b || platform::same_file(a, b); }

std::string folded(const std::string& name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// By name without regard to case; names that differ only in case keep a
// fixed order.
bool less_by_name(const std::string& a, const std::string& b) {
    const std::string fa = folded(a), fb = folded(b);
    if (fa != fb) return fa < fb;
    return a < b;
}

bool ends_with_extension(const std::string& name) {
    const std::string_view ext(kDataFileExtension);
    if (name.size() <= ext.size()) return false;
    const std::string_view tail(name.data() + name.size() - ext.size(), ext.size());
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(tail[i])) != ext[i]) return false;
    return true;
}

}  // namespace

const std::string& current_data_file() { return state().current_data_file; }

// The directory table holds directories longer than 80 characters: a path
// cut at 80 would offer a wrong name, so the cut leaves room for a whole
// directory of the table and a name.
void put_current_data_file(std::string_view path) {
    state().current_data_file.assign(path.substr(0, DIRECTORY_MAX + kDataFilePathMax));
}

const std::string& other_directory() { return state().other_directory; }

void put_other_directory(std::string_view directory) {
    state().other_directory.assign(directory.substr(0, DIRECTORY_MAX));
}

void disk_state_reset() { state() = DiskState{}; }

std::string file_name_part(std::string_view typed) {
    typed = trim(typed);
    const std::size_t cut = typed.find_last_of("\\/:");
    if (cut != std::string_view::npos) typed.remove_prefix(cut + 1);
    const std::size_t dot = typed.rfind('.');
    if (dot != std::string_view::npos) typed = typed.substr(0, dot);
    return std::string(trim(typed));
}

std::string existing_name(const std::string& path) {
    const auto found = platform::find_path_nocase(path);
    return found ? platform::host_name_to_cp437(platform::path_last_part(*found)) : platform::path_last_part(path);
}

std::string file_field_name(std::string_view file_name) {
    std::string name(trim(file_name));
    name = platform::path_last_part(name);
    if (!ends_with_extension(name)) return file_name_part(name);
    const std::string bare = name.substr(0, name.size() - std::string_view(kDataFileExtension).size());
    // "x.y.ZAF" keeps its extension in the field: the typed-name rule then
    // drops only that, and the file picked is the file used.
    return bare.find('.') == std::string::npos ? bare : name;
}

std::string data_file_path(std::string_view directory, std::string_view name) {
    std::string path(directory);
    path += file_name_part(name);
    path += kDataFileExtension;
    return path;
}

std::string directory_complete(std::string_view text) {
    std::string path(trim(text));
    // Trailing separators go, but not the one of a root (a lone separator, "A:\").
    while (path.size() > 1 && is_separator(path.back()) && !(path.size() == 3 && has_drive(path))) path.pop_back();
    if (path.empty()) return path;
    if (path.size() == 2 && has_drive(path)) path += '\\';
    if (!has_drive(path) && !is_separator(path.front())) {
        std::array<char, 4096> cwd{};
        if (::getcwd(cwd.data(), cwd.size()) == nullptr) return {};
        std::string completed(cwd.data());
        if (completed.empty() || completed.back() != '/') completed += '/';
        for (char c : path) completed += c == '\\' ? '/' : c;
        path = std::move(completed);
    }
    if (has_drive(path)) path[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    return path;
}

int directory_check(std::string_view text, std::string& checked) {
    const std::string path = directory_complete(text);
    if (path.empty()) return disk_msg::kNoDirectory;
    const auto found = platform::find_path_nocase(path);
    struct stat st {};
    if (!found || ::stat(found->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return disk_msg::kNoDirectory;
    if (has_drive(path)) {
        // The DOS form stays as typed, so the drive keeps its meaning for the
        // format screen.
        checked = mmi_with_separator(path);
    } else {
        checked = *found;
        if (checked.empty() || checked.back() != '/') checked += '/';
    }
    return 0;
}

int file_exists_check(int mode, std::string_view path) {
    const bool exists = platform::find_path_nocase(path).has_value();
    if (mode == 1 && exists) return disk_msg::kFileExists;
    if (mode == 0 && !exists) return disk_msg::kFileMissing;
    return 0;
}

int data_file_copy(std::string_view source, std::string_view target) {
    const auto from = resolve(source);
    const auto to = resolve(target);
    if (!from || !to) return disk_msg::kCopyFailed;
    if (same_file(*from, *to)) return disk_msg::kSameFile;

    std::FILE* in = std::fopen(from->c_str(), "rb");
    if (!in) return disk_msg::kCopyFailed;

    // The copy goes to a temporary file beside the target, which then takes
    // the target's place: an existing file is never left half written.
    const auto copy_blocks = [in](int fd) {
        std::array<char, 512> block{};
        for (;;) {
            const std::size_t n = std::fread(block.data(), 1, block.size(), in);
            if (n > 0 && !platform::write_all(fd, std::string_view(block.data(), n))) return false;
            if (n < block.size()) {
                if (!std::ferror(in)) return true;
                errno = 0;  // a fault of the source, not of the target
                return false;
            }
        }
    };
    const platform::WriteError error = platform::write_file_atomically(*to, copy_blocks, *from);
    std::fclose(in);
    return write_msg::message_for(error, disk_msg::kCopyFailed);
}

bool same_data_file(std::string_view a, std::string_view b) {
    const auto first = resolve(a);
    const auto second = resolve(b);
    return first && second && same_file(*first, *second);
}

namespace {

// 326 for the faults of a delete that mean the file is write-protected (the
// file itself, its directory, or a read-only disk), else 306.
int delete_fault(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS: return write_msg::kNotPermitted;
        default: return disk_msg::kDeleteFailed;
    }
}

}  // namespace

int data_file_delete_check(std::string_view path) {
    const auto found = platform::find_path_nocase(path);
    if (!found) return disk_msg::kDeleteFailed;
    // A file its owner has write-protected stays, as Save keeps it, although
    // removing it needs only the directory's permission.
    if (::faccessat(AT_FDCWD, found->c_str(), W_OK, AT_EACCESS) != 0) return delete_fault(errno);
    const std::size_t cut = found->find_last_of('/');
    const std::string directory = cut == std::string::npos ? "." : cut == 0 ? "/" : found->substr(0, cut);
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return delete_fault(errno);
    return 0;
}

int data_file_delete(std::string_view path) {
    if (const int refused = data_file_delete_check(path)) return refused;
    const auto found = platform::find_path_nocase(path);
    if (!found || ::unlink(found->c_str()) != 0) return found ? delete_fault(errno) : disk_msg::kDeleteFailed;
    return 0;
}

bool file_list(std::string_view directory, FileList kind, std::vector<std::string>& names) {
    names.clear();
    const auto found = platform::find_path_nocase(directory);
    if (!found) return false;
    DIR* dir = ::opendir(found->c_str());
    if (!dir) return false;
    std::string base = *found;
    if (base.empty() || base.back() != '/') base += '/';
    const char separator = !directory.empty() && directory.back() == '\\' ? '\\' : '/';
    while (const dirent* entry = ::readdir(dir)) {
        const std::string host_name(entry->d_name);
        if (host_name.empty() || host_name.front() == '.') continue;
        struct stat st {};
        if (::stat((base + host_name).c_str(), &st) != 0) continue;
        // Listed as the program shows it; the name shown finds the file again.
        std::string name = platform::host_name_to_cp437(host_name);
        if (kind == FileList::DataFiles) {
            if (S_ISREG(st.st_mode) && ends_with_extension(name)) names.push_back(std::move(name));
        } else if (S_ISDIR(st.st_mode)) {
            names.push_back(name + separator);
        } else {
            names.push_back(std::move(name));
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), less_by_name);
    return true;
}

char path_drive(std::string_view path) {
    if (!has_drive(path)) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}
