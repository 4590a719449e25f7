#pragma once

#include "builder/event/event.h"

#include <string>
#include <vector>

namespace builder {

// One problem in the organiser's input: "FILE:LINE: message", "FILE:SHEET!CELL: message" in a
// workbook, or "FILE: message" when it concerns the file as a whole.
struct Diagnostic {
    SourceLocation where;
    std::string message;

    std::string text() const;
    // The message with its particulars (quoted texts, numbers) left out: alike messages share it.
    std::string kind() const;
};

// Collects every problem of one run, errors and warnings apart.
class Diagnostics {
public:
    // Files are listed in the order they were read.
    void reading(const std::string& file);
    void error(const SourceLocation& where, std::string message);
    void warning(const SourceLocation& where, std::string message);
    // Everything `later` holds, as if it had been said here after what this holds: what was
    // read apart, on a thread of its own, keeps the order of a reading one after the other.
    void take(Diagnostics&& later);

    bool hasErrors() const { return !m_errors.empty(); }
    // Each list by file, then by line.
    std::vector<Diagnostic> errors() const;
    std::vector<Diagnostic> warnings() const;

private:
    std::vector<Diagnostic> inFileOrder(std::vector<Diagnostic> list) const;

    std::vector<std::string> m_files;
    std::vector<Diagnostic> m_errors;
    std::vector<Diagnostic> m_warnings;
};

// The lines to print: the errors, then the warnings marked "aviso: ", each list in the order
// given. Of each kind only the first kShownOfAKind are printed, the next line saying how many
// more there are; then, when any were left out, how many there are of each kind.
inline constexpr std::size_t kShownOfAKind = 5;
std::vector<std::string> reportLines(const std::vector<Diagnostic>& errors, const std::vector<Diagnostic>& warnings);

} // namespace builder
