// TextFile: reads a small file that a person or a script handed us (settings, input scripts), safely.
//
// Only a regular file is read: a folder, FIFO, device or socket is refused before any byte is read (a
// FIFO is opened without blocking), and a file larger than the limit is refused without reading it
// all. Printable() turns a name or any outside text into something safe for a one-line message.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class TextFile {
public:
    enum class Status {
        Ok,
        Missing,     // no such file (or a link to nothing)
        NotRegular,  // a folder, FIFO, device or socket: never read, never replaced
        TooLarge,    // larger than the limit
        Unreadable,  // could not be opened or read (permissions, I/O error)
    };
    struct Result {
        Status status = Status::Ok;
        std::string text;    // the whole file when Ok
        std::string reason;  // what went wrong otherwise, e.g. "it is a FIFO, not a regular file"
        bool ok() const { return status == Status::Ok; }
    };

    // Reads all of `path` when it is a regular file of at most `maxBytes` bytes (symbolic links are
    // followed).
    static Result Read(const std::string& path, size_t maxBytes);

    // What kind of file `mode` (st_mode) is, for messages: "a folder", "a FIFO", "a device", ...
    static const char* KindOf(unsigned mode);

    // `text` with control bytes and invalid UTF-8 written as \xNN, and, when longer than `maxChars`
    // characters, its start and end around "...", so a message stays one readable line.
    static std::string Printable(std::string_view text, size_t maxChars = 120);
};

}  // namespace engine
