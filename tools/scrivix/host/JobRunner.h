#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Job.h"
#include "RunFolders.h"
#include "RunTargets.h"

class LBStatus;

namespace scrivix::host {

// Runs a loaded job as the host does: installs its global data and templates, then every section
// present in the order part table, import profile, entity, whatever an earlier one reported. The
// messages of each section's status go to errors; entity lines without a file go to out.
//
// Every file of the run is written once: a section whose file this run writes already, under any
// spelling, is refused with 138 (RunTargets). A run that fails leaves none of the folders that it
// made but those that hold a file (RunFolders). Memory that runs out in a writer, which the writer
// reports as a file that cannot be written, throws std::bad_alloc, as it does anywhere else in the
// run.
class JobRunner {
public:
    JobRunner(std::ostream& out, std::ostream& errors);

    // true when every section wrote its files, false when any reported a failure.
    bool run(job::Job&& job);
    // The files of the sections that reported no failure, in the order they were written.
    const std::vector<std::string>& writtenFiles() const;

private:
    bool runSections(job::Job&& job);
    bool runPartTable(job::Job::PartTable&& partTable);
    bool runImportProfile(const job::Job::ImportProfile& importProfile);
    bool runEntity(const job::Job::Entity& entity);
    // One section's writer on its files: checked against the run's files, their folders made, the
    // writer run and its messages printed. true when the section failed.
    bool runSection(const std::vector<std::string>& files, const std::function<void(LBStatus&)>& write);

    std::ostream& out;
    std::ostream& errors;
    std::vector<std::string> written;
    RunTargets targets;
    RunFolders folders;
};

}  // namespace scrivix::host
