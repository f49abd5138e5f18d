/*
 * Carries out the file writes of the installation and reduces their outcomes to the few faults the
 * user is told about. Both copy_file and write_file go through platform::write_file_atomically and
 * turn its result into a CopyFault with fault_of; fault_text then words it.
 */
#include "installer2/copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/safe_write.h"

namespace instdun {

namespace {

// A target that is a directory counts as access denied; same_as_input and other share the general
// read or write error.
CopyFault fault_of(platform::WriteError error) {
    switch (error) {
    case platform::WriteError::none: return CopyFault::none;
    case platform::WriteError::no_directory: return CopyFault::not_found;
    case platform::WriteError::is_directory:
    case platform::WriteError::not_permitted: return CopyFault::access_denied;
    case platform::WriteError::disk_full: return CopyFault::disk_full;
    case platform::WriteError::same_as_input:
    case platform::WriteError::other: break;
    }
    return CopyFault::other;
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
    if (in < 0) return errno == EACCES || errno == EPERM ? CopyFault::access_denied : CopyFault::not_found;
    struct stat st;
    // The check is made on the open descriptor, so the type and the mode used later belong to the
    // very file being read.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return CopyFault::not_found;
    }
    const CopyFault fault = fault_of(platform::write_file_atomically(to, [in](int out) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                // A read interrupted by a signal is repeated; another read error returns false and
                // ends the copy.
                if (errno == EINTR) continue;
                return false;
            }
            if (!platform::write_all(out, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
        }
    }));
    ::close(in);
    // The programs of the package keep their execute bits.
    if (fault == CopyFault::none) {
        // The mask can only be read by setting it, so it is put back at once. With mask 022 a
        // source of 0777 arrives as 0755.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(to.c_str(), st.st_mode & 07777 & ~mask);
    }
    return fault;
}

CopyFault write_file(const std::string& to, std::string_view bytes) {
    return fault_of(platform::write_file_atomically(to, bytes));
}

}  // namespace instdun
