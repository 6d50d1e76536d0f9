#pragma once
// Stopping a run from outside (SIGTERM from `timeout` or CI, SIGINT from
// Ctrl+C). The handler only records the signal and wakes a reader waiting on
// standard input; the frame loops look at stopSignal() after every frame and
// end the run the way a quit does, so the store commits and the program
// returns 128 + the signal's number (143 for SIGTERM, 130 for SIGINT).
//
// A second signal ends the process at once (their default action), for a run
// that is stuck inside a single frame; one that comes within a second of the
// first is the same request told twice and changes nothing: `timeout` sends
// its signal to the child and then to the child's process group, so a driven
// run stopped by a time bound gets two SIGTERMs at once, and the second one
// used to kill it before it saved, printed the result of its command in
// progress or said why it stopped.
#include <streambuf>

namespace app {

// Installs the handler for SIGTERM and SIGINT and tells SDL to install none
// of its own (SDL_HINT_NO_SIGNAL_HANDLERS). Call before SDL starts.
void installStopSignals();

// 0 until a stop signal arrived, then that signal's number.
int stopSignal();

// "SIGTERM", "SIGINT" or "signal N".
const char* signalName(int signal);

// The automation driver's input (standard input, a file, a pipe): reads the
// file descriptor, and ends as at end of file once a stop signal arrives,
// also while a read is waiting for a line that never comes.
class StopAwareInput : public std::streambuf {
public:
    // Closes `fd` at the end when `owned`.
    StopAwareInput(int fd, bool owned) : fd_(fd), owned_(owned) {}
    ~StopAwareInput() override;
    StopAwareInput(const StopAwareInput&) = delete;
    StopAwareInput& operator=(const StopAwareInput&) = delete;

    // The errno of a read that failed (a folder, an I/O error); 0 when the
    // input ended normally or was stopped.
    int readError() const { return readError_; }

protected:
    int_type underflow() override;

private:
    int fd_;
    bool owned_;
    int readError_ = 0;
    char buffer_[4096];
};

}  // namespace app
