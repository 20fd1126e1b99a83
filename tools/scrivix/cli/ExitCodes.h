#pragma once

// The exit codes of the commands, as every command, the command line, the tests and the fuzz
// targets name them: 0 and 1 say how a command that ran came out, 2 that it could not run.
namespace scrivix::cli {

struct ExitCodes {
    // Every command: it did what it was asked; --help and --version printed.
    static constexpr int kDone = 0;
    // run, demo: everything written; 1: a writer reported a failure (its messages on errors).
    static constexpr int kAllWritten = 0;
    static constexpr int kWriterFailed = 1;
    // read: the job writes the file exactly; 1: the folder is written, but the job writes some lines
    // of the file differently (the first of them named on errors).
    static constexpr int kExact = 0;
    static constexpr int kNotExact = 1;
    // diff, as diff(1) has them: the files hold the same; 1: they differ.
    static constexpr int kSame = 0;
    static constexpr int kDiffer = 1;
    // show: the content printed.
    static constexpr int kShown = 0;
    // Every command: a fault of the usage, of the job or of a file or folder, which the command line
    // names on one line "scrivix: PLACE: PROBLEM"; a job then runs not at all, and read makes no
    // folder.
    static constexpr int kFault = 2;
};

}  // namespace scrivix::cli
