// The persistent key-value settings store (placeholder until the settings service lands).
#pragma once
#include <string>

namespace engine {

class Log;

class Settings {
public:
    Settings(Log& log, std::string path, bool inMemory) : log_(log), path_(std::move(path)), inMemory_(inMemory) {}
    // End of frame: write pending changes.
    void Flush() {}

private:
    Log& log_;
    std::string path_;
    bool inMemory_;
};

}  // namespace engine
