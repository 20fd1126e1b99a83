#pragma once

#include <chrono>
#include <future>

#include "StoppingSignals.h"

namespace scrivix::base {

// How the tool reads a large input in two pieces at once, the one scheme of its readers: the second
// piece on a thread of its own, the stopping signals blocked there (asyncWithoutStoppingSignals,
// which reads it here first where no thread can be started), the first on the calling thread. A
// fault of the first is thrown once the second is done, so that nothing the second uses goes
// before it; while the second reads on after the first, meanwhile is called now and then (a
// progress display). A fault of the second is thrown after that. The caller then joins the pieces
// in order.
template <typename First, typename Second, typename Meanwhile>
void readInTwoPieces(First&& first, Second&& second, Meanwhile&& meanwhile)
{
    std::future<void> later = asyncWithoutStoppingSignals(std::forward<Second>(second));
    try {
        first();
    } catch (...) {
        later.wait();
        throw;
    }
    while (later.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        meanwhile();
    }
    later.get();
}

}  // namespace scrivix::base
