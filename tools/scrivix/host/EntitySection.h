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

// The entity section of a job as the host holds it: its cells with their module ports and port
// objects. The lines go into a file, through the same path test as a part table file, or to the
// given stream when the section names no file.
class EntitySection {
public:
    EntitySection(const Job::Entity& job, std::ostream& out);

    // One entity writer visits every cell in order with the data model's traversal.
    void run(LBStatus& status);
    const std::optional<std::string>& file() const;

private:
    std::string generate(LBStatus& status);
    void writeFile(const std::string& text, LBStatus& status);

    static std::unique_ptr<LDCell> makeCell(const Job::Cell& cell);
    static LDPortBundled* makeBundle(const Job::Port& port);
    static LDPort* makePortObject(const std::string& name, const Job::Member& member);
    static LBListOb* makeAssociatedList(int count);
    static LBListOb* makeQualifierList(const std::vector<bool>& qualifiers);

    std::optional<std::string> path;
    bool overwrite;
    std::ostream& out;
    std::vector<std::unique_ptr<LDCell>> cells;
};
