#include "data/program_folder.h"

#include <filesystem>

std::string programFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}
