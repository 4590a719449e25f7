#pragma once

namespace builder {

// verdalia-build [--force] [--replace-unmappable] [--session-gap MIN] --out DIR INPUT
// Returns the exit status: 0 built, 1 bad input or a failed build, 2 a usage error.
int runCommandLine(int argc, char* argv[]);

} // namespace builder
