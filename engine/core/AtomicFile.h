// AtomicFile: an output file that appears whole or not at all, so a reader, a full disk, a signal or a
// crash never sees or leaves a half-written file, and a failed write keeps the earlier file as it was.
//
// Bytes go to a temporary file in the final file's folder; Commit() checks every write, syncs the data
// to disk, closes, and renames the temporary over the final name. Any failure removes the temporary
// and leaves the final name untouched. A link at the final name is written through (its target is
// replaced, the link stays); a folder, FIFO, device or socket there is refused before anything is
// written, and so is a file whose owner may not write it. Instances are independent: files may be
// written from several threads at once.
//
//   engine::AtomicFile f;
//   if (!f.Open(path, error) || !f.Write(data, size) || !f.Commit(error)) report(error);
//   // or, for one piece: engine::AtomicFile::WriteWhole(path, text, error)
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // an uncommitted file is discarded

    // Starts writing `path`. False with the reason in `error` when it may not be written.
    bool Open(const std::string& path, std::string& error);
    // Appends bytes. False once any write has failed (the reason comes from Commit).
    bool Write(const void* data, size_t size);
    // Syncs, closes and renames over the final name. False with the reason; the final file is then
    // as it was and the temporary is gone.
    bool Commit(std::string& error);
    // Drops what was written; the final file stays as it was.
    void Discard();

    // Open, Write and Commit in one call.
    static bool WriteWhole(const std::string& path, std::string_view data, std::string& error);

    // The file a write to `path` replaces: links of the last name followed, made absolute and normal.
    static std::filesystem::path Target(const std::string& path);
    // Why `path` may not be written ("it is a FIFO, not a regular file"), or empty when it may (a
    // regular file its owner may write, or nothing yet).
    static std::string Refusal(const std::string& path);

private:
    int fd_ = -1;
    int error_ = 0;  // errno of the first failed write
    std::string temp_, target_;
};

}  // namespace engine
