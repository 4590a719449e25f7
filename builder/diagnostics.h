#pragma once

#include "builder/event.h"

#include <string>
#include <vector>

namespace builder {

// Every problem found in the organiser's files in one run: errors stop the build, warnings are
// only reported.
class Diagnostics {
public:
    struct Entry {
        SourceLocation where; // line 0: the file as a whole
        std::string message;  // in Portuguese
        bool isError = false;
    };

    void error(SourceLocation where, std::string message);
    void warning(SourceLocation where, std::string message);

    bool hasErrors() const;
    const std::vector<Entry>& entries() const { return m_entries; }

    // "FILE:LINE: message", or "FILE: message" for a whole file.
    static std::string format(const Entry& entry);

private:
    std::vector<Entry> m_entries;
};

} // namespace builder
