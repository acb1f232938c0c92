// Settings: the persistent key-value store of ints, floats and strings (a JSON file).
//
// Keys and string values are stored exactly as given (any valid UTF-8; a key is never used as a
// path). An absent key, or a key holding another type, reads as the default. Changes are written at
// the end of the frame (Flush) or by Save: to a temporary file in the same directory, flushed,
// synced and renamed over the old file, so a crash at any moment leaves either the old or the new
// file. A corrupt or unreadable file is moved aside to "<file>.corrupt-<UTC time>" with a warning and
// the store starts empty; when it cannot be moved aside the store keeps to memory rather than
// overwrite it.
//
// File form: {"version": 1, "int": {"AdShow": 5}, "float": {"HorizontalSensivity": 0.5},
//             "string": {"Name": "x"}}; non-finite floats are written as "NaN", "Infinity", "-Infinity".
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class Settings {
public:
    // `path` empty: $XDG_DATA_HOME/kosmara/settings.json, else ~/.local/share/kosmara/settings.json.
    // `inMemory`: no file at all (tests).
    Settings(Log& log, std::string path, bool inMemory);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    // A key holds one value; setting it with another type replaces the old value and type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store now. False (with an error in the log) when the file could not be written; the
    // old file is then untouched and the next change or Save tries again.
    bool Save();
    // End of frame: saves when something changed since the last save.
    void Flush();

    // The file in use; empty when the store is in memory only.
    const std::string& path() const { return path_; }
    // Whether changes go to the file (false in memory, or when a bad file could not be moved aside).
    bool persistent() const { return !path_.empty() && !memoryOnly_; }
    // Changes that are not in the file yet (after a failed save, until the next one succeeds).
    bool unsaved() const { return unsaved_; }
    size_t size() const { return values_.size(); }

    // For tests: called after the temporary file is written and synced, before it is renamed over
    // the settings file. Returning false makes the save fail there.
    void SetBeforeRenameHook(std::function<bool(const std::string& temporaryPath)> hook) {
        beforeRename_ = std::move(hook);
    }
    // The default file location from the environment; empty when neither variable is usable.
    static std::string DefaultPath();

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void MoveAside(const std::string& reason);
    void Set(std::string_view key, Value value);
    bool ValidText(std::string_view text, const char* what, std::string_view key) const;
    std::string Serialize() const;

    Log& log_;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;    // changed since the last save attempt
    bool unsaved_ = false;  // changed since the last successful save
    bool memoryOnly_ = false;
    std::function<bool(const std::string&)> beforeRename_;
};

}  // namespace engine
