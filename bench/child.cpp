/*
 * Starts another program with one of its descriptors redirected into a pipe, gathers what it
 * writes there, then waits for it to exit. The caller is blocked throughout. Start times come from
 * the monotonic clock, so they compare only with readings of that same clock.
 */
#include "child.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace bench {
namespace {

std::vector<char*> nullTerminated(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    // The pointers borrow the strings' storage, so `texts` must stay alive and unchanged until the
    // spawn has used them.
    for (const auto& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::vector<std::string> currentEnvironment()
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    return variables;
}

ChildReport runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment, int reportDescriptor)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], reportDescriptor);
    // If the write end already has the report descriptor's number, closing it would close the
    // report itself.
    if (pipeEnds[1] != reportDescriptor)
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> argumentTexts = {program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    auto argv = nullTerminated(argumentTexts);
    auto envp = nullTerminated(environment);

    ChildReport report;
    pid_t child = 0;
    // Read before the spawn, so a duration counted from here includes creating the process.
    report.startedNanoseconds = monotonicNanoseconds();
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The read loop depends on this: end of file comes only once no write end is open, this
    // process's included.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    // Waits only after draining the pipe: a child blocked on a full pipe would never exit.
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " did not end normally");
    return report;
}

} // namespace bench
