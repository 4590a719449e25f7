#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <stdexcept>

namespace builder {

// A build stopped by a termination signal; what it had written is removed on the way out.
struct Interrupted : std::runtime_error {
    explicit Interrupted(int signalNumber) : std::runtime_error("interrompido"), signal(signalNumber) {}
    int signal;
};

// Counts the steps of a build (rows written, pages written), from any thread. On a terminal, a
// build that takes more than a second shows a bar on standard error. Every step also checks for
// a held termination signal and throws Interrupted.
class Progress {
public:
    // `total`: the number of steps expected; `visible`: whether to draw at all.
    Progress(std::size_t total, bool visible);
    ~Progress(); // clears the bar's line

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void advance(std::size_t steps = 1);
    // Steps that became known on the way.
    void expect(std::size_t moreSteps);

    // Takes a waiting termination signal and throws Interrupted with it.
    static void throwIfInterrupted();

    // Standard error is a terminal: where a bar belongs.
    static bool onTerminal();

private:
    void draw();

    std::mutex m_mutex;
    std::size_t m_total;
    std::size_t m_done = 0;
    bool m_visible;
    bool m_drawn = false;
    int m_lastPercent = -1;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace builder
