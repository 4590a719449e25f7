/*
 * Starts a program as a child with a one-way pipe back, over which it can send one byte, and tells
 * whether it spoke, exited, crashed or ran out of time. The constructor stores the process and the
 * pipe's reading end in m_child; wait() looks for the byte first and for the exit after that. In
 * the child, arguments() and tellParent() are the other side. A child that has spoken is no longer
 * killed by release(), and reap() asks without blocking whether it has ended.
 */
#include "process/own_child.h"

#ifdef _WIN32
#include "files/wide_path.h"

#include <windows.h>
#include <shellapi.h>
#else
#include "process/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <utility>

namespace process {

#ifdef _WIN32
namespace {

// One argument as the child's C runtime splits its command line back: in quotes, each quote
// escaped and the backslashes before a quote (or before the closing one) doubled.
std::wstring quoted(const std::wstring& argument)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes three (2 * 1 + 1), two for itself and one for the
        // quote; before another character it stays one.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Undoubled, a trailing backslash would escape the closing quote.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// Shared by wait() and its reader thread. It lives on wait()'s stack, so the thread must have
// ended before wait() returns.
struct Reading {
    HANDLE pipe;
    unsigned char word = 0;
    DWORD read = 0;
};

// An anonymous pipe cannot be waited on: a thread reads the byte, and ends when it comes or when
// the child's end of the pipe closes with the child.
DWORD WINAPI readWord(void* reading)
{
    auto* r = static_cast<Reading*>(reading);
    // A broken pipe leaves `read` at 0, which wait() takes as no word.
    ReadFile(r->pipe, &r->word, 1, &r->read, nullptr);
    return 0;
}

DWORD millisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline gives 0; a negative count cast to DWORD would become a very long wait.
    return DWORD(std::max<long long>(0, left.count()));
}

} // namespace

OwnChild::OwnChild(const std::string& program, const std::vector<std::string>& arguments)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0))
        return;
    // Both ends were created inheritable; the reading end is for the parent alone.
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = writing;
    startup.hStdError = nothing;
    const std::wstring file = files::widePath(program);
    // The command line starts with the program itself, which arguments() skips in the child.
    std::wstring command = quoted(file);
    for (const auto& argument : arguments)
        command += L" " + quoted(files::widePath(argument));
    PROCESS_INFORMATION started{};
    if (CreateProcessW(file.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &started)) {
        CloseHandle(started.hThread);
        m_child.process = started.hProcess;
        m_child.said = reading;
    } else {
        CloseHandle(reading);
    }
    // Only the child holds the writing end now: the pipe breaks when the child ends.
    CloseHandle(writing);
    if (nothing != INVALID_HANDLE_VALUE)
        CloseHandle(nothing);
}

// Leaves the fields as they were, so the caller must destroy or overwrite m_child next, as the
// destructor and move assignment do.
void OwnChild::release() noexcept
{
    if (m_child.said)
        CloseHandle(m_child.said);
    if (m_child.process) {
        if (!m_child.saidWord)
            TerminateProcess(m_child.process, 1);
        CloseHandle(m_child.process);
    }
}

bool OwnChild::reap() noexcept
{
    if (m_child.process) {
        if (WaitForSingleObject(m_child.process, 0) != WAIT_OBJECT_0)
            return false;
        CloseHandle(m_child.process);
        m_child.process = nullptr;
    }
    if (m_child.said) {
        CloseHandle(m_child.said);
        m_child.said = nullptr;
    }
    return true;
}

OwnChild::End OwnChild::wait(std::chrono::milliseconds limit)
{
    if (!m_child.process)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Reading reading{m_child.said};
    HANDLE reader = CreateThread(nullptr, 0, readWord, &reading, 0, nullptr);
    if (!reader)
        return {};
    // Ending the child breaks the pipe, which frees the reader from ReadFile. Only after the
    // reader has finished may `reading` go out of scope.
    if (WaitForSingleObject(reader, DWORD(limit.count())) == WAIT_TIMEOUT) {
        TerminateProcess(m_child.process, 1);
        WaitForSingleObject(reader, INFINITE);
        CloseHandle(reader);
        CloseHandle(m_child.process);
        m_child.process = nullptr;
        return {End::Kind::TimedOut, 0};
    }
    CloseHandle(reader);
    // The process handle stays open here for reap() or release().
    if (reading.read == 1) {
        m_child.saidWord = true;
        return {End::Kind::Said, reading.word};
    }
    // The pipe broke: the child has ended, or is ending, without a word.
    DWORD status = 0;
    // Uses what is left of the same limit: if the pipe breaks after 1200 ms of 5000, the exit gets
    // 3800.
    const bool ended = WaitForSingleObject(m_child.process, millisecondsLeft(deadline)) == WAIT_OBJECT_0
                       && GetExitCodeProcess(m_child.process, &status);
    if (!ended)
        TerminateProcess(m_child.process, 1);
    CloseHandle(m_child.process);
    m_child.process = nullptr;
    if (!ended)
        return {End::Kind::TimedOut, 0};
    // An exception the child did not handle ends it with the exception's code: 0xC0000094 for a
    // division by zero, 0xC0000005 for an access violation.
    constexpr DWORD kErrorSeverity = 0xC0000000;
    // Both top bits must be set, so status 1 is a plain exit. A child that exits with -1,
    // 0xFFFFFFFF, counts as crashed as well.
    if ((status & kErrorSeverity) == kErrorSeverity)
        return {End::Kind::Crashed, status};
    return {End::Kind::Exited, status};
}

void OwnChild::tellParent(unsigned char word)
{
    DWORD written = 0;
    // The constructor made standard output the pipe, so anything the child prints there earlier
    // would be taken for the word.
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), &word, 1, &written, nullptr);
}

std::vector<std::string> OwnChild::arguments(int, char**)
{
    // Taken from the wide command line, since main's narrow arguments depend on the system's code
    // page.
    std::vector<std::string> out;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; words && i < count; ++i)
        out.push_back(files::utf8Path(words[i]));
    LocalFree(words);
    return out;
}
#else
OwnChild::OwnChild(const std::string& program, const std::vector<std::string>& arguments)
{
    int said[2];
    // O_CLOEXEC keeps both ends out of other programs this process starts; a stray writing end
    // would hold the pipe open after the child's death.
    if (pipe2(said, O_CLOEXEC) != 0)
        return;
    if (const int pid = spawnWithDescriptor(program, arguments, said[1]); pid > 0) {
        m_child.pid = pid;
        m_child.said = said[0];
    } else {
        close(said[0]);
    }
    // Closed whether or not the start succeeded: while the parent held a writing end, poll would
    // not see the pipe close with the child.
    close(said[1]);
}

void OwnChild::release() noexcept
{
    if (m_child.said >= 0)
        close(m_child.said);
    // A child that has spoken is not killed, so waitpid blocks until it ends by itself; a reap()
    // that returned true beforehand leaves nothing to wait for.
    if (m_child.pid > 0) {
        if (!m_child.saidWord)
            kill(m_child.pid, SIGKILL);
        waitpid(m_child.pid, nullptr, 0);
    }
}

bool OwnChild::reap() noexcept
{
    if (m_child.pid > 0) {
        const pid_t ended = waitpid(m_child.pid, nullptr, WNOHANG);
        // 0 means still running, and an interrupted call tells nothing, so both are to be asked
        // again. Another error, such as no such child, counts as gone.
        if (ended == 0 || (ended < 0 && errno == EINTR))
            return false;
        m_child.pid = -1;
    }
    if (m_child.said >= 0) {
        close(m_child.said);
        m_child.said = -1;
    }
    return true;
}

OwnChild::End OwnChild::wait(std::chrono::milliseconds limit)
{
    if (m_child.pid <= 0)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The word, or the end of the pipe when the child has ended without it.
    pollfd said{m_child.said, POLLIN, 0};
    int left = int(limit.count());
    // After a signal only the remaining time is waited, so repeated signals cannot stretch the
    // limit.
    while (poll(&said, 1, left) < 0 && errno == EINTR)
        left = int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now()).count()));
    unsigned char word = 0;
    // Without a byte there are two cases: the pipe closed, and the exit is awaited below, or time
    // ran out, and the loop below asks once before the kill.
    if ((said.revents & POLLIN) && read(m_child.said, &word, 1) == 1) {
        m_child.saidWord = true;
        return {End::Kind::Said, word};
    }
    int status = 0;
    pid_t ended = 0;
    // waitpid has no time limit of its own, so it is asked about once a millisecond.
    constexpr timespec pause{0, 1'000'000};
    while ((ended = waitpid(m_child.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        nanosleep(&pause, nullptr);
    if (ended == 0) {
        kill(m_child.pid, SIGKILL);
        waitpid(m_child.pid, nullptr, 0);
        m_child.pid = -1;
        return {End::Kind::TimedOut, 0};
    }
    m_child.pid = -1;
    if (ended < 0)
        return {};
    // The value given with a crash is the signal's number here, where the Windows half gives the
    // exception code.
    if (WIFSIGNALED(status))
        return {End::Kind::Crashed, unsigned(WTERMSIG(status))};
    return {End::Kind::Exited, unsigned(WEXITSTATUS(status))};
}

void OwnChild::tellParent(unsigned char word)
{
    [[maybe_unused]] const auto said = write(kChildDescriptor, &word, 1);
}

std::vector<std::string> OwnChild::arguments(int argc, char** argv)
{
    // An argc of 3 gives argv[1] and argv[2]; with 0, min keeps the start from passing the end.
    return {argv + std::min(argc, 1), argv + argc};
}
#endif

OwnChild::~OwnChild()
{
    release();
}

// The source is left with a default m_child, which must mean no child, or its destructor would
// release the one moved away.
OwnChild::OwnChild(OwnChild&& other) noexcept : m_child(std::exchange(other.m_child, {})) {}

OwnChild& OwnChild::operator=(OwnChild&& other) noexcept
{
    // The child held so far is released first, and killed if it has not spoken; self-assignment
    // would do that to the child being kept.
    if (this != &other) {
        release();
        m_child = std::exchange(other.m_child, {});
    }
    return *this;
}

} // namespace process
