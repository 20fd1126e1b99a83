#pragma once

// What the tool does when SIGINT, SIGTERM or SIGHUP stops it: the temporary files of the output
// streams still open are removed, and the tool then ends as the signal ends a program by default, so
// that its parent sees the signal. The files at the targets stay as they were: a temporary file
// replaces its target only when its stream is closed. A signal that the tool was started with
// ignored stays ignored. The signals are the stopping signals of the base part, which the tool's
// other threads block, so that the handler runs on the thread that writes the files.
namespace scrivix::cli {

void installInterruptCleanup();

}  // namespace scrivix::cli
