#include "process/termination.h"

#include <pthread.h>

namespace process {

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

void holdTerminationSignals()
{
    const sigset_t held = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

} // namespace process
