#pragma once

#include <string>

#include "Job.h"
#include "LBProfileFileInfo.h"
#include "LBString.h"

class LBStatus;

namespace scrivix::host {

// The import-profile section of a job as the host holds it: the settings record and the path.
class ImportProfileSection {
public:
    explicit ImportProfileSection(const job::Job::ImportProfile& job);
    ImportProfileSection(const ImportProfileSection&) = delete;
    ImportProfileSection& operator=(const ImportProfileSection&) = delete;

    // Drives the writer as the host does: constructor, then write.
    void run(LBStatus& status);
    const std::string& file() const;

private:
    void fillRecord(const job::Job::ImportProfile& job);

    std::string path;
    bool overwrite;
    LBProfileFileInfo record;
};

}  // namespace scrivix::host
