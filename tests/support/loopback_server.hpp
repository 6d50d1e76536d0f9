#pragma once
// A real HTTP server on 127.0.0.1 for tests, on a port the system picks,
// answering on its own thread. Handlers are added to server() before
// start(). A handler that must never answer while the test runs waits in
// stallUntilStopped(), which the destructor releases before stopping.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
public:
    LoopbackServer() { server_.set_keep_alive_max_count(1); }  // one request per connection: no idle workers
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    httplib::Server& server() { return server_; }

    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Blocks a handler (with the lock held) until the server stops or `limit` passes.
    void stallUntilStopped(std::unique_lock<std::mutex>& lock, std::chrono::seconds limit) {
        released_.wait_for(lock, limit, [this] { return stopping_; });
    }
    std::mutex& mutex() { return mutex_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

}  // namespace testsupport
