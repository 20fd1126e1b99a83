#pragma once

// Writer runs as the host makes them, and what the cases read of them: the bytes handed to the files
// and the status as an error text.

#include <cstddef>
#include <string>

#include "LBListOb.h"
#include "LBListString.h"
#include "LBStatus.h"

namespace bench {

// Sum of the bytes that a writer hands to its streams for the entries of lines from firstEntry on:
// each entry followed by "\n".
std::size_t textBytes(LBListString* lines, int firstEntry);

// "" for a clean status, else "writer reported" and each message's code and first argument.
std::string statusError(const LBStatus& status);

// One part table writer run: construct, init (with a path, or per part file name when path is
// empty), writePtfFile, destroy. bytesOut receives the bytes handed to the files.
std::string runPtfWriter(LBListOb* parts, LBListOb* defaultNames, const std::string& path, std::size_t* bytesOut);

}  // namespace bench
