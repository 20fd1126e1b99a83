#pragma once

#include <string>
#include <vector>

// The bundled example: two jobs built into the program. The first holds the logical parts
// RES_0402 and DRV, an import profile and the cells COUNTER and BUF8; the second, since a job has
// one part-table section, the default part ABC with its property template.
namespace scrivix::cli {

struct DemoJobText {
    std::string name;  // how faults of the text would name it
    std::string json;
};

// The jobs' texts with every output file in folder, overwriting.
std::vector<DemoJobText> demoJobTexts(const std::string& folder);

}  // namespace scrivix::cli
