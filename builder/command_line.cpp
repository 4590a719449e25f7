#include "builder/command_line.h"

#include <cstdio>

namespace builder {

int runCommandLine(int, char*[])
{
    std::fputs("uso: verdalia-build [--force] [--replace-unmappable] [--session-gap MIN] --out PASTA ENTRADA\n", stderr);
    return 2;
}

} // namespace builder
