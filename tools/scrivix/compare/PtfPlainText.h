#pragma once

#include <ostream>
#include <string>

#include "PtfModel.h"

namespace scrivix::compare {

// A part table file's content without its alignment, a line for each line of content, so that a
// text diff of two files shows the rows that changed and nothing of how wide their columns were:
// each block's PART line, its global property lines and its header line, each part row, and
// END_PART, written with the file's own marks but without padding, separator lines or empty lines.
// A part row is its key texts, its comment, its injected texts and its additional pairs in the
// line's order; a line that could not be split into a part row stands as the file shows it. A
// delimiter is written without blanks before it, which padding may have held as well.
class PtfPlainText {
public:
    explicit PtfPlainText(const ptf::PtfModel& model);

    // Writes the lines, each followed by LF, to out.
    void write(std::ostream& out) const;

private:
    void writeLogicalBlock(const ptf::PtfModel::LogicalBlock& block, std::string& text, std::ostream& out) const;
    void writeHeader(const ptf::PtfModel::LogicalBlock& block, std::string& text) const;
    void writeRow(const ptf::PtfModel::LogicalBlock& block, std::size_t row, std::string& text) const;
    void writeDefaultBlock(const ptf::PtfModel::DefaultBlock& block, std::string& text) const;
    void enclosed(std::string_view value, std::string& text) const;

    const ptf::PtfModel& model;
    std::string delimiter;
};

}  // namespace scrivix::compare
