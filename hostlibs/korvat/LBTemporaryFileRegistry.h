#pragma once

#include <cstddef>

#include "KorvatExport.h"

// The temporary files that the output streams of this process hold at this moment (a stream writes
// into a temporary file beside its target until its close renames it), for a signal handler that
// must remove them before the process ends. The paths are kept in storage of fixed size: entering
// and leaving allocate nothing and take no lock, and the handler's side is safe in a signal
// handler. A temporary that finds the registry full, or whose path is too long for it, is written
// all the same, without an entry. Nothing in the libraries reads the registry: without a handler
// that calls removeAll it has no effect. POSIX only.
//
// The streams create a temporary and enter it, and rename or remove it and leave it, with every
// signal from outside the process held back on their thread, so that the registry holds every
// temporary that exists whenever such a signal's handler runs on that thread. A program whose other
// threads might take the signal instead runs them with the handled signals blocked.
class KORVAT_API LBTemporaryFileRegistry {
public:
    static constexpr int capacity = 64;
    static constexpr std::size_t longestPath = 4096;  // bytes, the closing NUL included

    // The streams' side: a temporary file has been created; false when it could not be entered.
    static bool enter(const char* path);
    // It has been renamed or removed.
    static void leave(const char* path);

    // The handler's side, async-signal-safe: unlinks every temporary file entered and not yet left,
    // and calls nothing else. The entries stay.
    static void removeAll();
};
