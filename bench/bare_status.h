#pragma once

// For the bare client-library loops: a failed call's status vector as an error.

#include "bare_client.h"

#include <ibase.h>

#include <string>

namespace bench {

// Throws BareClientError naming `what` and the engine's lines when `status` holds an error.
inline void checkStatus(decltype(&::fb_interpret) interpret, const ISC_STATUS_ARRAY& status, const std::string& what)
{
    if (status[0] != 1 || status[1] == 0)
        return;
    std::string text = what;
    char line[512];
    const ISC_STATUS* cursor = status;
    while (interpret(line, sizeof line, &cursor) > 0)
        text += std::string("\n") + line;
    throw BareClientError(text);
}

} // namespace bench
