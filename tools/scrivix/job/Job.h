#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LBTableEx.h"

namespace scrivix::job {

// A job as the loader read and checked it: plain data, not yet the host libraries' objects, but for
// the part row tables, which are read straight into the base library's table so that a table of
// millions of cells is never copied. Paths hold "/" separators.
struct Job {
    // A few bytes of a job must not stand for an unbounded amount of work: a column range makes one
    // entry per column in every line of its block, so it covers at most this many columns.
    static constexpr int kMostColumnsInRange = 1024;
    // A width of a column makes that many blanks in an entry of every line of its block.
    static constexpr int kMostWidth = 65536;

    using Row = std::vector<std::string>;
    using Rows = std::vector<Row>;
    using Table = std::unique_ptr<LBTableEx>;

    // A table holding the given rows, cell by cell.
    static Table tableOf(const Rows& rows)
    {
        auto table = std::make_unique<LBTableEx>();
        for (const Row& row : rows) {
            table->addRow();
            for (const std::string& cell : row) {
                table->addCell(cell.data(), cell.size());
            }
        }
        return table;
    }
    using NameValues = std::vector<std::pair<std::string, std::string>>;

    struct TemplateProperty {
        std::string name;
        std::string value;
        std::string context;
    };

    struct TemplateNode {
        std::string path;  // node names joined by "/"
        std::vector<TemplateProperty> properties;
    };

    struct ColumnRange {
        int start;
        int end;
    };

    // A property of a table whose first row names its columns.
    struct NamedProperty {
        std::string column;               // the name of the column that holds its cells
        std::optional<std::string> name;  // the property's name, where it is not the column's
        std::optional<std::string> mark;  // of a key property: its optional mark, "O" or "o"
        std::string defaultValue;         // of an optional key property
        std::optional<int> width;         // of a key or injected column: the least width it measures
    };

    // The properties of a table whose first row names its columns, by those names. A key or injected
    // section may lie wholly in negative columns instead, which the writer reads as empty.
    struct NamedColumns {
        std::vector<NamedProperty> keys;
        std::vector<NamedProperty> injected;
        std::vector<NamedProperty> additional;
        std::optional<ColumnRange> keysOutside;
        std::optional<ColumnRange> injectedOutside;
        std::optional<std::string> comment;  // the column of the comments
        std::optional<std::string> line;     // a column that the writer does not read
    };

    // A logical part as the writer gets it: its table in the plain layout, whose columns the ranges
    // give. A part whose table names its columns holds those names as well (named), from which the
    // loader made the plain layout, or which a job's folder is written with.
    struct LogicalPart {
        std::string name;
        std::string file;  // empty: the part has no file of its own
        std::optional<NameValues> globalProperties;
        std::optional<ColumnRange> keyColumns;
        std::optional<ColumnRange> injectedColumns;
        std::optional<ColumnRange> additionalColumns;
        int firstPartRow = 3;
        Table table;
        std::optional<NamedColumns> named;
    };

    struct DefaultPartNames {
        enum class Shape { Empty, OneName, Rows };
        Shape shape = Shape::Empty;
        std::string name;  // Shape::OneName
        Rows rows;         // Shape::Rows: the heading row, then one row per name
    };

    struct PartTable {
        std::optional<std::string> file;  // present: every logical part into that one file
        bool overwrite = false;
        std::optional<std::vector<LogicalPart>> logicalParts;
        std::optional<DefaultPartNames> defaultPartNames;
    };

    struct ImportProfile {
        std::string file;
        bool overwrite = false;
        std::string startRowNumber;
        std::string startRowCondition;
        std::string startAfter;
        std::string startRowString;
        std::string endRowNumber;
        std::string endBefore;
        std::string endRowCondition;
        std::string endRowString;
        std::string textDelimiters;
        std::string textQualifier;
        std::string filterString;
        std::string otherDelimiter;
        NameValues colTranslations;
        bool generateSymbol = false;
        bool setFirstRowAsHeader = false;
        bool treatConsecutiveAsOne = false;
        bool pinNumAsPinName = false;
    };

    struct Member {
        std::string vlogMode;
        int direction = 0;  // LDPort::Direction
        std::optional<int> associated = 1;
        std::optional<std::vector<bool>> qualifiers;
    };

    struct Port {
        std::string name;
        int msb = -1;
        int lsb = -1;
        bool sized = false;
        std::vector<std::optional<Member>> members;  // nothing: an empty slot
    };

    struct Cell {
        std::string name;
        bool sizedEntity = false;
        std::vector<Port> ports;
    };

    struct Entity {
        std::optional<std::string> file;  // absent: the lines go to standard output
        bool overwrite = false;
        std::vector<Cell> cells;
    };

    // What the loader found that does not stop the job, one line each, without "scrivix: warning: ".
    std::vector<std::string> warnings;
    NameValues globalData;
    std::vector<TemplateNode> templates;
    std::optional<PartTable> partTable;
    std::optional<ImportProfile> importProfile;
    std::optional<Entity> entity;
};

}  // namespace scrivix::job
