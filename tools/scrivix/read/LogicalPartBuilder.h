#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Job.h"
#include "PtfModel.h"

namespace scrivix::job {
class NamedForm;
}

namespace scrivix::read {

// Makes the logical part of a job from a block that was read, so that the writer writes the same
// block again, and the CSV text of its table in the named form (NamedForm), which the part holds as
// well. The table takes the job's plain layout: column 0 unread by the writer, 1 the comments, then
// the key, the injected and the additional columns. Widths that the texts alone do
// not explain get cells that the measuring pass reads and no line shows: a text in row 1 of an
// injected column, and for key columns a filler row between the header rows and the first part
// row (firstPartRow then 4), or, in a table without part rows, quotes that the writer strips from
// the header cells.
class LogicalPartBuilder {
public:
    // The logical part, its table in the base library's table, and the CSV text of that table in the
    // named form.
    struct Built {
        job::Job::LogicalPart part;
        std::string csv;
        std::size_t widened = 0;  // the columns that the texts alone leave narrower than the file shows
        // The columns whose entries the delimiter follows in a part row (all but the last of a
        // section), and how many of them are widened.
        std::size_t delimited = 0;
        std::size_t delimitedWidened = 0;
    };

    LogicalPartBuilder(ptf::PtfModel::LogicalBlock&& block, const ptf::PtfModel::Marks& marks,
                       std::vector<ptf::PtfModel::Problem>& problems);

    Built build();

private:
    static constexpr long long kUnbounded = -1;
    // The part rows of a table whose CSV text is made on a thread of its own.
    static constexpr std::size_t kRowsForAThread = 50000;

    void placeAdditionalValues();
    std::size_t lineOfRow(std::size_t row) const;
    void makeHeaderCells();
    void measure();
    void widen(std::size_t column, long long measuredWidth);
    long long keyRowMeasure(std::size_t key, std::size_t row) const;
    long long keyHeaderMeasure(std::size_t key) const;
    void keepCommentsFromClearing();
    bool generatedNameEquals(std::size_t row) const;
    void lengthenOneKey(std::size_t row);
    long long limitOf(std::size_t column) const;
    void chooseWidths();
    void findSectionsWithoutWidth();
    bool sectionHasNoWidth(std::size_t first, std::size_t count, bool keySection) const;
    void addFillers();
    void addKeyFillerRow();
    void quoteHeaderCells(std::size_t key);
    job::Job::Rows headerRows();
    bool holdsLineTexts() const;
    std::string csvOf(const job::NamedForm& form) const;
    job::Job::Table tableOf(const job::Job::Rows& head) const;
    std::optional<job::Job::ColumnRange> rangeOf(std::size_t first, std::size_t count, bool negative) const;

    ptf::PtfModel::LogicalBlock block;
    std::vector<ptf::PtfModel::Problem>& problems;
    long long separationLength;
    std::size_t keys;
    std::size_t injected;
    std::size_t columns = 0;  // of the table
    std::vector<std::string> additionalNames;
    std::vector<std::string> keyNameCells;
    std::vector<std::string> keyDefaultCells;
    std::vector<std::string> injectedNameCells;
    std::vector<std::string> injectedFillers;  // row 1 of each injected column
    std::vector<long long> measured;           // of the key columns, then of the injected columns
    std::vector<long long> widths;
    std::optional<job::Job::Row> fillerRow;
    std::size_t widened = 0;
    std::size_t delimited = 0;
    std::size_t delimitedWidened = 0;
    bool keysInNegativeColumns = false;  // the writer reads no cell of a negative column and keeps no width
    bool injectedInNegativeColumns = false;
};

}  // namespace scrivix::read
