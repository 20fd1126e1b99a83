#pragma once

// What the tool does when a stopping signal (SIGINT, SIGTERM, SIGHUP and the others of the base part)
// stops it: the temporary files of the output streams still open are removed, and so are the files
// and folders of a folder that is being made, and the tool then ends as the signal ends a program by
// default, so that its parent sees the signal. The files at the targets stay as they were: a
// temporary file replaces its target only when its stream is closed, and a folder takes its place
// only once it is whole. A signal that the tool was started with ignored stays ignored. The signals
// are those that the tool's other threads block, so that the handler runs on the thread that writes
// the files. SIGXFSZ, which a file grown beyond the process's limit raises, is ignored: the write
// then fails, and the tool says so and removes what it made.
namespace scrivix::cli {

void installInterruptCleanup();

}  // namespace scrivix::cli
