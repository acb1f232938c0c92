// A full disk without root: runs a piece of test code in a child process whose files may not grow past
// a byte limit (RLIMIT_FSIZE), so a write past it fails with EFBIG as it would on a disk that filled.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace kosmara::testing {

// `body`'s return value as the child's exit status, or -1 when the child did not exit normally.
// Only the child's files are limited; the test's own process is untouched.
inline int WithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the process
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace kosmara::testing
