#include "installer/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace installer {

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool replace_file(const std::string& path, const Filler& fill, mode_t mode) {
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = directory + "." + base + ".inst-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = fill(fd) && ::fchmod(fd, mode & 07777 & ~mask) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

bool replace_file(const std::string& path, const std::string& bytes, mode_t mode) {
    return replace_file(path, [&](int fd) { return write_all(fd, bytes.data(), bytes.size()); }, mode);
}

bool copy_file(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        errno = EISDIR;
        return false;
    }
    const bool ok = replace_file(to, [&](int out) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (!write_all(out, buffer, static_cast<std::size_t>(n))) return false;
        }
    }, st.st_mode);
    const int saved = errno;
    ::close(in);
    errno = saved;
    return ok;
}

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
