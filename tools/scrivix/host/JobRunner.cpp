#include "JobRunner.h"

#include "EntitySection.h"
#include "HostGlobals.h"
#include "ImportProfileSection.h"
#include "LBStatus.h"
#include "OneLine.h"
#include "PartTableSection.h"
#include "StatusPrinter.h"

namespace scrivix::host {

using job::Job;

JobRunner::JobRunner(std::ostream& out, std::ostream& errors) : out(out), errors(errors) {}

bool JobRunner::run(Job&& job)
{
    for (const std::string& warning : job.warnings) {
        errors << base::oneLine("scrivix: warning: " + warning) << "\n";
    }
    installGlobals(job);
    bool failed = false;
    if (job.partTable) {
        failed = runPartTable(std::move(*job.partTable)) || failed;
    }
    if (job.importProfile) {
        failed = runImportProfile(*job.importProfile) || failed;
    }
    if (job.entity) {
        failed = runEntity(*job.entity) || failed;
    }
    if (!out.flush()) {
        errors << "scrivix: standard output cannot be written\n";
        failed = true;
    }
    return !failed;
}

const std::vector<std::string>& JobRunner::writtenFiles() const { return written; }

bool JobRunner::runPartTable(Job::PartTable&& partTable)
{
    PartTableSection section(std::move(partTable));
    LBStatus status;
    section.run(status);
    if (StatusPrinter(errors).report(status)) {
        return true;
    }
    for (const std::string& file : section.files()) {
        written.push_back(file);
    }
    return false;
}

bool JobRunner::runImportProfile(const Job::ImportProfile& importProfile)
{
    ImportProfileSection section(importProfile);
    LBStatus status;
    section.run(status);
    if (StatusPrinter(errors).report(status)) {
        return true;
    }
    written.push_back(section.file());
    return false;
}

bool JobRunner::runEntity(const Job::Entity& entity)
{
    EntitySection section(entity, out);
    for (const std::string& warning : section.warnings()) {
        errors << base::oneLine("scrivix: warning: " + warning) << "\n";
    }
    LBStatus status;
    section.run(status);
    if (StatusPrinter(errors).report(status)) {
        return true;
    }
    if (section.file()) {
        written.push_back(*section.file());
    }
    return false;
}

}  // namespace scrivix::host
