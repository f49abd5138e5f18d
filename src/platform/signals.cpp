#include "platform/signals.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t break_requested = 0;
BreakHandler current_break = nullptr;

constexpr std::size_t kMaxHooks = 8;
std::array<std::atomic<RestoreHook>, kMaxHooks> hooks{};
bool fatal_installed = false;

constexpr std::array<int, 8> kFatalSignals = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,
                                              SIGBUS,  SIGFPE,  SIGILL,  SIGABRT};

extern "C" void on_sigint(int) { break_requested = 1; }

extern "C" void on_fatal_signal(int sig) {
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
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN &&
            (sig == SIGHUP || sig == SIGTERM || sig == SIGQUIT))
            continue;
        ::sigaction(sig, &action, nullptr);
    }
}

}  // namespace

void set_break_handler(BreakHandler handler) {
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
    current_break = handler;
    ::sigaction(SIGINT, &action, nullptr);
}

BreakHandler break_handler() { return current_break; }

bool break_pending() { return break_requested != 0; }

bool poll_break() {
    if (!break_requested) return false;
    break_requested = 0;
    BreakHandler handler = current_break;
    if (!handler) return false;
    handler();
    return true;
}

bool add_restore_hook(RestoreHook hook) {
    if (!hook) return false;
    for (auto& slot : hooks) {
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
