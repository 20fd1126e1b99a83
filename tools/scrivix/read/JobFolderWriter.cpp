#include "JobFolderWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "PendingRemovals.h"
#include "StoppingSignals.h"
#include "ToolError.h"
#include "Utf8.h"

namespace scrivix::read {

namespace {

// Of a part name, the characters in a file's name, at most.
constexpr std::size_t kLongestNameInPath = 40;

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
    std::string text = "{\"column\": " + quoted(property.column);
    if (property.name) {
        text += ", \"name\": " + quoted(*property.name);
    }
    if (property.mark) {
        text += ", \"mark\": " + quoted(*property.mark);
        if (!property.defaultValue.empty()) {
            text += ", \"default\": " + quoted(property.defaultValue);
        }
    }
    if (property.width) {
        text += ", \"width\": " + std::to_string(*property.width);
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

// The members of a part whose table names its columns, each on a line of its own, in the order of
// the table's columns.
std::vector<std::string> namedMembersOf(const Job::NamedColumns& named, const std::string& indent)
{
    std::vector<std::string> members;
    if (named.keysOutside) {
        members.push_back("\"keyColumns\": " + rangeOf(*named.keysOutside));
    }
    if (!named.keys.empty()) {
        members.push_back("\"keyProperties\": " + namedPropertiesOf(named.keys, indent));
    }
    if (named.comment) {
        members.push_back("\"commentColumn\": " + quoted(*named.comment));
    }
    if (named.injectedOutside) {
        members.push_back("\"injectedColumns\": " + rangeOf(*named.injectedOutside));
    }
    if (!named.injected.empty()) {
        members.push_back("\"injectedProperties\": " + namedPropertiesOf(named.injected, indent));
    }
    if (!named.additional.empty()) {
        members.push_back("\"additionalProperties\": " + namedPropertiesOf(named.additional, indent));
    }
    if (named.line) {
        members.push_back("\"lineColumn\": " + quoted(*named.line));
    }
    return members;
}

// One logical part at the depth of the section's list, as appendReadable writes it: written
// straight, since a job may hold many thousands of them.
void appendLogicalPart(std::string& text, const Job::LogicalPart& part, const std::string& tablePath)
{
    const std::string indent(8, ' ');
    std::vector<std::string> members;
    if (part.named) {
        members = namedMembersOf(*part.named, indent);
    } else {
        const std::pair<const char*, const std::optional<Job::ColumnRange>*> ranges[] = {
            {"keyColumns", &part.keyColumns},
            {"injectedColumns", &part.injectedColumns},
            {"additionalColumns", &part.additionalColumns}};
        for (const auto& [key, range] : ranges) {
            if (*range) {
                members.push_back(std::string("\"") + key + "\": " + rangeOf(**range));
            }
        }
        members.push_back("\"firstPartRow\": " + std::to_string(part.firstPartRow));
    }
    // Of scalars alone, the part stands on one line.
    const bool scalars = std::all_of(members.begin(), members.end(),
                                     [](const std::string& member) { return member.find('[') == std::string::npos; });
    if (!part.globalProperties && scalars && members.size() <= 2) {
        text += "{\"name\": " + quoted(part.name);
        for (const std::string& member : members) {
            text += ", " + member;
        }
        text += ", \"table\": " + quoted(tablePath) + "}";
        return;
    }
    text += "{\n" + indent + "\"name\": " + quoted(part.name);
    if (part.globalProperties) {
        const Job::NameValues& properties = *part.globalProperties;
        const bool oneLine = properties.size() <= kMostOnOneLine;
        text += ",\n" + indent + "\"globalProperties\": [";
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
    text += ",\n" + indent + "\"table\": " + quoted(tablePath) + "\n      }";
}

// The whole job: the members of the top level and of the part table section stand on lines of
// their own, each written by appendReadable, but for the logical parts.
std::string jsonOf(const Job& job, const std::vector<std::string>& tablePaths)
{
    std::vector<std::string> members;
    if (!job.globalData.empty()) {
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        for (const auto& [key, value] : job.globalData) {
            data[key] = value;
        }
        std::string member = "\"globalData\": ";
        appendReadable(member, data, 1);
        members.push_back(std::move(member));
    }
    if (!job.templates.empty()) {
        nlohmann::ordered_json templates = nlohmann::ordered_json::object();
        for (const Job::TemplateNode& node : job.templates) {
            nlohmann::ordered_json properties = nlohmann::ordered_json::array();
            for (const Job::TemplateProperty& property : node.properties) {
                properties.push_back(
                    {{"name", property.name}, {"value", property.value}, {"context", property.context}});
            }
            templates[node.path] = properties;
        }
        std::string member = "\"templates\": ";
        appendReadable(member, templates, 1);
        members.push_back(std::move(member));
    }
    const Job::PartTable& partTable = *job.partTable;
    std::string section = "{\n    \"file\": " + quoted(*partTable.file) +
                          ",\n    \"overwrite\": " + (partTable.overwrite ? "true" : "false");
    if (partTable.logicalParts) {
        const std::vector<Job::LogicalPart>& parts = *partTable.logicalParts;
        section += ",\n    \"logicalParts\": [";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            section += i == 0 ? "\n      " : ",\n      ";
            appendLogicalPart(section, parts[i], tablePaths[i]);
        }
        section += parts.empty() ? "]" : "\n    ]";
    }
    if (partTable.defaultPartNames) {
        section += ",\n    \"defaultPartNames\": ";
        appendReadable(section, nlohmann::ordered_json(partTable.defaultPartNames->rows), 2);
    }
    members.push_back("\"partTable\": " + section + "\n  }");
    std::string text = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
        text += "  " + members[i] + (i + 1 < members.size() ? ",\n" : "\n");
    }
    return text + "}\n";
}

std::string reasonOf(int error) { return std::strerror(error); }

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The umask without changing it: Linux reports it; elsewhere it is read by setting it back at once.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The folder is built beside its place, in a hidden folder of its own that no one else reads, its
// files written plainly and the whole flushed to disk once; then it is moved into its place in one
// step. So the folder is whole or absent whatever ends the tool: a fault removes what was made, and
// so does the handler of a stopping signal (PendingRemovals); only a kill leaves the hidden folder.
// An empty folder at the place is replaced, keeping its permission bits.
class FolderBuild {
public:
    FolderBuild(const std::string& given, const std::vector<FolderFile>& files) : given(given), files(files) {}

    void run()
    {
        findPlace();
        planPaths();
        removals = std::make_unique<PendingRemovals>(paths);
        removals->publish();
        try {
            makeParents();
            makeHiddenFolder();
            writeContent();
            putInPlace();
        } catch (...) {
            removals->removeMade();
            throw;
        }
        removals->keep();
    }

private:
    void findPlace()
    {
        place = given;
        while (place.size() > 1 && place.back() == '/') {
            place.pop_back();
        }
        struct stat info {};
        if (::stat(place.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            existed = true;
            existingMode = info.st_mode & 07777;
            if (char* real = ::realpath(place.c_str(), nullptr)) {
                place = real;
                std::free(real);
            }
        }
        parent = parentOf(place);
    }

    // The missing parents, outermost first; the hidden folder beside the place; its folders; its files.
    void planPaths()
    {
        std::vector<std::string> missing;
        struct stat info {};
        for (std::string folder = parent; ::stat(folder.c_str(), &info) != 0 && errno == ENOENT;
             folder = parentOf(folder)) {
            missing.push_back(folder);
            if (folder == parentOf(folder)) {
                break;
            }
        }
        for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
            paths.push_back(PendingRemovals::Path{*folder, true});
        }
        parentsMissing = missing.size();
        hidden = parent + "/." + baseNameOf(place) + kHiddenSuffix;
        paths.push_back(PendingRemovals::Path{hidden, true});
        // The tables' folder is there even without a table, as the job's layout has it.
        paths.push_back(PendingRemovals::Path{hidden + "/" + kTableFolder, true});
        for (const FolderFile& file : files) {
            const std::size_t slash = file.path.find('/');
            if (slash != std::string::npos) {
                const std::string folder = hidden + "/" + file.path.substr(0, slash);
                if (std::none_of(paths.begin(), paths.end(),
                                 [&](const PendingRemovals::Path& path) { return path.text == folder; })) {
                    paths.push_back(PendingRemovals::Path{folder, true});
                }
            }
        }
        firstFile = paths.size();
        for (const FolderFile& file : files) {
            paths.push_back(PendingRemovals::Path{hidden + "/" + file.path, false});
        }
    }

    void makeParents()
    {
        for (std::size_t i = 0; i < parentsMissing; ++i) {
            removals->making(i);
            if (::mkdir(paths[i].text.c_str(), 0777) != 0 && errno != EEXIST) {
                throw ToolError(paths[i].text, "the folder cannot be made: " + reasonOf(errno));
            }
        }
    }

    // mkdtemp fills in the name; every path below it takes the same name, in place.
    void makeHiddenFolder()
    {
        const std::size_t index = parentsMissing;
        // The pending removals must know of the folder before a stopping signal can come.
        const scrivix::base::StoppingSignalsBlocked held;
        removals->making(index);
        char* text = removals->text(index);
        if (::mkdtemp(text) == nullptr) {
            throw ToolError(given, "the folder cannot be made beside its place: " + reasonOf(errno));
        }
        hidden = text;
        const std::size_t nameEnd = hidden.size();
        for (std::size_t i = index + 1; i < paths.size(); ++i) {
            std::memcpy(removals->text(i) + nameEnd - std::strlen(kHiddenSuffix) + 1,
                        hidden.c_str() + nameEnd - std::strlen(kHiddenSuffix) + 1, std::strlen(kHiddenSuffix) - 1);
            paths[i].text = removals->text(i);
        }
    }

    void writeContent()
    {
        for (std::size_t i = parentsMissing + 1; i < firstFile; ++i) {
            removals->making(i);
            if (::mkdir(paths[i].text.c_str(), 0777) != 0) {
                throw ToolError(given + "/" + paths[i].text.substr(hidden.size() + 1),
                                "the folder cannot be made: " + reasonOf(errno));
            }
        }
        for (std::size_t f = 0; f < files.size(); ++f) {
            removals->making(firstFile + f);
            writeFile(paths[firstFile + f].text, files[f]);
        }
        const int folder = ::open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = folder >= 0 && ::syncfs(folder) == 0;
        const int error = errno;
        if (folder >= 0) {
            ::close(folder);
        }
        if (!flushed) {
            throw ToolError(given, "cannot be flushed to disk: " + reasonOf(error));
        }
    }

    void writeFile(const std::string& path, const FolderFile& file)
    {
        const std::string shown = given + "/" + file.path;
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            throw ToolError(shown, "cannot be written: " + reasonOf(errno));
        }
        const char* data = file.text.data();
        std::size_t left = file.text.size();
        while (left > 0) {
            const ssize_t written = ::write(descriptor, data, left);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                const int error = written < 0 ? errno : ENOSPC;
                ::close(descriptor);
                throw ToolError(shown, "cannot be written: " + reasonOf(error));
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        if (::close(descriptor) != 0) {
            throw ToolError(shown, "cannot be written: " + reasonOf(errno));
        }
    }

    // The hidden folder takes the permission bits of a folder made here (or of the empty one it
    // replaces), and then the place; the parent is flushed, so that the move stays.
    void putInPlace()
    {
        const mode_t mode = existed ? existingMode : (0777 & ~currentUmask());
        if (::chmod(hidden.c_str(), mode) != 0) {
            throw ToolError(given, "cannot be made: " + reasonOf(errno));
        }
        if (::rename(hidden.c_str(), place.c_str()) != 0) {
            throw ToolError(given, "cannot be put in its place: " + reasonOf(errno));
        }
        removals->keep();
        const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }

    // mkdtemp's pattern after the place's name.
    static constexpr char kHiddenSuffix[] = ".XXXXXX";

    const std::string& given;
    const std::vector<FolderFile>& files;
    std::string place;
    std::string parent;
    bool existed = false;
    mode_t existingMode = 0;
    std::vector<PendingRemovals::Path> paths;
    std::size_t parentsMissing = 0;
    std::size_t firstFile = 0;
    std::string hidden;
    std::unique_ptr<PendingRemovals> removals;
};

}  // namespace

std::string partFileName(std::size_t index, std::size_t count, const std::string& partName, const char* extension)
{
    std::string number = std::to_string(index + 1);
    number.insert(0, std::to_string(count).size() - number.size(), '0');
    std::string name;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < partName.size() && characters < kLongestNameInPath; ++characters) {
        std::size_t length = 1;
        const char32_t point = scrivix::base::codePointAt(partName, at, length);
        const bool kept = scrivix::base::isLetterOrDigit(point) || point == '-' || point == '_' || point == '.';
        name += kept ? partName.substr(at, length) : std::string("_");
        at += length;
    }
    return number + (name.empty() ? "" : "-" + name) + extension;
}

std::vector<FolderFile> jobFolderFiles(const Job& job, std::vector<std::string>&& tables)
{
    std::vector<FolderFile> files;
    std::vector<std::string> tablePaths;
    if (job.partTable && job.partTable->logicalParts) {
        const std::vector<Job::LogicalPart>& parts = *job.partTable->logicalParts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            tablePaths.push_back(std::string(kTableFolder) + "/" +
                                 partFileName(i, parts.size(), parts[i].name, ".csv"));
            files.push_back(FolderFile{tablePaths.back(), std::move(tables.at(i))});
        }
    }
    files.insert(files.begin(), FolderFile{kJobFile, jsonOf(job, tablePaths)});
    return files;
}

void writeJobFolder(const std::string& folder, const std::vector<FolderFile>& files)
{
    FolderBuild(folder, files).run();
}

}  // namespace scrivix::read
