#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Job.h"

// The folder that `scrivix read` makes: job.json, and under tables/ one CSV table for each logical
// part, which job.json names by its path in the folder. Run inside the folder, the job writes its
// part table file there.
class JobFolderWriter {
public:
    struct File {
        std::string path;  // in the folder
        std::string text;
    };

    static constexpr const char* kJobFile = "job.json";
    static constexpr const char* kTableFolder = "tables";

    // The files of a job whose part-table section holds logical parts or default part names, with
    // the CSV text of each logical part's table.
    static std::vector<File> filesOf(const Job& job, std::vector<std::string>&& tables);
    // Creates the folder, and its missing parents, and writes the files into it, each in full or
    // not at all. A fault throws ToolError naming the path, and removes what was written.
    static void write(const std::string& folder, const std::vector<File>& files);

private:
    static std::string tablePath(std::size_t index, std::size_t count, const std::string& partName);
    static std::string jsonOf(const Job& job, const std::vector<std::string>& tablePaths);
    static void writeFile(const std::string& path, const std::string& text);
};
