#include "app/crash_report.hpp"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace app {

namespace {

struct Fatal {
    int signal;
    const char* line;
    struct sigaction previous;
};

// Each line whole, made before any crash: the handler formats nothing.
Fatal fatal[] = {
    {SIGSEGV, "offroad: crashed with SIGSEGV; the run ended here\n", {}},
    {SIGBUS, "offroad: crashed with SIGBUS; the run ended here\n", {}},
    {SIGFPE, "offroad: crashed with SIGFPE; the run ended here\n", {}},
    {SIGILL, "offroad: crashed with SIGILL; the run ended here\n", {}},
    {SIGABRT, "offroad: aborted (SIGABRT); the run ended here\n", {}},
};

extern "C" void onFatalSignal(int signal) {
    for (Fatal& f : fatal) {
        if (f.signal != signal) continue;
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, f.line, std::strlen(f.line));
        sigaction(signal, &f.previous, nullptr);
        break;
    }
    // Delivered once this handler returns (the signal is blocked while it
    // runs): a fault raised by an instruction faults again under the action
    // put back, and a signal sent from outside ends the process the same way.
    ::raise(signal);
}

}  // namespace

void installCrashReport() {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (Fatal& f : fatal) sigaction(f.signal, &action, &f.previous);
}

}  // namespace app
