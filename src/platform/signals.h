// Signals. SIGINT (Ctrl-C from outside, since the terminal runs raw) asks for
// the break handler: the signal only records the request, and the program runs
// the handler at its next poll_break(), outside the signal, because the handler
// draws on the screen. SIGTERM, SIGHUP and the crash signals run the
// registered restore hooks (async-signal-safe code only, such as giving the
// terminal back) and then take the signal's default action.
#pragma once

namespace platform {

using BreakHandler = void (*)();

// nullptr ignores SIGINT (and drops a request not yet run); otherwise SIGINT
// requests `handler`.
void set_break_handler(BreakHandler handler);
BreakHandler break_handler();
// Runs the break handler once if a SIGINT came since the last poll; returns
// whether it ran. Called by the key wait between keys.
bool poll_break();
// Whether a SIGINT is waiting to be handled.
bool break_pending();

// The wake-up of waits: SIGINT and the other signals the program handles
// (a change of terminal size) make the read end readable, so that one poll()
// sleeps until a key or a signal comes. -1 when there is none.
int signal_wake_fd();
// Async-signal-safe: makes the wake-up readable.
void signal_wake();
// Empties the wake-up after a wait saw it.
void drain_signal_wake();

// With ending requests on, the first SIGTERM or SIGHUP only records that the
// program is asked to end and wakes the waits, so that the program ends at
// its next key read, outside the signal, and may keep its data first; a
// second one ends the process as below.
void set_end_requests(bool on);
bool end_requested();

using RestoreHook = void (*)();
// Registers a hook for the signals whose default action ends the process:
// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU,
// SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGSTKFLT and the crash signals
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT (installed with the first hook). The hook registered last
// runs first (while none has been removed), each at most once. Returns false
// when the list is full (8 hooks).
bool add_restore_hook(RestoreHook hook);
void remove_restore_hook(RestoreHook hook);

}  // namespace platform
