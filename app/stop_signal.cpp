#include "app/stop_signal.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace app {

namespace {

// Set from the handler, read by the main thread: the signal may be delivered
// to any of the process's threads (audio, web requests, store checkpoints).
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the stop flag must be safe to set in a signal handler");

// The wake-up pipe: the handler writes one byte, a reader waiting on standard
// input polls the other end as well. Both ends are non-blocking, so the
// handler never waits.
int wakeRead = -1;
int wakeWrite = -1;

// A second stop signal this soon after the first is the same request.
constexpr long long kRepeatNanoseconds = 1'000'000'000LL;

// When the first stop signal arrived (CLOCK_MONOTONIC, in nanoseconds).
std::atomic<long long> firstAt{0};
static_assert(std::atomic<long long>::is_always_lock_free,
              "the signal time must be safe to set in a handler");

long long monotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);  // async-signal-safe
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

extern "C" void onStopSignal(int signal) {
    const int savedErrno = errno;
    const long long now = monotonicNanoseconds();
    int none = 0;
    if (received.compare_exchange_strong(none, signal)) {
        firstAt.store(now);
        if (wakeWrite >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(wakeWrite, "s", 1);
        }
    } else {
        // The same request told twice: `timeout` signals its child and then
        // the child's whole process group, so the game gets one SIGTERM right
        // after the other. Only a signal that comes later ends the run at
        // once. (0: the first one's handler is still running in another thread.)
        const long long first = firstAt.load();
        if (first == 0 || now - first < kRepeatNanoseconds) {
            errno = savedErrno;
            return;
        }
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        ::raise(signal);  // delivered, with the default action, when the handler returns
    }
    errno = savedErrno;
}

}  // namespace

void installStopSignals() {
    // SDL would otherwise turn the signals into an SDL_QUIT event, which a
    // headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: other threads' system calls go on as if nothing happened.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int stopSignal() {
    return received.load(std::memory_order_relaxed);
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default: {
            static char text[32];
            std::snprintf(text, sizeof text, "signal %d", signal);
            return text;
        }
    }
}

StopAwareInput::~StopAwareInput() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

StopAwareInput::int_type StopAwareInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (stopSignal() != 0) return traits_type::eof();
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        const int ready = ::poll(fds, wakeRead >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return traits_type::eof();
        }
        if (fds[0].revents == 0) continue;  // the wake-up pipe: the loop's check ends it
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) readError_ = errno;
        if (n <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace app
