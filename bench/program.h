#pragma once

#include "app/UfrmMain.h"
#include "data/UdtmMain.h"

#include <memory>

namespace bench {

// The program's data module and main window (hidden), built as the program builds them, on the
// KAVEL.GDB beside the running benchmark: the synthetic event. A failure that the program would
// show in its error box ends the benchmark instead. Needs a QApplication.
class ProgramWindows {
public:
    ProgramWindows();

private:
    struct Setup {
        Setup();
    } m_setup;

public:
    TdtmMain data;
    // Resetting it leaves the queries with nothing bound to them.
    std::unique_ptr<TfrmMain> window = std::make_unique<TfrmMain>();
};

} // namespace bench
