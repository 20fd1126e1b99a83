#pragma once

#include "Job.h"

namespace scrivix::host {

// The host's process-wide settings that the writers read, the global data and the global template
// tree: whatever they held is replaced with the job's.
void installGlobals(const job::Job& job);

}  // namespace scrivix::host
