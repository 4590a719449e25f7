/*
 * Runs a child process at the far end of a socket pair and moves bytes to and from it under time
 * limits. The constructor keeps one end and hands the other to the child. Sending and receiving
 * wait in ready() before each piece, and a timeout, hang-up or error leads to end(), which closes
 * the socket and reaps the child. After that running() is false and further transfers of bytes
 * fail at once.
 */
#include "process/worker_process.h"

#include "process/spawn.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace process {
namespace {

// Waits until `socket` is ready for `events`, at most `limit`; false when it is not.
bool ready(int socket, short events, std::chrono::milliseconds limit)
{
    // Fixed once, so that signals interrupting poll cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd wanted{socket, events, 0};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Clamped at 0 because poll takes a negative timeout as no limit at all.
        const int result = poll(&wanted, 1, int(std::max<long long>(0, left.count())));
        if (result > 0)
            return true; // a hung-up or failed socket says so at the next read or write
        if (result == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

WorkerProcess::WorkerProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    int ends[2];
    // Close-on-exec keeps the parent's end out of spawned programs: a child holding a copy of it
    // would never see the socket close.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    if (const int pid = spawnWithDescriptor(program, arguments, ends[1]); pid > 0) {
        m_pid = pid;
        m_socket = ends[0];
    } else {
        close(ends[0]);
    }
    // The parent's copy of the child's end goes in either case; while it stayed open, the child's
    // death would not show as a hang-up.
    close(ends[1]);
}

void WorkerProcess::end() noexcept
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
    if (m_pid <= 0)
        return;
    // A child between requests ends by itself once its socket has closed; one that does not
    // within a moment is killed.
    constexpr timespec pause{0, 1'000'000};
    // 200 pauses of 1 ms: about 0.2 s of grace.
    for (int waited = 0; waited < 200; ++waited) {
        // Nonzero is either the reaped child or an error, and neither leaves anything to wait for.
        if (waitpid(m_pid, nullptr, WNOHANG) != 0) {
            m_pid = -1;
            return;
        }
        nanosleep(&pause, nullptr);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

bool WorkerProcess::send(std::string_view bytes, std::chrono::milliseconds limit)
{
    while (running() && !bytes.empty()) {
        // A timeout counts as 0 and so ends the child. MSG_DONTWAIT keeps a large buffer from
        // blocking past the limit, which starts afresh for each piece.
        const ssize_t sent = ready(m_socket, POLLOUT, limit) ? ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) : 0;
        if (sent > 0)
            bytes.remove_prefix(std::size_t(sent));
        else if (sent == 0 || (errno != EINTR && errno != EAGAIN))
            end();
    }
    return running();
}

bool WorkerProcess::receive(std::span<char> bytes, std::chrono::milliseconds limit)
{
    while (running() && !bytes.empty()) {
        const ssize_t got = ready(m_socket, POLLIN, limit) ? recv(m_socket, bytes.data(), bytes.size(), MSG_DONTWAIT) : 0;
        if (got > 0)
            bytes = bytes.subspan(std::size_t(got));
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            end();
    }
    return running();
}

WorkerProcess::~WorkerProcess()
{
    end();
}

WorkerProcess::WorkerProcess(WorkerProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_socket(std::exchange(other.m_socket, -1))
{
}

WorkerProcess& WorkerProcess::operator=(WorkerProcess&& other) noexcept
{
    if (this != &other) {
        end();
        m_pid = std::exchange(other.m_pid, -1);
        m_socket = std::exchange(other.m_socket, -1);
    }
    return *this;
}

} // namespace process
