#pragma once

#include <sys/types.h>

namespace scrivix::base {

// The process's umask, without changing it: Linux reports it. Elsewhere it can only be read by
// setting it and setting it back, which a lock keeps to one caller at a time.
mode_t currentUmask();

}  // namespace scrivix::base
