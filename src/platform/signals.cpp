/*
 * Turns signals into flags that ordinary code picks up later, and runs registered hooks when a
 * signal is about to end the process. For a deferred signal the handler sets a flag and writes a
 * byte to a pipe, so that a poll() on the read end returns; poll_break() then consumes the SIGINT
 * flag, and end_requested() reports the ending one. Otherwise a fatal signal empties the hook
 * slots from last to first and is raised again with its default action. The pipe has to be opened
 * from ordinary code beforehand, because signal_wake() does nothing without it.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t break_requested = 0;
volatile std::sig_atomic_t end_requests_on = 0;
volatile std::sig_atomic_t end_request = 0;
BreakHandler current_break = nullptr;

constexpr std::size_t kMaxHooks = 8;
// A null slot is free. The slots are atomic because a signal may arrive while a hook is being
// added or removed.
std::array<std::atomic<RestoreHook>, kMaxHooks> hooks{};
bool fatal_installed = false;

// Every catchable signal whose default action ends the process.
constexpr std::array kFatalSignals = {SIGTERM,
                                      SIGHUP,
                                      SIGQUIT,
                                      SIGSEGV,
                                      SIGBUS,
                                      SIGFPE,
                                      SIGILL,
                                      SIGABRT,
                                      SIGUSR1,
                                      SIGUSR2,
                                      SIGPIPE,
                                      SIGALRM,
                                      SIGXCPU,
                                      SIGXFSZ,
                                      SIGVTALRM,
                                      SIGPROF,
                                      SIGSYS,
                                      SIGTRAP,
                                      SIGSTKFLT};

int wake_fds[2] = {-1, -1};

void open_wake() {
    if (wake_fds[0] >= 0) return;
    // Non-blocking at both ends: a write from a handler cannot hang on a full pipe, and the drain
    // loop stops once the pipe is empty.
    if (::pipe2(wake_fds, O_CLOEXEC | O_NONBLOCK) != 0) wake_fds[0] = wake_fds[1] = -1;
}

extern "C" void on_sigint(int) {
    break_requested = 1;
    signal_wake();
}

extern "C" void on_fatal_signal(int sig);

// The first SIGTERM or SIGHUP asks the program to end; the handler stays for
// a second one.
bool take_end_request(int sig) {
    // Once a request is recorded, either signal falls through to the hooks: SIGTERM followed by
    // SIGHUP ends the process.
    if ((sig != SIGTERM && sig != SIGHUP) || !end_requests_on || end_request) return false;
    end_request = 1;
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND put the default action back when this signal was delivered, so without
    // installing the handler again a second one would end the process with no hook run. SA_NODEFER
    // leaves the signal unblocked in the handler, so the raise() there takes effect at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(sig, &action, nullptr);
    signal_wake();
    return true;
}

extern "C" void on_fatal_signal(int sig) {
    if (take_end_request(sig)) return;
    // Each hook runs at most once, even if it faults and the signal comes again.
    for (std::size_t i = kMaxHooks; i-- > 0;) {
        RestoreHook hook = hooks[i].exchange(nullptr);
        if (hook) hook();
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void install_fatal_handlers() {
    if (fatal_installed) return;
    fatal_installed = true;
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : kFatalSignals) {
        // A signal ignored by the parent (nohup) stays ignored.
        struct sigaction old {};
        // The crash signals are taken over even when the parent ignored them.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN && sig != SIGSEGV && sig != SIGBUS &&
            sig != SIGFPE && sig != SIGILL && sig != SIGABRT && sig != SIGTRAP && sig != SIGSYS)
            continue;
        ::sigaction(sig, &action, nullptr);
    }
}

}  // namespace

int signal_wake_fd() {
    open_wake();
    return wake_fds[0];
}

void signal_wake() {
    if (wake_fds[1] < 0) return;
    // A handler may interrupt code between a failing call and its look at errno, so the write must
    // not change it.
    const int saved = errno;
    char c = 1;
    // A full pipe is awake already.
    [[maybe_unused]] ssize_t n = ::write(wake_fds[1], &c, 1);
    errno = saved;
}

void drain_signal_wake() {
    if (wake_fds[0] < 0) return;
    char buf[64];
    while (::read(wake_fds[0], buf, sizeof buf) > 0) {}
}

void set_break_handler(BreakHandler handler) {
    open_wake();
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    if (handler) {
        action.sa_handler = on_sigint;
        // No SA_RESTART: a waiting poll() returns so that the break runs soon.
        action.sa_flags = 0;
    } else {
        action.sa_handler = SIG_IGN;
        break_requested = 0;
    }
    // Set before SIGINT is directed to on_sigint, so a request recorded from then on finds its
    // handler.
    current_break = handler;
    ::sigaction(SIGINT, &action, nullptr);
}

BreakHandler break_handler() { return current_break; }

bool break_pending() { return break_requested != 0; }

bool poll_break() {
    if (!break_requested) return false;
    // Cleared before the handler runs, so that a SIGINT arriving meanwhile is kept for the next
    // poll. Several that came before this poll give one run.
    break_requested = 0;
    BreakHandler handler = current_break;
    if (!handler) return false;
    handler();
    return true;
}

void set_end_requests(bool on) {
    open_wake();
    end_requests_on = on ? 1 : 0;
    // Drops a recorded request too, so switching the requests on again starts afresh.
    if (!on) end_request = 0;
}

bool end_requested() { return end_request != 0; }

bool add_restore_hook(RestoreHook hook) {
    if (!hook) return false;
    for (auto& slot : hooks) {
        // Reset for each slot, since a failed exchange overwrites it with the slot's content. The
        // first free slot is taken, so a removal changes the order: with A, B, C in slots 0 to 2,
        // removing A and adding D puts D in slot 0, where it runs last.
        RestoreHook expected = nullptr;
        if (slot.compare_exchange_strong(expected, hook)) {
            install_fatal_handlers();
            return true;
        }
    }
    return false;
}

void remove_restore_hook(RestoreHook hook) {
    for (auto& slot : hooks) {
        RestoreHook expected = hook;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

}  // namespace platform
