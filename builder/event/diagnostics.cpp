/*
 * Gathers errors and warnings as they are reported and gives them back by file, in the order the
 * files were first read, then by line. Sorting works on copies, so the collected lists keep the
 * order of reporting. reportLines turns two such lists into the lines to print, and shortens runs
 * of alike messages by the kind each message reduces to.
 */
#include "builder/event/diagnostics.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

namespace builder {
std::vector<Diagnostic> Diagnostics::inFileOrder(std::vector<Diagnostic> list) const
{
    // A file never passed to reading() gets the position past the last, so its problems follow
    // those of every file read: with two files read, it ranks 2.
    const auto rank = [this](const Diagnostic& d) {
        return std::find(m_files.begin(), m_files.end(), d.where.file) - m_files.begin();
    };
    // Stable, so that problems on one line, such as two cells of one row, stay in the order they
    // were reported.
    std::stable_sort(list.begin(), list.end(), [&rank](const Diagnostic& a, const Diagnostic& b) {
        const auto ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a.where.line < b.where.line;
    });
    return list;
}

std::string Diagnostic::text() const
{
    std::string place = where.file;
    if (!where.cell.empty())
        place += ":" + where.cell;
    else if (where.line > 0)
        place += ":" + std::to_string(where.line);
    return place.empty() ? message : place + ": " + message;
}

std::string Diagnostic::kind() const
{
    // The cast is needed because bytes of accented UTF-8 letters are negative where char is
    // signed, and isalnum is undefined for those.
    const auto isWordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string shape;
    // Copies the message piece by piece: 'trabalho 12: nome "Abc"' becomes 'trabalho …: nome "…"'.
    for (std::size_t at = 0; at < message.size();) {
        if (message[at] == '"') {
            const auto close = message.find('"', at + 1);
            shape += "\"…\"";
            // A quote never closed takes the rest of the message; npos + 1 would wrap to 0 and
            // start the loop over.
            at = close == std::string::npos ? message.size() : close + 1;
            continue;
        }
        if (!isWordByte(message[at])) {
            shape += message[at++];
            continue;
        }
        const auto start = at;
        while (at < message.size() && isWordByte(message[at]))
            ++at;
        const std::string_view word(message.data() + start, at - start);
        // One digit makes the whole word particular: "A12" and "B7" both become "…".
        const bool particular = std::any_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
        shape += particular ? std::string_view("…") : word;
    }
    return shape;
}

std::vector<std::string> reportLines(const std::vector<Diagnostic>& errors, const std::vector<Diagnostic>& warnings)
{
    struct Tally {
        std::string label; // the kind, as its lines are marked
        std::size_t count = 0;
        std::size_t printed = 0;
    };
    std::vector<std::string> lines;
    std::vector<Tally> tallies;
    bool leftOut = false;
    const auto list = [&](const std::vector<Diagnostic>& diagnostics, const std::string& mark) {
        // New for each list, so a kind found among both errors and warnings gets two tallies, the
        // second with its label marked.
        std::map<std::string, std::size_t> byKind; // kind -> its tally
        std::vector<std::size_t> kindOf;
        // Counts everything before printing anything, as the line after the fifth message needs
        // the total.
        for (const Diagnostic& diagnostic : diagnostics) {
            // tallies.size() is the index the new tally is about to get; a kind already known
            // keeps its own.
            const auto [kind, added] = byKind.try_emplace(diagnostic.kind(), tallies.size());
            if (added)
                tallies.push_back({mark + kind->first});
            ++tallies[kind->second].count;
            kindOf.push_back(kind->second);
        }
        // Seven alike give five lines, then "… e mais 2 iguais" right after the fifth; exactly
        // five give no such line.
        for (std::size_t i = 0; i < diagnostics.size(); ++i) {
            Tally& tally = tallies[kindOf[i]];
            if (++tally.printed > kShownOfAKind)
                continue;
            // A Diagnostic made again puts the mark after the place: "a.csv:3: aviso: …".
            lines.push_back(Diagnostic{diagnostics[i].where, mark + diagnostics[i].message}.text());
            if (tally.printed == kShownOfAKind && tally.count > kShownOfAKind) {
                lines.push_back("… e mais " + std::to_string(tally.count - kShownOfAKind) + " iguais");
                leftOut = true;
            }
        }
    };
    list(errors, "");
    list(warnings, "aviso: ");
    if (leftOut) {
        // Largest count first; equal counts keep errors before warnings.
        std::stable_sort(tallies.begin(), tallies.end(), [](const Tally& a, const Tally& b) { return a.count > b.count; });
        lines.push_back("por tipo:");
        for (const Tally& tally : tallies)
            lines.push_back("  " + std::to_string(tally.count) + " × " + tally.label);
    }
    return lines;
}

void Diagnostics::reading(const std::string& file)
{
    // The first reading fixes a file's place; reading it again changes nothing.
    if (std::find(m_files.begin(), m_files.end(), file) == m_files.end())
        m_files.push_back(file);
}

void Diagnostics::take(Diagnostics&& later)
{
    for (const std::string& file : later.m_files)
        reading(file);
    std::move(later.m_errors.begin(), later.m_errors.end(), std::back_inserter(m_errors));
    std::move(later.m_warnings.begin(), later.m_warnings.end(), std::back_inserter(m_warnings));
    // The moves leave emptied strings behind in the lists, so `later` is made empty as a whole.
    later = {};
}

void Diagnostics::error(const SourceLocation& where, std::string message)
{
    m_errors.push_back({where, std::move(message)});
}

void Diagnostics::warning(const SourceLocation& where, std::string message)
{
    m_warnings.push_back({where, std::move(message)});
}

std::vector<Diagnostic> Diagnostics::errors() const
{
    return inFileOrder(m_errors);
}

std::vector<Diagnostic> Diagnostics::warnings() const
{
    return inFileOrder(m_warnings);
}

} // namespace builder
