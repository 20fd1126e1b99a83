#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JobFolderWriter.h"
#include "ProgressDisplay.h"
#include "PtfModel.h"
#include "RegenerationCheck.h"
#include "ToolError.h"

// The choice among the readings of a part table file (PtfFileReader), as `scrivix read` makes it, for
// every command that reads one: the frame, then each reading of the separation character and the
// delimiter that the lines allow, the likeliest first, each made into a job that the part-table
// writer runs on, until one writes the file exactly; where none does, the reading whose job writes
// the fewest lines differently stands. A file that is no part table file, or that breaks off,
// throws ToolError naming FILE:LINE:COLUMN.
namespace scrivix::read {

// Whether the job of a reading is run and compared with the file.
enum class Check {
    Always,  // also where only one reading fits
    // only where readings that fit give different texts, to choose among them: readings of one
    // separation character whose delimiters differ only in the blanks before them give the same
    // texts, as those blanks are padding to either
    ToChoose,
};

struct ChosenReading {
    // The reading chosen: its marks, its blocks as the lines show them, and what of its lines the
    // writer does not write. Line indexes count from 0 in PtfLines of the same text.
    ptf::PtfModel model;
    // How the job of that reading writes the file; absent where it was not run (Check::ToChoose and
    // readings of the same texts).
    std::optional<Regeneration> check;
    // What `scrivix read` says of the reading on standard error, one line each: the lines that the
    // job writes differently, the first of them with their places, and the file's line ends.
    std::vector<base::ToolError> messages;
    // Whether the job writes the file byte for byte: its lines and their ends.
    bool exact = false;
};

// text: the whole file; fileName names it in places. A mark given is taken as it is.
ChosenReading chooseReading(std::string_view text, const std::string& fileName,
                            const std::optional<std::string>& separation, const std::optional<std::string>& delimiter,
                            Check check = Check::Always);
// The same of the file at path, which names it in places, or of standard input for "-" (named
// "standard input"); a file that cannot be read throws ToolError "PATH: cannot be read: REASON".
ChosenReading chooseReadingOfFile(const std::string& path, const std::optional<std::string>& separation,
                                  const std::optional<std::string>& delimiter, Check check = Check::Always);

// The same reading made into the folder that `scrivix read` writes: job.json, whose part table
// section writes outputName, and the files it names.
struct JobFolderReading {
    std::vector<base::FolderFile> files;
    std::vector<base::ToolError> messages;
    bool exact = false;
};

// progress, where given, counts the part rows read.
JobFolderReading readIntoJobFolder(std::string_view text, const std::string& fileName, const std::string& outputName,
                                   const std::optional<std::string>& separation,
                                   const std::optional<std::string>& delimiter,
                                   base::ProgressDisplay* progress = nullptr);

}  // namespace scrivix::read
