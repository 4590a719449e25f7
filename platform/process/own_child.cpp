#include "process/own_child.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <utility>

#ifndef _WIN32
extern char** environ;
#endif

namespace process {

#ifdef _WIN32
OwnChild::OwnChild(const std::vector<std::string>&) {}

OwnChild::~OwnChild() = default;

OwnChild::End OwnChild::wait(std::chrono::milliseconds)
{
    return {};
}
#else
OwnChild::OwnChild(const std::vector<std::string>& arguments)
{
    // The running file itself, whatever its path was or has become.
    static char self[] = "/proc/self/exe";
    std::vector<std::string> words{self};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int done[2];
    if (pipe2(done, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, done[1], kDoneDescriptor);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) == 0) {
        m_pid = pid;
        m_done = done[0];
    } else {
        close(done[0]);
    }
    close(done[1]);
    posix_spawn_file_actions_destroy(&actions);
}

OwnChild::~OwnChild()
{
    if (m_done >= 0)
        close(m_done);
    if (m_pid > 0) {
        if (!m_saidDone)
            kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

OwnChild::End OwnChild::wait(std::chrono::milliseconds limit)
{
    if (m_pid <= 0 || m_saidDone)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The word, or the end of the pipe when the child has ended without it.
    pollfd done{m_done, POLLIN, 0};
    int left = int(limit.count());
    while (poll(&done, 1, left) < 0 && errno == EINTR)
        left = int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now()).count()));
    char word = 0;
    if ((done.revents & POLLIN) && read(m_done, &word, 1) == 1) {
        m_saidDone = true;
        return {End::Kind::Done, 0};
    }
    int status = 0;
    pid_t ended = 0;
    constexpr timespec pause{0, 1'000'000};
    while ((ended = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        nanosleep(&pause, nullptr);
    if (ended == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return {End::Kind::TimedOut, 0};
    }
    m_pid = -1;
    if (ended < 0)
        return {};
    if (WIFSIGNALED(status))
        return {End::Kind::Signalled, WTERMSIG(status)};
    return {End::Kind::Exited, WEXITSTATUS(status)};
}
#endif

OwnChild::OwnChild(OwnChild&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)),
      m_done(std::exchange(other.m_done, -1)),
      m_saidDone(std::exchange(other.m_saidDone, false))
{
}

OwnChild& OwnChild::operator=(OwnChild&& other) noexcept
{
    if (this != &other) {
        OwnChild gone(std::move(*this));
        m_pid = std::exchange(other.m_pid, -1);
        m_done = std::exchange(other.m_done, -1);
        m_saidDone = std::exchange(other.m_saidDone, false);
    }
    return *this;
}

} // namespace process
