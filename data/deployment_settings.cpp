#include "data/deployment_settings.h"

#include "data/key_value.h"
#include "data/program_folder.h"
#include "files/regular_file.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

constexpr std::size_t kConfigurationLimit = 64 * 1024;

// The text of verdalia.conf. Anything there but a small regular file (a named pipe would block
// the start, a link to a device fill the memory) is ignored, and said once.
std::string configuration()
{
    const std::string path = programFolder() + "verdalia.conf";
    files::RegularFile conf = files::readRegularFile(path, kConfigurationLimit);
    if (conf.state == files::RegularFile::State::Read)
        return std::move(conf.bytes);
    static bool told = false;
    if (conf.state != files::RegularFile::State::Missing && !std::exchange(told, true))
        std::fprintf(stderr, "Verdalia: %s ignorado: não é um arquivo comum de até %zu KB.\n", path.c_str(),
                     kConfigurationLimit / 1024);
    return {};
}

} // namespace

std::optional<std::string> deploymentSetting(const char* variable, std::string_view key)
{
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    std::istringstream conf(configuration());
    std::string line;
    while (std::getline(conf, line)) {
        if (const auto setting = keyValue(line); setting && setting->first == key)
            return std::string(setting->second);
    }
    return std::nullopt;
}
