#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace process {

// A short-lived run of this program's own executable, for work that could take the process down
// with it. Move-only; a child still running when the object goes is killed and reaped.
class OwnChild {
public:
    struct End {
        enum class Kind { NotStarted, Exited, Signalled, TimedOut };
        Kind kind = Kind::NotStarted;
        int code = 0; // the exit status, or the number of the signal that ended it
    };

    OwnChild() = default; // nothing started
    // Starts the executable with `arguments` after its own name, its standard streams on
    // /dev/null: what it says, the program says itself. Starts nothing on Windows, or when the
    // system refuses.
    explicit OwnChild(const std::vector<std::string>& arguments);
    ~OwnChild();
    OwnChild(OwnChild&& other) noexcept;
    OwnChild& operator=(OwnChild&& other) noexcept;
    OwnChild(const OwnChild&) = delete;
    OwnChild& operator=(const OwnChild&) = delete;

    // Waits for the child's end, at most `limit`: one still running then is killed.
    End wait(std::chrono::milliseconds limit);

private:
    int m_pid = -1;
};

} // namespace process
