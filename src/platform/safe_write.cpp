/*
 * Replaces files by filling a temporary file beside the target and renaming it over the target
 * once its data is on the disk. write_file_atomically resolves links, refuses unsuitable targets,
 * clears stale temporaries, then hands the open descriptor to a filler; copy_file and the overload
 * for ready bytes both go through it. A Temporary object closes and unlinks on an early return
 * until keep is called after the rename. The name of the file being filled is also held in a
 * global buffer with a flag, so that a signal handler can unlink it. Failures travel as errno and
 * become WriteError kinds.
 */
#include "platform/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <csignal>
#include <cstring>
#include <random>

#include "platform/signals.h"

namespace platform {

namespace {

// temporary_prefix writes this marker and temporary_owner looks for it, so both must go on using
// the same text.
constexpr std::string_view kTempMarker = ".zaftmp-";
// temporary_owner demands exactly this many characters after the pid, so a name of another length
// is not recognised for removal.
constexpr int kRandomLength = 6;
constexpr int kMaxLinks = 40;
// A live writer holds its temporary file for milliseconds; one older than
// this belongs to a writer that is stuck or gone (or to a reused pid).
constexpr std::time_t kStaleSeconds = 60;

// Groups errno values by what the user can do about them. A value without a case of its own, such
// as EIO, becomes other.
WriteError from_errno(int error) {
    switch (error) {
        case 0: return WriteError::none;
        case ENOENT:
        case ENOTDIR: return WriteError::no_directory;
        case EISDIR: return WriteError::is_directory;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return WriteError::not_permitted;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return WriteError::disk_full;
        default: return WriteError::other;
    }
}

// Purely textual: "/data/WORKS.ZAF" gives "/data", "/WORKS.ZAF" gives "/", and a bare "WORKS.ZAF"
// gives ".", so the result can always be opened as a directory name.
std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The letters need not be unique: write_file_atomically creates the file with O_EXCL and draws
// again when the name is taken. Each thread seeds its own engine at its first call.
std::string random_letters() {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 engine{std::random_device{}() ^ static_cast<unsigned>(::getpid()) ^
                                     static_cast<unsigned>(std::time(nullptr))};
    // Both bounds are inclusive, so the 62 letters and digits are picked by 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string out;
    for (int i = 0; i < kRandomLength; ++i) out += letters[pick(engine)];
    return out;
}

// The pid in a name ".BASE.zaftmp-PID-XXXXXX", or 0 when the name is not one
// of ours.
pid_t temporary_owner(std::string_view name) {
    // Strict on purpose, since a non-zero result lets remove_stale_temporaries delete the file. In
    // ".WORKS.ZAF.zaftmp-4312-aB3xY9" the marker starts at 10, the rest is "4312-aB3xY9", its dash
    // is at 4, and 11 - 4 - 1 leaves the 6 random characters: the result is 4312.
    if (name.size() < 2 || name.front() != '.') return 0;
    // The last marker counts, because the base name itself may contain the same text.
    const auto marker = name.rfind(kTempMarker);
    if (marker == std::string_view::npos || marker == 0) return 0;
    std::string_view rest = name.substr(marker + kTempMarker.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10) return 0;
    if (rest.size() - dash - 1 != static_cast<std::size_t>(kRandomLength)) return 0;
    long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : rest.substr(dash + 1)) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return 0;
    }
    // Ten digits can exceed a pid_t, so the value is checked against INT_MAX before the cast. Zero
    // is refused too, as it already means that the name is not ours.
    if (pid <= 0 || pid > INT_MAX) return 0;
    return static_cast<pid_t>(pid);
}

// The temporary file being filled, for the signal handlers: the path is
// written first and only then marked as set, and the mark is cleared once
// the file is renamed or removed.
char g_open_temporary[PATH_MAX];
// A volatile sig_atomic_t is a type that a signal handler may read while the main program changes
// it.
volatile std::sig_atomic_t g_open_temporary_set = 0;

void note_open_temporary(const std::string& path) {
    // Cleared before the copy, so that a signal arriving in the middle never unlinks a
    // half-written name. A path too long for the buffer stays unmarked, and a signal then removes
    // nothing.
    g_open_temporary_set = 0;
    if (path.empty() || path.size() >= sizeof g_open_temporary) return;
    std::memcpy(g_open_temporary, path.c_str(), path.size() + 1);
    g_open_temporary_set = 1;
}

// Removes the file, then raises the signal again with its default action, so that the parent
// process sees an end by SIGINT and not an ordinary exit.
extern "C" void on_ending_sigint(int sig) {
    remove_own_temporary();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Signal 0 sends nothing and only tests for the process. EPERM means that it runs under another
// user, so only ESRCH counts as gone.
bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Closes a descriptor and removes the temporary file unless it was handed on.
class Temporary {
public:
    Temporary(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~Temporary() {
        // After close() the descriptor is -1, which prevents a second close of a number that may
        // since have been given to another file.
        if (fd_ >= 0) ::close(fd_);
        // The flag falls only after the unlink, so a signal in between still finds the name;
        // unlinking it twice does no harm.
        if (!path_.empty()) ::unlink(path_.c_str());
        g_open_temporary_set = 0;
    }
    // A copy would close the same descriptor and unlink the same name a second time.
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closes the file; errno of a failed close.
    int close() {
        const int result = ::close(fd_);
        // Reset even when the close failed: on Linux the descriptor is released all the same and
        // must not be closed again.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    // To be called once the rename has succeeded. The temporary name no longer exists then, and
    // the destructor has nothing left to remove.
    void keep() {
        path_.clear();
        g_open_temporary_set = 0;
    }

private:
    int fd_;
    std::string path_;
};

// Flushes the directory entry, without which the rename itself might not survive a power failure.
// It is best effort: the new file is already in place, so a failure here is not reported.
void sync_directory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string_view write_error_text(WriteError error) {
    switch (error) {
        case WriteError::none: return "no error";
        case WriteError::no_directory: return "directory not found";
        case WriteError::is_directory: return "is a directory";
        case WriteError::not_permitted: return "permission denied";
        case WriteError::disk_full: return "disk full";
        case WriteError::same_as_input: return "the output is the input";
        case WriteError::other: break;
    }
    return "cannot be written";
}

CopyResult copy_file(const std::string& from, const std::string& to) {
    CopyResult result;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        // Any open error other than a refused permission counts as a missing source.
        result.source = errno == EACCES || errno == EPERM ? CopyResult::Source::not_permitted
                                                          : CopyResult::Source::missing;
        return result;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        result.source = CopyResult::Source::missing;
        return result;
    }
    // The source is streamed in pieces of 64 KiB into the temporary file. A failed read returns
    // false with errno set, so the write is abandoned and the old target stays as it was.
    result.written = write_file_atomically(to, [in](int out) {
        std::array<char, 65536> buffer;
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n == 0) return true;
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (!write_all(out, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return false;
        }
    });
    ::close(in);
    if (result.written == WriteError::none) {
        // The umask can be read only by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A new target starts with at most 0666 and an existing one keeps its old bits, so the
        // source's bits are set here. A source of 0775 under a umask of 022 gives 0755.
        result.mode_kept = ::chmod(to.c_str(), st.st_mode & 07777 & ~mask) == 0;
    }
    return result;
}

bool write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write that takes nothing sets no errno. ENOSPC is supplied so that callers report
            // a full disk and do not loop for ever.
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// False when either path cannot be examined, so a target that does not exist yet never equals the
// input.
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::string follow_links(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        // A path that does not exist also ends the search. A link to a missing file therefore
        // yields that file's path, and the write creates it there.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::array<char, PATH_MAX> buffer{};
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (length <= 0) return current;
        std::string target(buffer.data(), static_cast<std::size_t>(length));
        // A relative target counts from the link's own directory: "/a/b/link" pointing to
        // "../c/X.ZAF" becomes "/a/b/../c/X.ZAF".
        if (target.front() != '/') {
            const auto slash = current.rfind('/');
            if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
        }
        current = std::move(target);
    }
    return {};
}

void remove_own_temporary() {
    // Does nothing but test the flag and call unlink, which is allowed inside a signal handler.
    if (g_open_temporary_set) ::unlink(g_open_temporary);
}

void remove_temporary_on_ending_signals() {
    add_restore_hook(remove_own_temporary);
    // SIGINT is no restore signal: the programs that ask for a break take it
    // themselves; otherwise it ends the process as before, the file removed.
    struct sigaction old {};
    // An ignored SIGINT stays ignored, as for a job started in the background by a shell.
    if (::sigaction(SIGINT, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = on_ending_sigint;
    sigemptyset(&action.sa_mask);
    // The default action is restored on entry and the signal is not blocked, so the raise in the
    // handler ends the process at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(SIGINT, &action, nullptr);
}

// "WORKS.ZAF" gives ".WORKS.ZAF.zaftmp-"; temporary_owner relies on the leading dot.
std::string temporary_prefix(std::string_view base) {
    std::string prefix = ".";
    prefix += base;
    prefix += kTempMarker;
    return prefix;
}

void remove_stale_temporaries(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const pid_t owner = temporary_owner(name);
        if (owner == 0) continue;
        struct stat st {};
        // A link or directory that happens to bear such a name is left alone.
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool old = now - st.st_mtime > kStaleSeconds;
        // Age alone is enough even when the pid is running, since it may have been reused. A file
        // with this process's own pid can go only by age.
        if (old || (owner != ::getpid() && process_gone(owner))) ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

WriteError write_file_atomically(const std::string& path, const FileFiller& fill, const std::string& input) {
    if (path.empty()) return WriteError::no_directory;
    // A trailing slash can only name a directory, so there is no file to replace.
    if (path.back() == '/') {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? WriteError::is_directory : WriteError::no_directory;
    }
    // Renaming over the link would replace the link itself, so the work is done on the file behind
    // it.
    const std::string target = follow_links(path);
    if (target.empty()) return WriteError::other;
    const std::string directory = directory_of(target);

    struct stat dir_st {};
    if (::stat(directory.c_str(), &dir_st) != 0 || !S_ISDIR(dir_st.st_mode)) return WriteError::no_directory;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return WriteError::is_directory;
        if (!input.empty() && same_file(input, target)) return WriteError::same_as_input;
        // A rename would put an ordinary file in the place of a device or a pipe.
        if (!S_ISREG(old.st_mode)) return WriteError::other;
        // Renaming over a file needs only the directory's permission; a file
        // its owner has write-protected is kept all the same, as a program
        // opening it for writing would have to.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return from_errno(errno);
    }
    // Creating and renaming entries needs write and search permission on the directory, tested
    // with the effective user id as the kernel will.
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return from_errno(errno);

    remove_stale_temporaries(directory);

    // The temporary file shares the target's directory because rename cannot cross file systems.
    const std::string prefix = (directory == "/" ? directory : directory + "/") + temporary_prefix(base_of(target)) +
                               std::to_string(::getpid()) + "-";
    int fd = -1;
    std::string temp;
    // Only a name that is already taken is tried again with new letters; another error ends the
    // write at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + random_letters();
        // Noted before it is made, so that an ending signal between the two
        // leaves nothing behind (removing a name not yet made does no harm).
        note_open_temporary(temp);
        // 0600 for a file whose mode is set afterwards; else the usual mode less the umask.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        // On EEXIST the name belongs to someone else's file, which the signal handler must not
        // remove.
        if (fd < 0) g_open_temporary_set = 0;
        if (fd < 0 && errno != EEXIST) return from_errno(errno);
    }
    if (fd < 0) return WriteError::other;
    // From here each early return closes and unlinks the temporary file, after its error has been
    // taken from errno.
    Temporary file(fd, temp);

    // A filler may fail without setting errno; clearing it first keeps an older error from being
    // reported as the cause.
    errno = 0;
    if (!fill(file.fd())) return errno == 0 ? WriteError::other : from_errno(errno);
    if (exists) {
        // The owner and group stay where the user may give them (the superuser
        // writing another user's file); the mode bits stay in any case.
        [[maybe_unused]] const int kept_as_writers_own = ::fchown(file.fd(), old.st_uid, old.st_gid);
        // Comes after fchown, because a change of owner can clear the set-user-id and set-group-id
        // bits.
        if (::fchmod(file.fd(), old.st_mode & 07777) != 0) return from_errno(errno);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(file.fd()) != 0) return from_errno(errno);
    // Some file systems report a failed write only at close, so this is checked while the old file
    // is still in place.
    if (const int error = file.close()) return from_errno(error);
    if (::rename(file.path().c_str(), target.c_str()) != 0) return from_errno(errno);
    file.keep();
    sync_directory(directory);
    return WriteError::none;
}

WriteError write_file_atomically(const std::string& path, std::string_view bytes, const std::string& input) {
    return write_file_atomically(
        path, [bytes](int fd) { return write_all(fd, bytes); }, input);
}

}  // namespace platform
