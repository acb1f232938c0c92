// The engine's log: info, warning and error lines stamped with frame number and game time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    uint64_t frame;
    double time;  // game (scaled) seconds
};

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void Info(std::string message) { Write(LogLevel::Info, std::move(message)); }
    void Warning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
    void Error(std::string message) { Write(LogLevel::Error, std::move(message)); }
    void Write(LogLevel level, std::string message);

    // Sinks receive every entry in order. With none, entries go to standard error.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    void ClearSinks() { sinks_.clear(); }
    // Keeps every entry in memory for Entries() (tests); off by default so long runs stay small.
    void SetCapture(bool on) { capture_ = on; }
    const std::vector<LogEntry>& Entries() const { return captured_; }
    void ClearEntries() { captured_.clear(); }
    // Whether a captured entry of that level contains `text`.
    bool Contains(LogLevel level, const std::string& text) const;
    bool Contains(const std::string& text) const;
    int Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }
    // Prints to standard error as "[  12.34s] warning: ..." even when sinks are set.
    void SetEcho(bool on) { echo_ = on; }

    // Stamps; the world keeps them current.
    void SetClock(uint64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }

    static std::string Format(const LogEntry& e);

private:
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<LogEntry> captured_;
    int nextSink_ = 1;
    int counts_[3] = {0, 0, 0};
    bool capture_ = false;
    bool echo_ = false;
    uint64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace engine
