#pragma once

#include <string>

#include "Job.h"
#include "JsonNode.h"
#include "LineText.h"

class LBTableEx;

namespace scrivix::base {
class ProgressDisplay;
}

namespace scrivix::job {
class CellPlaces;
class VerilogNames;

// Reads a job file, and every CSV table it names, into a Job and checks it whole: the first fault
// throws ToolError, so that nothing of a faulty job ever runs; what does not stop it becomes one of
// the job's warnings. Relative paths of CSV tables are taken from the current directory; backslashes
// in paths become "/". A logical part's table comes in the plain layout that the writer reads, or as
// a table whose first row names its columns, from which the loader makes that layout.
class JobLoader {
public:
    explicit JobLoader(base::ProgressDisplay* progress = nullptr);

    Job loadFile(const std::string& path);
    // sourceName names the text in the places of faults of the text itself.
    Job loadText(const std::string& text, const std::string& sourceName);
    // The most bytes of a cell of a part row table, in the job or in a CSV file: LBTableEx::longestCell
    // unless told, a test reaching the limit with a small table. A longer one is a fault at its place.
    void limitCells(std::size_t bytes);

private:
    Job readJob(const JsonNode& root);
    Job::NameValues readGlobalData(const JsonNode& node);
    std::vector<Job::TemplateNode> readTemplates(const JsonNode& node);
    Job::TemplateProperty readTemplateProperty(const JsonNode& node);
    Job::PartTable readPartTable(const JsonNode& node);
    Job::LogicalPart readLogicalPart(const JsonNode& node);
    std::optional<Job::ColumnRange> readColumnRange(const JsonNode& part, const char* key);
    void readNamedColumns(const JsonNode& node, Job::LogicalPart& part);
    std::optional<Job::ColumnRange> readOutsideRange(const JsonNode& node, const char* rangeKey, const char* namesKey);
    enum class Section { Key, Injected, Additional };
    std::vector<Job::NamedProperty> readNamedProperties(const JsonNode& node, Section section);
    void readTable(const JsonNode& node, Job::LogicalPart& part);
    // The part's table in the plain layout from the table that the job gives and the cells' places,
    // checked: widest is the most cells of its rows; controls, whether a cell may hold a control
    // character; firstFieldText, whether column 0 may hold text.
    void layOut(Job::LogicalPart& part, std::unique_ptr<LBTableEx> source, std::size_t widest, bool controls,
                bool firstFieldText, const CellPlaces& places);
    void warnOfSameNames(const Job::PartTable& partTable);
    Job::DefaultPartNames readDefaultPartNames(const JsonNode& node);
    Job::ImportProfile readImportProfile(const JsonNode& node);
    Job::Entity readEntity(const JsonNode& node);
    Job::Cell readCell(const JsonNode& node, VerilogNames& moduleNames);
    Job::Port readPort(const JsonNode& node, VerilogNames& portNames);
    Job::Member readMember(const JsonNode& node);

    static Job::NameValues readNameValues(const JsonNode& node, LineText::File file);
    static Job::Row readStrings(const JsonNode& node);
    static int readDirection(const JsonNode& node);
    static std::string readVlogMode(const JsonNode& node);
    static std::string readPath(const JsonNode& node);
    static std::string readOutputPath(const JsonNode& node);

    base::ProgressDisplay* progress;
    std::size_t longestCell;
    std::vector<std::string> warnings;
    std::vector<std::string> namePlaces;  // of the part being read: where the job names its columns
};

}  // namespace scrivix::job
