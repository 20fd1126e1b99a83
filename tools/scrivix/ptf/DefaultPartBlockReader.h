#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "PtfFrame.h"
#include "PtfModel.h"

namespace scrivix::ptf {

class PtfLines;

// Reads the default part blocks of a file: the PART line with the name in the separation character,
// the global property lines (the name, the assignment and the value, bare), and the header line:
// its opening, the key names (each with the optional mark and its value in the separation character
// when it has one), the injected section's opening, the injected names and the close, the names of
// a section joined by a blank, the delimiter and a blank. One property template writes every
// default block of a file: it comes from the first block, and a later block that the template
// would not write is noted among the problems.
class DefaultPartBlockReader {
public:
    DefaultPartBlockReader(const PtfLines& lines, const PtfModel::Marks& marks,
                           std::vector<PtfModel::Problem>& problems);

    void read(const std::vector<PtfFrame::Block>& blocks, PtfModel& model);

private:
    PtfModel::DefaultBlock readPartLine(std::size_t index);
    PtfModel::PropertyTemplate readTemplate(const PtfFrame::Block& block);
    void readGlobalLine(std::size_t index, PtfModel::PropertyTemplate& properties);
    void readHeader(std::size_t index, std::string_view line, PtfModel::PropertyTemplate& properties);
    std::pair<std::string, std::string> keyEntry(std::string_view entry) const;
    std::vector<std::string_view> namesOf(std::string_view section) const;
    bool sameBody(const PtfFrame::Block& block, const PtfFrame::Block& first) const;
    void note(std::size_t index, std::size_t byteInLine, const std::string& text);

    const PtfLines& lines;
    const PtfModel::Marks& marks;
    std::vector<PtfModel::Problem>& problems;
};

}  // namespace scrivix::ptf
