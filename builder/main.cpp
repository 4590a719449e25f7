#include "builder/command_line.h"

int main(int argc, char* argv[])
{
    return builder::runCommandLine(argc, argv);
}
