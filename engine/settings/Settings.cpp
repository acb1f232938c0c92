// The settings store: typed values, file loading with corrupt-file recovery, atomic saving.
#include "engine/settings/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kVersion = 1;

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
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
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
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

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
        return;
    }
    Load();
}

Settings::~Settings() = default;

void Settings::Load() {
    std::error_code ec;
    const fs::file_status st = fs::status(path_, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        MoveAside("cannot be examined: " + ec.message());
        return;
    }
    if (!fs::exists(st)) return;  // first run
    if (fs::is_directory(st)) {
        log_.Warning("Settings: " + path_ +
                     " is a directory, not a settings file; settings are kept in memory "
                     "only. Remove it or choose another settings path.");
        memoryOnly_ = true;
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        MoveAside("cannot be read: " + Errno(errno));
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        MoveAside("cannot be read");
        return;
    }

    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::parse_error& e) {
        MoveAside(std::string("not valid JSON: ") + e.what());
        return;
    }
    std::string problem;
    std::map<std::string, Value, std::less<>> values;
    auto take = [&](const std::string& key, Value v) {
        if (!values.emplace(key, std::move(v)).second)
            problem = "key " + Quote(key) + " appears in two sections";
    };
    if (!root.is_object()) {
        problem = std::string("expected an object, got ") + root.type_name();
    } else {
        for (const auto& [section, body] : root.items()) {
            if (!problem.empty()) break;
            if (section == "version") {
                if (!body.is_number_integer() || body.get<int64_t>() != kVersion)
                    problem = "unsupported version " + body.dump();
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
                        take(key, static_cast<float>(v.get<double>()));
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
        }
        if (problem.empty() && !root.contains("version")) problem = "no version";
    }
    if (!problem.empty()) {
        MoveAside(problem);
        return;
    }
    values_ = std::move(values);
}

void Settings::MoveAside(const std::string& reason) {
    const std::string base = path_ + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        memoryOnly_ = true;
        log_.Warning("Settings: " + path_ + " is not a valid settings file (" + reason +
                     ") and could not be moved aside (" + ec.message() +
                     "); settings are kept in memory only so it is not overwritten. Move or repair it.");
        return;
    }
    log_.Warning("Settings: " + path_ + " is not a valid settings file (" + reason + "); moved it to " +
                 target + " and started with empty settings");
}

// ---- Values

int Settings::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Settings::GetString(std::string_view key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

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

bool Settings::ValidText(std::string_view text, const char* what, std::string_view key) const {
    if (IsValidUtf8(text)) return true;
    log_.Error(std::string("Settings: the ") + what + " of key " + Quote(key) +
               " is not valid UTF-8 and cannot be stored; the value was not changed");
    return false;
}

void Settings::Set(std::string_view key, Value value) {
    if (!ValidText(key, "name", key)) return;
    auto it = values_.find(key);
    if (it != values_.end()) {
        // NaN never equals itself; compare bits so writing the same NaN is not a change.
        const bool same = it->second.index() == value.index() &&
                          (it->second == value ||
                           (std::holds_alternative<float>(value) && std::isnan(std::get<float>(value)) &&
                            std::isnan(std::get<float>(it->second))));
        if (same) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = unsaved_ = true;
}

void Settings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = unsaved_ = true;
}

void Settings::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = unsaved_ = true;
}

// ---- Saving

std::string Settings::Serialize() const {
    json root = json::object();
    root["version"] = kVersion;
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (const auto& [k, v] : values_) {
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

void Settings::Flush() {
    if (dirty_) Save();
}

bool Settings::Save() {
    dirty_ = false;
    if (!persistent()) {
        unsaved_ = false;
        return true;
    }
    const fs::path file(path_);
    const std::string tmp = path_ + ".tmp-" + std::to_string(::getpid());
    std::string failure;
    auto fail = [&](const std::string& what) {
        failure = what;
        ::unlink(tmp.c_str());
        log_.Error("Settings: could not save " + path_ + " (" + failure +
                   "); the previous file is unchanged and the next change tries again");
        return false;
    };

    std::string data;
    try {
        data = Serialize();
    } catch (const std::exception& e) {
        return fail(std::string("cannot encode: ") + e.what());
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return fail("cannot create " + file.parent_path().string() + ": " + ec.message());
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp + ": " + Errno(errno));
    if (!WriteAll(fd, data)) {
        const int e = errno;
        ::close(fd);
        return fail("cannot write " + tmp + ": " + Errno(e));
    }
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return fail("cannot sync " + tmp + ": " + Errno(e));
    }
    if (::close(fd) != 0) return fail("cannot close " + tmp + ": " + Errno(errno));
    if (beforeRename_ && !beforeRename_(tmp)) return fail("interrupted before the rename");
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("cannot rename " + tmp + ": " + Errno(errno));
    // Sync the directory too, so the rename itself survives a power loss.
    const std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    unsaved_ = false;
    return true;
}

}  // namespace engine
