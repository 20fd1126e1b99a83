#include "JobWriter.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "JobKeys.h"

namespace scrivix::job {

namespace {

using Key = JobKeys;

bool isScalar(const nlohmann::ordered_json& value) { return !value.is_object() && !value.is_array(); }

// A list of texts and numbers, a list of such lists (as [NAME, VALUE] pairs), or an object of texts
// and numbers: short enough to stand on one line.
constexpr std::size_t kMostOnOneLine = 8;

bool fitsOnOneLine(const nlohmann::ordered_json& value)
{
    if (value.is_object()) {
        return value.size() <= 4 && std::all_of(value.begin(), value.end(), isScalar);
    }
    return value.size() <= kMostOnOneLine &&
           std::all_of(value.begin(), value.end(), [](const nlohmann::ordered_json& element) {
               return isScalar(element) ||
                      (element.is_array() && std::all_of(element.begin(), element.end(), isScalar));
           });
}

std::string keyOf(const std::string& key) { return nlohmann::ordered_json(key).dump() + ": "; }

// JSON as a person would write it: two blanks of indentation per level, and what fits on one line
// (fitsOnOneLine) on one line, its elements parted by ", ".
void appendReadable(std::string& text, const nlohmann::ordered_json& value, int depth)
{
    if (isScalar(value) || value.empty()) {
        text += value.dump();
        return;
    }
    const bool object = value.is_object();
    const bool oneLine = fitsOnOneLine(value);
    const std::string indent(static_cast<std::size_t>(2 * depth + 2), ' ');
    text += object ? "{" : "[";
    text += oneLine ? "" : "\n";
    for (auto element = value.begin(); element != value.end(); ++element) {
        text += oneLine ? "" : indent;
        text += object ? keyOf(element.key()) : "";
        appendReadable(text, element.value(), depth + 1);
        if (std::next(element) != value.end()) {
            text += oneLine ? ", " : ",\n";
        }
    }
    text += oneLine ? "" : "\n" + indent.substr(2);
    text += object ? "}" : "]";
}

std::string quoted(const std::string& text) { return nlohmann::ordered_json(text).dump(); }

std::string rangeOf(const Job::ColumnRange& range)
{
    return "[" + std::to_string(range.start) + ", " + std::to_string(range.end) + "]";
}

std::string namedPropertyOf(const Job::NamedProperty& property)
{
    if (!property.name && !property.mark && !property.width) {
        return quoted(property.column);
    }
    std::string text = "{" + keyOf(Key::kColumn) + quoted(property.column);
    if (property.name) {
        text += ", " + keyOf(Key::kName) + quoted(*property.name);
    }
    if (property.mark) {
        text += ", " + keyOf(Key::kMark) + quoted(*property.mark);
        if (!property.defaultValue.empty()) {
            text += ", " + keyOf(Key::kDefault) + quoted(property.defaultValue);
        }
    }
    if (property.width) {
        text += ", " + keyOf(Key::kWidth) + std::to_string(*property.width);
    }
    return text + "}";
}

// A list of properties on one line where it is short, else one property a line.
constexpr std::size_t kLongestListLine = 100;

std::string namedPropertiesOf(const std::vector<Job::NamedProperty>& properties, const std::string& indent)
{
    std::vector<std::string> items;
    std::size_t length = 0;
    for (const Job::NamedProperty& property : properties) {
        items.push_back(namedPropertyOf(property));
        length += items.back().size() + 2;
    }
    const bool oneLine = length <= kLongestListLine;
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += oneLine ? "" : "\n" + indent + "  ";
        text += items[i];
        text += i + 1 < items.size() ? (oneLine ? ", " : ",") : "";
    }
    return text + (oneLine || items.empty() ? "]" : "\n" + indent + "]");
}

// The members of a part whose table names its columns, in the order of the table's columns.
std::vector<std::string> namedMembersOf(const Job::NamedColumns& named, const std::string& indent)
{
    std::vector<std::string> members;
    if (named.keysOutside) {
        members.push_back(keyOf(Key::kKeyColumns) + rangeOf(*named.keysOutside));
    }
    if (!named.keys.empty()) {
        members.push_back(keyOf(Key::kKeyProperties) + namedPropertiesOf(named.keys, indent));
    }
    if (named.comment) {
        members.push_back(keyOf(Key::kCommentColumn) + quoted(*named.comment));
    }
    if (named.injectedOutside) {
        members.push_back(keyOf(Key::kInjectedColumns) + rangeOf(*named.injectedOutside));
    }
    if (!named.injected.empty()) {
        members.push_back(keyOf(Key::kInjectedProperties) + namedPropertiesOf(named.injected, indent));
    }
    if (!named.additional.empty()) {
        members.push_back(keyOf(Key::kAdditionalProperties) + namedPropertiesOf(named.additional, indent));
    }
    if (named.line) {
        members.push_back(keyOf(Key::kLineColumn) + quoted(*named.line));
    }
    return members;
}

// One logical part at the depth of the section's list, as appendReadable writes it: written
// straight, since a job may hold many thousands of them. A part whose table names its columns is
// written so, else in the plain layout.
void appendLogicalPart(std::string& text, const Job::LogicalPart& part, const std::string& tablePath)
{
    const std::string indent(8, ' ');
    std::vector<std::string> members;
    if (part.named) {
        members = namedMembersOf(*part.named, indent);
    } else {
        const std::pair<const char*, const std::optional<Job::ColumnRange>*> ranges[] = {
            {Key::kKeyColumns, &part.keyColumns},
            {Key::kInjectedColumns, &part.injectedColumns},
            {Key::kAdditionalColumns, &part.additionalColumns}};
        for (const auto& [key, range] : ranges) {
            if (*range) {
                members.push_back(keyOf(key) + rangeOf(**range));
            }
        }
        members.push_back(keyOf(Key::kFirstPartRow) + std::to_string(part.firstPartRow));
    }
    // Of scalars alone, the part stands on one line.
    const bool scalars = std::all_of(members.begin(), members.end(),
                                     [](const std::string& member) { return member.find('[') == std::string::npos; });
    if (!part.globalProperties && scalars && members.size() <= 2) {
        text += "{" + keyOf(Key::kName) + quoted(part.name);
        for (const std::string& member : members) {
            text += ", " + member;
        }
        text += ", " + keyOf(Key::kTable) + quoted(tablePath) + "}";
        return;
    }
    text += "{\n" + indent + keyOf(Key::kName) + quoted(part.name);
    if (part.globalProperties) {
        const Job::NameValues& properties = *part.globalProperties;
        const bool oneLine = properties.size() <= kMostOnOneLine;
        text += ",\n" + indent + keyOf(Key::kGlobalProperties) + "[";
        if (!properties.empty()) {
            text += oneLine ? "" : "\n";
            for (std::size_t i = 0; i < properties.size(); ++i) {
                text += oneLine ? "" : indent + "  ";
                text += "[" + quoted(properties[i].first) + ", " + quoted(properties[i].second) + "]";
                text += i + 1 < properties.size() ? (oneLine ? ", " : ",\n") : "";
            }
            text += oneLine ? "" : "\n" + indent;
        }
        text += "]";
    }
    for (const std::string& member : members) {
        text += ",\n" + indent + member;
    }
    text += ",\n" + indent + keyOf(Key::kTable) + quoted(tablePath) + "\n      }";
}

}  // namespace

// The members of the top level and of the part table section stand on lines of their own, each
// written by appendReadable, but for the logical parts.
std::string JobWriter::text(const Job& job, const std::vector<std::string>& tablePaths)
{
    std::vector<std::string> members;
    if (!job.globalData.empty()) {
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        for (const auto& [key, value] : job.globalData) {
            data[key] = value;
        }
        std::string member = keyOf(Key::kGlobalData);
        appendReadable(member, data, 1);
        members.push_back(std::move(member));
    }
    if (!job.templates.empty()) {
        nlohmann::ordered_json templates = nlohmann::ordered_json::object();
        for (const Job::TemplateNode& node : job.templates) {
            nlohmann::ordered_json properties = nlohmann::ordered_json::array();
            for (const Job::TemplateProperty& property : node.properties) {
                properties.push_back(
                    {{Key::kName, property.name}, {Key::kValue, property.value}, {Key::kContext, property.context}});
            }
            templates[node.path] = properties;
        }
        std::string member = keyOf(Key::kTemplates);
        appendReadable(member, templates, 1);
        members.push_back(std::move(member));
    }
    const Job::PartTable& partTable = *job.partTable;
    std::string section = "{\n    " + keyOf(Key::kFile) + quoted(*partTable.file) + ",\n    " + keyOf(Key::kOverwrite) +
                          (partTable.overwrite ? "true" : "false");
    if (partTable.logicalParts) {
        const std::vector<Job::LogicalPart>& parts = *partTable.logicalParts;
        section += ",\n    " + keyOf(Key::kLogicalParts) + "[";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            section += i == 0 ? "\n      " : ",\n      ";
            appendLogicalPart(section, parts[i], tablePaths[i]);
        }
        section += parts.empty() ? "]" : "\n    ]";
    }
    if (partTable.defaultPartNames) {
        section += ",\n    " + keyOf(Key::kDefaultPartNames);
        appendReadable(section, nlohmann::ordered_json(partTable.defaultPartNames->rows), 2);
    }
    members.push_back(keyOf(Key::kPartTable) + section + "\n  }");
    std::string text = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
        text += "  " + members[i] + (i + 1 < members.size() ? ",\n" : "\n");
    }
    return text + "}\n";
}

}  // namespace scrivix::job
