/*
 * Writes and copies files through the platform's atomic write and creates directories, reporting
 * failure by return value. Both the byte form of replace_file and copy_file end in the filler
 * form, which sets the permissions once the content is written.
 */
#include "installer/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace installer {

bool replace_file(const std::string& path, const platform::FileFiller& fill, mode_t mode) {
    if (platform::write_file_atomically(path, fill) != platform::WriteError::none) return false;
    // The umask can only be read by setting it, so it is zero for a moment in the whole process.
    // With 022, mode 0777 becomes 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::chmod(path.c_str(), mode & 07777 & ~mask) == 0;
}

bool replace_file(const std::string& path, std::string_view bytes, mode_t mode) {
    return replace_file(path, [bytes](int fd) { return platform::write_all(fd, bytes); }, mode);
}

bool copy_file(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    ok = ok && replace_file(to, [in](int out) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                // A read interrupted by a signal has delivered nothing and is repeated.
                if (errno == EINTR) continue;
                return false;
            }
            if (!platform::write_all(out, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
        }
    }, st.st_mode);
    ::close(in);
    return ok;
}

MadeDirectory make_directory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return MadeDirectory::created;
    struct stat st;
    // Following links, stat accepts a link to a directory as existing.
    if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return MadeDirectory::exists;
    return MadeDirectory::failed;
}

bool make_directories(const std::string& path) {
    // Starting at 1 skips the root: "/opt/zaf" makes "/opt", then "/opt/zaf".
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        if (make_directory(path.substr(0, at)) == MadeDirectory::failed) return false;
    }
    return true;
}

}  // namespace installer
