/*
 * Runs a step in a forked child and brings its int result back through a pipe, which an exit
 * status could not carry whole. The child works on a copy of memory, so the returned value is all
 * the parent sees of changes the step makes to variables.
 */
#include "other_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace test_support {

namespace {

bool drop_to_nobody() {
    const passwd* pw = ::getpwnam("nobody");
    const uid_t uid = pw ? pw->pw_uid : 65534;
    const group* gr = ::getgrnam("nogroup");
    const gid_t gid = gr ? gr->gr_gid : (pw ? pw->pw_gid : 65534);
    // Groups go first and the user last: once the user is no longer root, the process may not
    // change its groups.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0 &&
           ::geteuid() == uid;
}

}  // namespace

int as_unprivileged_user(const std::function<int()>& step) {
    int ends[2];
    if (::pipe(ends) != 0) return kStepNotRun;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return kStepNotRun;
    }
    if (pid == 0) {
        ::close(ends[0]);
        int result = kStepNotRun;
        if (::geteuid() != 0 || drop_to_nobody()) result = step();
        [[maybe_unused]] const ssize_t sent = ::write(ends[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(ends[1]);
    int result = kStepNotRun;
    ssize_t got = 0;
    do {
        got = ::read(ends[0], &result, sizeof result);
    } while (got < 0 && errno == EINTR);
    // A child that died before writing leaves the pipe at its end, and read gives 0.
    if (got != static_cast<ssize_t>(sizeof result)) result = kStepNotRun;
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return result;
}

std::string unprivileged_command_prefix() {
    return ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
}

}  // namespace test_support
