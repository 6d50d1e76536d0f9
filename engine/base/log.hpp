#pragma once
// The engine log, on spdlog. Three levels: normal (info), warning and error.
// Lines are plain text; nothing in the game depends on them. Tests attach a
// LogCapture to read back what was logged.
#include <spdlog/fmt/fmt.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level { Normal, Warning, Error };

void write(Level level, std::string_view text);

inline void info(std::string_view text) {
    write(Level::Normal, text);
}
inline void warning(std::string_view text) {
    write(Level::Warning, text);
}
inline void error(std::string_view text) {
    write(Level::Error, text);
}

template <typename... Args>
void infof(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Normal, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void warningf(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void errorf(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// A copy of text that came from outside the program (a server's answer, a
// document, a file, an error text that quotes them, a driver's input), safe
// to put into a log line: control characters (C0 including \t \n \r and
// ESC, DEL and the C1 range) and bytes that are not valid UTF-8 are written
// as \xNN, and text whose escaped form is longer than `max` bytes is cut at
// a character boundary and ends with "… (N bytes)", N being the size of the
// whole original text. So outside text can neither start a line of its own,
// nor steer a terminal, nor flood the log.
std::string outside(std::string_view text, std::size_t max = 200);

// A secret (a network identifier, an app signature, a key) as a log line may
// show it: its first and last 2 characters around "…", enough to tell which
// one was used and not enough to use it; "…" alone for one of 6 characters
// or fewer, "" for an empty one. Safe like outside().
std::string masked(std::string_view secret);

// Sends log lines to a file as well as to standard error (used by the app).
void addFileSink(const std::string& path);
// Silences standard error output (benchmarks); captures still see every line.
void setConsoleEnabled(bool enabled);

struct Line {
    Level level;
    std::string text;
};

// Collects every line logged while it exists. Several may be alive at once.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    std::vector<std::string> texts() const;
    // True when some line equals `text` exactly.
    bool has(std::string_view text) const;
    // True when some line contains `fragment`.
    bool contains(std::string_view fragment) const;
    // Number of lines equal to `text`.
    int count(std::string_view text) const;
    void clear();

    // Called by the log for every line.
    void append(Level level, std::string_view text);

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace eng::log
