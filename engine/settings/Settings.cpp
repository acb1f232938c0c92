// The settings store: typed values, file loading with corrupt-file recovery, atomic saving.
#include "engine/settings/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/data/JsonText.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Keeps typed key-value settings in memory and mirrors them to a JSON file that several runs may
// share. Loading follows links from path_ to target_, parses the file into values_, and moves a
// corrupt one aside. Setters and deletes update values_ at once and note the difference in
// changes_ or cleared_, which Flush or Save later replays over a fresh read of the file while
// holding the folder lock. Only a completed rename replaces values_ with the merged result and
// forgets the recorded changes. Once memoryOnly_ is set, nothing here resets it, so the store
// stops writing for the rest of its life.
constexpr int kVersion = 1;

// Decodes each sequence into a code point instead of only checking byte patterns, because overlong
// forms and surrogates have well-formed bytes. For example C3 A9 gives 3, then (3 << 6) | 0x29 =
// 233, which is U+00E9, while C0 80 gives 0 and is refused as overlong. An empty string is valid.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must lie inside the string;
        // a sequence cut off at the end fails here before anything is read past it.
        if (i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Shortest decimal that reads back as the same float, so the file shows 0.5 and 0.1, not 0.1000000015.
json FloatToJson(float f) {
    // JSON has no numbers for these, so they go out as the three strings that Parse accepts in the
    // float section. The spellings here and there must stay the same.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    // The short text is read back as a double, so dump prints that double's own shortest form.
    // 0.1f becomes "0.1", then the double 0.1, and is written as 0.1; casting the float directly
    // would carry its rounding error into the file.
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}

// Makes a key readable in a one-line log message: bytes outside printable ASCII become \xNN, so é
// shows as \xC3\xA9. It works byte by byte and therefore also takes keys that are not valid UTF-8,
// which ValidText relies on when it reports one.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative
        // and print as more than two hex digits.
        if (u < 0x20 || u >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Errno(int e) {
    return std::strerror(e);
}

// Writes all of `data` to `fd`, retrying short writes.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal that arrives before anything was written is no failure; the same range is
            // tried again. On a real error errno is left as write set it, for the caller to
            // report.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder a settings file lives in ("." for a bare name).
fs::path FolderOf(const std::string& file) {
    const fs::path p(file);
    return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// Whether a file with this status may be written: its owner's write bit is set (even for root, who
// ignores permissions, a file made read-only stays unwritten) and we have write access.
bool Writable(const std::string& path, const struct stat& st) {
    return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Sorts the values into one section per type, so the section and not the look of the number
// decides the type on reading: a float 5 stays a float. dump throws on text that is not UTF-8,
// which is why SaveLocked calls this inside a try.
std::string Serialize(const Settings::Values& values) {
    json root = json::object();
    root["version"] = kVersion;
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (const auto& [k, v] : values) {
        if (const int* i = std::get_if<int>(&v))
            ints[k] = *i;
        else if (const float* f = std::get_if<float>(&v))
            floats[k] = FloatToJson(*f);
        else
            strings[k] = std::get<std::string>(v);
    }
    root["int"] = std::move(ints);
    root["float"] = std::move(floats);
    root["string"] = std::move(strings);
    return root.dump(2) + "\n";
}

// Longest wait for the folder lock. Take sleeps in 5 ms steps, so this allows about 1000 retries,
// during which the thread calling Save is blocked.
constexpr int kLockWaitMs = 5000;

// An advisory lock on a folder (flock), held while a store reads the file afresh and replaces it.
// Locking the folder, not the file, survives the rename that replaces the file, and leaves no lock
// file behind.
class FolderLock {
public:
    FolderLock() = default;
    // A copy would close the same descriptor twice, and the first close would release the lock
    // under the other owner.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    // `wait`: up to kLockWaitMs for another run to finish; else only when it is free now.
    bool Take(const fs::path& folder, bool wait) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return false;
        for (int waited = 0;; waited += 5) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
            // Only a lock held elsewhere or an interrupted call is worth another try; other errors
            // end the wait at once.
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (!wait || waited >= kLockWaitMs) break;
            ::usleep(5000);
        }
        ::close(fd_);
        // Keeps the destructor from closing a descriptor number that may by then belong to another
        // file.
        fd_ = -1;
        return false;
    }

private:
    // Open exactly while the lock is held; -1 otherwise.
    int fd_ = -1;
};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// ---- Construction and loading

std::string Settings::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as it would make the file depend on the current
    // directory; HOME is tried next.
    if (xdg && *xdg && xdg[0] == '/') return std::string(xdg) + "/kosmara/settings.json";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/kosmara/settings.json";
    return {};
}

Settings::Settings(Log& log, std::string path, bool inMemory) : log_(log) {
    if (inMemory) return;
    path_ = path.empty() ? DefaultPath() : std::move(path);
    if (path_.empty()) {
        log_.Warning(
            "Settings: neither XDG_DATA_HOME nor HOME is set; settings are kept in memory only. "
            "Pass a settings file path to keep them.");
        // With path_ left empty persistent() is false, so later saves succeed without touching the
        // disk.
        return;
    }
    Load();
}

// Nothing is written here: changes not yet saved by Flush or Save are gone with the object.
Settings::~Settings() = default;

std::string Settings::Shown() const {
    return TextFile::Printable(path_);
}

// Follows links by hand, one hop at a time, so that the rename in SaveLocked replaces the final
// file and not the link. The last path reached is returned even when it does not exist, which lets
// a first save create the file a dangling link points to.
std::string Settings::ResolveTarget() const {
    fs::path p(path_);
    // The hop limit ends a cycle of links, which would otherwise loop forever.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

void Settings::Load() {
    target_ = ResolveTarget();
    {
        // Temporaries are only written under the lock, so any found while holding it are stale. If
        // another run is saving right now they stay for a later start.
        FolderLock lock;
        // Loading does not wait for the lock. Saves replace the file by rename, so the read below
        // sees either the old file or the new one, never half of one.
        if (lock.Take(FolderOf(target_), false)) RemoveStaleTemporaries();
    }
    Values values;
    // Any other outcome leaves values_ empty. The generation still moves, so readers holding an
    // older value look again.
    if (ReadFile(values) == ReadOutcome::Ok) values_ = std::move(values);
    ++generation_;
}

void Settings::RemoveStaleTemporaries() {
    const fs::path target(target_);
    // Must match the name SaveLocked builds, which is this prefix followed by the process id;
    // otherwise leftovers are never found.
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(target_), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so the separate is_symlink test is what keeps a link with
        // a matching name from being removed.
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (::unlink(it->path().c_str()) == 0)
            log_.Info("Settings: removed " + TextFile::Printable(it->path().string()) +
                      ", left by a save that was interrupted");
    }
}

// Used both at load and inside a save. Besides filling `out` it can move the file away or set
// memoryOnly_, so a caller about to write must check that flag as well as the outcome, as
// SaveLocked does.
Settings::ReadOutcome Settings::ReadFile(Values& out) {
    TextFile::Result file = TextFile::Read(target_, kMaxFileBytes);
    switch (file.status) {
        case TextFile::Status::Missing:
            return ReadOutcome::Missing;  // first run
        case TextFile::Status::NotRegular:
            memoryOnly_ = true;
            log_.Warning("Settings: " + Shown() + " is not a settings file (" + file.reason +
                         "); settings are kept in memory only and it is left alone. Choose another "
                         "settings path.");
            return ReadOutcome::Refused;
        case TextFile::Status::TooLarge:
        case TextFile::Status::Unreadable:
            MoveAside(file.reason);
            return ReadOutcome::Corrupt;
        case TextFile::Status::Ok:
            break;
    }
    std::string problem;
    if (!Parse(file.text, out, problem)) {
        out.clear();
        MoveAside(problem);
        return ReadOutcome::Corrupt;
    }
    return ReadOutcome::Ok;
}

// `problem` must come in empty, because it doubles as the failure flag: the loops stop as soon as
// it holds text, and any text at the end means failure. On failure `out` is empty, never partly
// filled.
bool Settings::Parse(std::string_view text, Values& out, std::string& problem) {
    out.clear();
    Json root;
    ContentError error;
    if (!JsonText::Parse(text, "", root, error)) {
        // "not valid JSON: line 1, column 37: unexpected end of input; expected '}'"
        std::string why = error.message;
        // The parser's own prefix is 14 characters long and would repeat the "not valid JSON"
        // added below; the part from "; content files" on is cut since it does not concern
        // settings.
        if (why.rfind("invalid JSON: ", 0) == 0) why.erase(0, 14);
        if (const size_t cut = why.find("; content files"); cut != std::string::npos) why.erase(cut);
        problem = "not valid JSON: ";
        if (error.line > 0)
            problem +=
                "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": ";
        else if (error.hasPointer)
            problem += "at " + TextFile::Printable(error.pointer, 80) + ": ";
        problem += why;
        return false;
    }
    auto take = [&](const std::string& key, Value v) {
        // All sections share one key space, because a key holds one value. "Level" under both
        // "int" and "float" therefore makes the whole file invalid instead of letting one of them
        // win.
        if (!out.emplace(key, std::move(v)).second)
            problem = "key " + Quote(key) + " appears in two sections";
    };
    if (!root.is_object()) {
        problem = std::string("expected an object, got ") + root.type_name();
        return false;
    }
    for (const auto& [section, body] : root.items()) {
        if (section == "version") {
            if (!body.is_number_integer() || body.get<int64_t>() != kVersion)
                problem = "unsupported version " + TextFile::Printable(body.dump(), 40);
            if (!problem.empty()) break;
            continue;
        }
        if (section != "int" && section != "float" && section != "string") {
            problem = "unknown section " + Quote(section);
            break;
        }
        if (!body.is_object()) {
            problem = "section " + Quote(section) + " is not an object";
            break;
        }
        for (const auto& [key, v] : body.items()) {
            if (section == "int") {
                // Unsigned numbers are compared as unsigned first: a value above the int64 range
                // would turn negative if read as int64_t and could slip past the upper limit.
                // 2147483647 fits, 2147483648 does not, and 5.0 is refused because it is not an
                // integer.
                const bool fits =
                    v.is_number_unsigned()
                        ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                        : v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                              v.get<int64_t>() <= std::numeric_limits<int>::max();
                if (!fits)
                    problem = "int " + Quote(key) + " is not a 32-bit integer";
                else
                    take(key, static_cast<int>(v.get<int64_t>()));
            } else if (section == "float") {
                if (v.is_number()) {
                    const double d = v.get<double>();
                    // Refuses a finite number that a float cannot hold, such as 1e39, before the
                    // cast. Whole numbers are accepted here, so a hand-written 1 is a valid float.
                    if (std::isfinite(d) &&
                        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
                        problem = "float " + Quote(key) + " is out of range";
                    else
                        take(key, static_cast<float>(d));
                } else if (v.is_string() && (v == "NaN" || v == "Infinity" || v == "-Infinity")) {
                    const std::string s = v.get<std::string>();
                    take(key, s == "NaN"
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : (s == "Infinity" ? 1 : -1) * std::numeric_limits<float>::infinity());
                } else {
                    problem = "float " + Quote(key) + " is not a number";
                }
            } else {
                if (!v.is_string())
                    problem = "string " + Quote(key) + " is not a string";
                else
                    take(key, v.get<std::string>());
            }
            if (!problem.empty()) break;
        }
        if (!problem.empty()) break;
    }
    // Checked after the loop because the version may stand anywhere among the sections.
    if (problem.empty() && !root.contains("version")) problem = "no version";
    if (!problem.empty()) {
        // Sections read before the problem was found have already filled `out`.
        out.clear();
        return false;
    }
    return true;
}

// Gets a bad file out of the way so that a later save can write a new one. Whenever it stays in
// place, memoryOnly_ is set, which is what keeps the save from overwriting it.
void Settings::MoveAside(const std::string& reason) {
    const std::string why = TextFile::Printable(reason, 200);
    // Only a regular file we may write is ever moved: a read-only file or a link stays where it is.
    struct stat st {};
    // lstat looks at the path itself, so a link that ResolveTarget could not follow to its end
    // counts as not regular.
    const bool regular = ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!regular || !Writable(target_, st)) {
        memoryOnly_ = true;
        log_.Warning("Settings: " + Shown() + " is not a valid settings file (" + why + ") and is " +
                     (regular ? "read-only" : "not a regular file") +
                     ", so it is left alone; settings are kept in memory only. Move or repair it.");
        return;
    }
    const std::string base = target_ + ".corrupt-" + UtcStamp();
    std::string aside = base;
    std::error_code ec;
    // The stamp only resolves seconds, and rename would silently replace an existing file. A
    // second corrupt file in the same second gets "-2", the next "-3". symlink_status makes a
    // dangling link count as a taken name too.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) && n < 1000; ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(target_, aside, ec);
    if (ec) {
        memoryOnly_ = true;
        log_.Warning("Settings: " + Shown() + " is not a valid settings file (" + why +
                     ") and could not be moved aside (" + ec.message() +
                     "); settings are kept in memory only so it is not overwritten. Move or repair it.");
        return;
    }
    log_.Warning("Settings: " + Shown() + " is not a valid settings file (" + why + "); moved it to " +
                 TextFile::Printable(aside) + " and started with empty settings");
}

// ---- Values

int Settings::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    // Types are not converted: a key stored as a float reads as the default here, even when its
    // value is whole.
    return v ? *v : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

float Settings::GetFiniteFloat(std::string_view key, float defaultValue) const {
    const float v = GetFloat(key, defaultValue);
    if (std::isfinite(v)) return v;
    // The insertion succeeds only the first time for a key, which limits the warning to one even
    // when the value is read every frame. The set is mutable so that this const getter can fill
    // it.
    if (nonFiniteWarned_.emplace(key).second)
        log_.Warning("Settings: " + Quote(key) + " holds " + (std::isnan(v) ? "NaN" : "an infinite value") +
                     "; it is treated as unset");
    return defaultValue;
}

std::string Settings::GetString(std::string_view key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

// True for a value of any type, so a getter of another type can still return its default for a key
// this reports.
bool Settings::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Settings::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    if (!ValidText(value, "string value", key)) return;
    Set(key, std::string(value));
}

// Guards what enters the store, so that a bad string is refused when it is set and cannot later
// make the encoding of the whole file fail.
bool Settings::ValidText(std::string_view text, const char* what, std::string_view key) const {
    if (IsValidUtf8(text)) return true;
    log_.Error(std::string("Settings: the ") + what + " of key " + Quote(key) +
               " is not valid UTF-8 and cannot be stored; the value was not changed");
    return false;
}

// Records one key's difference for the next merge; the caller has already updated values_. Only
// the latest change per key counts: a set followed by a delete leaves nullopt, which makes the
// merge erase the key.
void Settings::Changed(std::string_view key, std::optional<Value> value) {
    ++generation_;
    auto it = changes_.find(key);
    if (it == changes_.end())
        changes_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_ = unsaved_ = true;
}

void Settings::Set(std::string_view key, Value value) {
    // The key is both the text checked and the name shown in the error.
    if (!ValidText(key, "name", key)) return;
    auto it = values_.find(key);
    if (it != values_.end()) {
        // NaN never equals itself; compare bits so writing the same NaN is not a change.
        const bool same = it->second.index() == value.index() &&
                          (it->second == value ||
                           (std::holds_alternative<float>(value) && std::isnan(std::get<float>(value)) &&
                            std::isnan(std::get<float>(it->second))));
        // An equal value is not recorded, so code that sets the same value every frame causes no
        // saves. It also means the merge keeps whatever another run has meanwhile written for that
        // key.
        if (same) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // A new value may be warned about again if it too is not finite.
    nonFiniteWarned_.erase(std::string(key));
    Changed(key, std::move(value));
}

void Settings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a key this store does not hold records nothing, so a key that another run added
    // since the last load or save stays in the file.
    if (it == values_.end()) return;
    values_.erase(it);
    Changed(key, std::nullopt);
}

void Settings::DeleteAll() {
    // An empty store still has to record the first call, as the file may hold keys written by
    // other runs; only a repeated call has nothing to add.
    if (values_.empty() && cleared_) return;
    values_.clear();
    // Earlier changes are overruled by cleared_. Later ones are collected anew and applied after
    // the clear: DeleteAll, then SetInt("Level", 3), leaves a file with only Level.
    changes_.clear();
    cleared_ = true;
    ++generation_;
    dirty_ = unsaved_ = true;
}

// ---- Saving

void Settings::Flush() {
    if (dirty_) Save();
}

bool Settings::Save() {
    // Cleared before the attempt, not after success, so a failing save is not repeated by Flush
    // each frame. The next change sets it again, while unsaved_ stays true until a save succeeds.
    dirty_ = false;
    if (!persistent()) {
        unsaved_ = false;
        // Keeping to memory counts as success: there is no file that could lack the changes.
        return true;
    }
    target_ = ResolveTarget();  // the link may have been pointed elsewhere since the start
    const std::string shown = Shown();
    const fs::path folder = FolderOf(target_);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        log_.Error("Settings: could not save " + shown + " (cannot create " +
                   TextFile::Printable(folder.string()) + ": " + ec.message() +
                   "); the next change tries again");
        return false;
    }
    // Held until this function returns, so it covers the read, the merge and the rename in
    // SaveLocked. Without that, another run could save in between and lose its update.
    FolderLock lock;
    if (!lock.Take(folder, true)) {
        log_.Error("Settings: could not save " + shown + " (another run has held its lock for " +
                   std::to_string(kLockWaitMs / 1000) + " s); the next change tries again");
        return false;
    }
    return SaveLocked(shown);
}

// Must run with the folder lock held and target_ freshly resolved. Until the rename succeeds,
// values_, changes_ and cleared_ stay as they were, so a failed attempt can be repeated in full.
bool Settings::SaveLocked(const std::string& shown) {
    // What is at the path now decides whether and how it may be replaced.
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        memoryOnly_ = true;
        log_.Warning("Settings: " + shown + " is " + TextFile::KindOf(st.st_mode) +
                     ", not a settings file; it is left alone and settings are kept in memory only");
        return false;
    }
    if (exists && !Writable(target_, st)) {
        if (!readOnlyWarned_)
            log_.Warning("Settings: " + shown +
                         " is read-only, so changes are kept in memory only; make it writable to keep them");
        readOnlyWarned_ = true;
        // memoryOnly_ is not set here, unlike for a non-regular file: the changes stay recorded
        // and are saved by a later attempt once the file is writable.
        return false;
    }

    // Merge: the file as it is now, with this store's own changes on top.
    Values merged;
    const ReadOutcome read = exists ? ReadFile(merged) : ReadOutcome::Missing;
    // The read may just have found the file corrupt and failed to move it aside; writing now would
    // destroy it.
    if (read == ReadOutcome::Refused || memoryOnly_) return false;
    if (read != ReadOutcome::Ok) merged = values_;  // nothing usable on disk: our copy is the best there is
    // The clear comes before the replay, or it would also wipe what was set after DeleteAll.
    if (cleared_) merged.clear();
    for (const auto& [key, value] : changes_) {
        if (value)
            merged[key] = *value;
        else
            merged.erase(key);
    }

    const std::string tmp = target_ + ".tmp-" + std::to_string(::getpid());
    // Removes the temporary and logs the reason. It does not close the descriptor, so callers do
    // that first, and they save errno before closing because close may change it.
    auto fail = [&](const std::string& what) {
        ::unlink(tmp.c_str());
        log_.Error("Settings: could not save " + shown + " (" + what +
                   "); the previous file is unchanged and the next change tries again");
        return false;
    };
    std::string data;
    try {
        data = Serialize(merged);
    } catch (const std::exception& e) {
        return fail("cannot encode: " + TextFile::Printable(e.what(), 200));
    }
    // Load would treat a file above this limit as corrupt, so one is never written.
    if (data.size() > kMaxFileBytes)
        return fail("the settings would be larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    const std::string shownTmp = TextFile::Printable(tmp);
    ::unlink(tmp.c_str());  // a leftover of ours; under the lock nobody else writes this name
    // O_EXCL and O_NOFOLLOW insist on a new file of our own at this name. When replacing a file it
    // starts as 0600, so the contents are not readable by others before fchmod restores the old
    // mode; a first file gets 0644 less the umask.
    const int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0644);
    if (fd < 0) return fail("cannot create " + shownTmp + ": " + Errno(errno));
    // The replacement keeps the old file's permissions (a private 0600 file stays private).
    if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) {
        const int e = errno;
        ::close(fd);
        return fail("cannot set the mode of " + shownTmp + ": " + Errno(e));
    }
    if (!WriteAll(fd, data)) {
        const int e = errno;
        ::close(fd);
        return fail("cannot write " + shownTmp + ": " + Errno(e));
    }
    // The data must reach the disk before the rename does, or a power loss could leave the new
    // name on an empty or partial file.
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return fail("cannot sync " + shownTmp + ": " + Errno(e));
    }
    // Some file systems report a write error only on close. The descriptor is not closed again
    // after a failure.
    if (::close(fd) != 0) return fail("cannot close " + shownTmp + ": " + Errno(errno));
    if (beforeRename_ && !beforeRename_(tmp)) return fail("interrupted before the rename");
    if (::rename(tmp.c_str(), target_.c_str()) != 0)
        return fail("cannot rename " + shownTmp + ": " + Errno(errno));
    // Sync the folder too, so the rename itself survives a power loss.
    const int dfd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is ignored: the new file is already in place, so the save counts as done.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Takes over keys other runs have written, so values may change without any setter call; the
    // new generation tells readers to fetch them again.
    values_ = std::move(merged);
    ++generation_;
    changes_.clear();
    cleared_ = false;
    unsaved_ = false;
    return true;
}

}  // namespace engine
