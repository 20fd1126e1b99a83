#pragma once

#include <pthread.h>
#include <signal.h>

#include <future>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

// The signals that stop the tool, which the interrupt clean-up handles: those that end a program by
// default and come from outside it (a terminal, kill, a timer, a pipe without a reader, a limit of
// processor time). Their handler removes the temporaries that the base library's registry holds,
// which is whole only on the thread that writes the files (the stream holds signals back there while
// a temporary is made and entered, or renamed and left), and the paths of a folder being made
// (PendingRemovals). Every other thread of the tool therefore runs with these signals blocked from
// its first instruction on, which it inherits from the thread that starts it, so that the system
// hands a stopping signal to the writing thread alone, at a moment when the registry is whole.
namespace scrivix::base {

constexpr int kStoppingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM, SIGUSR1,
                                    SIGUSR2, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU};

// The stopping signals as a set.
inline sigset_t stoppingSignalSet()
{
    sigset_t stopping;
    sigemptyset(&stopping);
    for (const int signal : kStoppingSignals) {
        sigaddset(&stopping, signal);
    }
    return stopping;
}

// The calling thread blocks the stopping signals for as long as this lives (while it starts a
// thread, or makes a step that the clean-up must know of first), and then takes back its mask. The
// tool's one guard of them: the base library holds back signals on its own while it enters a
// temporary in its registry.
class StoppingSignalsBlocked {
public:
    StoppingSignalsBlocked()
    {
        const sigset_t stopping = stoppingSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &stopping, &before);
    }
    ~StoppingSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    StoppingSignalsBlocked(const StoppingSignalsBlocked&) = delete;
    StoppingSignalsBlocked& operator=(const StoppingSignalsBlocked&) = delete;

private:
    sigset_t before;
};

// work on a thread of its own, as std::async with std::launch::async, the stopping signals blocked
// there. Where no thread can be started (a limit of processes or threads), work is done on the
// calling thread before this returns, and the future holds its result or its exception all the
// same. work is copied to the thread, so that it is still there for that.
template <typename Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> asyncWithoutStoppingSignals(Work&& work)
{
    try {
        const StoppingSignalsBlocked blocked;
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
    }
    std::packaged_task<std::invoke_result_t<std::decay_t<Work>>()> here(std::forward<Work>(work));
    std::future<std::invoke_result_t<std::decay_t<Work>>> done = here.get_future();
    here();
    return done;
}

// work on a detached thread of its own, the stopping signals blocked there; false where no thread
// can be started (a limit of processes or threads), and work is not done.
template <typename Work>
bool detachWithoutStoppingSignals(Work&& work)
{
    try {
        const StoppingSignalsBlocked blocked;
        std::thread(std::forward<Work>(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace scrivix::base
