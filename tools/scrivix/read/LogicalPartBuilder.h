#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdditionalColumns.h"
#include "Job.h"
#include "LBTableEx.h"
#include "NamedForm.h"
#include "PtfModel.h"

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
    // The logical part, its table in the base library's table; csv then makes the CSV text of that
    // table in the named form.
    struct Built {
        job::Job::LogicalPart part;
        std::size_t widened = 0;  // the columns that the texts alone leave narrower than the file shows
        // The columns whose entries the delimiter follows in a part row (all but the last of a
        // section), and how many of them are widened.
        std::size_t delimited = 0;
        std::size_t delimitedWidened = 0;
    };

    // piece: the least part rows of a table made in two pieces (kRowsForTwoPieces unless a test asks
    // for pieces of a few rows).
    LogicalPartBuilder(ptf::PtfModel::LogicalBlock&& block, const ptf::PtfModel::Marks& marks,
                       std::vector<ptf::PtfModel::Problem>& problems, std::size_t piece);

    // The rows read are given up once their table is made.
    Built build();
    // The CSV text of the table that build made, in the named form.
    std::string csv(const LBTableEx& table) const;

private:
    static constexpr long long kUnbounded = -1;
    void placeAdditionalValues();
    void rowCells(std::size_t row, std::vector<std::string_view>& cells, std::vector<std::size_t>& placed) const;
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
    void freeRows();
    // The part rows from first up to end onto table.
    void addRows(LBTableEx& table, std::size_t first, std::size_t end) const;
    job::Job::Table tableOf(const job::Job::Rows& head);
    std::optional<job::Job::ColumnRange> rangeOf(std::size_t first, std::size_t count, bool negative) const;

    ptf::PtfModel::LogicalBlock block;
    std::vector<ptf::PtfModel::Problem>& problems;
    std::size_t piece;
    long long separationLength;
    std::size_t keys;
    std::size_t injected;
    std::size_t columns = 0;                        // of the table
    std::unique_ptr<AdditionalColumns> additional;  // the columns of each row's additional pairs
    std::vector<std::string> additionalNames;
    std::vector<std::string> keyNameCells;
    std::vector<std::string> keyDefaultCells;
    std::vector<std::string> injectedNameCells;
    std::vector<std::string> injectedFillers;  // row 1 of each injected column
    std::vector<long long> measured;           // of the key columns, then of the injected columns
    std::vector<long long> widths;
    std::optional<job::Job::Row> fillerRow;
    job::Job::Rows headRows;  // the rows before the part rows, once built
    std::size_t headRowCount = 0;
    std::size_t textBytes = 0;  // of the part rows' cells
    // Of the named form of the table, once built: its first row, and the column of the plain layout
    // that each of its columns holds.
    std::vector<std::string> namedHeader;
    std::vector<std::size_t> namedLayout;
    std::size_t widened = 0;
    std::size_t delimited = 0;
    std::size_t delimitedWidened = 0;
    bool keysInNegativeColumns = false;  // the writer reads no cell of a negative column and keeps no width
    bool injectedInNegativeColumns = false;
};

}  // namespace scrivix::read
