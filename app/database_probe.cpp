#include "app/database_probe.h"

#include "data/UdtmMain.h"
#include "data/program_folder.h"
#include "dataset/client_library.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace app {
namespace {

// A scrambled file can send the engine into a loop; a sound one is read in milliseconds, and
// the limit leaves room for a machine that runs much else at once.
constexpr std::chrono::seconds kProbeLimit{30};

std::string crashName(unsigned code)
{
#ifdef _WIN32
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08X", code);
    return text;
#else
    return strsignal(int(code));
#endif
}

} // namespace

#ifdef _WIN32
const char* const kProbeProgram = "verdalia-probe.exe";
#else
const char* const kProbeProgram = "verdalia-probe";
#endif

process::OwnChild startDatabaseProbe()
{
    return process::OwnChild(programFolder() + kProbeProgram, {TdtmMain::shippedDatabaseFile()});
}

ProbedDatabase waitForProbe(process::OwnChild& probe, const std::string& file)
{
    using Kind = process::OwnChild::End::Kind;
    const auto end = probe.wait(kProbeLimit);
    const std::string damaged = "file " + file + " is damaged: the database engine failed while reading it";
    switch (end.kind) {
    case Kind::NotStarted:
        return {};
    case Kind::Said:
        return {end.code != static_cast<unsigned>(ProbeWord::Refused), std::nullopt};
    case Kind::Exited:
    case Kind::Crashed:
    case Kind::TimedOut:
        break;
    }
    dataset::ClientLibrary::removeStaleLockFiles(); // what the probe's engine left
    if (end.kind == Kind::Exited)
        return {false, damaged + " (exit status " + std::to_string(end.code) + ")"};
    if (end.kind == Kind::Crashed)
        return {false, damaged + " (" + crashName(end.code) + ")"};
    return {false, "file " + file + " is damaged: the database engine did not finish reading it in "
                      + std::to_string(kProbeLimit.count()) + " seconds"};
}

} // namespace app
