#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace process {

// A short-lived run of this program's own executable, for work that could take the process down
// with it. Move-only; a child still running when the object goes is killed and reaped.
class OwnChild {
public:
    // The descriptor on which the child may say, with one byte, that it has done its work: the
    // program then goes on without waiting for the child's own end.
    static constexpr int kDoneDescriptor = 3;

    struct End {
        enum class Kind { NotStarted, Done, Exited, Signalled, TimedOut };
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

    // Waits for the child's word that it is done, or its end, at most `limit`: one still running
    // then is killed. A child that said it is done is left to end, and reaped when the object goes.
    End wait(std::chrono::milliseconds limit);

private:
    int m_pid = -1;
    int m_done = -1; // the reading end of the child's kDoneDescriptor
    bool m_saidDone = false;
};

} // namespace process
