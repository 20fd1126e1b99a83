#pragma once

#include <string>

// The command line of scrivix: "run JOB.json", "demo [DIR]", "read FILE DIR", --help and --version.
// Exit codes: 0 everything written, 1 a writer reported a failure (read: the job does not write the
// file exactly), 2 a usage or job-file fault (read: a fault of the file or the folder).
class ScrivixCommand {
public:
    int main(int argc, char** argv);

private:
    static int runJob(const std::string& path);
    static int runDemo(const std::string& folder);
};
