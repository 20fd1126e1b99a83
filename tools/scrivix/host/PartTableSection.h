#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Job.h"
#include "LBListOb.h"

class LBListString;
class LBStatus;
class LDPtfLogPart;

namespace scrivix::host {

// The part-table section of a job as the host holds it: the list of logical parts (owning them),
// the default part names, and the choice between one file and one file per part file name.
class PartTableSection {
public:
    explicit PartTableSection(job::Job::PartTable&& job);

    // Drives the writer as the host does: constructor, init, and writePtfFile when init succeeded.
    void run(LBStatus& status);
    // The same, and then hands the writer's output line list (getPtfStrList) to generated.
    void run(LBStatus& status, const std::function<void(LBListString& lines)>& generated);
    // The files the section writes when it succeeds, each once, in the order of the targets.
    std::vector<std::string> files() const;

    // The host's logical part of a job's, which takes the job's table; the caller owns it.
    static LDPtfLogPart* makeLogicalPart(job::Job::LogicalPart&& part);
    // The same of a part and a table, which is taken once the host's logical part is made.
    static LDPtfLogPart* makeLogicalPart(const job::Job::LogicalPart& part, job::Job::Table& table);

private:
    static LBListOb* makeNameValues(const job::Job::NameValues& entries);
    static LBListOb* makeDefaultPartNames(const job::Job::DefaultPartNames& names);

    std::optional<std::string> file;
    bool overwrite;
    std::unique_ptr<LBListOb> logicalParts;
    std::unique_ptr<LBListOb> defaultPartNames;
    std::vector<std::string> partFiles;  // each part's file, in list order
};

}  // namespace scrivix::host
