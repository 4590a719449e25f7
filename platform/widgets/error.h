#pragma once

#include <stdexcept>
#include <string>

namespace widgets {

// A failure of the controls layer (a file the visitor named that cannot be written, say), with
// the system's own reason in its text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace widgets
