/*
 * Sends each log line to the attached captures and then, unless the console is switched off, to a
 * shared spdlog logger built on first use. One mutex guards the logger, the list of captures and
 * the console flag, while each capture has its own mutex for its stored lines. Two helpers turn
 * outside text and secrets into short forms fit for a line; callers must apply them before
 * logging, as write() escapes nothing itself.
 */
#include "engine/base/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "engine/base/utf8.hpp"

namespace eng::log {
namespace {

// Process-wide on purpose: the log has one destination, standard error, for
// every engine of the process, and a capture (a test's) sees the lines of all.
struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    // Not owned: each capture adds itself when constructed and removes itself when destroyed.
    std::vector<LogCapture*> captures;
    bool console = true;
};

State& state() {
    static State s;
    return s;
}

// Call with s.mutex held, as the first call creates the logger.
spdlog::logger& logger(State& s) {
    if (!s.logger) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.logger = std::make_shared<spdlog::logger>("offroad", sink);
        s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        s.logger->set_level(spdlog::level::info);
    }
    return *s.logger;
}

void appendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
}

}  // namespace

std::string outside(std::string_view text, std::size_t max) {
    std::string out;
    out.reserve(std::min(text.size(), max));
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t size = utf8SequenceSize(text, i);
        // A byte that starts no valid sequence is taken alone, so the loop moves on by at least
        // one byte each time.
        const std::string_view piece = text.substr(i, size == 0 ? 1 : size);
        const auto lead = static_cast<unsigned char>(piece[0]);
        const bool c0 = size == 1 && (lead < 0x20 || lead == 0x7F);
        const bool c1 = size == 2 && lead == 0xC2 && static_cast<unsigned char>(piece[1]) < 0xA0;
        const bool escaped = size == 0 || c0 || c1;
        // Each escaped byte takes four characters: with max 200 and 198 bytes written, a newline
        // would make 202, so the text is cut before it. The closing note comes on top of max.
        if (out.size() + (escaped ? 4 * piece.size() : piece.size()) > max) break;
        if (escaped)
            appendEscaped(out, piece);
        else
            out += piece;
        i += piece.size();
    }
    if (i < text.size()) out += "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes)";
    return out;
}

void write(Level level, std::string_view text) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Runs before the console check so that captures still get lines when it is off. The log's
    // mutex is taken before the capture's, so code holding a capture's mutex must not log.
    for (LogCapture* c : s.captures) c->append(level, text);
    if (!s.console) return;
    auto& l = logger(s);
    switch (level) {
        case Level::Normal:
            // Passing the text as an argument keeps braces in it from being read as a format.
            l.info("{}", text);
            break;
        case Level::Warning:
            l.warn("{}", text);
            break;
        case Level::Error:
            l.error("{}", text);
            break;
    }
}

void addFileSink(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto& l = logger(s);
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
    // Done under the log's mutex, so no write() can be using this pointer while it is removed.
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

bool LogCapture::has(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::string masked(std::string_view secret) {
    if (secret.empty()) return {};
    // Whole characters: a multi-byte one at either end is kept whole.
    auto charEnd = [&](std::size_t i) {
        ++i;
        while (i < secret.size() && (static_cast<unsigned char>(secret[i]) & 0xC0) == 0x80) ++i;
        return i;
    };
    std::size_t chars = 0;
    for (std::size_t i = 0; i < secret.size(); i = charEnd(i)) ++chars;
    // With 7 characters, abcdefg becomes ab…fg and 3 stay hidden; 6 would leave only 2 hidden.
    if (chars <= 6) return "\u2026";
    const std::size_t headEnd = charEnd(charEnd(0));
    std::size_t tailStart = secret.size();
    for (int n = 0; n < 2; ++n) {
        do {
            --tailStart;
        } while (tailStart > 0 && (static_cast<unsigned char>(secret[tailStart]) & 0xC0) == 0x80);
    }
    // 16 bytes fit two valid characters even at worst: two C1 controls escape to 8 bytes each.
    return outside(secret.substr(0, headEnd), 16) + "\u2026" + outside(secret.substr(tailStart), 16);
}

}  // namespace eng::log
