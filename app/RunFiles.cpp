// Output checks by file identity: device and inode for files that exist, the resolved path otherwise.
#include "app/RunFiles.h"

#include <sys/stat.h>

#include <cctype>
#include <system_error>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/TextFile.h"
#include "engine/settings/Settings.h"

namespace kosmara::app {
namespace {

namespace fs = std::filesystem;

// Finds output options that would overwrite each other, a file the run reads, or the game's
// content, and reports the first clash as a message; an empty string means none was found. Check
// gathers the named files into one list and compares them in pairs through Identity, then looks
// for names that timed dumps could take. CheckContent needs the content root and compares resolved
// paths with it. Both look at the disk as it is at the time of the call and write nothing.
struct Named {
    std::string what;  // "--summary FILE", "the settings store FILE"
    std::string path;
    bool output;
};

// For messages only; comparisons and file lookups use the path as given.
std::string Shown(const std::string& path) {
    return engine::TextFile::Printable(path);
}

fs::path Resolved(const std::string& path) {
    std::error_code ec;
    const fs::path target = engine::AtomicFile::Target(path);
    // The weak form resolves the part of the path that exists and tidies the rest, so it also
    // works for an output not made yet. If it fails, the unresolved target is used.
    fs::path canonical = fs::weakly_canonical(target, ec);
    return ec ? target : canonical;
}

// Hard links and links to one file give one identity; a file not made yet is known by its path.
std::string Identity(const std::string& path) {
    const fs::path resolved = Resolved(path);
    struct stat st {};
    // Inode numbers repeat across file systems, so the device belongs to the identity. The leading
    // words keep an existing file from ever matching a path that does not exist.
    if (::stat(resolved.c_str(), &st) == 0)
        return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    return "path " + resolved.string();
}

// Whether `path` is one of the names --dump-every gives beside `dump` ("dump-0010.000.json").
bool IsTimedDumpName(const std::string& dump, const std::string& path) {
    std::error_code ec;
    const fs::path d(dump);
    // A bare file name has no parent, so the current folder stands in; it is resolved because the
    // other side of the comparison is too.
    const fs::path folder = fs::weakly_canonical(d.has_parent_path() ? d.parent_path() : ".", ec);
    const fs::path p = Resolved(path);
    if (p.parent_path() != folder) return false;
    const std::string name = p.filename().string();
    const std::string head = d.stem().string() + "-", tail = d.extension().string();
    // The 5 is the shortest stamp, as in "0.000". Testing the length first keeps the subtraction
    // in the tail comparison from wrapping and stops head and tail from overlapping.
    if (name.size() < head.size() + tail.size() + 5 || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string stamp = name.substr(head.size(), name.size() - head.size() - tail.size());
    const size_t dot = stamp.find('.');
    // For "dump-0010.000.json" the stamp is "0010.000": size 8 less dot position 4 gives 4, the
    // dot and three decimals. A second dot fails the digit test below.
    if (dot == std::string::npos || dot == 0 || stamp.size() - dot != 4) return false;
    for (size_t i = 0; i < stamp.size(); ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
    return true;
}

}  // namespace

std::string RunFiles::Check(const PlayOptions& o) {
    const std::pair<const char*, const std::string*> outputs[] = {{"--summary", &o.summaryFile},
                                                                  {"--record", &o.recordFile},
                                                                  {"--dump", &o.dumpFile},
                                                                  {"--audio", &o.audioFile}};
    std::vector<Named> files;
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        std::error_code ec;
        const fs::path p(*path);
        if (fs::is_directory(p, ec))
            return std::string(option) + " " + Shown(*path) + " is a folder, not a file";
        const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
        if (!fs::is_directory(folder, ec))
            return std::string(option) + " " + Shown(*path) + ": the folder " + Shown(folder.string()) +
                   " does not exist";
        // A FIFO would block the end of the run, a device would take the data somewhere else.
        if (std::string why = engine::AtomicFile::Refusal(*path); !why.empty())
            return std::string(option) + " " + Shown(*path) + ": " + why;
        files.push_back({std::string(option) + " " + Shown(*path), *path, true});
    }
    if (!o.inputFile.empty()) files.push_back({"--input " + Shown(o.inputFile), o.inputFile, false});
    // The default path can be empty too, and then there is no settings file to compare.
    const std::string settings = o.settingsFile.empty() ? engine::Settings::DefaultPath() : o.settingsFile;
    if (!settings.empty()) files.push_back({"the settings store " + Shown(settings), settings, false});

    // Each pair is compared once, and at least one side must be an output: reading the same file
    // as input and settings is no clash. "run.json" and "./run.json" count as one file even before
    // it exists.
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if ((files[i].output || files[j].output) && Identity(files[i].path) == Identity(files[j].path))
                return files[i].what + " and " + files[j].what + " are the same file";
    // The dump file itself is skipped, since it is the base of the timed names and not a rival.
    if (o.dumpEvery > 0 && !o.dumpFile.empty())
        for (const Named& f : files)
            if (f.path != o.dumpFile && IsTimedDumpName(o.dumpFile, f.path))
                return f.what + " has the name of a timed dump of --dump " + Shown(o.dumpFile);
    return {};
}

std::string RunFiles::CheckContent(const PlayOptions& o, const fs::path& contentRoot) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(contentRoot, ec);
    const std::pair<const char*, const std::string*> outputs[] = {{"--summary", &o.summaryFile},
                                                                  {"--record", &o.recordFile},
                                                                  {"--dump", &o.dumpFile},
                                                                  {"--audio", &o.audioFile}};
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        const fs::path p = Resolved(*path);
        if (!fs::exists(p, ec)) continue;  // a new file beside the content replaces nothing
        // This works on the text alone, so both paths had to be resolved first. With root /c,
        // /c/scenes/a.json gives scenes/a.json and is refused, while /d/a.json gives ../d/a.json
        // and passes.
        const fs::path rel = p.lexically_relative(root);
        if (!rel.empty() && *rel.begin() != "..")
            return std::string(option) + " " + Shown(*path) + " is a file of the content folder " +
                   Shown(root.string());
    }
    return {};
}

}  // namespace kosmara::app
