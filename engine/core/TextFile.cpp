// Bounded reading of regular files, and printable names for messages.
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

// The pieces of `text` as printed: one entry per character or escaped byte.
std::vector<std::string> Pieces(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8Length(text, i);
        // A zero length marks a byte that begins no valid character. It is escaped alone and
        // scanning resumes at the next byte, so one bad byte does not swallow good text after it.
        // A newline (0x0A) gives digits 0 and A, hence \x0A.
        if (n == 0 || c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789ABCDEF";
            out.push_back(std::string("\\x") + hex[c >> 4] + hex[c & 15]);
            ++i;
        } else if (c == '\\') {
            // Doubling a real backslash keeps it distinct from an escape: a name that literally
            // contains \x0A prints as \\x0A.
            out.emplace_back("\\\\");
            ++i;
        } else {
            out.emplace_back(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace

const char* TextFile::KindOf(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISREG(mode)) return "a regular file";
    return "not a regular file";
}

TextFile::Result TextFile::Read(const std::string& path, size_t maxBytes) {
    Result r;
    // Clears the text gathered so far, so a failed read never hands back part of a file.
    auto fail = [&](Status s, std::string why) {
        r.status = s;
        r.reason = std::move(why);
        r.text.clear();
        return r;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return fail(Status::Missing, "no such file");
        return fail(Status::Unreadable, std::string("cannot be examined: ") + std::strerror(errno));
    }
    // Checked before open, since merely opening a device can have effects.
    if (!S_ISREG(st.st_mode))
        return fail(Status::NotRegular, std::string("it is ") + KindOf(st.st_mode) + ", not a regular file");
    // O_NONBLOCK: should the path be swapped for a FIFO after the check, opening it does not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return fail(Status::Missing, "no such file");
        return fail(Status::Unreadable, std::string("cannot be opened: ") + std::strerror(errno));
    }
    // Closes the descriptor on every return below, including the failures inside the read loop.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The path may name another file by now. Asking the descriptor ties the type and size checks
    // to the file that is actually read.
    if (::fstat(fd, &st) != 0)
        return fail(Status::Unreadable, std::string("cannot be examined: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return fail(Status::NotRegular, std::string("it is ") + KindOf(st.st_mode) + ", not a regular file");
    auto tooLarge = [&] {
        return fail(Status::TooLarge,
                    "it is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB");
    };
    // A file of exactly maxBytes passes. This is only the early refusal; the loop enforces the
    // limit again on the bytes received.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    // Reads until end of file rather than for st_size bytes, because the file can grow or shrink
    // meanwhile.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so trying again loses
            // nothing.
            if (errno == EINTR) continue;
            return fail(Status::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        if (r.text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();  // it grew while read
        r.text.append(buf, static_cast<size_t>(n));
    }
    return r;
}

std::string TextFile::Printable(std::string_view text, size_t maxChars) {
    const std::vector<std::string> pieces = Pieces(text);
    std::string out;
    // Length is counted in pieces, so neither a multibyte character nor an escape is cut in half.
    // Limits below 8 turn shortening off, which also keeps maxChars - 3 from wrapping around.
    if (pieces.size() <= maxChars || maxChars < 8) {
        for (const std::string& p : pieces)
            out += p;
        return out;
    }
    // Keep both ends: a long path differs from its neighbours at the start or at the file name.
    const size_t head = (maxChars - 3) / 2, tail = maxChars - 3 - head;
    // With the default of 120, head is 117 / 2 = 58 and tail is 59; with the three dots that makes
    // 120.
    for (size_t i = 0; i < head; ++i)
        out += pieces[i];
    out += "...";
    for (size_t i = pieces.size() - tail; i < pieces.size(); ++i)
        out += pieces[i];
    return out;
}

}  // namespace engine
