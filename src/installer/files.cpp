#include "installer/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace installer {

bool replace_file(const std::string& path, const platform::FileFiller& fill, mode_t mode) {
    if (platform::write_file_atomically(path, fill) != platform::WriteError::none) return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::chmod(path.c_str(), mode & 07777 & ~mask) == 0;
}

bool replace_file(const std::string& path, std::string_view bytes, mode_t mode) {
    return replace_file(path, [bytes](int fd) { return platform::write_all(fd, bytes); }, mode);
}

bool copy_file(const std::string& from, const std::string& to) { return platform::copy_file(from, to).ok(); }

MadeDirectory make_directory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return MadeDirectory::created;
    struct stat st;
    if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return MadeDirectory::exists;
    return MadeDirectory::failed;
}

bool make_directories(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        if (make_directory(path.substr(0, at)) == MadeDirectory::failed) return false;
    }
    return true;
}

}  // namespace installer
