#include "JobFolderWriter.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "LBFileOutputStream.h"
#include "ToolError.h"

namespace fs = std::filesystem;

namespace scrivix::read {

namespace {

// Letters, digits and "-_." of the part name, the rest as "_", at most this many.
constexpr std::size_t kLongestNameInPath = 40;

bool isScalar(const nlohmann::ordered_json& value) { return !value.is_object() && !value.is_array(); }

// A list of texts and numbers, a list of such lists (as [NAME, VALUE] pairs), or an object of texts
// and numbers: short enough to stand on one line.
bool fitsOnOneLine(const nlohmann::ordered_json& value)
{
    if (value.is_object()) {
        return value.size() <= 4 && std::all_of(value.begin(), value.end(), isScalar);
    }
    return value.size() <= 8 && std::all_of(value.begin(), value.end(), [](const nlohmann::ordered_json& element) {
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

nlohmann::ordered_json rangeOf(const std::optional<Job::ColumnRange>& range)
{
    return nlohmann::ordered_json::array({range->start, range->end});
}

nlohmann::ordered_json logicalPartOf(const Job::LogicalPart& part, const std::string& tablePath)
{
    nlohmann::ordered_json json;
    json["name"] = part.name;
    if (part.globalProperties) {
        json["globalProperties"] = nlohmann::ordered_json::array();
        for (const auto& [name, value] : *part.globalProperties) {
            json["globalProperties"].push_back(nlohmann::ordered_json::array({name, value}));
        }
    }
    if (part.keyColumns) {
        json["keyColumns"] = rangeOf(part.keyColumns);
    }
    if (part.injectedColumns) {
        json["injectedColumns"] = rangeOf(part.injectedColumns);
    }
    if (part.additionalColumns) {
        json["additionalColumns"] = rangeOf(part.additionalColumns);
    }
    json["firstPartRow"] = part.firstPartRow;
    json["table"] = tablePath;
    return json;
}

std::string tablePath(std::size_t index, std::size_t count, const std::string& partName)
{
    std::string number = std::to_string(index + 1);
    number.insert(0, std::to_string(count).size() - number.size(), '0');
    std::string name;
    for (const char c : partName) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        if (name.size() < kLongestNameInPath) {
            name.push_back(kept ? c : '_');
        }
    }
    return std::string(kTableFolder) + "/" + number + (name.empty() ? "" : "-" + name) + ".csv";
}

std::string jsonOf(const Job& job, const std::vector<std::string>& tablePaths)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!job.globalData.empty()) {
        for (const auto& [key, value] : job.globalData) {
            json["globalData"][key] = value;
        }
    }
    for (const Job::TemplateNode& node : job.templates) {
        nlohmann::ordered_json properties = nlohmann::ordered_json::array();
        for (const Job::TemplateProperty& property : node.properties) {
            properties.push_back({{"name", property.name}, {"value", property.value}, {"context", property.context}});
        }
        json["templates"][node.path] = properties;
    }
    const Job::PartTable& partTable = *job.partTable;
    nlohmann::ordered_json section;
    section["file"] = *partTable.file;
    section["overwrite"] = partTable.overwrite;
    if (partTable.logicalParts) {
        section["logicalParts"] = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < partTable.logicalParts->size(); ++i) {
            section["logicalParts"].push_back(logicalPartOf((*partTable.logicalParts)[i], tablePaths[i]));
        }
    }
    if (partTable.defaultPartNames) {
        section["defaultPartNames"] = partTable.defaultPartNames->rows;
    }
    json["partTable"] = section;
    std::string text;
    appendReadable(text, json, 0);
    return text + "\n";
}

// Through the base library's stream, which never leaves a file half-written.
void writeFile(const std::string& path, const std::string& text)
{
    LBFileOutputStream stream(path.c_str(), LBFileOutputStream::Replace);
    if (!stream.write(text.c_str(), 1) || !stream.close()) {
        throw ToolError(path, "cannot be written");
    }
}

}  // namespace

std::vector<FolderFile> jobFolderFiles(const Job& job, std::vector<std::string>&& tables)
{
    std::vector<FolderFile> files;
    std::vector<std::string> tablePaths;
    if (job.partTable && job.partTable->logicalParts) {
        const std::vector<Job::LogicalPart>& parts = *job.partTable->logicalParts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            tablePaths.push_back(tablePath(i, parts.size(), parts[i].name));
            files.push_back(FolderFile{tablePaths.back(), std::move(tables.at(i))});
        }
    }
    files.insert(files.begin(), FolderFile{kJobFile, jsonOf(job, tablePaths)});
    return files;
}

void writeJobFolder(const std::string& folder, const std::vector<FolderFile>& files)
{
    std::error_code error;
    const bool existed = fs::exists(folder, error);
    std::vector<fs::path> made;
    try {
        fs::create_directories(fs::path(folder) / kTableFolder);
        for (const FolderFile& file : files) {
            const fs::path path = fs::path(folder) / file.path;
            writeFile(path.string(), file.text);
            made.push_back(path);
        }
    } catch (const std::exception& fault) {
        if (existed) {
            for (const fs::path& path : made) {
                fs::remove(path, error);
            }
            fs::remove(fs::path(folder) / kTableFolder, error);
        } else {
            fs::remove_all(folder, error);
        }
        const auto* toolError = dynamic_cast<const ToolError*>(&fault);
        throw toolError != nullptr ? *toolError : ToolError(folder, std::string("cannot be written: ") + fault.what());
    }
}

}  // namespace scrivix::read
