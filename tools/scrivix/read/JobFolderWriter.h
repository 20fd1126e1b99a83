#pragma once

#include <string>
#include <vector>

#include "Job.h"

// The folder that `scrivix read` makes: job.json, and under tables/ one CSV table for each logical
// part, which job.json names by its path in the folder. Run inside the folder, the job writes its
// part table file there.
namespace scrivix::read {

inline constexpr char kJobFile[] = "job.json";
inline constexpr char kTableFolder[] = "tables";

struct FolderFile {
    std::string path;  // in the folder
    std::string text;
};

// The files of a job whose part-table section holds logical parts or default part names, with the
// CSV text of each logical part's table.
std::vector<FolderFile> jobFolderFiles(const Job& job, std::vector<std::string>&& tables);
// Creates the folder, and its missing parents, and writes the files into it, each in full or not
// at all. A fault throws ToolError naming the path, and removes what was written.
void writeJobFolder(const std::string& folder, const std::vector<FolderFile>& files);

}  // namespace scrivix::read
