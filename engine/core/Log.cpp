// Log entries, sinks and formatting.
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

// Turns each message into an entry stamped with the current frame and time, counts it by level and
// hands it to the sinks. Entries are also kept while capture is on, and the Contains overloads
// search only those.
const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string Log::Format(const LogEntry& e) {
    char stamp[32];
    // Pads the seconds to seven characters with two decimals, so 3.14159 gives "[   3.14s] " and
    // the levels line up.
    std::snprintf(stamp, sizeof stamp, "[%7.2fs] ", e.time);
    return std::string(stamp) + ToString(e.level) + ": " + e.message;
}

void Log::Write(LogLevel level, std::string message) {
    LogEntry e{level, std::move(message), frame_, time_};
    ++counts_[static_cast<int>(level)];
    // With no sink registered, stderr takes the message so it is not lost; echo_ prints it there
    // even when sinks exist.
    if (sinks_.empty() || echo_) std::fprintf(stderr, "%s\n", Format(e).c_str());
    for (auto& [id, sink] : sinks_)
        sink(e);
    // Comes last because the move empties the entry that the sinks read.
    if (capture_) captured_.push_back(std::move(e));
}

int Log::AddSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    // Ids only count up, so a removed sink's id is not handed out again.
    return nextSink_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

// Matches a case-sensitive substring at exactly this level; the overload below accepts any level.
bool Log::Contains(LogLevel level, const std::string& text) const {
    for (const auto& e : captured_)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(const std::string& text) const {
    for (const auto& e : captured_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
