#include "app/database_probe.h"

#include "data/UdtmMain.h"
#include "dataset/client_library.h"

#include <chrono>
#include <cstring>
#include <exception>

#ifndef _WIN32
#include <unistd.h>
#else
#include <io.h>
#endif

namespace app {
namespace {

constexpr const char* kProbeArgument = "--probe-database";
// A scrambled file can send the engine into a loop; a sound one is read in milliseconds, and
// the limit leaves room for a machine that runs much else at once.
constexpr std::chrono::seconds kProbeLimit{30};

std::string signalName(int number)
{
#ifdef _WIN32
    return "signal " + std::to_string(number);
#else
    return strsignal(number);
#endif
}

} // namespace

std::optional<std::string> probedDatabase(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kProbeArgument) == 0)
        return std::string(argv[2]);
    return std::nullopt;
}

int probeDatabase(const std::string& file)
{
    try {
        TdtmMain data([](const std::exception&) {});
        data.databaseFile = file;
        data.readFirstStatements();
    } catch (const std::exception&) {
        // The program reports the engine's own errors when it reads the file itself.
    }
    // The program goes on from here; the engine's shutdown is this process's own affair.
    const char done = 1;
    [[maybe_unused]] const auto said = write(process::OwnChild::kDoneDescriptor, &done, 1);
    return 0;
}

process::OwnChild startDatabaseProbe()
{
    return process::OwnChild({kProbeArgument, TdtmMain::shippedDatabaseFile()});
}

std::optional<std::string> databaseDamage(process::OwnChild& probe, const std::string& file)
{
    using Kind = process::OwnChild::End::Kind;
    const auto end = probe.wait(kProbeLimit);
    const bool lived = end.kind == Kind::NotStarted || end.kind == Kind::Done
                       || (end.kind == Kind::Exited && end.code == 0);
    if (lived)
        return std::nullopt;
    dataset::ClientLibrary::removeStaleLockFiles(); // what the child's engine left
    switch (end.kind) {
    case Kind::NotStarted:
    case Kind::Done:
        return std::nullopt;
    case Kind::Exited:
        return "file " + file + " is damaged: the database engine failed while reading it (exit status "
               + std::to_string(end.code) + ")";
    case Kind::Signalled:
        return "file " + file + " is damaged: the database engine failed while reading it ("
               + signalName(end.code) + ")";
    case Kind::TimedOut:
        return "file " + file + " is damaged: the database engine did not finish reading it in "
               + std::to_string(kProbeLimit.count()) + " seconds";
    }
    return std::nullopt;
}

} // namespace app
