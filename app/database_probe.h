#pragma once

#include "process/own_child.h"

#include <optional>
#include <string>

// A damaged database can kill the engine inside the process that reads it (a division by zero
// on a scrambled page), and the program with it, before any box can say so. A small executable
// beside the program, verdalia-probe, reads the database first in a process of its own, while the
// program gets its windows ready, and the program keeps the engine away from a file that killed
// it. It loads the client library and the engine alone, without Qt. It says first whether the
// engine attached the file, which is all the program needs before its start window shows, then
// whether it read what start-up reads, which the program waits for before it attaches itself.
namespace app {

// What the probe tells the program, one byte a word.
enum class ProbeWord : unsigned char {
    Attached = 1, // the engine attached the file; the reading goes on
    Read = 2,     // and read what start-up reads
    Refused = 3,  // the engine said why it cannot, with an error of its own
};

// The probe's file name, beside the program.
extern const char* const kProbeProgram;

// Starts the probe on the database beside the program.
process::OwnChild startDatabaseProbe();

struct ProbedDatabase {
    // The probe's engine attached the file: the program may attach it once its start window
    // shows. Otherwise (the engine refused it, or no probe ran) it attaches at once and reports
    // what the engine says.
    bool attached = false;
    // Why the engine must not read the file: it died on it, or took too long, in the probe.
    std::optional<std::string> damage;
};
// Waits for the probe's next word on `file`.
ProbedDatabase waitForProbe(process::OwnChild& probe, const std::string& file);

} // namespace app
