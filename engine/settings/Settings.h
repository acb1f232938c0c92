// Settings: the persistent key-value store of ints, floats and strings (a JSON file).
//
// Keys and string values are stored exactly as given (any valid UTF-8; a key is never used as a
// path). An absent key, or a key holding another type, reads as the default. Changes are written at
// the end of the frame (Flush) or by Save: to a temporary file in the same directory, flushed,
// synced and renamed over the old file, so a crash at any moment leaves either the old or the new
// file.
//
// The file is shared with other runs of the game. A save takes an advisory lock (flock on the file's
// folder), reads the file afresh and writes it back with only the keys this store changed or deleted
// since its last save, so two runs on one file keep each other's updates. A temporary file found under
// that lock is the leftover of an interrupted save and is removed when the store loads.
//
// The store never damages what is not its own: a symbolic link is written through to its target (the
// link stays); the file keeps its mode; a read-only file is read but never written (one warning); a
// folder, FIFO, device or socket at the path is neither read nor replaced (the store keeps to memory).
// Any failure to read a regular file (unreadable, larger than kMaxFileBytes, not valid JSON, a value
// out of range) makes it corrupt: it is moved aside to "<file>.corrupt-<UTC time>" with a warning and
// the store starts empty; when it cannot be moved aside the store keeps to memory rather than
// overwrite it.
//
// File form: {"version": 1, "int": {"AdShow": 5}, "float": {"HorizontalSensivity": 0.5},
//             "string": {"Name": "x"}}; non-finite floats are written as "NaN", "Infinity", "-Infinity".
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
    // As GetFloat, but a stored NaN or infinity reads as `defaultValue`, with one warning per key: for
    // values that steer something, where a non-finite one would silently stop it working.
    float GetFiniteFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    // A key holds one value; setting it with another type replaces the old value and type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes this store's changes now, merged over the file as it is on disk; afterwards the store
    // holds the merged values. False (with an error or warning in the log) when the file could not be
    // written; the old file is then untouched and the next change or Save tries again.
    bool Save();
    // End of frame: saves when something changed since the last save.
    void Flush();

    // The file in use; empty when the store is in memory only.
    const std::string& path() const { return path_; }
    // Whether changes go to the file (false in memory, when a bad file could not be moved aside, or
    // when the path is not a regular file).
    bool persistent() const { return !path_.empty() && !memoryOnly_; }
    // Changes that are not in the file yet (after a failed save, until the next one succeeds).
    bool unsaved() const { return unsaved_; }
    size_t size() const { return values_.size(); }
    // Grows whenever a value may have changed (a write, a delete, a load or a save that merged the
    // file): a reader that keeps a value read at one generation may keep using it until this moves.
    uint64_t generation() const { return generation_; }

    // For tests: called after the temporary file is written and synced, before it is renamed over
    // the settings file. Returning false makes the save fail there.
    void SetBeforeRenameHook(std::function<bool(const std::string& temporaryPath)> hook) {
        beforeRename_ = std::move(hook);
    }
    // The default file location from the environment; empty when neither variable is usable.
    static std::string DefaultPath();

    // Files larger than this are not read (and a store that would grow past it is not written).
    static constexpr size_t kMaxFileBytes = 16u << 20;
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    // Reads the file form from `text`. False, with the reason in `problem`, when it is not a valid
    // settings file.
    static bool Parse(std::string_view text, Values& out, std::string& problem);

private:
    enum class ReadOutcome { Ok, Missing, Corrupt, Refused };
    void Load();
    // Reads the file at target_ into `out`; a corrupt file is moved aside, a non-regular one refused.
    ReadOutcome ReadFile(Values& out);
    void MoveAside(const std::string& reason);
    void RemoveStaleTemporaries();
    void Set(std::string_view key, Value value);
    void Changed(std::string_view key, std::optional<Value> value);
    bool ValidText(std::string_view text, const char* what, std::string_view key) const;
    bool SaveLocked(const std::string& shown);
    // path_ with symbolic links followed: the file actually read and written.
    std::string ResolveTarget() const;
    std::string Shown() const;

    Log& log_;
    std::string path_;
    std::string target_;
    Values values_;
    std::map<std::string, std::optional<Value>, std::less<>> changes_;  // since the last save; empty: deleted
    bool cleared_ = false;  // DeleteAll since the last save: the file's other keys go too
    bool dirty_ = false;    // changed since the last save attempt
    bool unsaved_ = false;  // changed since the last successful save
    bool memoryOnly_ = false;
    bool readOnlyWarned_ = false;
    uint64_t generation_ = 0;
    mutable std::set<std::string, std::less<>> nonFiniteWarned_;
    std::function<bool(const std::string&)> beforeRename_;
};

}  // namespace engine
