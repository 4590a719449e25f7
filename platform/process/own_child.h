#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace process {

// A short-lived run of one of the program's own executables, for work that could take the
// process down with it. The child says how its work goes one byte at a time (tellParent); the
// program goes on without waiting for the child's own end. Move-only; a child still running when
// the object goes, without having said anything, is killed.
class OwnChild {
public:
    struct End {
        enum class Kind { NotStarted, Said, Exited, Crashed, TimedOut };
        Kind kind = Kind::NotStarted;
        // Said: the byte. Exited: the exit status. Crashed: the signal (Linux) or the exception
        // code (Windows) that ended it.
        unsigned code = 0;
    };

    OwnChild() = default; // nothing started
    // Starts `program` with `arguments` after its own name, without a window of its own (on
    // Windows, no console either) and with nothing to read or write but the byte it says. Starts
    // nothing when the system refuses (no such file, say).
    OwnChild(const std::string& program, const std::vector<std::string>& arguments);
    ~OwnChild();
    OwnChild(OwnChild&& other) noexcept;
    OwnChild& operator=(OwnChild&& other) noexcept;
    OwnChild(const OwnChild&) = delete;
    OwnChild& operator=(const OwnChild&) = delete;

    // Waits for the child's next byte, or its end, at most `limit`: one still running then is
    // killed. A child that has said a byte is left to end, and reaped by reap() or when the
    // object goes.
    End wait(std::chrono::milliseconds limit);
    // Lets go of a child that has ended, without waiting for one that has not: true once nothing
    // of it is left (no zombie on Linux, no handle on Windows), or when none was started. Its
    // words are no longer heard.
    bool reap() noexcept;

    // In the child: says `word` to the program that started it.
    static void tellParent(unsigned char word);
    // In the child: its arguments after its own name, in UTF-8 (Windows gives main() them in the
    // system's code page, which may not hold a folder's name).
    static std::vector<std::string> arguments(int argc, char** argv);

private:
    void release() noexcept;
    struct Handles {
#ifdef _WIN32
        void* process = nullptr; // HANDLE
        void* said = nullptr;    // HANDLE: the reading end of the child's standard output
#else
        int pid = -1;
        int said = -1; // the reading end of the child's descriptor 3
#endif
        bool saidWord = false;
    };
    Handles m_child;
};

} // namespace process
