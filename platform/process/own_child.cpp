#include "process/own_child.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

OwnChild::~OwnChild()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

OwnChild::End OwnChild::wait(std::chrono::milliseconds limit)
{
    if (m_pid <= 0)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    constexpr timespec pause{0, 1'000'000};
    int status = 0;
    pid_t ended = 0;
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

OwnChild::OwnChild(OwnChild&& other) noexcept : m_pid(std::exchange(other.m_pid, -1)) {}

OwnChild& OwnChild::operator=(OwnChild&& other) noexcept
{
    if (this != &other) {
        OwnChild gone(std::move(*this));
        m_pid = std::exchange(other.m_pid, -1);
    }
    return *this;
}

} // namespace process
