#pragma once

#include <pthread.h>
#include <signal.h>

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

// The signals that stop the tool, which InterruptCleanup handles: SIGINT, SIGTERM and SIGHUP. Their
// handler removes the temporaries that the base library's registry holds, which is whole only on the
// thread that writes the files (the stream holds signals back there while a temporary is made and
// entered, or renamed and left). Every other thread of the tool therefore runs with these signals
// blocked from its first instruction on, which it inherits from the thread that starts it, so that
// the system hands a stopping signal to the writing thread alone, at a moment when the registry is
// whole.
class StoppingSignals {
public:
    static constexpr int all[] = {SIGINT, SIGTERM, SIGHUP};

    // work on a thread of its own, as std::async with std::launch::async, the signals blocked there.
    template <typename Work>
    static std::future<std::invoke_result_t<std::decay_t<Work>>> async(Work&& work)
    {
        const BlockedHere blocked;
        return std::async(std::launch::async, std::forward<Work>(work));
    }

    // work on a detached thread of its own, the signals blocked there.
    template <typename Work>
    static void detach(Work&& work)
    {
        const BlockedHere blocked;
        std::thread(std::forward<Work>(work)).detach();
    }

private:
    // The calling thread blocks the signals while it starts a thread, and then takes back its mask.
    class BlockedHere {
    public:
        BlockedHere()
        {
            sigset_t stopping;
            sigemptyset(&stopping);
            for (const int signal : all) {
                sigaddset(&stopping, signal);
            }
            ::pthread_sigmask(SIG_BLOCK, &stopping, &before);
        }
        ~BlockedHere() { ::pthread_sigmask(SIG_SETMASK, &before, nullptr); }
        BlockedHere(const BlockedHere&) = delete;
        BlockedHere& operator=(const BlockedHere&) = delete;

    private:
        sigset_t before;
    };
};
