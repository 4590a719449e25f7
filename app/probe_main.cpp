// verdalia-probe DATABASE: reads what the program reads at start-up, in a process of its own, and
// says how the engine took it (app/database_probe.h). It links the data module and nothing of
// Qt, so that it starts in the time the engine takes to load.

#include "app/database_probe.h"
#include "data/UdtmMain.h"

#include <exception>

#ifdef _WIN32
#include <windows.h>

namespace {

// A crash ends the process at once with its exception's code, which the program reads: no
// report dialog, no debugger (Wine starts one whatever the error mode says).
LONG WINAPI endWithTheExceptionCode(EXCEPTION_POINTERS* exception)
{
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endWithTheExceptionCode);
#endif
    const auto arguments = process::OwnChild::arguments(argc, argv);
    if (arguments.size() != 1)
        return 2;
    // Each word as soon as it is known, the last before the data module detaches: the program
    // goes on from there, and the engine's shutdown is this process's own affair.
    try {
        TdtmMain data([](const std::exception&) {});
        data.databaseFile = arguments[0];
        data.attach();
        process::OwnChild::tellParent(static_cast<unsigned char>(app::ProbeWord::Attached));
        data.readFirstStatements();
        process::OwnChild::tellParent(static_cast<unsigned char>(app::ProbeWord::Read));
    } catch (const std::exception&) {
        // The program reports the engine's own errors when it reads the file itself.
        process::OwnChild::tellParent(static_cast<unsigned char>(app::ProbeWord::Refused));
    }
    return 0;
}
