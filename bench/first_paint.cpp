// Preloaded into a Qt Widgets program by bench_startup: at the first paint of a window it writes
// the CLOCK_MONOTONIC time, in nanoseconds, to the file descriptor named by BENCH_FIRST_PAINT_FD
// and ends the program's message loop. Nothing of it is in the program itself.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void reportPaintedAndQuit()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("BENCH_FIRST_PAINT_FD");
    if (fd) {
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n",
                                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        if (write(std::atoi(fd), line, static_cast<std::size_t>(length)) != length)
            std::perror("bench first paint");
    }
    QCoreApplication::quit();
}

class FirstPaint final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = event->type() == QEvent::Paint ? qobject_cast<QWidget*>(watched) : nullptr;
        if (widget && widget->isWindow() && !m_seen) {
            m_seen = true;
            // Queued: it runs once this paint, the window's children and the flush are done.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &reportPaintedAndQuit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watch()
{
    auto* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaint(application));
}

[[maybe_unused]] const int registered = (qAddPreRoutine(&watch), 0);

} // namespace
