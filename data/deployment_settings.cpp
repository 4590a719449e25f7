#include "data/deployment_settings.h"

#include "data/program_folder.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<std::string> deploymentSetting(const char* variable, std::string_view key)
{
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    std::ifstream conf(programFolder() + "verdalia.conf");
    std::string line;
    while (std::getline(conf, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals != std::string::npos && trimmed(std::string_view(line).substr(0, equals)) == key)
            return line.substr(equals + 1);
    }
    return std::nullopt;
}
