#include "InterruptCleanup.h"

#include <signal.h>

#include "LBTemporaryFileRegistry.h"
#include "PendingRemovals.h"
#include "StoppingSignals.h"

using scrivix::base::PendingRemovals;

namespace {

using scrivix::base::kStoppingSignals;

// Async-signal-safe: unlinks through the base library's registry of temporaries and the pending
// removals, then raises the signal again under its default action.
void onSignal(int signal);

}  // namespace

void scrivix::cli::installInterruptCleanup()
{
    ::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : kStoppingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = onSignal;
        // The other stopping signals wait while the files are removed; the handler runs once, as
        // the default action is back in place on entry.
        action.sa_mask = scrivix::base::stoppingSignalSet();
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

namespace {

void onSignal(int signal)
{
    LBTemporaryFileRegistry::removeAll();
    PendingRemovals::removeAllPending();
    // Blocked until the handler returns, and then delivered under the default action.
    ::raise(signal);
}

}  // namespace
