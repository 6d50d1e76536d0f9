#pragma once
// The analytics client: a local JSON-lines file, "analytics.jsonl" in the
// persistent data folder, one line per record:
//
//   {"time":"2026-12-24T13:05:00Z","type":"analytics_file","key":"..."}   (once, first)
//   {"time":...,"type":"session_start"}
//   {"time":...,"type":"event","name":"GameFail v 1.4"}
//   {"time":...,"type":"timed_event_start","name":"GameplayStart Session"}
//   {"time":...,"type":"timed_event_end","name":"GameplayStart Session","seconds":12.5}
//   {"time":...,"type":"session_end","seconds":300.2}
//
// Records are kept in memory and appended to the file once per frame, at the
// frame's end, so logging an event costs a frame nothing but a string; the
// session ends (and the buffer is written) when the engine goes. Names are
// JSON-escaped, so outside text cannot forge a line. Without a persistent
// data folder (tests on a memory store) nothing is written. A file that
// cannot be written, or is a symbolic link (never followed), is logged once
// and the records are dropped. The sender's key is written once, in the
// file's first line, never in the records.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_service.hpp"

namespace eng {
class Engine;
}

namespace game {

class Analytics : public eng::EngineService {
public:
    explicit Analytics(eng::Engine& engine);
    ~Analytics() override;

    static Analytics& of(eng::Engine& engine);
    static Analytics& current();

    void startSession(std::string_view key);
    void endSession();
    bool sessionStarted() const { return sessionStarted_; }
    void logEvent(std::string_view name);
    // A timed event: begun, then ended with its duration (real seconds). An
    // end without a begin is written without a duration.
    void beginTimedEvent(std::string_view name);
    void endTimedEvent(std::string_view name);

    // Writes the buffered records now.
    void flush();
    std::filesystem::path file() const;
    // Records written or waiting, for tests.
    std::size_t recordCount() const { return records_; }

    void onFrameEnd(eng::Engine& engine) override;

    static constexpr const char* kFileName = "analytics.jsonl";
    // The type of the file's first line, which holds the key.
    static constexpr const char* kHeaderType = "analytics_file";

private:
    void record(std::string_view type, std::string_view extra);
    double now() const;

    eng::Engine& engine_;
    std::vector<std::string> pending_;
    std::map<std::string, double, std::less<>> timed_;
    bool sessionStarted_ = false;
    std::string key_;
    double sessionStart_ = 0.0;
    bool failed_ = false;
    std::size_t records_ = 0;
};

}  // namespace game
