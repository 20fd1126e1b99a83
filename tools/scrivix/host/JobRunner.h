#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Job.h"

namespace scrivix::host {

// Runs a loaded job as the host does: installs its global data and templates, then every section
// present in the order part table, import profile, entity, whatever an earlier one reported. The
// messages of each section's status go to errors; entity lines without a file go to out.
class JobRunner {
public:
    JobRunner(std::ostream& out, std::ostream& errors);

    // true when every section wrote its files, false when any reported a failure.
    bool run(job::Job&& job);
    // The files of the sections that reported no failure, in the order they were written.
    const std::vector<std::string>& writtenFiles() const;

private:
    bool runPartTable(job::Job::PartTable&& partTable);
    bool runImportProfile(const job::Job::ImportProfile& importProfile);
    bool runEntity(const job::Job::Entity& entity);

    std::ostream& out;
    std::ostream& errors;
    std::vector<std::string> written;
};

}  // namespace scrivix::host
