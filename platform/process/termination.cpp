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
