#pragma once

#include <optional>
#include <string>

// Who the event is, for citing its papers: read from evento.conf in the program folder, which
// the proceedings builder writes (UTF-8, "key=value" lines, '#' starts a comment line).
struct EventIdentity {
    std::string name;     // nome, without the edition
    std::string edition;  // edicao: the ordinal number alone ("7"), or empty
    std::string city;     // cidade
    std::string year;     // from inicio (YYYY-MM-DD), or empty
    std::string isbn;     // or empty
};

// The largest identity file taken: it is a handful of lines.
inline constexpr std::size_t kMaxIdentityFileSize = 64 * 1024;

// The identity in `folder`'s evento.conf; none when the file is missing, is not a regular file,
// is larger than kMaxIdentityFileSize, or names no event.
std::optional<EventIdentity> readEventIdentity(const std::string& folder);
