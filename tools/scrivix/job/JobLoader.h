#pragma once

#include <string>

#include "Job.h"
#include "JsonNode.h"

namespace scrivix::base {
class ProgressDisplay;
}

namespace scrivix::job {
class VerilogNames;

// Reads a job file, and every CSV table it names, into a Job and checks it whole: the first fault
// throws ToolError, so that nothing of a faulty job ever runs. Relative paths of CSV tables are taken
// from the current directory; backslashes in paths become "/".
class JobLoader {
public:
    explicit JobLoader(base::ProgressDisplay* progress = nullptr);

    Job loadFile(const std::string& path);
    // sourceName names the text in the places of faults of the text itself.
    Job loadText(const std::string& text, const std::string& sourceName);

private:
    Job readJob(const JsonNode& root);
    Job::NameValues readGlobalData(const JsonNode& node);
    std::vector<Job::TemplateNode> readTemplates(const JsonNode& node);
    Job::TemplateProperty readTemplateProperty(const JsonNode& node);
    Job::PartTable readPartTable(const JsonNode& node);
    Job::LogicalPart readLogicalPart(const JsonNode& node);
    std::optional<Job::ColumnRange> readColumnRange(const JsonNode& part, const char* key);
    Job::Table readTable(const JsonNode& node);
    Job::Table readCsvTable(const JsonNode& node);
    Job::DefaultPartNames readDefaultPartNames(const JsonNode& node);
    Job::ImportProfile readImportProfile(const JsonNode& node);
    Job::Entity readEntity(const JsonNode& node);
    Job::Cell readCell(const JsonNode& node, VerilogNames& moduleNames);
    Job::Port readPort(const JsonNode& node, VerilogNames& portNames);
    Job::Member readMember(const JsonNode& node);

    static Job::NameValues readNameValues(const JsonNode& node);
    static Job::Row readStrings(const JsonNode& node);
    static int readDirection(const JsonNode& node);
    static std::string readVlogMode(const JsonNode& node);
    static std::string readPath(const JsonNode& node);
    static std::string readOutputPath(const JsonNode& node);

    base::ProgressDisplay* progress;
};

}  // namespace scrivix::job
