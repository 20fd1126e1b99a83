#pragma once

// The command-line host's cases, each started as a process: `scrivix run` on a job whose logical part
// is a parts list of N rows as a CSV table, beside its floor (the CSV file read and the output's bytes
// written through the same durable replace as the tool's), and `scrivix read` of the file it writes.

#include <string>
#include <vector>

namespace bench {

// The files of the job of rows part rows in a folder: the CSV table, the job file, and the part table
// file that the job writes.
struct ToolFiles {
    std::string csv;
    std::string job;
    std::string output;
};

ToolFiles toolFiles(const std::string& folder, int rows);

// Writes the CSV table and the job file of rows part rows into folder; gives the cells, for the
// writer run in process that the tool's file is compared with. Exits when a file cannot be written.
std::vector<std::vector<std::string>> writeToolJob(const std::string& folder, int rows);

// One size of the tool cases: `scrivix run` on two processors, with its floor twin, and, for
// 1,000,000 rows, on all processors as well. The first run compares the tool's file with the
// in-process writer's for the same table.
void addToolCases(int rows);

// `scrivix read` of the file that tool_run/1000000 writes, into a fresh folder, on two processors as
// `scrivix run`: the reading, the check of its job by the writer, and the folder's files. It exits
// with 0 only when its job writes the file again byte for byte.
void addToolReadCase();

// Many small parts: `scrivix run` of a job of parts logical parts of three part rows each (tables in
// the job), and `scrivix read` of the file it writes into a fresh folder of as many CSV tables, both
// on two processors. The read exits with 0 only when its job writes the file again byte for byte.
void addManyPartsCases(int parts);

// `scrivix read` of a file of one part row whose last additional value is 1 MB: of one letter, and
// dense with both marks ("'|'" over and over), each on two processors.
void addDenseValueCases();

// Inputs that once took time quadratic or worse in their size, each on two processors: `scrivix run`
// of a job whose global data holds 200,000 keys (an object of many members), and `scrivix read` of a
// file of 512 part rows that each list the same 512 additional properties in an order of its own
// (rows that contradict one another in their orders). The read exits with 1, the file holding more
// additional columns than a job's range.
void addManyNamesCases();

// `scrivix diff` of the file that tool_run/1000000 writes and the file of the same job with an
// injected text changed in every 100th part row (one of them longer than its column, so that the
// column widens in every line), on two processors as `scrivix read`. The first run checks that it
// names each of those 10,000 changes, one line each.
void addToolDiffCase();

}  // namespace bench
