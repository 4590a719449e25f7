#pragma once

#include "process/own_child.h"

#include <optional>
#include <string>

// A damaged database can kill the engine inside the process that reads it (a division by zero
// on a scrambled page), and the program with it, before any box can say so. The program's own
// executable reads the database first in a short-lived child, and the program keeps the engine
// away from a file that killed the child.
namespace app {

// The file a child is asked to read, when the arguments ask for the probe.
std::optional<std::string> probedDatabase(int argc, char** argv);
// In the child: reads what the start-up reads. Ends with 0 whatever the engine says of the file,
// as long as the engine lives through it.
int probeDatabase(const std::string& file);

// Starts the child on the database beside the program.
process::OwnChild startDatabaseProbe();
// Waits for the child: why the engine must not read `file`, or nothing when it lived through
// it (or no child could start).
std::optional<std::string> databaseDamage(process::OwnChild& probe, const std::string& file);

} // namespace app
