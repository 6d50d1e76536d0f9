#pragma once
// A fine-grained busy handler for SQLite connections on the frame path.
//
// SQLite's own busy timeout sleeps 1, 2, 5, 10 ms ... between its tries, so a
// lock that another connection holds for 0.3 ms costs the waiter 1 to 3 ms.
// This one retries every 50 µs until `timeout` has passed since the first try
// of the current wait.
#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace eng::store_detail {

class FineBusyWait {
public:
    // `this` must outlive the connection or the next busy handler set on it.
    void install(sqlite3* db, std::chrono::microseconds timeout) {
        timeout_ = timeout;
        sqlite3_busy_handler(db, &FineBusyWait::retry, this);
    }

private:
    static int retry(void* self, int count) {
        auto* w = static_cast<FineBusyWait*>(self);
        const auto now = std::chrono::steady_clock::now();
        if (count == 0) w->start_ = now;
        if (now - w->start_ >= w->timeout_) return 0;  // give up: SQLITE_BUSY
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        return 1;
    }

    std::chrono::microseconds timeout_{0};
    std::chrono::steady_clock::time_point start_;
};

}  // namespace eng::store_detail
