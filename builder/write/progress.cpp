/*
 * Counts finished steps against an expected total and shows them as a bar on stderr. Counting and
 * drawing happen under one mutex, and advance also polls for termination signals, so long work
 * stops by an Interrupted exception.
 */
#include "builder/write/progress.h"

#include "process/termination.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace builder {
namespace {

constexpr int barWidth = 40;

} // namespace

// A total of zero becomes 1, as draw divides by it.
Progress::Progress(std::size_t total, bool visible) : m_total(total == 0 ? 1 : total), m_visible(visible) {}

Progress::~Progress()
{
    if (m_drawn)
        std::fprintf(stderr, "\r%*s\r", barWidth + 8, "");
}

void Progress::throwIfInterrupted()
{
    // The signals must be blocked for sigtimedwait to collect them; the zero timeout makes it a
    // poll.
    const sigset_t held = process::terminationSignals();
    const timespec noWait{};
    const int signal = sigtimedwait(&held, nullptr, &noWait);
    if (signal > 0)
        throw Interrupted(signal);
}

bool Progress::onTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

void Progress::expect(std::size_t moreSteps)
{
    const std::lock_guard lock(m_mutex);
    m_total += moreSteps;
}

void Progress::advance(std::size_t steps)
{
    const std::lock_guard lock(m_mutex);
    // The test below holds when the count passes a multiple of 256: 250 plus 10 gives 260, whose
    // low byte 4 is under 10.
    m_done += steps;
    // Checked every few hundred steps: it is a system call.
    if ((m_done & 0xFF) < steps)
        throwIfInterrupted();
    if (m_visible)
        draw();
}

void Progress::draw()
{
    const int percent = static_cast<int>(std::min<std::size_t>(m_done, m_total) * 100 / m_total);
    if (percent == m_lastPercent)
        return;
    if (!m_drawn && std::chrono::steady_clock::now() - m_start < std::chrono::seconds(1))
        return;
    m_lastPercent = percent;
    m_drawn = true;
    const int filled = percent * barWidth / 100;
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 barWidth - filled, "", percent);
    std::fflush(stderr);
}

} // namespace builder
