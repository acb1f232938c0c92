// Fuzz target: arbitrary bytes as a settings file. Reading never crashes; and a file that reads as valid
// loads into a store, saves and loads again with exactly the same values.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;

// Prints the reason and the text concerned, then aborts, which the fuzzer records as a crash for
// this input.
[[noreturn]] void Fail(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "settings fuzz: %s\n---\n%s\n---\n", what.c_str(), text.c_str());
    std::abort();
}

// Compares type before value, so an int 1 and a float 1 differ and std::get below cannot throw.
// Two NaNs count as the same, since == would call them different.
bool Same(const Settings::Value& a, const Settings::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) || *f == g;
    }
    return a == b;
}

// Loads `values` into a store at `file`, saves it and reads the file back.
Settings::Values SaveAndReload(const Settings::Values& values, const std::string& file) {
    engine::Log log;
    log.AddSink([](const engine::LogEntry&) {});
    {
        // The inner scope destroys the store before its file is read back.
        Settings s(log, file, false);
        for (const auto& [k, v] : values) {
            if (const int* i = std::get_if<int>(&v))
                s.SetInt(k, *i);
            else if (const float* f = std::get_if<float>(&v))
                s.SetFloat(k, *f);
            else
                s.SetString(k, std::get<std::string>(v));
        }
        s.Save();
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Settings::Values back;
    std::string problem;
    if (!Settings::Parse(text, back, problem)) Fail("a saved file does not read back: " + problem, text);
    return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once per process and used for each input. mkdtemp replaces the XXXXXX in place, so it
    // needs a writable string.
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "kosmara-settings-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Settings::Values values;
    std::string problem;
    // Refused input ends here, once the reason is known to be one non-empty line.
    if (!Settings::Parse(text, values, problem)) {
        if (problem.empty()) Fail("refused without a reason", text);
        if (problem.find('\n') != std::string::npos) Fail("a reason of more than one line: " + problem, text);
        return 0;
    }
    const std::string file = (dir / "settings.json").string();
    std::error_code ec;
    // Each input uses the same file name, so values saved for the previous one must not be there
    // to join these. The error code keeps a failed removal from throwing.
    fs::remove(file, ec);
    const Settings::Values back = SaveAndReload(values, file);
    // Equal counts, together with finding each original key below, mean that no key was lost or
    // added.
    if (back.size() != values.size()) Fail("a round trip changed the number of keys", text);
    for (const auto& [k, v] : values) {
        auto it = back.find(k);
        if (it == back.end() || !Same(v, it->second)) Fail("a round trip changed key " + k, text);
    }
    return 0;
}
