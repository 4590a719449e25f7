#include "process/termination.h"

#ifndef _WIN32
#include <pthread.h>
#endif

namespace process {

#ifndef _WIN32
sigset_t terminationSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A closed terminal and Ctrl+\ ask for an end too; left to their default they end the
    // process where it stands, leaving what it was writing half done.
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGQUIT);
    return signals;
}
#endif

void holdTerminationSignals()
{
#ifndef _WIN32
    const sigset_t held = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
#endif
}

} // namespace process
