/*
 * Brings the program up in a fixed order: error reporter, fonts and assets, then the data module,
 * the main window and its pages; an error reported on the way ends the process with status 1.
 */
#include "program.h"

#include "assets/assets.h"
#include "widgets/fonts.h"
#include "widgets/guard.h"

#include <cstdio>
#include <cstdlib>

namespace bench {
namespace {

class EndingReporter final : public widgets::ErrorReporter {
public:
    void report(const QString& message) override
    {
        std::fprintf(stderr, "the program reported: %s\n", message.toLocal8Bit().constData());
        std::exit(1);
    }
};

void reportAndEnd(const std::exception& error)
{
    widgets::reportError(error);
}

} // namespace

// Runs before `data` is constructed, since m_setup is declared ahead of it.
ProgramWindows::Setup::Setup()
{
    // Static, so the pointer handed over below stays valid after this constructor returns.
    static EndingReporter reporter;
    widgets::setErrorReporter(&reporter);
    widgets::installFonts();
    assets::init();
}

ProgramWindows::ProgramWindows(const std::string& database) : data(reportAndEnd)
{
    data.databaseFile = database;
    window = std::make_unique<TfrmMain>();
    window->buildPages();
}

} // namespace bench
