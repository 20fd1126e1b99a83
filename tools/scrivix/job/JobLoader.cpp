#include "JobLoader.h"

#include <memory>

#include "CsvTableReader.h"
#include "FileBytes.h"
#include "JobKeys.h"
#include "LBFile.h"
#include "LBString.h"
#include "LDPort.h"
#include "StrictJsonReader.h"
#include "ToolError.h"
#include "VerilogNames.h"

namespace scrivix::job {

using base::FileBytes;
using base::ProgressDisplay;
using csv::CsvTableReader;

namespace {

using Key = JobKeys;

// A few bytes of a job must not stand for an unbounded amount of work: an associated count makes that
// many port objects (and a column range, Job::kMostColumnsInRange, that many entries a line).
constexpr int kMostAssociatedPorts = 1024;

}  // namespace

JobLoader::JobLoader(ProgressDisplay* progress) : progress(progress) {}

Job JobLoader::loadFile(const std::string& path)
{
    FileBytes bytes;
    bytes.readOrThrow(path);
    return loadText(std::string(bytes.view()), path);
}

Job JobLoader::loadText(const std::string& text, const std::string& sourceName)
{
    StrictJsonReader reader(sourceName);
    const JsonDocument document = reader.read(text);
    return readJob(JsonNode(document.root(), sourceName, reader.oversizedIntegers()));
}

Job JobLoader::readJob(const JsonNode& root)
{
    root.expectObject({Key::kGlobalData, Key::kTemplates, Key::kPartTable, Key::kImportProfile, Key::kEntity});
    Job job;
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
    return job;
}

Job::NameValues JobLoader::readGlobalData(const JsonNode& node)
{
    Job::NameValues data;
    for (const auto& [key, value] : node.members()) {
        data.emplace_back(key, value.text());
    }
    return data;
}

std::vector<Job::TemplateNode> JobLoader::readTemplates(const JsonNode& node)
{
    std::vector<Job::TemplateNode> templates;
    for (const auto& [path, properties] : node.members()) {
        if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) {
            properties.fail("a template path is node names joined by \"/\", none of them empty");
        }
        Job::TemplateNode templateNode{path, {}};
        for (const JsonNode& property : properties.items()) {
            templateNode.properties.push_back(readTemplateProperty(property));
        }
        templates.push_back(std::move(templateNode));
    }
    return templates;
}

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
        partTable.logicalParts.emplace();
        for (const JsonNode& part : parts->items()) {
            partTable.logicalParts->push_back(readLogicalPart(part));
        }
    }
    const auto names = node.find(Key::kDefaultPartNames);
    if (names && !names->isNull()) {
        partTable.defaultPartNames = readDefaultPartNames(*names);
    }
    return partTable;
}

Job::LogicalPart JobLoader::readLogicalPart(const JsonNode& node)
{
    node.expectObject({Key::kName, Key::kFile, Key::kGlobalProperties, Key::kKeyColumns, Key::kInjectedColumns,
                       Key::kAdditionalColumns, Key::kFirstPartRow, Key::kTable});
    Job::LogicalPart part;
    part.name = node.require(Key::kName).text();
    if (const auto file = node.find(Key::kFile)) {
        part.file = readPath(*file);
    }
    const auto properties = node.find(Key::kGlobalProperties);
    if (properties && !properties->isNull()) {
        part.globalProperties = readNameValues(*properties);
    }
    part.keyColumns = readColumnRange(node, Key::kKeyColumns);
    part.injectedColumns = readColumnRange(node, Key::kInjectedColumns);
    part.additionalColumns = readColumnRange(node, Key::kAdditionalColumns);
    part.firstPartRow = node.integerOr(Key::kFirstPartRow, 3);
    part.table = readTable(node.require(Key::kTable));
    return part;
}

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
    if (static_cast<long long>(range.end) - range.start >= Job::kMostColumnsInRange) {
        node->fail("a column range covers at most " + std::to_string(Job::kMostColumnsInRange) + " columns");
    }
    return range;
}

Job::Table JobLoader::readTable(const JsonNode& node)
{
    if (node.isString()) {
        return readCsvTable(node);
    }
    if (!node.isList()) {
        node.fail("expected a list of rows or the path of a CSV file");
    }
    Job::Rows rows;
    for (const JsonNode& row : node.items()) {
        rows.push_back(readStrings(row));
    }
    return Job::tableOf(rows);
}

Job::Table JobLoader::readCsvTable(const JsonNode& node)
{
    const std::string path = readPath(node);
    FileBytes bytes;
    std::string reason;
    if (!bytes.read(path, reason)) {
        node.fail("cannot read \"" + path + "\": " + reason);
    }
    return CsvTableReader(path, progress).parse(bytes.view());
}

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
        names.name = elements[0].text();
        return names;
    }
    names.shape = Job::DefaultPartNames::Shape::Rows;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].isList()) {
            elements[i].fail("expected a row of strings: two or more names come as a heading row and rows");
        }
        Job::Row row = readStrings(elements[i]);
        if (i > 0 && row.empty()) {
            elements[i].fail("a row of names needs the part name as its first string");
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
    profile.file = readOutputPath(node.require(Key::kFile));
    profile.overwrite = node.flagOr(Key::kOverwrite, false);
    profile.startRowNumber = node.textOr(Key::kStartRowNumber, "");
    profile.startRowCondition = node.textOr(Key::kStartRowCondition, "");
    profile.startAfter = node.textOr(Key::kStartAfter, "");
    profile.startRowString = node.textOr(Key::kStartRowString, "");
    profile.endRowNumber = node.textOr(Key::kEndRowNumber, "");
    profile.endBefore = node.textOr(Key::kEndBefore, "");
    profile.endRowCondition = node.textOr(Key::kEndRowCondition, "");
    profile.endRowString = node.textOr(Key::kEndRowString, "");
    profile.textDelimiters = node.textOr(Key::kTextDelimiters, "");
    profile.textQualifier = node.textOr(Key::kTextQualifier, "");
    profile.filterString = node.textOr(Key::kFilterString, "");
    profile.otherDelimiter = node.textOr(Key::kOtherDelimiter, "");
    if (const auto translations = node.find(Key::kColTranslations)) {
        profile.colTranslations = readNameValues(*translations);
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
    port.name = portNames.take(node.require(Key::kName));
    port.msb = node.integerOr(Key::kMsb, -1);
    port.lsb = node.integerOr(Key::kLsb, -1);
    port.sized = node.flagOr(Key::kSized, false);
    if (const auto members = node.find(Key::kMembers)) {
        for (const JsonNode& member : members->items()) {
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
        member.qualifiers.emplace();
        for (const JsonNode& qualifier : qualifiers->items()) {
            member.qualifiers->push_back(qualifier.flag());
        }
    }
    return member;
}

Job::NameValues JobLoader::readNameValues(const JsonNode& node)
{
    Job::NameValues entries;
    for (const JsonNode& entry : node.items()) {
        if (!entry.isList() || entry.items().size() != 2) {
            entry.fail("expected [NAME, VALUE] with two strings");
        }
        const Job::Row pair = readStrings(entry);
        entries.emplace_back(pair[0], pair[1]);
    }
    return entries;
}

Job::Row JobLoader::readStrings(const JsonNode& node)
{
    Job::Row strings;
    for (const JsonNode& element : node.items()) {
        strings.push_back(element.text());
    }
    return strings;
}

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
    if (!mode.empty() && lowered != "input" && lowered != "output" && lowered != "inout") {
        node.fail("expected \"input\", \"output\" or \"inout\" in any case, or \"\"");
    }
    return mode;
}

std::string JobLoader::readPath(const JsonNode& node)
{
    LBString path(node.text().c_str());
    LBFile::normalizePathToUnix(&path);
    return path.getChar();
}

std::string JobLoader::readOutputPath(const JsonNode& node)
{
    std::string path = readPath(node);
    if (path.empty()) {
        node.fail("expected a file path, not an empty string");
    }
    return path;
}

}  // namespace scrivix::job
