#include "installer2/copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace instdun {

namespace {

CopyFault fault_of(int error) {
    switch (error) {
    case ENOENT: case ENOTDIR: return CopyFault::not_found;
    case EACCES: case EPERM: case EROFS: return CopyFault::access_denied;
    case ENOSPC: case EDQUOT: return CopyFault::disk_full;
    default: return CopyFault::other;
    }
}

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

// Fills a temporary file beside `to` and renames it over `to`.
CopyFault replace(const std::string& to, mode_t mode, const std::function<bool(int)>& fill) {
    const auto slash = to.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : to.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? to : to.substr(slash + 1);
    std::string temp = directory + "." + base + ".inst-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fault_of(errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = fill(fd) && ::fchmod(fd, mode & 07777 & ~mask) == 0 && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), to.c_str()) == 0) return CopyFault::none;
    if (ok) error = errno;
    ::unlink(temp.c_str());
    return fault_of(error);
}

}  // namespace

std::string_view fault_text(CopyFault fault) {
    switch (fault) {
    case CopyFault::none: return "";
    case CopyFault::not_found: return "File not found";
    case CopyFault::access_denied: return "Access denied";
    case CopyFault::disk_full: return "Insufficient disk space";
    case CopyFault::other: break;
    }
    return "Read or write error";
}

CopyFault copy_file(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fault_of(errno);
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return CopyFault::not_found;
    }
    const CopyFault fault = replace(to, st.st_mode, [in](int out) {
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
    });
    ::close(in);
    return fault;
}

CopyFault write_file(const std::string& to, std::string_view bytes) {
    return replace(to, 0666, [bytes](int out) { return write_all(out, bytes.data(), bytes.size()); });
}

}  // namespace instdun
