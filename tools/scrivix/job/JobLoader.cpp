/*
 * Turns the JSON text of a job into a Job, stopping at the first thing it cannot accept with an
 * error that names its place. Control runs from loadFile through loadText to readJob, which hands
 * each section to its own reader. Text bound for a line of an output file is checked here with
 * LineText, so the job's author sees the fault at its place in the job or table. The part table is
 * the longest path: a part's columns are read first, then its table, then layOut joins the two.
 * Two members carry state between the methods: warnings, which gathers up to the end of readJob,
 * and namePlaces, which is refilled for each part with named columns.
 */
#include "JobLoader.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "CellPlaces.h"
#include "CsvTableReader.h"
#include "FileBytes.h"
#include "JobKeys.h"
#include "LBFile.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDPort.h"
#include "NamedTable.h"
#include "PtfLayout.h"
#include "PtfSyntax.h"
#include "StrictJsonReader.h"
#include "ToolError.h"
#include "VerilogNames.h"
#include "WrittenCells.h"

namespace scrivix::job {

using base::FileBytes;
using base::ProgressDisplay;
using base::ToolError;
using csv::CsvTableReader;

namespace {

using Key = JobKeys;

// A few bytes of a job must not stand for an unbounded amount of work: an associated count makes that
// many port objects (and a column range, Job::kMostColumnsInRange, that many entries a line, and a
// width, Job::kMostWidth, that many blanks an entry).
constexpr int kMostAssociatedPorts = 1024;

// The least width of a column: what an empty cell measures, and in the last key column an empty cell
// with the marks of an empty comment, as a filler cell does.
constexpr int kLeastWidth = PtfLayout::columnWidth(0);
constexpr int kLeastLastKeyWidth = PtfLayout::columnWidth(PtfLayout::lastKeyMeasure(0, 0));

// The keys of a logical part whose table names its columns.
const char* const kNamedKeys[] = {JobKeys::kKeyProperties, JobKeys::kInjectedProperties, JobKeys::kAdditionalProperties,
                                  JobKeys::kCommentColumn, JobKeys::kLineColumn};

// Lowers only the letters A to Z, whatever the locale, and leaves every other byte alone.
// "Parts.TXT" and "parts.txt" become equal, while two names that differ in the case of an accented
// letter stay different.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Builds the place that a warning shows for a part's name: index 2 gives
// "/partTable/logicalParts/2/name". The index counts from 0.
std::string partPlace(std::size_t index)
{
    return std::string("/") + Key::kPartTable + "/" + Key::kLogicalParts + "/" + std::to_string(index) + "/" +
           Key::kName;
}

// The part rows named in warnings, at most; the rest are counted.
constexpr std::size_t kMostRowsNamed = NamedTable::kMostRowsNamed;

}  // namespace

// The progress display is kept as a bare pointer and handed to every CSV reader, so it has to
// outlive the loads. The limit on a cell starts at the table class's own.
JobLoader::JobLoader(ProgressDisplay* progress) : progress(progress), longestCell(LBTableEx::longestCell) {}

// Takes effect for tables read after the call, both those in CSV files and those written out in
// the job.
void JobLoader::limitCells(std::size_t bytes) { longestCell = bytes; }

// The path doubles as the source name that errors carry. The text is copied out of the bytes
// because loadText takes a string of its own.
Job JobLoader::loadFile(const std::string& path)
{
    FileBytes bytes;
    bytes.readOrThrow(path);
    return loadText(std::string(bytes.view()), path);
}

// The document and the reader are locals that live until readJob has returned, so the nodes can be
// used throughout the reading but must not be kept in the job.
Job JobLoader::loadText(const std::string& text, const std::string& sourceName)
{
    StrictJsonReader reader(sourceName);
    const JsonDocument document = reader.read(text);
    return readJob(JsonNode(document.root(), sourceName, reader.oversizedIntegers()));
}

Job JobLoader::readJob(const JsonNode& root)
{
    // An unknown key is refused before any section is read, so a misspelled section name is an
    // error rather than a section silently left out.
    root.expectObject({Key::kGlobalData, Key::kTemplates, Key::kPartTable, Key::kImportProfile, Key::kEntity});
    Job job;
    // Sections are read in this fixed order, not in the order of the file, so with faults in two
    // sections the one read first here is reported. A section that is absent leaves its member of
    // the job as it was constructed.
    if (const auto node = root.find(Key::kGlobalData)) {
        job.globalData = readGlobalData(*node);
    }
    if (const auto node = root.find(Key::kTemplates)) {
        job.templates = readTemplates(*node);
    }
    if (const auto node = root.find(Key::kPartTable)) {
        job.partTable = readPartTable(*node);
    }
    if (const auto node = root.find(Key::kImportProfile)) {
        job.importProfile = readImportProfile(*node);
    }
    if (const auto node = root.find(Key::kEntity)) {
        job.entity = readEntity(*node);
    }
    // This comes after all sections, since reading the part table adds to the warnings up to its
    // last step.
    job.warnings = std::move(warnings);
    return job;
}

// The part-table writer writes its two marks into every line.
Job::NameValues JobLoader::readGlobalData(const JsonNode& node)
{
    Job::NameValues data;
    // Any key is accepted here, unlike in the other objects, and the entries keep the order in
    // which members() gives them.
    for (const auto& [key, value] : node.members()) {
        const bool mark = key == PtfSyntax::kSeparationCharKey || key == PtfSyntax::kDelimiterCharKey;
        data.emplace_back(key, mark ? LineText::of(value, LineText::File::PartTable) : value.text());
    }
    return data;
}

// Each key of the object is a template's path and each value the list of that node's properties.
std::vector<Job::TemplateNode> JobLoader::readTemplates(const JsonNode& node)
{
    std::vector<Job::TemplateNode> templates;
    for (const auto& [path, properties] : node.members()) {
        // "a/b" passes; "", "/a", "a/" and "a//b" are refused, since each has an empty node name
        // somewhere.
        if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) {
            properties.fail("a template path is node names joined by \"/\", none of them empty");
        }
        Job::TemplateNode templateNode{path, {}};
        for (const JsonNode& property : properties.items()) {
            templateNode.properties.push_back(readTemplateProperty(property));
            // The default part blocks are written from the names and values of this node's properties.
            if (path == PtfSyntax::kPropertyTemplatePath) {
                // Called for its check alone: the text was already stored by readTemplateProperty,
                // so the result is dropped. Other templates skip this check.
                LineText::of(property.require(Key::kName), LineText::File::PartTable);
                if (const auto value = property.find(Key::kValue)) {
                    LineText::of(*value, LineText::File::PartTable);
                }
            }
        }
        templates.push_back(std::move(templateNode));
    }
    return templates;
}

// Only the name is required; a missing value or context is stored as an empty string, so the two
// cases look the same afterwards.
Job::TemplateProperty JobLoader::readTemplateProperty(const JsonNode& node)
{
    node.expectObject({Key::kName, Key::kValue, Key::kContext});
    return Job::TemplateProperty{node.require(Key::kName).text(), node.textOr(Key::kValue, ""),
                                 node.textOr(Key::kContext, "")};
}

Job::PartTable JobLoader::readPartTable(const JsonNode& node)
{
    node.expectObject({Key::kFile, Key::kOverwrite, Key::kLogicalParts, Key::kDefaultPartNames});
    Job::PartTable partTable;
    if (const auto file = node.find(Key::kFile)) {
        partTable.file = readOutputPath(*file);
    }
    partTable.overwrite = node.flagOr(Key::kOverwrite, false);
    const auto parts = node.find(Key::kLogicalParts);
    if (parts && !parts->isNull()) {
        // Makes the list present before any part is added. An empty list therefore differs from
        // null or an absent key, and warnOfSameNames relies on that: with a list present, even an
        // empty one, it does not look at the default part names.
        partTable.logicalParts.emplace();
        for (const JsonNode& part : parts->items()) {
            partTable.logicalParts->push_back(readLogicalPart(part));
        }
    }
    const auto names = node.find(Key::kDefaultPartNames);
    if (names && !names->isNull()) {
        partTable.defaultPartNames = readDefaultPartNames(*names);
    }
    // Has to come last, because it compares the section's file, the parts and the default names
    // with one another.
    warnOfSameNames(partTable);
    return partTable;
}

// Reads either form of a part: one that gives columns as number ranges, or one whose table names
// them in its first row. The keys of both are allowed at first, and the branch below then settles
// which apply.
Job::LogicalPart JobLoader::readLogicalPart(const JsonNode& node)
{
    node.expectObject({Key::kName, Key::kFile, Key::kGlobalProperties, Key::kKeyColumns, Key::kInjectedColumns,
                       Key::kAdditionalColumns, Key::kFirstPartRow, Key::kTable, Key::kTableSeparator,
                       Key::kKeyProperties, Key::kInjectedProperties, Key::kAdditionalProperties, Key::kCommentColumn,
                       Key::kLineColumn});
    Job::LogicalPart part;
    part.name = LineText::of(node.require(Key::kName), LineText::File::PartTable);
    if (const auto file = node.find(Key::kFile)) {
        part.file = readPath(*file);
    }
    const auto properties = node.find(Key::kGlobalProperties);
    if (properties && !properties->isNull()) {
        part.globalProperties = readNameValues(*properties, LineText::File::PartTable);
    }
    // The mere presence of one of these keys selects the named form, even when its value is null
    // or an empty list.
    const bool named = std::any_of(std::begin(kNamedKeys), std::end(kNamedKeys),
                                   [&node](const char* key) { return node.find(key).has_value(); });
    if (named) {
        readNamedColumns(node, part);
    } else {
        // Without named columns, each range may be absent or null, and the first part row is 3
        // unless the job gives another.
        part.keyColumns = readColumnRange(node, Key::kKeyColumns);
        part.injectedColumns = readColumnRange(node, Key::kInjectedColumns);
        part.additionalColumns = readColumnRange(node, Key::kAdditionalColumns);
        part.firstPartRow = node.integerOr(Key::kFirstPartRow, 3);
    }
    // The columns must be read before the table: readTable sets up the CSV reader by whether
    // part.named is set, and layOut checks cells by the columns of the part.
    readTable(node, part);
    return part;
}

// Returns nothing for an absent key and for null alike. Anything else must be a list of two
// integers.
std::optional<Job::ColumnRange> JobLoader::readColumnRange(const JsonNode& part, const char* key)
{
    const auto node = part.find(key);
    if (!node || node->isNull()) {
        return std::nullopt;
    }
    if (!node->isList() || node->items().size() != 2) {
        node->fail("expected [START, END] with two integers, or null");
    }
    const std::vector<JsonNode> bounds = node->items();
    const Job::ColumnRange range{bounds[0].integer(), bounds[1].integer()};
    // Both ends belong to the range, so [2, 5] covers 4 columns with a difference of 3; hence >=
    // rather than >. The subtraction is done in long long because the ends may be as far apart as
    // the smallest and the largest int, whose difference overflows an int.
    if (static_cast<long long>(range.end) - range.start >= Job::kMostColumnsInRange) {
        node->fail("a column range covers at most " + std::to_string(Job::kMostColumnsInRange) + " columns");
    }
    return range;
}

// A table whose first row names its columns gives no ranges of columns but those wholly in negative
// columns, which name no column of it, and no first part row: every further row is one.
void JobLoader::readNamedColumns(const JsonNode& node, Job::LogicalPart& part)
{
    // Presence is enough to be refused here: even a null value for one of these keys fails.
    for (const char* key : {Key::kAdditionalColumns, Key::kFirstPartRow}) {
        if (const auto given = node.find(key)) {
            given->fail(std::string("a table whose first row names its columns takes no ") + key +
                        ": its part rows are its further rows, its properties named in keyProperties, "
                        "injectedProperties and additionalProperties");
        }
    }
    Job::NamedColumns columns;
    // One place is added for each column name read below, in the order keys, injected, additional,
    // comment, line. layOut passes the list to NamedTable beside the names, so a new kind of name
    // needs its place added at the matching point. Clearing keeps the places of an earlier part
    // out.
    namePlaces.clear();
    columns.keysOutside = readOutsideRange(node, Key::kKeyColumns, Key::kKeyProperties);
    if (const auto keys = node.find(Key::kKeyProperties)) {
        columns.keys = readNamedProperties(*keys, Section::Key);
    }
    columns.injectedOutside = readOutsideRange(node, Key::kInjectedColumns, Key::kInjectedProperties);
    if (const auto injected = node.find(Key::kInjectedProperties)) {
        columns.injected = readNamedProperties(*injected, Section::Injected);
    }
    if (const auto additional = node.find(Key::kAdditionalProperties)) {
        columns.additional = readNamedProperties(*additional, Section::Additional);
    }
    // Pairs each key with the member it fills, so that both names get the same checks. The pair
    // type is written out because a braced list needs one element type, and the pointers lead into
    // the local columns, which is moved into the part only after the loop.
    for (const auto& [key, column] :
         {std::pair<const char*, std::optional<std::string>*>{Key::kCommentColumn, &columns.comment},
          std::pair<const char*, std::optional<std::string>*>{Key::kLineColumn, &columns.line}}) {
        if (const auto given = node.find(key)) {
            *column = given->text();
            if (column->value().empty()) {
                given->fail("expected the name of a column, not an empty string");
            }
            namePlaces.push_back(given->place());
        }
    }
    part.named = std::move(columns);
}

// Reads the one kind of range that a table with named columns may still have. An absent or null
// range returns nothing before the check against the names, so a null range beside a list of names
// is accepted.
std::optional<Job::ColumnRange> JobLoader::readOutsideRange(const JsonNode& node, const char* rangeKey,
                                                            const char* namesKey)
{
    const std::optional<Job::ColumnRange> range = readColumnRange(node, rangeKey);
    if (!range) {
        return std::nullopt;
    }
    // Cannot fail, since readColumnRange has just found a value under this key; the node is
    // fetched again to give the errors below their place.
    const JsonNode given = node.require(rangeKey);
    if (node.find(namesKey)) {
        given.fail(std::string("a section takes ") + rangeKey + " or " + namesKey + ", not both");
    }
    // [-3, -1] passes. [-1, 0] fails because its end reaches column 0 of the table, and [-1, -3]
    // fails because it runs backwards.
    if (range->end >= 0 || range->start > range->end) {
        given.fail(std::string("in a table whose first row names its columns, ") + rangeKey +
                   " is a range wholly in negative columns, which the writer reads as empty; the columns of "
                   "the table are named in " +
                   namesKey);
    }
    return range;
}

// An item is either a plain string, the column's name, or an object with more about the column.
// Both forms add exactly one place to namePlaces.
std::vector<Job::NamedProperty> JobLoader::readNamedProperties(const JsonNode& node, Section section)
{
    std::vector<Job::NamedProperty> properties;
    const std::vector<JsonNode> items = node.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const JsonNode& item = items[i];
        Job::NamedProperty property;
        // For an object, the comma operator first runs expectObject with the keys its section
        // allows and then yields the "column" member. Mark and default are thus limited to key
        // properties, and width to key and injected ones, which is why the code further down need
        // not ask for the section again.
        const JsonNode column =
            item.isString()
                ? item
                : (section == Section::Key
                       ? item.expectObject({Key::kColumn, Key::kName, Key::kMark, Key::kDefault, Key::kWidth})
                   : section == Section::Injected ? item.expectObject({Key::kColumn, Key::kName, Key::kWidth})
                                                  : item.expectObject({Key::kColumn, Key::kName}),
                   item.require(Key::kColumn));
        property.column = column.text();
        if (property.column.empty()) {
            column.fail("expected the name of a column, not an empty string");
        }
        namePlaces.push_back(column.place());
        // A plain string has no members to look up, so the search is skipped for it.
        const std::optional<JsonNode> name = item.isString() ? std::nullopt : item.find(Key::kName);
        if (name) {
            // Only the name that will stand for the property is checked: the given one if there is
            // one, otherwise the column's own. A column whose heading cannot go into a line can
            // still be used by giving it a name.
            property.name = LineText::of(*name, LineText::File::PartTable);
        } else {
            LineText::of(column, LineText::File::PartTable);
        }
        // The short form ends here, with no mark, default or width.
        if (item.isString()) {
            properties.push_back(std::move(property));
            continue;
        }
        // Read before the default, whose check depends on whether a mark was stored.
        if (const auto mark = item.find(Key::kMark)) {
            property.mark = mark->text();
            if (*property.mark != "O" && *property.mark != "o") {
                mark->fail("expected \"O\" or \"o\", the mark that makes a key property optional");
            }
        }
        if (const auto value = item.find(Key::kDefault)) {
            if (!property.mark) {
                value->fail("a default belongs to an optional key property: give its \"mark\" too");
            }
            property.defaultValue = LineText::of(*value, LineText::File::PartTable);
        }
        if (const auto width = item.find(Key::kWidth)) {
            // With three key properties, only the item with i = 2 is the last, since 2 + 1 equals
            // the size. It has a higher least width because its column also measures the marks of
            // the comment.
            const bool lastKey = section == Section::Key && i + 1 == items.size();
            const int least = lastKey ? kLeastLastKeyWidth : kLeastWidth;
            property.width = width->integer();
            if (*property.width < least || *property.width > Job::kMostWidth) {
                width->fail("expected a width of " + std::to_string(least) + " to " + std::to_string(Job::kMostWidth) +
                            (lastKey ? ": the last key column measures the marks of the comment too" : ""));
            }
        }
        properties.push_back(std::move(property));
    }
    return properties;
}

// Takes the table either from a CSV file, when the value is a string, or from rows written in the
// job, and brings both to layOut with what that needs to know about the contents.
void JobLoader::readTable(const JsonNode& node, Job::LogicalPart& part)
{
    const JsonNode table = node.require(Key::kTable);
    std::optional<char> separator;
    if (const auto given = node.find(Key::kTableSeparator)) {
        const std::string text = given->text();
        if (text != "," && text != ";" && text != "\t") {
            given->fail("expected \",\", \";\" or \"\\t\", the separator of the fields of a CSV table");
        }
        // A separator beside rows in the job is refused even when it is one of the three allowed,
        // since nothing there would use it.
        if (!table.isString()) {
            given->fail("a separator belongs to a table in a CSV file");
        }
        // The text is exactly one character long after the check above, so its first character is
        // all of it.
        separator = text[0];
    }
    if (table.isString()) {
        const std::string path = readPath(table);
        FileBytes bytes;
        std::string reason;
        // A file that cannot be read is reported at the table's place in the job, with the reason
        // added.
        if (!bytes.read(path, reason)) {
            table.fail("cannot read \"" + path + "\": " + reason);
        }
        CsvTableReader reader(path, progress);
        // The limit, the separator and the options for named columns all have to be set before
        // parse, which works by them.
        reader.limitCells(longestCell);
        if (separator) {
            reader.separatedBy(*separator);
        }
        if (part.named) {
            // The names of the first row tell a table of another separator: the job's names are
            // missing from it (NamedTable), while a table of one column reads alike with any.
            reader.readOneFieldLines();
            reader.countFields();
        }
        std::unique_ptr<LBTableEx> source = reader.parse(bytes.view());
        // The findings describe the parse just done, so they are fetched after it.
        const CsvTableReader::Findings found = reader.findings();
        // The reader and the file's bytes are both handed to CellPlaces, so they must stay alive
        // until layOut returns: it still asks for places while it makes errors and warnings.
        layOut(part, std::move(source), found.widestRow, found.controlsInFields, found.firstFieldText,
               CellPlaces(reader, bytes.view()));
        return;
    }
    if (!table.isList()) {
        table.fail("expected a list of rows or the path of a CSV file");
    }
    Job::Rows rows;
    std::size_t widest = 0;
    for (const JsonNode& row : table.items()) {
        rows.push_back(readStrings(row));
        // Rows may differ in length; the longest sets the width that layOut receives.
        widest = std::max(widest, rows.back().size());
        for (std::size_t c = 0; c < rows.back().size(); ++c) {
            // A cell of exactly the limit passes. This repeats for rows in the job the limit that
            // the CSV reader applies to a file, with the same message, but the error points at the
            // cell's own node.
            if (rows.back()[c].size() > longestCell) {
                row.items()[c].fail(CsvTableReader::longCellProblem(longestCell));
            }
        }
    }
    // Both flags are true because nothing has looked for control characters or for text in column
    // 0 on this path, so layOut has to run both checks.
    layOut(part, Job::tableOf(rows), widest, true, true, CellPlaces(table.place()));
}

// A cell that the writer writes into a line is checked where the table may hold a control character:
// everywhere in a table of the job, where the CSV reader found one in a table of a file.
void JobLoader::layOut(Job::LogicalPart& part, std::unique_ptr<LBTableEx> source, std::size_t widest, bool controls,
                       bool firstFieldText, const CellPlaces& places)
{
    // With named columns, build fills the part from the source table and may add warnings. This
    // branch then returns, so the warning about empty part rows further down belongs to number
    // ranges only.
    if (part.named) {
        NamedTable named(*part.named, namePlaces);
        named.build(*source, widest, places, part, warnings);
        // The source table is released before the check, which works on the part alone. Whatever
        // sourceColumnOf needs must therefore not live in the source.
        source.reset();
        if (controls) {
            const std::size_t first = static_cast<std::size_t>(part.firstPartRow);
            if (const auto cell = WrittenCells(part).firstUnwritable(first)) {
                // Turns a row of the built table back into one of the source, whose row 0 holds
                // the names. If the first part row were 3, a fault in row 5 would give 5 - 3 + 1 =
                // 3, the third row after the names. The column is mapped back too, since the user
                // knows only the source's columns.
                throw ToolError(places.ofUnwritable(cell->row - first + 1, named.sourceColumnOf(cell->column)),
                                LineText::problem(cell->character, LineText::File::PartTable));
            }
        }
        return;
    }
    // The part must own its table before WrittenCells looks at it. The table is used as it came,
    // so the rows and columns found below need no conversion.
    part.table = std::move(source);
    const WrittenCells cells(part);
    if (controls) {
        if (const auto cell = cells.firstUnwritable(0)) {
            throw ToolError(places.ofUnwritable(cell->row, cell->column),
                            LineText::problem(cell->character, LineText::File::PartTable));
        }
    }
    // Skipped when no text was found in the first fields, as no row could then match.
    if (firstFieldText) {
        const std::vector<std::size_t> rows = cells.emptyRowsWithText(0);
        for (std::size_t i = 0; i < rows.size() && i < kMostRowsNamed; ++i) {
            warnings.push_back(places.ofRow(rows[i]) +
                               ": the part row's properties are all empty, and its column 0, which the writer "
                               "does not read, holds text: it is written as an empty part row");
        }
        // The remainder goes into a single warning: if the limit were 5, 8 such rows would give
        // five warnings with a place and one that counts 3 more.
        if (rows.size() > kMostRowsNamed) {
            warnings.push_back(places.tableName() + ": " + std::to_string(rows.size() - kMostRowsNamed) +
                               " more part rows whose properties are all empty, while column 0 holds text");
        }
    }
}

// The files that the writer writes are those of the section, or of its parts up to the first part
// without one, compared without regard to case; each receives the parts whose file names it. Two
// parts of one name in one file are told apart by nothing a reader of the file sees.
void JobLoader::warnOfSameNames(const Job::PartTable& partTable)
{
    const auto warn = [this](const std::string& place, const std::string& name, const std::string& file,
                             const std::string& firstPlace) {
        warnings.push_back(place + ": a second part \"" + name + "\" in " + file + " (the first is " + firstPlace +
                           "): a reader of the file cannot tell them apart");
    };
    // Each name is looked up once among those seen before it, so that a job of many parts is
    // checked in time linear in its parts.
    if (partTable.logicalParts) {
        const std::vector<Job::LogicalPart>& parts = *partTable.logicalParts;
        std::vector<std::string> files;
        std::unordered_map<std::string, std::size_t> fileIndex;
        for (const Job::LogicalPart& part : parts) {
            // A file for the whole section takes precedence over the parts' own files, so one
            // entry is enough and the first part settles it.
            if (partTable.file) {
                files = {lowered(*partTable.file)};
                break;
            }
            // The first part without a file ends the list of files, but not the search for their
            // parts. With the files "a.txt", "B.txt", "", "c.txt", "A.TXT", the list is a.txt and
            // b.txt; the last part still joins a.txt, and the one with c.txt is left out.
            if (part.file.empty()) {
                break;
            }
            // The size before the push is the position the new file will get, so the index in the
            // map always matches the list.
            if (fileIndex.emplace(lowered(part.file), files.size()).second) {
                files.push_back(lowered(part.file));
            }
        }
        std::vector<std::vector<std::size_t>> partsOf(files.size());
        // If the list of files is empty, there is nothing to group and the loop does not run.
        for (std::size_t i = 0; i < parts.size() && !files.empty(); ++i) {
            if (partTable.file) {
                partsOf.front().push_back(i);
            } else if (const auto found = fileIndex.find(lowered(parts[i].file)); found != fileIndex.end()) {
                partsOf[found->second].push_back(i);
            }
        }
        for (const std::vector<std::size_t>& in : partsOf) {
            // A fresh map for each file, so equal names in different files raise no warning. The
            // views point into the names held by parts, which must not change while the map is in
            // use.
            std::unordered_map<std::string_view, std::size_t> first;
            for (const std::size_t i : in) {
                // Emplace keeps the entry already there, so a third part of the same name is also
                // reported against the first, not the second. Names are compared with regard to
                // case, unlike files.
                const auto [seen, added] = first.emplace(parts[i].name, i);
                if (!added) {
                    warn(partPlace(i), parts[i].name, partTable.file ? *partTable.file : parts[i].file,
                         partPlace(seen->second));
                }
            }
        }
        return;
    }
    // Default names are compared only when they come as rows and the section names a file, which
    // the warning has to quote.
    if (partTable.defaultPartNames && partTable.file &&
        partTable.defaultPartNames->shape == Job::DefaultPartNames::Shape::Rows) {
        const Job::Rows& rows = partTable.defaultPartNames->rows;
        const auto place = [](std::size_t row) {
            return std::string("/") + Key::kPartTable + "/" + Key::kDefaultPartNames + "/" + std::to_string(row) + "/0";
        };
        std::unordered_map<std::string_view, std::size_t> first;
        // Starts at 1 because row 0 is the heading. Reading the first string of a row is sound
        // because readDefaultPartNames refuses an empty row after the heading.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const auto [seen, added] = first.emplace(rows[r][0], r);
            if (!added) {
                warn(place(r), rows[r][0], *partTable.file, place(seen->second));
            }
        }
    }
}

// Tells the forms apart by the number of elements: none keeps the default shape, one is a single
// part name, and two or more are a heading row followed by rows of names.
Job::DefaultPartNames JobLoader::readDefaultPartNames(const JsonNode& node)
{
    const std::vector<JsonNode> elements = node.items();
    Job::DefaultPartNames names;
    if (elements.empty()) {
        return names;
    }
    if (elements.size() == 1) {
        if (elements[0].isList()) {
            node.fail("a heading row alone names no part: give one name, or a heading row and rows");
        }
        names.shape = Job::DefaultPartNames::Shape::OneName;
        names.name = LineText::of(elements[0], LineText::File::PartTable);
        return names;
    }
    names.shape = Job::DefaultPartNames::Shape::Rows;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].isList()) {
            elements[i].fail("expected a row of strings: two or more names come as a heading row and rows");
        }
        // The heading row may be empty, and its text is not checked for a line of the part table.
        // In later rows only the first string, the part name, is checked.
        Job::Row row = readStrings(elements[i]);
        if (i > 0 && row.empty()) {
            elements[i].fail("a row of names needs the part name as its first string");
        }
        if (i > 0) {
            LineText::of(elements[i].items()[0], LineText::File::PartTable);
        }
        names.rows.push_back(std::move(row));
    }
    return names;
}

Job::ImportProfile JobLoader::readImportProfile(const JsonNode& node)
{
    node.expectObject({Key::kFile, Key::kOverwrite, Key::kStartRowNumber, Key::kStartRowCondition, Key::kStartAfter,
                       Key::kStartRowString, Key::kEndRowNumber, Key::kEndBefore, Key::kEndRowCondition,
                       Key::kEndRowString, Key::kTextDelimiters, Key::kTextQualifier, Key::kFilterString,
                       Key::kOtherDelimiter, Key::kColTranslations, Key::kGenerateSymbol, Key::kSetFirstRowAsHeader,
                       Key::kTreatConsecutiveAsOne, Key::kPinNumAsPinName});
    Job::ImportProfile profile;
    // The file is required here, whereas the part table and the entity may leave theirs out.
    profile.file = readOutputPath(node.require(Key::kFile));
    profile.overwrite = node.flagOr(Key::kOverwrite, false);
    // Every value but the path goes into a line of the profile.
    const auto value = [&node](const char* key) {
        // A missing key and an empty string both end up as an empty string. The row numbers pass
        // through here too, so they are kept as text.
        const auto given = node.find(key);
        return given ? LineText::of(*given, LineText::File::ImportProfile) : std::string();
    };
    profile.startRowNumber = value(Key::kStartRowNumber);
    profile.startRowCondition = value(Key::kStartRowCondition);
    profile.startAfter = value(Key::kStartAfter);
    profile.startRowString = value(Key::kStartRowString);
    profile.endRowNumber = value(Key::kEndRowNumber);
    profile.endBefore = value(Key::kEndBefore);
    profile.endRowCondition = value(Key::kEndRowCondition);
    profile.endRowString = value(Key::kEndRowString);
    profile.textDelimiters = value(Key::kTextDelimiters);
    profile.textQualifier = value(Key::kTextQualifier);
    profile.filterString = value(Key::kFilterString);
    profile.otherDelimiter = value(Key::kOtherDelimiter);
    if (const auto translations = node.find(Key::kColTranslations)) {
        profile.colTranslations = readNameValues(*translations, LineText::File::ImportProfile);
    }
    profile.generateSymbol = node.flagOr(Key::kGenerateSymbol, false);
    profile.setFirstRowAsHeader = node.flagOr(Key::kSetFirstRowAsHeader, false);
    profile.treatConsecutiveAsOne = node.flagOr(Key::kTreatConsecutiveAsOne, false);
    profile.pinNumAsPinName = node.flagOr(Key::kPinNumAsPinName, false);
    return profile;
}

Job::Entity JobLoader::readEntity(const JsonNode& node)
{
    node.expectObject({Key::kFile, Key::kOverwrite, Key::kCells});
    Job::Entity entity;
    if (const auto file = node.find(Key::kFile)) {
        entity.file = readOutputPath(*file);
    }
    entity.overwrite = node.flagOr(Key::kOverwrite, false);
    if (const auto cells = node.find(Key::kCells)) {
        // One set of names serves all cells of the entity, so each module name is taken with those
        // before it in view. readCell makes a new set for its ports, which keeps the ports of one
        // cell apart from those of another.
        VerilogNames moduleNames(VerilogNames::Scope::Modules);
        for (const JsonNode& cell : cells->items()) {
            entity.cells.push_back(readCell(cell, moduleNames));
        }
    }
    return entity;
}

// Every port of the cell takes its name in the module, whether or not it takes part in it.
Job::Cell JobLoader::readCell(const JsonNode& node, VerilogNames& moduleNames)
{
    node.expectObject({Key::kName, Key::kSizedEntity, Key::kPorts});
    Job::Cell cell;
    // Called for its check only; the name that is stored comes from take on the next line.
    // readPort does the same for a port's name.
    LineText::of(node.require(Key::kName), LineText::File::Verilog);
    cell.name = moduleNames.take(node.require(Key::kName));
    cell.sizedEntity = node.flagOr(Key::kSizedEntity, false);
    if (const auto ports = node.find(Key::kPorts)) {
        VerilogNames portNames(VerilogNames::Scope::Ports);
        for (const JsonNode& port : ports->items()) {
            cell.ports.push_back(readPort(port, portNames));
        }
    }
    return cell;
}

Job::Port JobLoader::readPort(const JsonNode& node, VerilogNames& portNames)
{
    node.expectObject({Key::kName, Key::kMsb, Key::kLsb, Key::kSized, Key::kMembers});
    Job::Port port;
    LineText::of(node.require(Key::kName), LineText::File::Verilog);
    port.name = portNames.take(node.require(Key::kName));
    // Bounds that are not given become -1, and no order between the two is demanded here.
    port.msb = node.integerOr(Key::kMsb, -1);
    port.lsb = node.integerOr(Key::kLsb, -1);
    port.sized = node.flagOr(Key::kSized, false);
    if (const auto members = node.find(Key::kMembers)) {
        for (const JsonNode& member : members->items()) {
            // A null member is kept as an empty entry rather than skipped, so the members after it
            // keep their positions: [null, {}] gives two entries.
            if (member.isNull()) {
                port.members.emplace_back(std::nullopt);
            } else {
                port.members.emplace_back(readMember(member));
            }
        }
    }
    return port;
}

Job::Member JobLoader::readMember(const JsonNode& node)
{
    node.expectObject({Key::kVlogMode, Key::kDirection, Key::kAssociated, Key::kQualifiers});
    Job::Member member;
    if (const auto mode = node.find(Key::kVlogMode)) {
        member.vlogMode = readVlogMode(*mode);
    }
    if (const auto direction = node.find(Key::kDirection)) {
        member.direction = readDirection(*direction);
    }
    if (const auto associated = node.find(Key::kAssociated)) {
        // Three cases differ: an absent key leaves the value that Member starts with, null clears
        // it, and a number from 0 to 1024 replaces it.
        member.associated = std::nullopt;
        if (!associated->isNull()) {
            member.associated = associated->integer();
            if (*member.associated < 0) {
                associated->fail("expected a count of 0 or more");
            }
            if (*member.associated > kMostAssociatedPorts) {
                associated->fail("expected a count of at most " + std::to_string(kMostAssociatedPorts));
            }
        }
    }
    const auto qualifiers = node.find(Key::kQualifiers);
    if (qualifiers && !qualifiers->isNull()) {
        // An empty list is stored as a present but empty list, while null and an absent key leave
        // the member as it was.
        member.qualifiers.emplace();
        for (const JsonNode& qualifier : qualifiers->items()) {
            member.qualifiers->push_back(qualifier.flag());
        }
    }
    return member;
}

// Pairs are kept in order, and a repeated name stays as a second entry. The file given decides by
// which rules both strings are checked.
Job::NameValues JobLoader::readNameValues(const JsonNode& node, LineText::File file)
{
    Job::NameValues entries;
    for (const JsonNode& entry : node.items()) {
        if (!entry.isList() || entry.items().size() != 2) {
            entry.fail("expected [NAME, VALUE] with two strings");
        }
        const std::vector<JsonNode> pair = entry.items();
        entries.emplace_back(LineText::of(pair[0], file), LineText::of(pair[1], file));
    }
    return entries;
}

// Does not check whether the strings can go into a line: callers do that for the ones that are
// written, as layOut does for cells and readDefaultPartNames for part names.
Job::Row JobLoader::readStrings(const JsonNode& node)
{
    Job::Row strings;
    for (const JsonNode& element : node.items()) {
        strings.push_back(element.text());
    }
    return strings;
}

// The word must match exactly in lower case, unlike the mode in readVlogMode, and an empty string
// is refused. No return follows the last call because fail does not come back.
int JobLoader::readDirection(const JsonNode& node)
{
    const std::string word = node.text();
    if (word == "input") {
        return LDPort::Input;
    }
    if (word == "output") {
        return LDPort::Output;
    }
    if (word == "inout") {
        return LDPort::Inout;
    }
    node.fail("expected \"input\", \"output\" or \"inout\"");
}

// The entity writer writes a port's Verilog mode, lower-cased, as the first word of its declaration.
std::string JobLoader::readVlogMode(const JsonNode& node)
{
    const std::string mode = node.text();
    LBString word(mode.data(), mode.size());
    word.lowerCase();
    const std::string lowered(word.getChar(), word.getByteLength());
    // Only the comparison uses the lower-cased copy, whose name hides the function lowered within
    // this method. "InOut" is accepted and returned as it was spelled, and an empty mode passes as
    // well.
    if (!mode.empty() && lowered != "input" && lowered != "output" && lowered != "inout") {
        node.fail("expected \"input\", \"output\" or \"inout\" in any case, or \"\"");
    }
    return mode;
}

// Lets an empty path through, which a logical part's file may be: warnOfSameNames treats it as a
// part without a file.
std::string JobLoader::readPath(const JsonNode& node)
{
    LBString path(node.text().c_str());
    LBFile::normalizePathToUnix(&path);
    return path.getChar();
}

// For the files a job writes, which need a real path. Emptiness is tested after the path has been
// normalized, so it is the stored form that counts.
std::string JobLoader::readOutputPath(const JsonNode& node)
{
    std::string path = readPath(node);
    if (path.empty()) {
        node.fail("expected a file path, not an empty string");
    }
    return path;
}

}  // namespace scrivix::job
