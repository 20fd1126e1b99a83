/*
 * Turns the import profile of a job into a file. The constructor copies the job's settings into a
 * record that the object keeps, and run lends that record to an LDProfileFileWriter together with
 * the path. The job is therefore not read again after construction.
 */
#include "ImportProfileSection.h"

#include "LBNameValue.h"
#include "LBStatus.h"
#include "LDProfileFileWriter.h"
#include "OwnedElements.h"

namespace scrivix::host {

using job::Job;

ImportProfileSection::ImportProfileSection(const Job::ImportProfile& job) : path(job.file), overwrite(job.overwrite)
{
    fillRecord(job);
}

void ImportProfileSection::run(LBStatus& status)
{
    // The writer is given the addresses of this string and of the record, so both have to outlive
    // it; the string is declared first and thus destroyed last.
    LBString profilePath(path.c_str());
    LDProfileFileWriter writer(&profilePath, &record, false);
    writer.write(overwrite, &status);
}

const std::string& ImportProfileSection::file() const { return path; }

void ImportProfileSection::fillRecord(const Job::ImportProfile& job)
{
    record.startRowNumber = job.startRowNumber.c_str();
    record.startRowCondition = job.startRowCondition.c_str();
    record.startAfter = job.startAfter.c_str();
    record.startRowString = job.startRowString.c_str();
    record.endRowNumber = job.endRowNumber.c_str();
    record.endBefore = job.endBefore.c_str();
    record.endRowCondition = job.endRowCondition.c_str();
    record.endRowString = job.endRowString.c_str();
    record.textDelimiters = job.textDelimiters.c_str();
    record.textQualifier = job.textQualifier.c_str();
    record.filterString = job.filterString.c_str();
    record.otherDelimiter = job.otherDelimiter.c_str();
    // A list that the record already has is kept and added to; one is made only where the pointer
    // is null, before the loop dereferences it.
    if (record.colTranslations == nullptr) {
        record.colTranslations = new LBListOb(true, false, false);
    }
    for (const auto& [name, value] : job.colTranslations) {
        addOwned(*record.colTranslations, std::make_unique<LBNameValue>(name.c_str(), value.c_str()));
    }
    record.generateSymbol = job.generateSymbol;
    record.setFirstRowAsHeader = job.setFirstRowAsHeader;
    record.treatConsecutiveAsOne = job.treatConsecutiveAsOne;
    record.pinNumAsPinName = job.pinNumAsPinName;
}

}  // namespace scrivix::host
