/*
 * Turns a job and its CSV texts into a list of files in memory, which a separate step writes out
 * as a folder. The table paths are made before the text of job.json, which needs them.
 */
#include "JobFolderWriter.h"

#include <utility>

#include "JobWriter.h"
#include "Utf8.h"

namespace scrivix::read {

using job::Job;

namespace {

// Of a part name, the characters in a file's name, at most.
constexpr std::size_t kLongestNameInPath = 40;

}  // namespace

std::string partFileName(std::size_t index, std::size_t count, const std::string& partName, const char* extension)
{
    std::string number = std::to_string(index + 1);
    // index must be below count, or the subtraction can wrap round; index 4 of 12 gives "05".
    number.insert(0, std::to_string(count).size() - number.size(), '0');
    std::string name;
    std::size_t characters = 0;
    // The limit counts characters while at moves on by bytes, so a cut falls between characters.
    for (std::size_t at = 0; at < partName.size() && characters < kLongestNameInPath; ++characters) {
        std::size_t length = 1;
        const char32_t point = base::codePointAt(partName, at, length);
        const bool kept = base::isLetterOrDigit(point) || point == '-' || point == '_' || point == '.';
        name += kept ? partName.substr(at, length) : std::string("_");
        at += length;
    }
    // The number keeps files apart whose part names shorten to the same text; an empty name leaves
    // number and extension alone.
    return number + (name.empty() ? "" : "-" + name) + extension;
}

std::vector<base::FolderFile> jobFolderFiles(const Job& job, std::vector<std::string>&& tables)
{
    std::vector<base::FolderFile> files;
    std::vector<std::string> tablePaths;
    if (job.partTable && job.partTable->logicalParts) {
        const std::vector<Job::LogicalPart>& parts = *job.partTable->logicalParts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            tablePaths.push_back(std::string(kTableFolder) + "/" +
                                 partFileName(i, parts.size(), parts[i].name, ".csv"));
            // The text is moved out of tables; at throws when there are fewer tables than parts.
            files.push_back(base::FolderFile{tablePaths.back(), std::move(tables.at(i))});
        }
    }
    files.insert(files.begin(), base::FolderFile{kJobFile, job::JobWriter::text(job, tablePaths)});
    return files;
}

// The tables' folder is there even without a table, as the job's layout has it.
void writeJobFolder(const std::string& folder, const std::vector<base::FolderFile>& files)
{
    base::FolderBuild::make(folder, {kTableFolder}, files);
}

}  // namespace scrivix::read
