#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Job.h"
#include "LDCell.h"

class LBStatus;
class LDPort;
class LDPortBundled;

namespace scrivix::host {

// The entity section of a job as the host holds it: its cells with their module ports and port
// objects. The lines go into a file, through the same path test as a part table file, or to the
// given stream when the section names no file.
class EntitySection {
public:
    EntitySection(const job::Job::Entity& job, std::ostream& out);

    // One entity writer visits every cell in order with the data model's traversal; its lines go
    // out only when its status has not failed.
    void run(LBStatus& status);
    const std::optional<std::string>& file() const;
    // A cell that is not a sized entity has no size parameter, yet the writer gives a sized port of a
    // range the form that uses it: its module does not compile as it stands. One line per such cell,
    // "POINTER: PROBLEM", the pointer the cell's in the job.
    const std::vector<std::string>& warnings() const;

private:
    std::string generate(LBStatus& status);
    void writeFile(const std::string& text, LBStatus& status);

    static std::unique_ptr<LDCell> makeCell(const job::Job::Cell& cell);
    static std::optional<std::string> sizeWithoutParameter(const job::Job::Cell& cell);
    static bool takesPart(const job::Job::Member& member);
    static LDPortBundled* makeBundle(const job::Job::Port& port);
    static LDPort* makePortObject(const std::string& name, const job::Job::Member& member);
    static LBListOb* makeAssociatedList(int count);
    static LBListOb* makeQualifierList(const std::vector<bool>& qualifiers);

    std::optional<std::string> path;
    bool overwrite;
    std::ostream& out;
    std::vector<std::unique_ptr<LDCell>> cells;
    std::vector<std::string> cellWarnings;
};

}  // namespace scrivix::host
