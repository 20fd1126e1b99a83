/*
 * Turns a job's part table into the host's own lists and runs LDPtfWriter on them. The constructor
 * does all the conversion and takes the row tables out of the job; run then lends the lists to a
 * writer that lives only for that call, while the section goes on holding them. The target list
 * comes from what the constructor kept, not from the writer, so files can be asked before run.
 */
#include "PartTableSection.h"

#include <algorithm>
#include <memory>

#include "LBNameValue.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "LDPtfWriter.h"
#include "OwnedElements.h"

namespace scrivix::host {

using job::Job;

PartTableSection::PartTableSection(Job::PartTable&& job) : file(std::move(job.file)), overwrite(job.overwrite)
{
    // A job without logical parts leaves the list null, while a present but empty one gives an
    // empty list; the writer is handed that difference.
    if (job.logicalParts) {
        logicalParts = std::make_unique<LBListOb>(true, false, false);
        for (Job::LogicalPart& part : *job.logicalParts) {
            partFiles.push_back(part.file);
            addOwned(*logicalParts, std::unique_ptr<LDPtfLogPart>(makeLogicalPart(std::move(part))));
        }
    }
    if (job.defaultPartNames) {
        defaultPartNames.reset(makeDefaultPartNames(*job.defaultPartNames));
    }
}

void PartTableSection::run(LBStatus& status) { run(status, nullptr); }

void PartTableSection::run(LBStatus& status, const std::function<void(LBListString& lines)>& generated)
{
    LDPtfWriter writer(logicalParts.get(), defaultPartNames.get());
    bool initialised;
    if (file) {
        LBString path(file->c_str());
        initialised = writer.init(&path, overwrite, &status);
    } else {
        initialised = writer.init(nullptr, overwrite, &status);
    }
    if (initialised) {
        writer.writePtfFile(&status);
    }
    // The lines are handed over even when init failed, so the callback may get a list that
    // writePtfFile had no part in filling.
    if (generated) {
        generated(*writer.getPtfStrList());
    }
}

std::vector<std::string> PartTableSection::files() const
{
    if (file) {
        return {*file};
    }
    std::vector<std::string> targets;
    for (const std::string& partFile : partFiles) {
        if (partFile.empty()) {
            break;  // the writer's walk ends at the first part without a file
        }
        // Names are compared by exact spelling: a.ptf, b.ptf, a.ptf, an empty name and c.ptf give
        // a.ptf and b.ptf, while A.ptf would count as a target of its own.
        if (std::find(targets.begin(), targets.end(), partFile) == targets.end()) {
            targets.push_back(partFile);
        }
    }
    return targets;
}

// Memory that runs out on the way leaves nothing behind, and the job keeps its table.
LDPtfLogPart* PartTableSection::makeLogicalPart(Job::LogicalPart&& part) { return makeLogicalPart(part, part.table); }

LDPtfLogPart* PartTableSection::makeLogicalPart(const Job::LogicalPart& part, Job::Table& table)
{
    auto logicalPart = std::make_unique<LDPtfLogPart>(part.name.c_str());
    logicalPart->setPtfFilename(part.file.c_str());
    if (part.globalProperties) {
        logicalPart->setGlobalPropList(makeNameValues(*part.globalProperties));
    }
    if (part.keyColumns) {
        logicalPart->setKeyPropRange(part.keyColumns->start, part.keyColumns->end);
    }
    if (part.injectedColumns) {
        logicalPart->setInjectedPropRange(part.injectedColumns->start, part.injectedColumns->end);
    }
    if (part.additionalColumns) {
        logicalPart->setAddPropRange(part.additionalColumns->start, part.additionalColumns->end);
    }
    logicalPart->setPartRowStartId(part.firstPartRow);
    // The table is released only here, after the allocations above: an exception before this point
    // leaves it with the caller, whose pointer is null afterwards.
    logicalPart->setPartRowTable(table.release());
    return logicalPart.release();
}

LBListOb* PartTableSection::makeNameValues(const Job::NameValues& entries)
{
    auto list = std::make_unique<LBListOb>(true, false, false);
    for (const auto& [name, value] : entries) {
        addOwned(*list, std::make_unique<LBNameValue>(name.c_str(), value.c_str()));
    }
    return list.release();
}

LBListOb* PartTableSection::makeDefaultPartNames(const Job::DefaultPartNames& names)
{
    auto list = std::make_unique<LBListOb>(true, false, false);
    if (names.shape == Job::DefaultPartNames::Shape::OneName) {
        addOwned(*list, std::make_unique<LBString>(names.name.c_str()));
    }
    // Rows become a list of string lists, one for each row with the heading included, whereas a
    // single name is a bare string directly in the outer list.
    for (const Job::Row& row : names.rows) {
        auto rowList = std::make_unique<LBListOb>(true, false, false);
        for (const std::string& cell : row) {
            addOwned(*rowList, std::make_unique<LBString>(cell.c_str()));
        }
        addOwned(*list, std::move(rowList));
    }
    return list.release();
}

}  // namespace scrivix::host
