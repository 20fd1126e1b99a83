/*
 * Runs a job through the loader and runner directly, without starting the binary. The job arrives
 * by value, so the paths rewritten in it do not reach the caller's copy.
 */
#include "PartTableFiles.h"

#include <sstream>
#include <stdexcept>

#include "JobLoader.h"
#include "JobRunner.h"
#include "ToolError.h"

using scrivix::base::ToolError;
using scrivix::host::JobRunner;
using scrivix::job::JobLoader;

// The file names are made absolute, so that the job runs without changing the current folder.
void writePartTableFiles(nlohmann::ordered_json job, const std::string& folder)
{
    nlohmann::ordered_json& partTable = job["partTable"];
    if (partTable.contains("file")) {
        partTable["file"] = folder + "/" + partTable["file"].get<std::string>();
    }
    if (partTable.contains("logicalParts")) {
        for (nlohmann::ordered_json& part : partTable["logicalParts"]) {
            if (part.contains("file")) {
                part["file"] = folder + "/" + part["file"].get<std::string>();
            }
        }
    }
    std::ostringstream out;
    std::ostringstream errors;
    bool allWritten = false;
    try {
        allWritten = JobRunner(out, errors).run(JobLoader().loadText(job.dump(), "job.json"));
    } catch (const ToolError& fault) {
        errors << fault.line();
    }
    // Both kinds of failure meet here: a run that returns false, and a ToolError, which leaves
    // allWritten at false. The dumped job in the message shows the paths already joined to the
    // folder.
    if (!allWritten) {
        throw std::runtime_error("the job does not run: " + errors.str() + "\njob: " + job.dump());
    }
}
