#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "Job.h"

namespace scrivix::job {

// The named form of a logical part whose table has the plain layout that `scrivix read` makes (the
// layout that NamedTable makes from the named form again): the columns by name, the comments' column
// after the key columns, then the injected and the additional columns, and the column of the lines
// that could not be split last, where a part row holds one. Each column is named by what its name
// cell shows, made unique within the table; where the cell holds more (quotes that the writer strips,
// a name that stands twice, an empty name), the job holds the cell as the property's name. The
// defaults and marks of optional key properties and the widths that the filler cells give go into
// the job.
class NamedForm {
public:
    // part: the ranges; head: the table's rows before the first part row; lineTexts: whether a part
    // row holds text in column 0.
    NamedForm(const Job::LogicalPart& part, const Job::Rows& head, bool lineTexts);

    const Job::NamedColumns& columns() const;
    // The named table's first row.
    const std::vector<std::string>& header() const;
    // The column of the plain layout that each column of the named table holds.
    const std::vector<std::size_t>& layoutColumns() const;

    static constexpr char kCommentColumn[] = "comment";
    static constexpr char kLineColumn[] = "line";

private:
    std::string uniqueName(const std::string& wanted, const std::string& fallback);
    void addColumn(const std::string& name, std::size_t layoutColumn);

    Job::NamedColumns named;
    std::vector<std::string> names;
    std::vector<std::size_t> layout;
    std::unordered_set<std::string> taken;
};

}  // namespace scrivix::job
