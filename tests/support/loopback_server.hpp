#pragma once
// A real HTTP server on 127.0.0.1 for tests, on a port the system picks,
// answering on its own thread. Handlers are added to server() before
// start(). A handler that must never answer while the test runs waits in
// stallUntilStopped(), which the destructor releases before stopping.
//
// httplib's stop() only closes the socket of a server whose listener is
// already running; called before the listener thread got that far it does
// nothing, and the listener then accepts for ever. So start() returns only
// once the server runs, and both start() and the destructor give up after a
// bound with a message instead of hanging the test.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
public:
    // Longest wait for the listener to start or to end.
    static constexpr std::chrono::seconds kBound{20};

    LoopbackServer() { server_.set_keep_alive_max_count(1); }  // one request per connection: no idle workers
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        if (!thread_.joinable()) return;
        if (server_.is_running()) server_.stop();
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (!listenerEnded_) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "loopback server on port %d did not stop within %lld s\n", port_,
                             static_cast<long long>(kBound.count()));
                std::abort();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_.join();
    }

    httplib::Server& server() { return server_; }

    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the loopback server could not bind a port on 127.0.0.1");
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            listenerEnded_ = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (!server_.is_running()) {
            if (listenerEnded_) throw std::runtime_error("the loopback server's listener ended at start");
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the loopback server's listener did not start within 20 s");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Blocks a handler (with the lock held) until the server stops or `limit` passes.
    void stallUntilStopped(std::unique_lock<std::mutex>& lock, std::chrono::seconds limit) {
        released_.wait_for(lock, limit, [this] { return stopping_; });
    }
    std::mutex& mutex() { return mutex_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> listenerEnded_{false};
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

}  // namespace testsupport
