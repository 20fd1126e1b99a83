// A format of the base library that fails while the command-line host runs an entity section: the
// entity writer marks its status failed, and the host writes none of its lines, neither into the
// section's file nor to standard output, and names the failure, which the writer reports without a
// message.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FailingFormat.h"
#include "Job.h"
#include "JobLoader.h"
#include "JobRunner.h"
#include "TempDir.h"

TEST(ToolFailedFormat, AFailedEntityWriterWritesNothing)
{
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "into a file" : "to standard output");
        TempDir dir;
        const std::string file = dir.file("e.v");
        const std::string fileMember = toFile ? R"("file": ")" + file + R"(", )" : "";
        scrivix::job::Job job = scrivix::job::JobLoader().loadText(
            R"({"entity": {)" + fileMember +
                R"("cells": [{"name": "COUNTER", "ports": [{"name": "Q", "msb": 7, "lsb": 0, )"
                R"("members": [{"direction": "output"}]}]}]}})",
            "job.json");
        std::ostringstream out;
        std::ostringstream errors;
        bool written = true;
        {
            const FailingFormat failing("module %s (%s);");
            written = scrivix::host::JobRunner(out, errors).run(std::move(job));
            EXPECT_EQ(failing.failedCalls(), 1);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(errors.str(), "scrivix: error: " + (toFile ? file : std::string("standard output")) +
                                    ": the entity writer failed, and nothing is written\n");
        EXPECT_FALSE(fileExists(file));
    }
}
