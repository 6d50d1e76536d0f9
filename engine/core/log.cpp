/*
 * Sends log lines to a shared spdlog logger and to every LogCapture alive at that moment. One
 * State, built on first use, holds the logger, the capture list and the console flag under one
 * mutex. A capture joins the list in its constructor and leaves it in its destructor, and guards
 * its own lines with a second mutex. write() takes the shared mutex first and then the capture's,
 * so capture code holding its own mutex must not log.
 */
#include "engine/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng::log {
namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
    bool console = true;
};

State& state() {
    static State s;
    return s;
}

// Builds the logger on first need; the caller must already hold the state mutex, since the check
// and the creation are not locked here.
spdlog::logger& logger(State& s) {
    if (!s.logger) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.logger = std::make_shared<spdlog::logger>("offroad", sink);
        s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        s.logger->set_level(spdlog::level::info);
    }
    return *s.logger;
}

}  // namespace

void write(Level level, std::string_view text) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Captures are fed before the console check, so they receive lines even with the console off.
    for (LogCapture* c : s.captures) c->append(level, text);
    if (!s.console) return;
    auto& l = logger(s);
    switch (level) {
        // The text goes in as an argument, so braces inside it are not parsed as a format.
        case Level::Normal: l.info("{}", text); break;
        case Level::Warning: l.warn("{}", text); break;
        case Level::Error: l.error("{}", text); break;
    }
}

void addFileSink(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto& l = logger(s);
    // The second argument truncates an existing file on opening.
    l.sinks().push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true));
}

void setConsoleEnabled(bool enabled) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

LogCapture::LogCapture() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::append(Level level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

// Takes no lock itself because count() does.
bool LogCapture::has(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace eng::log
