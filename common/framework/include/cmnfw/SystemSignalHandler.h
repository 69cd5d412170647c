// The process's handler of fatal and termination signals, installed once, early, by the entry point.
//  - SIGSEGV, SIGBUS, SIGFPE, SIGQUIT: the call stack goes to the system log, then abort().
//  - SIGTERM, SIGINT: the handler only notes the signal and wakes a pipe; the registered callback then
//    runs on a normal thread, so it may lock, log and allocate freely.
//  - SIGALRM, SIGPIPE, SIGPWR, SIGUSR1, SIGUSR2: ignored (a write to a closed socket fails with EPIPE).
#pragma once

// Stores the callback and the process name (a later call replaces both) and installs the handler on
// the first call. With startSignalThread, a thread of the framework runs the callback; GUI processes
// pass false and watch systemSignalFd() (QSocketNotifier) and call runPendingSignalCallback() on
// their GUI thread.
void registerSystemSignalHandler(void (*callback)(), const char* processName, bool startSignalThread = true);

// Read end of the pipe the handler writes to; -1 before registration.
int systemSignalFd();
// Empties the pipe and, when a termination signal arrived, runs the callback once.
void runPendingSignalCallback();
// Termination signals handled so far (counted when their callback turn has run).
unsigned systemSignalCount();
