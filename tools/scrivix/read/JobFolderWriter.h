#pragma once

#include <string>
#include <vector>

#include "FolderBuild.h"
#include "Job.h"

// The folder that `scrivix read` makes: job.json, and under tables/ one CSV table for each logical
// part, which job.json names by its path in the folder. Run inside the folder, the job writes its
// part table file there.
namespace scrivix::read {

inline constexpr char kJobFile[] = "job.json";
inline constexpr char kTableFolder[] = "tables";
// The default part blocks that the job's property template does not write, each as the file holds it.
inline constexpr char kBlockFolder[] = "blocks";

// The name of the file of a part in a folder of the job: the part's number among count (from 1,
// with leading zeros), "-" and the part name with every character but the letters and digits of
// any script and "-_." as "_", cut to 40 characters, then extension.
std::string partFileName(std::size_t index, std::size_t count, const std::string& partName, const char* extension);
// The files of a job whose part-table section holds logical parts or default part names, with the
// CSV text of each logical part's table.
std::vector<base::FolderFile> jobFolderFiles(const job::Job& job, std::vector<std::string>&& tables);
// Creates the folder, and its missing parents, with the files in it and tables/ (FolderBuild); an
// empty folder there is replaced. The folder appears whole or not at all: a fault throws ToolError
// naming the folder or the file, with the system's reason, and removes what was made, and a
// stopping signal does the same through the tool's interrupt clean-up.
void writeJobFolder(const std::string& folder, const std::vector<base::FolderFile>& files);

}  // namespace scrivix::read
