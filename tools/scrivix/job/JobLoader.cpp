/*
 * Turns a job's JSON text into a Job, checking the values on the way. The text is parsed into a
 * document, and readJob then walks it from the top, with one read method for each kind of object
 * and shared helpers for string lists, name and value pairs, and paths. Optional keys that are
 * left out take defaults. A fault is reported through fail on the node concerned, which does not
 * return, so no half-read job comes out. CSV tables named in the job are read from disk during
 * this walk.
 */
#include "JobLoader.h"

#include <memory>

#include "CsvTableReader.h"
#include "FileBytes.h"
#include "LBFile.h"
#include "LBString.h"
#include "LDPort.h"
#include "StrictJsonReader.h"
#include "ToolError.h"
#include "VerilogNames.h"

namespace {

// A few bytes of a job must not stand for an unbounded amount of work: an associated count makes that
// many port objects (and a column range, Job::kMostColumnsInRange, that many entries a line).
constexpr int kMostAssociatedPorts = 1024;

}  // namespace

// The display is passed on only to the CSV reader, so a job whose tables are all given as rows
// shows nothing on it.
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
    // The document lives until readJob returns. The job holds strings of its own and does not
    // refer back to it.
    const StrictJsonReader::Json document = reader.read(text);
    return readJob(JsonNode(document, sourceName, reader.oversizedIntegers()));
}

Job JobLoader::readJob(const JsonNode& root)
{
    // The key list and the reads below it have to be kept in step when a key is added, here and in
    // the other object readers.
    root.expectObject({"globalData", "templates", "partTable", "importProfile", "entity"});
    Job job;
    // A section that is left out stays an empty optional, which JobRunner skips. An explicit null
    // is not taken as left out but goes to the section's reader.
    if (const auto node = root.find("globalData")) {
        job.globalData = readGlobalData(*node);
    }
    if (const auto node = root.find("templates")) {
        job.templates = readTemplates(*node);
    }
    if (const auto node = root.find("partTable")) {
        job.partTable = readPartTable(*node);
    }
    if (const auto node = root.find("importProfile")) {
        job.importProfile = readImportProfile(*node);
    }
    if (const auto node = root.find("entity")) {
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
        // "a/b" passes, while "", "/a", "a/" and "a//b" each hold an empty node name. The path is
        // a key without a node of its own, so the fault is reported on its value.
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
    node.expectObject({"name", "value", "context"});
    // Only the name is required; a missing value or context becomes an empty string.
    return Job::TemplateProperty{node.require("name").text(), node.textOr("value", ""), node.textOr("context", "")};
}

Job::PartTable JobLoader::readPartTable(const JsonNode& node)
{
    node.expectObject({"file", "overwrite", "logicalParts", "defaultPartNames"});
    Job::PartTable partTable;
    if (const auto file = node.find("file")) {
        partTable.file = readOutputPath(*file);
    }
    partTable.overwrite = node.flagOr("overwrite", false);
    const auto parts = node.find("logicalParts");
    // Left out and null both leave the optional empty, but [] gives a list with no parts.
    // PartTableSection keeps the two apart, so they must not be merged here.
    if (parts && !parts->isNull()) {
        partTable.logicalParts.emplace();
        for (const JsonNode& part : parts->items()) {
            partTable.logicalParts->push_back(readLogicalPart(part));
        }
    }
    const auto names = node.find("defaultPartNames");
    if (names && !names->isNull()) {
        partTable.defaultPartNames = readDefaultPartNames(*names);
    }
    return partTable;
}

Job::LogicalPart JobLoader::readLogicalPart(const JsonNode& node)
{
    node.expectObject({"name", "file", "globalProperties", "keyColumns", "injectedColumns", "additionalColumns",
                       "firstPartRow", "table"});
    Job::LogicalPart part;
    part.name = node.require("name").text();
    // A part may have an empty file, so this uses readPath and not readOutputPath, which refuses
    // one.
    if (const auto file = node.find("file")) {
        part.file = readPath(*file);
    }
    const auto properties = node.find("globalProperties");
    if (properties && !properties->isNull()) {
        part.globalProperties = readNameValues(*properties);
    }
    part.keyColumns = readColumnRange(node, "keyColumns");
    part.injectedColumns = readColumnRange(node, "injectedColumns");
    part.additionalColumns = readColumnRange(node, "additionalColumns");
    part.firstPartRow = node.integerOr("firstPartRow", 3);
    // The table comes last, so a fault in the part's other settings is reported before a large CSV
    // file is read.
    part.table = readTable(node.require("table"));
    return part;
}

std::optional<Job::ColumnRange> JobLoader::readColumnRange(const JsonNode& part, const char* key)
{
    const auto node = part.find(key);
    if (!node || node->isNull()) {
        return std::nullopt;
    }
    // The size test also guards the two index accesses below.
    if (!node->isList() || node->items().size() != 2) {
        node->fail("expected [START, END] with two integers, or null");
    }
    const std::vector<JsonNode> bounds = node->items();
    const Job::ColumnRange range{bounds[0].integer(), bounds[1].integer()};
    // The difference is one less than the number of columns, hence >=: [1, 1024] gives 1023 and
    // passes, [1, 1025] gives 1024 and fails. It is taken as long long because an int would
    // overflow for bounds far apart, such as a large negative start with a large positive end.
    if (static_cast<long long>(range.end) - range.start >= Job::kMostColumnsInRange) {
        node->fail("a column range covers at most " + std::to_string(Job::kMostColumnsInRange) + " columns");
    }
    return range;
}

// The JSON type picks the source: a string is the path of a CSV file, a list holds the rows
// themselves.
Job::Table JobLoader::readTable(const JsonNode& node)
{
    if (node.isString()) {
        return readCsvTable(node);
    }
    if (!node.isList()) {
        node.fail("expected a list of rows or the path of a CSV file");
    }
    // Rows given in the job are gathered as strings and then copied into the table, whereas a CSV
    // file is parsed straight into one. Rows may differ in length; nothing here evens them out.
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
    // The read that returns a reason is used instead of readOrThrow, so that the failure is
    // reported at the place in the job that names the file. The path is used as the job gives it,
    // not joined to the job file's folder.
    if (!bytes.read(path, reason)) {
        node.fail("cannot read \"" + path + "\": " + reason);
    }
    // The view points into bytes, which therefore has to stay alive until parse returns.
    return CsvTableReader(path, progress).parse(bytes.view());
}

// The number of elements decides the shape: [] is Empty, ["A"] is OneName, and [["H"], ["A"]] is
// Rows with a heading and one name.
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
        // Row 0 is the heading and may be empty; each later row must have at least one string.
        if (i > 0 && row.empty()) {
            elements[i].fail("a row of names needs the part name as its first string");
        }
        names.rows.push_back(std::move(row));
    }
    return names;
}

Job::ImportProfile JobLoader::readImportProfile(const JsonNode& node)
{
    node.expectObject({"file", "overwrite", "startRowNumber", "startRowCondition", "startAfter", "startRowString",
                       "endRowNumber", "endBefore", "endRowCondition", "endRowString", "textDelimiters",
                       "textQualifier", "filterString", "otherDelimiter", "colTranslations", "generateSymbol",
                       "setFirstRowAsHeader", "treatConsecutiveAsOne", "pinNumAsPinName"});
    Job::ImportProfile profile;
    profile.file = readOutputPath(node.require("file"));
    profile.overwrite = node.flagOr("overwrite", false);
    // Row numbers are kept as text, like the conditions, so nothing here checks that they are
    // numeric.
    profile.startRowNumber = node.textOr("startRowNumber", "");
    profile.startRowCondition = node.textOr("startRowCondition", "");
    profile.startAfter = node.textOr("startAfter", "");
    profile.startRowString = node.textOr("startRowString", "");
    profile.endRowNumber = node.textOr("endRowNumber", "");
    profile.endBefore = node.textOr("endBefore", "");
    profile.endRowCondition = node.textOr("endRowCondition", "");
    profile.endRowString = node.textOr("endRowString", "");
    profile.textDelimiters = node.textOr("textDelimiters", "");
    profile.textQualifier = node.textOr("textQualifier", "");
    profile.filterString = node.textOr("filterString", "");
    profile.otherDelimiter = node.textOr("otherDelimiter", "");
    if (const auto translations = node.find("colTranslations")) {
        profile.colTranslations = readNameValues(*translations);
    }
    profile.generateSymbol = node.flagOr("generateSymbol", false);
    profile.setFirstRowAsHeader = node.flagOr("setFirstRowAsHeader", false);
    profile.treatConsecutiveAsOne = node.flagOr("treatConsecutiveAsOne", false);
    profile.pinNumAsPinName = node.flagOr("pinNumAsPinName", false);
    return profile;
}

Job::Entity JobLoader::readEntity(const JsonNode& node)
{
    node.expectObject({"file", "overwrite", "cells"});
    Job::Entity entity;
    if (const auto file = node.find("file")) {
        entity.file = readOutputPath(*file);
    }
    entity.overwrite = node.flagOr("overwrite", false);
    if (const auto cells = node.find("cells")) {
        // One name set serves all modules of the entity, while readCell makes a new one for each
        // cell's ports. A port name in one cell therefore does not affect the same name in
        // another.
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
    node.expectObject({"name", "sizedEntity", "ports"});
    Job::Cell cell;
    cell.name = moduleNames.take(node.require("name"));
    cell.sizedEntity = node.flagOr("sizedEntity", false);
    if (const auto ports = node.find("ports")) {
        VerilogNames portNames(VerilogNames::Scope::Ports);
        for (const JsonNode& port : ports->items()) {
            cell.ports.push_back(readPort(port, portNames));
        }
    }
    return cell;
}

Job::Port JobLoader::readPort(const JsonNode& node, VerilogNames& portNames)
{
    node.expectObject({"name", "msb", "lsb", "sized", "members"});
    Job::Port port;
    port.name = portNames.take(node.require("name"));
    port.msb = node.integerOr("msb", -1);
    port.lsb = node.integerOr("lsb", -1);
    port.sized = node.flagOr("sized", false);
    if (const auto members = node.find("members")) {
        for (const JsonNode& member : members->items()) {
            // A null member keeps its slot, so the ones after it keep their index: in [null,
            // {...}] the second stays at index 1.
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
    node.expectObject({"vlogMode", "direction", "associated", "qualifiers"});
    Job::Member member;
    if (const auto mode = node.find("vlogMode")) {
        member.vlogMode = readVlogMode(*mode);
    }
    if (const auto direction = node.find("direction")) {
        member.direction = readDirection(*direction);
    }
    if (const auto associated = node.find("associated")) {
        // A member starts with a count of 1, which stays when the key is left out. It has to be
        // cleared here so that null means no count at all, as distinct from 0. Otherwise 0 to 1024
        // is accepted.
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
    const auto qualifiers = node.find("qualifiers");
    // Left out and null mean no qualifier list, while [] gives an empty one.
    if (qualifiers && !qualifiers->isNull()) {
        member.qualifiers.emplace();
        for (const JsonNode& qualifier : qualifiers->items()) {
            member.qualifiers->push_back(qualifier.flag());
        }
    }
    return member;
}

// Pairs keep their order, and repeated names are kept too, which is why the result is a list and
// not a map.
Job::NameValues JobLoader::readNameValues(const JsonNode& node)
{
    Job::NameValues entries;
    for (const JsonNode& entry : node.items()) {
        // Checked before the strings are read, so that pair[0] and pair[1] below exist.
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

// The word must match exactly, so "Input" fails here although readVlogMode accepts it.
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
    // The length is passed in and read back, so that the comparison covers the whole text and not
    // just the part before a zero byte.
    LBString word(mode.data(), mode.size());
    word.lowerCase();
    const std::string lowered(word.getChar(), word.getByteLength());
    if (!mode.empty() && lowered != "input" && lowered != "output" && lowered != "inout") {
        node.fail("expected \"input\", \"output\" or \"inout\" in any case, or \"\"");
    }
    // The spelling of the job is returned, not the lowered copy: "INPUT" passes the test and stays
    // "INPUT".
    return mode;
}

// Brings a path to "/" separators for input and output files alike, and lets an empty one through.
std::string JobLoader::readPath(const JsonNode& node)
{
    LBString path(node.text().c_str());
    LBFile::normalizePathToUnix(&path);
    return path.getChar();
}

std::string JobLoader::readOutputPath(const JsonNode& node)
{
    std::string path = readPath(node);
    // A job asks for no output file by leaving the key out, so an empty string is refused instead
    // of being taken for that.
    if (path.empty()) {
        node.fail("expected a file path, not an empty string");
    }
    return path;
}
