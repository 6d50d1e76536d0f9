#pragma once
// One line on standard error when the program dies of a fault: a run that
// crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL) or aborts (SIGABRT: a failed
// assertion, an exception that nobody caught) says so, instead of ending with
// no word at all, and a driver's output, written line by line, stops there.
//
// The handler only writes the line ("offroad: crashed with SIGSEGV; the run
// ended here") with write(2), puts back the action that was there before
// (the default one, or a sanitizer's report) and lets the signal go on: the
// exit status stays the one of a death by that signal (128 + its number to a
// shell), and a core dump or a sanitizer report still follows.
namespace app {

// Installs the handler for the fatal signals. Call once, early in main.
void installCrashReport();

}  // namespace app
