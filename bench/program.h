#pragma once

#include "app/UfrmMain.h"
#include "data/UdtmMain.h"
#include "data/program_folder.h"

#include <memory>
#include <string>

namespace bench {

// The program's data module and main window (hidden), built as the program builds them, on
// `database` (by default the KAVEL.GDB beside the running benchmark: the synthetic event). A
// failure that the program would show in its error box ends the benchmark instead. Needs a
// QApplication.
class ProgramWindows {
public:
    explicit ProgramWindows(const std::string& database = programFolder() + "KAVEL.GDB");

private:
    struct Setup {
        Setup();
    } m_setup;

public:
    TdtmMain data;
    // Resetting it leaves the queries with nothing bound to them.
    std::unique_ptr<TfrmMain> window;
};

} // namespace bench
