// Memory that runs out anywhere while the command-line host runs a job: in the parse of the command
// line, in the job's loading, in a writer, or while the job's JSON document is taken apart. The
// command ends with exit code 2 and the one line "scrivix: out of memory", no exception leaves it
// and nothing aborts; each file of the job is either wholly written or absent, no temporary file
// is left, and no folder that the run made stays empty. Each request of a run fails once alone,
// then with every later one, as when memory has run out.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "CountingNew.h"
#include "ExitCodes.h"
#include "TempDir.h"

namespace {

using scrivix::cli::ExitCodes;

// A stream into a buffer of its own, made before the run, so that what the command prints when
// memory is gone takes none.
class FixedStream : public std::ostream {
public:
    FixedStream() : std::ostream(&buffer) {}
    std::string text() const { return buffer.text(); }

private:
    class Buffer : public std::streambuf {
    public:
        Buffer() { setp(bytes, bytes + sizeof bytes); }
        std::string text() const { return std::string(pbase(), pptr()); }

    private:
        char bytes[4096];
    };
    Buffer buffer;
};

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

Outcome runTool(const std::vector<std::string>& args, std::size_t n, bool untilClosed, std::size_t* requests)
{
    std::vector<const char*> argv{"scrivix"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    FixedStream out;
    FixedStream err;
    int exitCode = -1;
    try {
        const AllocationFailure failure(n, untilClosed);
        exitCode = scrivix::cli::CommandLine::run(static_cast<int>(argv.size()), argv.data(), out, err);
        if (requests != nullptr) {
            *requests = failure.requests();
        }
    } catch (...) {
        ADD_FAILURE() << "an exception left the command line";
    }
    return Outcome{exitCode, out.text(), err.text()};
}

// Every file and folder below folder, as sorted relative paths.
std::vector<std::string> contentsOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ToolOutOfMemory, RunEndsWithOneLineAndLeavesEachFileWholeOrAbsent)
{
    const auto job = [](const TempDir& dir) {
        return R"({"globalData": {"ZNT/Import/Csv/PtfDelimiterChar": "|"}, )"
               R"("partTable": {"file": ")" +
               dir.file("out/a.ptf") +
               R"(", "logicalParts": [{"name": "R", "keyColumns": [2, 2], )"
               R"("table": [["", "", "VALUE"], [], [], ["", "", "10K"]]}]}, )"
               R"("entity": {"file": ")" +
               dir.file("out/e.v") + R"(", "cells": [{"name": "C", "ports": [{"name": "P", "members": [{}]}]}]}})";
    };
    // The run without failures: its requests, and the files it writes.
    std::size_t requests = 0;
    std::string ptfText;
    std::string entityText;
    {
        TempDir dir;
        writeFile(dir.file("job.json"), job(dir));
        const Outcome clean = runTool({"run", dir.file("job.json")}, 0, false, &requests);
        ASSERT_EQ(clean.exitCode, ExitCodes::kAllWritten) << clean.err;
        ptfText = readFile(dir.file("out/a.ptf"));
        entityText = readFile(dir.file("out/e.v"));
    }
    ASSERT_GT(requests, 100u);

    std::size_t outOfMemory = 0;
    for (const bool untilClosed : {false, true}) {
        for (std::size_t n = 1; n <= requests && !::testing::Test::HasFailure(); ++n) {
            SCOPED_TRACE("request " + std::to_string(n) + " of " + std::to_string(requests) +
                         (untilClosed ? " and every later one" : " alone") + " fails");
            TempDir dir;
            writeFile(dir.file("job.json"), job(dir));
            const Outcome outcome = runTool({"run", dir.file("job.json")}, n, untilClosed, nullptr);
            std::vector<std::string> expected{"job.json"};
            if (outcome.exitCode == ExitCodes::kFault) {
                ++outOfMemory;
                EXPECT_EQ(outcome.err, "scrivix: out of memory\n");
                const bool ptf = fileExists(dir.file("out/a.ptf"));
                const bool entity = fileExists(dir.file("out/e.v"));
                if (ptf) {
                    EXPECT_EQ(readFile(dir.file("out/a.ptf")), ptfText);
                }
                if (entity) {
                    EXPECT_EQ(readFile(dir.file("out/e.v")), entityText);
                }
                if (ptf || entity) {
                    expected.push_back("out");
                }
                if (ptf) {
                    expected.push_back("out/a.ptf");
                }
                if (entity) {
                    expected.push_back("out/e.v");
                }
            } else {
                // The tool did without that memory.
                EXPECT_EQ(outcome.exitCode, ExitCodes::kAllWritten);
                EXPECT_EQ(outcome.err, "");
                EXPECT_EQ(readFile(dir.file("out/a.ptf")), ptfText);
                EXPECT_EQ(readFile(dir.file("out/e.v")), entityText);
                expected.insert(expected.end(), {"out", "out/a.ptf", "out/e.v"});
            }
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(contentsOf(dir.path()), expected);
        }
    }
    EXPECT_GT(outOfMemory, requests) << "most failed requests must end the run";
}
