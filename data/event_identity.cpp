/*
 * Turns the lines of evento.conf into an EventIdentity: the file is read whole, its settings are
 * gathered into a map with trimmed values, and the fields are then looked up by key. An absent key
 * gives an empty string, and once the file is read only an empty name discards the result.
 */
#include "data/event_identity.h"

#include "data/key_value.h"
#include "files/regular_file.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string_view>

namespace {

// The year of a YYYY-MM-DD date, or empty.
std::string yearOf(const std::string& date)
{
    // Just the first four characters are checked: "2019-05-06" gives "2019", while "19-05" gives
    // an empty year because its third character is '-'.
    const bool digits = date.size() >= 4 && std::all_of(date.begin(), date.begin() + 4, [](char c) {
        return c >= '0' && c <= '9';
    });
    return digits ? date.substr(0, 4) : std::string();
}

} // namespace

std::optional<EventIdentity> readEventIdentity(const std::string& folder)
{
    const files::RegularFile file = files::readRegularFile(folder + "evento.conf", kMaxIdentityFileSize);
    if (file.state != files::RegularFile::State::Read)
        return std::nullopt;
    std::map<std::string, std::string, std::less<>> values;
    std::istringstream lines(file.bytes);
    std::string line;
    while (std::getline(lines, line)) {
        if (trimmed(line).starts_with('#'))
            continue;
        if (const auto setting = keyValue(line))
            values.emplace(setting->first, trimmed(setting->second)); // the first of a repeated key
    }
    const auto value = [&values](std::string_view key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    EventIdentity identity{value("nome"), value("edicao"), value("cidade"), yearOf(value("inicio")),
                           value("isbn")};
    if (identity.name.empty())
        return std::nullopt;
    return identity;
}
