// Temporary file, checked writes, fsync, checked close, rename.
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/TextFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::atomic<unsigned> gTempCount{0};

// ".name.tmp-PID-N" next to `target`: hidden, and short enough for any file name limit.
std::string TempName(const fs::path& target) {
    std::string name = target.filename().string().substr(0, 200);
    name = "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gTempCount++);
    return (target.parent_path() / name).string();
}

}  // namespace

AtomicFile::~AtomicFile() {
    Discard();
}

fs::path AtomicFile::Target(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    // A bounded walk: a loop of links ends as the kernel would, at its own name.
    for (int i = 0; i < 40; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p.lexically_normal();
}

std::string AtomicFile::Refusal(const std::string& path) {
    const fs::path target = Target(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return std::string("cannot be examined: ") + std::strerror(errno);
    }
    if (!S_ISREG(st.st_mode))
        return std::string("it is ") + TextFile::KindOf(st.st_mode) + ", not a regular file";
    // Even root, who ignores permissions, leaves a file made read-only alone.
    if (!(st.st_mode & S_IWUSR)) return "it is read-only";
    return {};
}

bool AtomicFile::Open(const std::string& path, std::string& error) {
    Discard();
    error_ = 0;
    if (std::string why = Refusal(path); !why.empty()) {
        error = why;
        return false;
    }
    const fs::path target = Target(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = TempName(target);
        // The final file's permissions, or those a new file gets (the umask applies).
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     exists ? (st.st_mode & 07777) : 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error = std::string("cannot make a temporary file in its folder: ") + std::strerror(errno);
        temp_.clear();
        return false;
    }
    if (exists) (void)::fchmod(fd_, st.st_mode & 07777);  // the umask may have narrowed them
    target_ = target.string();
    return true;
}

bool AtomicFile::Write(const void* data, size_t size) {
    if (fd_ < 0 || error_) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        if (n == 0) {
            error_ = EIO;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFile::Commit(std::string& error) {
    if (fd_ < 0) {
        error = "the file was not opened";
        return false;
    }
    auto fail = [&](int e) {
        error = std::strerror(e);
        Discard();
        return false;
    };
    if (error_) return fail(error_);
    // A full disk often shows only when the data is written out.
    if (::fsync(fd_) != 0 && errno != EINVAL) return fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fail(errno);
    // The final name may have become a folder or a FIFO while we wrote: it is not ours to replace.
    if (std::string why = Refusal(target_); !why.empty()) {
        error = why;
        Discard();
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
    temp_.clear();
    target_.clear();
    return true;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    target_.clear();
}

bool AtomicFile::WriteWhole(const std::string& path, std::string_view data, std::string& error) {
    AtomicFile f;
    if (!f.Open(path, error)) return false;
    f.Write(data.data(), data.size());
    return f.Commit(error);
}

}  // namespace engine
