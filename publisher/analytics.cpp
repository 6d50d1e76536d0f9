/*
 * Turns session, event and timing calls into JSON lines held in memory and appends them to a data
 * file in batches. The logging methods only queue text through record; flush does the file work,
 * run at each frame's end and once more on destruction. The first write problem sets failed_, and
 * from then on flush discards whatever is queued.
 */
#include "publisher/analytics.hpp"

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/data_file.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace game {

namespace {

std::string utcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The result carries its own surrounding quotes, so callers splice it in as a complete JSON value.
std::string jsonQuoted(std::string_view text) {
    // Invalid UTF-8 is replaced, never thrown on.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Analytics::Analytics(eng::Engine& engine) : engine_(engine) {}

Analytics::~Analytics() {
    // Ending the session queues its last record, so this has to come before flush or session_end
    // would be lost.
    if (sessionStarted_) endSession();
    flush();
}

Analytics& Analytics::of(eng::Engine& engine) {
    if (Analytics* s = engine.service<Analytics>()) return *s;
    return engine.addService<Analytics>(engine);
}

Analytics& Analytics::current() {
    return of(eng::Engine::get());
}

double Analytics::now() const {
    return engine_.clock().realTime();
}

std::filesystem::path Analytics::file() const {
    const auto& dir = engine_.app().persistentDataPath();
    return dir.empty() ? std::filesystem::path{} : dir / kFileName;
}

// Only the braces and separators are added here. extra must be empty or start with a comma and
// hold finished JSON, because neither argument is escaped.
void Analytics::record(std::string_view type, std::string_view extra) {
    std::string line = "{\"time\":\"" + utcNow() + "\",\"type\":\"" + std::string(type) + "\"";
    line += extra;
    line += "}\n";
    pending_.push_back(std::move(line));
    ++records_;
}

void Analytics::startSession(std::string_view key) {
    if (sessionStarted_) return;
    sessionStarted_ = true;
    sessionStart_ = now();
    key_ = key;
    record("session_start", "");
}

void Analytics::endSession() {
    if (!sessionStarted_) return;
    sessionStarted_ = false;
    record("session_end", ",\"seconds\":" + nlohmann::json(now() - sessionStart_).dump());
}

void Analytics::logEvent(std::string_view name) {
    record("event", ",\"name\":" + jsonQuoted(name));
}

void Analytics::beginTimedEvent(std::string_view name) {
    // Beginning a name that is already running restarts its time.
    timed_[std::string(name)] = now();
    record("timed_event_start", ",\"name\":" + jsonQuoted(name));
}

void Analytics::endTimedEvent(std::string_view name) {
    std::string extra = ",\"name\":" + jsonQuoted(name);
    if (auto it = timed_.find(name); it != timed_.end()) {
        extra += ",\"seconds\":" + nlohmann::json(now() - it->second).dump();
        // Erasing the start means a second end of the same name is written without seconds.
        timed_.erase(it);
    }
    record("timed_event_end", extra);
}

void Analytics::flush() {
    if (pending_.empty()) return;
    const auto path = file();
    if (path.empty() || failed_) {
        pending_.clear();
        return;
    }
    if (const std::string why = engine_.dataFolderWriteProblem(); !why.empty()) {
        failed_ = true;
        eng::log::warning("Analytics are not written this run: " + why);
        pending_.clear();
        return;
    }
    std::string text;
    // The key goes once into the file, as its first line, not into every record.
    std::error_code ec;
    // A missing file sets ec instead of throwing and is treated like an empty one. A file that
    // already has content gets no second header.
    const auto size = std::filesystem::file_size(path, ec);
    if (!key_.empty() && (ec || size == 0))
        text = "{\"time\":\"" + utcNow() + "\",\"type\":\"" + kHeaderType + "\",\"key\":" + jsonQuoted(key_) +
               "}\n";
    for (const auto& line : pending_) text += line;
    // The batch is let go before the append, so a failed write is not retried.
    pending_.clear();
    if (const std::string why = eng::appendDataFile(path, text); !why.empty()) {
        failed_ = true;
        eng::log::warning("Analytics file " + eng::log::outside(path.string()) + " cannot be written (" +
                          why + "); analytics are dropped for this run");
    }
}

void Analytics::onFrameEnd(eng::Engine&) {
    flush();
}

}  // namespace game
