#include "data/deployment_settings.h"

#include "data/key_value.h"
#include "data/program_folder.h"

#include <cstdlib>
#include <fstream>

std::optional<std::string> deploymentSetting(const char* variable, std::string_view key)
{
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    std::ifstream conf(programFolder() + "verdalia.conf");
    std::string line;
    while (std::getline(conf, line)) {
        if (const auto setting = keyValue(line); setting && setting->first == key)
            return std::string(setting->second);
    }
    return std::nullopt;
}
