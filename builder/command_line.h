#pragma once

namespace builder {

// verdalia-build [--force] [--portable] [--session-gap MIN] [--max-pdf-mb MB] --out DIR INPUT
// Returns the exit status: 0 built, 1 bad input or a failed build, 2 a usage error, 128 + the
// signal when interrupted. Needs a QGuiApplication and the termination signals held.
int runCommandLine(int argc, char* argv[]);

} // namespace builder
