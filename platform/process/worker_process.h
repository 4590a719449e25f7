#pragma once

#include "process/spawn.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace process {

// A long run of one of the program's own executables that answers request after request on a
// socket, for work that could take the process down with it or that gains from several
// processes. The child's descriptor 3 is its end of the socket; it reads and writes nothing
// else, and ends when the socket closes. Move-only; the child goes with the object. Linux only.
class WorkerProcess {
public:
    static constexpr int kSocket = kChildDescriptor; // in the child

    WorkerProcess() = default; // nothing started
    // Starts `program` with `arguments` after its own name, never through a shell. Starts nothing
    // when the system refuses (no such file, say).
    WorkerProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~WorkerProcess();
    WorkerProcess(WorkerProcess&& other) noexcept;
    WorkerProcess& operator=(WorkerProcess&& other) noexcept;
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    bool running() const noexcept { return m_pid > 0; }

    // Each waits at most `limit` for the child to take or give the next bytes. A child that has
    // ended, or keeps still for that long, is ended for good (killed and reaped) and the call
    // gives false.
    bool send(std::string_view bytes, std::chrono::milliseconds limit);
    bool receive(std::span<char> bytes, std::chrono::milliseconds limit);

private:
    void end() noexcept;

    int m_pid = -1;
    int m_socket = -1;
};

} // namespace process
