/*
 * Turns SQL with :name parameters into text with ? marks and the list of names to bind.
 * parseParameters() walks the text once, copying quoted text and comments whole so that a colon or
 * question mark inside them is left alone. For example, a = :id and b = ':x' gives a = ? and b =
 * ':x' with the one slot ID.
 */
#include "dataset/sql_parameters.h"

#include <algorithm>

namespace dataset {
namespace {

bool isNameCharacter(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Only a to z change, whatever the locale; other bytes, accented letters among them, stay as they
// are.
char upper(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Where the quoted text that starts at `start` ends (after the closing quote); a doubled quote
// stands for itself.
std::size_t endOfQuoted(std::string_view sql, std::size_t start)
{
    const char quote = sql[start];
    std::size_t i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            // In 'it''s' the pair is skipped as one, so the text ends at the last quote.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

} // namespace

ParsedSql parseParameters(std::string_view sql)
{
    ParsedSql parsed;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        std::size_t next = i + 1;
        if (c == '\'' || c == '"') {
            next = endOfQuoted(sql, i);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            next = std::min(sql.find('\n', i), sql.size());
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            // The search starts past both opening characters, so their asterisk cannot also serve
            // as the closing one.
            const auto close = sql.find("*/", i + 2);
            next = close == std::string_view::npos ? sql.size() : close + 2;
        } else if (c == ':' && i + 1 < sql.size() && isNameCharacter(sql[i + 1])) {
            next = i + 1;
            while (next < sql.size() && isNameCharacter(sql[next]))
                ++next;
            // A name used twice gets two slots, one for each mark.
            parsed.slots.push_back(upperAscii(sql.substr(i + 1, next - i - 1)));
            parsed.text += '?';
            i = next;
            continue;
        } else if (c == '?') {
            // A bare mark takes a slot too, which keeps the slots in step with the marks.
            parsed.slots.emplace_back();
        }
        parsed.text += sql.substr(i, next - i);
        i = next;
    }
    return parsed;
}

std::string upperAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace dataset
