/*
 * Runs the sections of a job one after another and gathers whether any failed, which files were
 * written and which folders were made. Each section's run is passed as a callback to runSection,
 * which refuses clashing targets, makes the folders, runs the writer and prints its status. The
 * targets, folders and written files are shared by the sections and are not reset, so a second run
 * on the same object would still see the files of the first.
 */
#include "JobRunner.h"

#include <new>

#include "EntitySection.h"
#include "HostGlobals.h"
#include "ImportProfileSection.h"
#include "LBFileFailure.h"
#include "LBStatus.h"
#include "OneLine.h"
#include "OutOfMemoryWatch.h"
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
    bool failed;
    // Folders made before an exception, such as the std::bad_alloc that runSection throws, are
    // cleared away too, and the exception goes on to the caller.
    try {
        failed = runSections(std::move(job));
    } catch (...) {
        folders.removeEmpty();
        throw;
    }
    if (failed) {
        folders.removeEmpty();
    }
    return !failed;
}

bool JobRunner::runSections(Job&& job)
{
    installGlobals(job);
    bool failed = false;
    if (job.partTable) {
        // The call stands to the left of || so that the section runs whatever failed before it;
        // with failed first, short-circuiting would skip it.
        failed = runPartTable(std::move(*job.partTable)) || failed;
    }
    if (job.importProfile) {
        failed = runImportProfile(*job.importProfile) || failed;
    }
    if (job.entity) {
        failed = runEntity(*job.entity) || failed;
    }
    // Buffered output may fail only when it is flushed, so a run whose sections all succeeded can
    // still fail here; the files already listed in written stay listed.
    if (!out.flush()) {
        errors << "scrivix: standard output cannot be written\n";
        failed = true;
    }
    return failed;
}

const std::vector<std::string>& JobRunner::writtenFiles() const { return written; }

bool JobRunner::runPartTable(Job::PartTable&& partTable)
{
    PartTableSection section(std::move(partTable));
    const std::vector<std::string> files = section.files();
    if (runSection(files, [&section](LBStatus& status) { section.run(status); })) {
        return true;
    }
    written.insert(written.end(), files.begin(), files.end());
    return false;
}

bool JobRunner::runImportProfile(const Job::ImportProfile& importProfile)
{
    ImportProfileSection section(importProfile);
    if (runSection({section.file()}, [&section](LBStatus& status) { section.run(status); })) {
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
    std::vector<std::string> files;
    if (section.file()) {
        files.push_back(*section.file());
    }
    bool writerFailed = false;
    const bool failed = runSection(files, [&](LBStatus& status) {
        section.run(status);
        // When runSection refuses the target, this callback does not run and writerFailed stays
        // false, so the refusal's own message is not followed by a second one.
        writerFailed = status.isFailed() && status.getMessageCount() == 0;
    });
    // The entity writer reports no message: a failure of its own is named here.
    if (writerFailed) {
        errors << base::oneLine("scrivix: error: " + (files.empty() ? std::string("standard output") : files.front()) +
                                ": the entity writer failed, and nothing is written")
               << "\n";
    }
    if (failed) {
        return true;
    }
    written.insert(written.end(), files.begin(), files.end());
    return false;
}

bool JobRunner::runSection(const std::vector<std::string>& files, const std::function<void(LBStatus&)>& write)
{
    LBStatus status;
    if (!targets.check(files, status)) {
        return StatusPrinter(errors).report(status);
    }
    folders.makeFor(files);
    // Cleared after makeFor, so that a folder that could not be made there does not pass for a
    // failure of the writer.
    LBFileFailure::clear();
    bool ranOut;
    {
        const OutOfMemoryWatch watch;
        write(status);
        ranOut = watch.ranOut();
    }
    const LBFileFailure::Reason reason = LBFileFailure::getLast();
    // A writer takes memory that runs out for a file that cannot be written: unless a file
    // operation failed for a reason of its own, the run ends as it does without memory anywhere.
    if (status.isFailed() && (reason == LBFileFailure::OutOfMemory || (ranOut && reason == LBFileFailure::None))) {
        throw std::bad_alloc();
    }
    // The files are recorded even when the writer failed, so that a later section naming one of
    // them is refused.
    targets.add(files);
    return StatusPrinter(errors).report(status, reason);
}

}  // namespace scrivix::host
