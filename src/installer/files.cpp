#include "installer/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace installer {

namespace {

// Removes `path` when it is a symbolic link, so that what is written there
// next replaces the link instead of the file it points to: a link left in the
// installation directory must not carry a write out of it. False when a link
// stays.
bool remove_link(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace

bool replace_file(const std::string& path, const platform::FileFiller& fill, mode_t mode) {
    if (!remove_link(path)) return false;
    if (platform::write_file_atomically(path, fill) != platform::WriteError::none) return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::chmod(path.c_str(), mode & 07777 & ~mask) == 0;
}

bool replace_file(const std::string& path, std::string_view bytes, mode_t mode) {
    return replace_file(
        path, [bytes](int fd) { return platform::write_all(fd, bytes); }, mode);
}

bool copy_file(const std::string& from, const std::string& to) {
    return remove_link(to) && platform::copy_file(from, to).ok();
}

MadeDirectory make_directory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return MadeDirectory::created;
    struct stat st;
    // Following links, stat accepts a link to a directory as existing.
    if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return MadeDirectory::exists;
    return MadeDirectory::failed;
}

bool make_folders_below(const std::string& base, const std::vector<std::string>& parts) {
    std::string path = base;
    for (const auto& part : parts) {
        path += "/" + part;
        if (!remove_link(path) || make_directory(path) == MadeDirectory::failed) return false;
    }
    return true;
}

}  // namespace installer
