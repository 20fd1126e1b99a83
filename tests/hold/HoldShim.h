#pragma once

// The hold library (libscrivix_hold): preloaded into a process (LD_PRELOAD), or linked into a test
// program, it holds that process at one point of writing a file through a temporary, until the test
// lets it go on. It stands in front of the C library's mkstemp, mkdtemp, open, write and rename, and
// hands every call on unchanged but the one it holds at. HoldPoint is the test's side of it.
//
// A temporary is a file made by mkstemp or by open with O_CREAT, or a folder made by mkdtemp (which
// is never written to: it is held at when made or renamed).
// A plan names the point, which temporary (the nth whose name starts with a prefix, counted from 1)
// and the two descriptors it talks through: it writes one byte to the first once the process is
// held, and reads the second until a byte or its end comes before it goes on. It holds once.
//   made      mkstemp, mkdtemp or open has made the temporary and has not yet returned
//   writing   the first write to the temporary has handed over half its bytes (none of one byte)
//   renaming  the rename of the temporary over its target is about to be made
//   renamed   that rename is made and has not yet returned
// The text of a plan: "POINT NTH HELD GO PREFIX", as HoldPoint gives it.

extern "C" {

// Arms the library of this process with a plan, in place of any before; false when the text is no
// plan. A preloaded library arms itself from the environment variable SCRIVIX_HOLD when it is loaded.
__attribute__((visibility("default"))) bool scrivixHoldArm(const char* plan);
}
