// Where the program's start-up time goes: the steps of its start-up order, each timed, in one
// process started as bench_startup starts the program (offscreen, beside the synthetic event).
// The database is attached on its own before the main window is built, so that the main window's
// time is its widgets'.

#include "measure.h"

#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "assets/assets.h"
#include "data/UdtmMain.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

class PaintSeen final : public QObject {
public:
    explicit PaintSeen(QWidget* window) { window->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

void step(const char* what, const std::function<void()>& work)
{
    std::printf("    %-44s %7.2f ms\n", what, bench::timed(work) * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> application;
    std::unique_ptr<TfrmSplash> splash;
    std::unique_ptr<TdtmMain> data;
    std::unique_ptr<TfrmMain> window;
    step("QApplication", [&] { application = std::make_unique<QApplication>(argc, argv); });
    step("assets::init", [] { assets::init(); });
    step("TfrmSplash", [&] { splash = std::make_unique<TfrmSplash>(); });
    step("TdtmMain (loads the client library)", [&] {
        data = std::make_unique<TdtmMain>([](const std::exception& error) { std::fprintf(stderr, "%s\n", error.what()); });
    });
    step("attach KAVEL.GDB", [&] { data->attach(); });
    step("TfrmMain (its frame; attached already)", [&] { window = std::make_unique<TfrmMain>(); });
    step("start window shown and painted", [&] {
        PaintSeen seen(splash.get());
        splash->show();
        while (!seen.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    });
    // What the first showing of the main window adds, after the start window is up.
    step("TfrmMain's pages (at its first showing)", [&] { window->buildPages(); });
    return 0;
}
