#pragma once

#include <csignal>

namespace process {

#ifndef _WIN32
// SIGINT, SIGTERM, SIGHUP and SIGQUIT: the signals that ask a run to end.
sigset_t terminationSignals();
#endif

// Blocks them in this thread and in every thread started after it (the client library's engine
// among them), so that they wait until the program reads them instead of ending it halfway.
// Call before any other thread starts. Windows has no such signals: there it does nothing.
void holdTerminationSignals();

} // namespace process
