/*
 * Forks, lets the child carry its result in its exit status, and waits for it in the parent
 * through a pidfd with a time limit.
 */
#include "process/forked_copy.h"

#include <cerrno>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process {

std::optional<int> inForkedCopy(const std::function<int()>& work, std::chrono::milliseconds limit)
{
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    // An exit status carries only eight bits: 256 would arrive as 0.
    if (child == 0)
        _exit(work() & 0xFF);
    // glibc 2.36 declares pidfd_open without C linkage: the system call itself.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pollfd wait{ended, POLLIN, 0};
    // Stays -1 without a pidfd, so the child is then killed and the result is nullopt.
    int polled = -1;
    do
        polled = ended < 0 ? -1 : poll(&wait, 1, static_cast<int>(limit.count()));
    while (polled < 0 && errno == EINTR);
    if (polled <= 0)
        kill(child, SIGKILL);
    if (ended >= 0)
        close(ended);
    // Collected even after a kill, so that no zombie remains.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (polled <= 0 || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace process
