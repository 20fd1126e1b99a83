#pragma once

#include <string>
#include <vector>

// The bundled example: two jobs built into the program. The first holds the logical parts
// RES_0402 and DRV, whose tables name their columns, an import profile and the cells COUNTER and
// BUF8; the second, since a job has one part-table section, the default part ABC with its property
// template.
namespace scrivix::cli {

// A file of the demo's folder: its path there, and its text.
struct DemoFile {
    std::string path;
    std::string text;
};

struct DemoJobText {
    std::string name;  // how faults of the text would name it
    std::string json;  // the job that runs, its paths in the folder
    // The job as the folder holds it, run inside the folder, and its tables.
    std::vector<DemoFile> files;
};

// The jobs' texts with every output file and table in folder, overwriting.
std::vector<DemoJobText> demoJobTexts(const std::string& folder);

}  // namespace scrivix::cli
