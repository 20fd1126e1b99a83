#include "RandomPtfChanges.h"

#include <algorithm>
#include <utility>

#include "DiffLines.h"
#include "RandomPtfJob.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr char kPropertyTemplate[] = "ZNT/Ptf/PtfProperty";
constexpr char kGlobalContext[] = "1";
constexpr char kSeparationKey[] = "ZNT/Import/Csv/PtfSeparationChar";
constexpr std::size_t kFirstWrittenRow = 3;

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Whether a separation character ends with what it starts with ("''").
bool hasBorder(const std::string& separation)
{
    for (std::size_t border = 1; border < separation.size(); ++border) {
        if (separation.compare(0, border, separation, separation.size() - border, border) == 0) {
            return true;
        }
    }
    return false;
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string joined(const std::vector<std::string>& items, const std::string& between)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i > 0 ? between : std::string()) + items[i];
    }
    return text;
}

}  // namespace

// A logical part's columns and rows as the writer takes them from its job.
struct RandomPtfChanges::Layout {
    const Json& part;
    const std::string name;
    int keyStart = 0;
    int keys = 0;  // key columns, 0 without any
    bool negativeKeys = false;
    int injectedStart = 0;
    int injected = 0;
    int additionalStart = 0;
    int additional = 0;
    std::size_t firstRow = kFirstWrittenRow;

    explicit Layout(const Json& part) : part(part), name(part["name"].get<std::string>())
    {
        range("keyColumns", keyStart, keys);
        negativeKeys = keys > 0 && keyStart < 0;
        range("injectedColumns", injectedStart, injected);
        range("additionalColumns", additionalStart, additional);
        firstRow = static_cast<std::size_t>(std::max(part.value("firstPartRow", 3), 3));
    }

    void range(const char* key, int& start, int& count) const
    {
        if (part.contains(key) && part[key].is_array()) {
            start = part[key][0].get<int>();
            count = std::max(0, part[key][1].get<int>() - start + 1);
        }
    }

    const Json& rows() const { return part["table"]; }
    std::size_t rowCount() const { return rows().size(); }
    std::size_t width() const { return rows()[0].size(); }

    std::string cell(std::size_t row, int column) const
    {
        const Json& cells = rows()[row];
        return column < 0 || static_cast<std::size_t>(column) >= cells.size() ? std::string()
                                                                              : cells[column].get<std::string>();
    }

    bool isKey(int c) const { return c >= keyStart && c < keyStart + keys; }
    bool isInjected(int c) const { return c >= injectedStart && c < injectedStart + injected; }
    bool isAdditional(int c) const { return c >= additionalStart && c < additionalStart + additional; }
    // The comment column is the comment alone.
    bool commentAlone() const { return !isKey(1) && !isInjected(1) && !isAdditional(1); }

    std::string injectedName(int j) const { return RandomPtfJob::stripped(cell(0, injectedStart + j)); }
    std::string additionalName(int a) const { return cell(0, additionalStart + a); }

    // Whether no other injected or additional property bears the name.
    bool uniqueName(const std::string& shown) const
    {
        std::size_t count = 0;
        for (int j = 0; j < injected; ++j) {
            count += injectedName(j) == shown ? 1 : 0;
        }
        for (int a = 0; a < additional; ++a) {
            count += additionalName(a) == shown ? 1 : 0;
        }
        return count == 1;
    }

    std::vector<std::string> keyTexts(std::size_t row) const
    {
        std::vector<std::string> texts;
        for (int k = 0; k < keys; ++k) {
            texts.push_back(RandomPtfJob::stripped(cell(row, keyStart + k)));
        }
        return texts;
    }

    // The comment that the row's line shows: none where it is blank or the generated row name.
    std::string shownComment(std::size_t row) const
    {
        const std::string comment = cell(row, 1);
        if (keys > 0) {
            std::string rowName = name;
            for (int k = 0; k < keys; ++k) {
                rowName += (k == 0 ? "-" : ",") + cell(row, keyStart + k);
            }
            if (equalIgnoringAsciiCase(comment, rowName)) {
                return std::string();
            }
        }
        return isBlank(comment) ? std::string() : comment;
    }

    std::size_t rowsOfKeys(const std::vector<std::string>& texts) const
    {
        std::size_t count = 0;
        for (std::size_t r = firstRow; r < rowCount(); ++r) {
            count += keyTexts(r) == texts ? 1 : 0;
        }
        return count;
    }

    // "row KEYS", with its number among the rows of its keys where more than one has them; "row #N"
    // without key properties.
    std::string label(std::size_t row) const
    {
        if (keys == 0) {
            return "row #" + std::to_string(row - firstRow + 1);
        }
        const std::vector<std::string> texts = keyTexts(row);
        std::vector<std::string> shown;
        for (const std::string& text : texts) {
            shown.push_back(scrivix::compare::DiffLines::shownName(text));
        }
        std::string result = "row " + joined(shown, "|");
        if (rowsOfKeys(texts) > 1) {
            std::size_t occurrence = 0;
            for (std::size_t r = firstRow; r <= row; ++r) {
                occurrence += keyTexts(r) == texts ? 1 : 0;
            }
            result += " #" + std::to_string(occurrence);
        }
        return result;
    }

    // What a line of an added or removed row lists: the comment, the injected texts, the additional
    // pairs, those that are not empty.
    std::string values(std::size_t row) const
    {
        std::vector<std::string> items;
        const std::string comment = shownComment(row);
        if (!comment.empty()) {
            items.push_back("comment " + scrivix::compare::DiffLines::shownText(comment));
        }
        for (int j = 0; j < injected; ++j) {
            const std::string text = RandomPtfJob::stripped(cell(row, injectedStart + j));
            if (!text.empty()) {
                items.push_back(scrivix::compare::DiffLines::shownName(injectedName(j)) + " " +
                                scrivix::compare::DiffLines::shownText(text));
            }
        }
        for (int a = 0; a < additional; ++a) {
            const std::string text = cell(row, additionalStart + a);
            if (!text.empty()) {
                items.push_back(scrivix::compare::DiffLines::shownName(additionalName(a)) + " " +
                                scrivix::compare::DiffLines::shownText(text));
            }
        }
        return items.empty() ? std::string() : ": " + joined(items, ", ");
    }

    std::string prefix() const { return scrivix::compare::DiffLines::shownText(name) + ": "; }
};

namespace {

// A row of texts of length characters before the first part row.
void widen(Json& part, std::size_t length)
{
    Json row = Json::array();
    for (std::size_t c = 0; c < part["table"][0].size(); ++c) {
        row.push_back(std::string(length, 'w'));
    }
    const int firstRow = std::max(part.value("firstPartRow", 3), 3);
    part["table"].insert(part["table"].begin() + kFirstWrittenRow, std::move(row));
    part["firstPartRow"] = firstRow + 1;
}

}  // namespace

Json RandomPtfChanges::widened(Json job)
{
    if (job["partTable"].contains("logicalParts")) {
        for (Json& part : job["partTable"]["logicalParts"]) {
            widen(part, 40);
        }
    }
    return job;
}

const char* RandomPtfChanges::nameOf(Kind kind)
{
    const char* const names[kKinds] = {
        "widened",         "injected value",     "additional value",    "additional cleared", "comment",
        "row added",       "row removed",        "global value",        "global added",       "global removed",
        "template global", "default part added", "default part removed"};
    return names[static_cast<std::size_t>(kind)];
}

RandomPtfChanges::RandomPtfChanges(const Json& job, std::uint64_t seed)
    : state(seed * 0xD1B54A32D192ED03ULL + 7), original(job), changed(job)
{
    const Json& partTable = changed["partTable"];
    const std::size_t parts = partTable.contains("logicalParts") ? partTable["logicalParts"].size() : 0;
    for (std::size_t p = 0; p < parts; ++p) {
        touchedRows.emplace_back(partTable["logicalParts"][p]["table"].size(), false);
        touchedGlobals.emplace_back();
    }
    // The kinds of the job's blocks, each tried until the changes wanted are made or the tries run out.
    const bool defaultParts = !partTable.contains("logicalParts");
    const std::size_t first = defaultParts ? static_cast<std::size_t>(Kind::TemplateGlobal) : 0;
    const std::size_t kinds = defaultParts ? kKinds - first : static_cast<std::size_t>(Kind::TemplateGlobal);
    const std::size_t wanted = 1 + below(4);
    for (std::size_t tries = 0; tries < 20 && made.size() < wanted; ++tries) {
        const Kind kind = static_cast<Kind>(first + below(kinds));
        if (apply(kind)) {
            made.push_back(kind);
        }
    }
}

const Json& RandomPtfChanges::job() const { return changed; }

const std::vector<RandomPtfChanges::Kind>& RandomPtfChanges::kinds() const { return made; }

std::uint64_t RandomPtfChanges::next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::size_t RandomPtfChanges::below(std::size_t bound)
{
    return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound);
}

// No text of a generated job holds "n", "e" or "w", nor a mark: a token is new and shown as it is.
std::string RandomPtfChanges::token() { return "new" + std::to_string(++tokens); }

bool RandomPtfChanges::apply(Kind kind)
{
    Json& partTable = changed["partTable"];
    if (kind == Kind::TemplateGlobal || kind == Kind::DefaultPartAdded || kind == Kind::DefaultPartRemoved) {
        return !partTable.contains("logicalParts") && changeDefaultParts(kind);
    }
    if (!partTable.contains("logicalParts") || partTable["logicalParts"].empty()) {
        return false;
    }
    const std::size_t index = below(partTable["logicalParts"].size());
    if (kind == Kind::GlobalValue || kind == Kind::GlobalAdded || kind == Kind::GlobalRemoved) {
        return changeGlobals(kind, index);
    }
    return changeLogicalPart(kind, index);
}

std::string RandomPtfChanges::fileOf(std::size_t part) const
{
    const Json& partTable = changed["partTable"];
    return partTable.contains("file") ? partTable["file"].get<std::string>()
                                      : partTable["logicalParts"][part]["file"].get<std::string>();
}

void RandomPtfChanges::expect(const std::string& file, std::string line) { lines[file].push_back(std::move(line)); }

// Without header entries a block shows its separation character only around additional values,
// where one that ends with what it starts with cannot be told from that shorter one.
bool RandomPtfChanges::changeLogicalPart(Kind kind, std::size_t index)
{
    Json& part = changed["partTable"]["logicalParts"][index];
    const Layout layout(part);
    std::vector<bool>& touched = touchedRows[index];
    if (!layout.commentAlone() || (layout.keys == 0 && layout.injected == 0 && separationHasBorder())) {
        return false;
    }
    if (kind == Kind::Widened) {
        widen(part, 24 + below(24));
        touched.insert(touched.begin() + kFirstWrittenRow, true);
        return true;
    }
    if (layout.firstRow > layout.rowCount()) {
        return false;
    }
    // An untouched part row.
    std::vector<std::size_t> rows;
    for (std::size_t r = layout.firstRow; r < layout.rowCount(); ++r) {
        if (!touched[r]) {
            rows.push_back(r);
        }
    }
    const bool rowsByKeys = layout.keys > 0 && !layout.negativeKeys;
    if (kind == Kind::RowAdded) {
        if (!rowsByKeys) {
            return false;
        }
        const std::size_t at = layout.firstRow + below(layout.rowCount() - layout.firstRow + 1);
        Json row = Json::array();
        for (int c = 0; c < static_cast<int>(layout.width()); ++c) {
            const bool filled = c == 1 || layout.isKey(c) || layout.isInjected(c) || layout.isAdditional(c);
            row.push_back(filled && (layout.isKey(c) || below(3) > 0) ? token() : std::string());
        }
        part["table"].insert(part["table"].begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        touched.insert(touched.begin() + static_cast<std::ptrdiff_t>(at), true);
        const Layout after(part);
        expect(fileOf(index), after.prefix() + after.label(at) + " added" + after.values(at));
        return true;
    }
    if (rows.empty()) {
        return false;
    }
    const std::size_t row = rows[below(rows.size())];
    const std::string prefix = layout.prefix() + layout.label(row);
    switch (kind) {
    case Kind::RowRemoved: {
        if (!rowsByKeys || layout.rowsOfKeys(layout.keyTexts(row)) > 1) {
            return false;
        }
        expect(fileOf(index), prefix + " removed" + layout.values(row));
        part["table"].erase(row);
        touched.erase(touched.begin() + static_cast<std::ptrdiff_t>(row));
        return true;
    }
    case Kind::Comment: {
        const std::string comment = token();
        expect(fileOf(index), prefix + ": comment " + scrivix::compare::DiffLines::shownText(layout.shownComment(row)) +
                                  " -> " + comment);
        part["table"][row][1] = comment;
        break;
    }
    case Kind::InjectedValue: {
        if (layout.injected == 0) {
            return false;
        }
        const int j = static_cast<int>(below(static_cast<std::size_t>(layout.injected)));
        const int column = layout.injectedStart + j;
        const std::string name = layout.injectedName(j);
        if (layout.isKey(column) || layout.isAdditional(column) || !layout.uniqueName(name)) {
            return false;
        }
        const std::string value = token();
        expect(fileOf(index),
               prefix + ": " + scrivix::compare::DiffLines::shownName(name) + " " +
                   scrivix::compare::DiffLines::shownText(RandomPtfJob::stripped(layout.cell(row, column))) + " -> " +
                   value);
        part["table"][row][column] = value;
        break;
    }
    case Kind::AdditionalValue:
    case Kind::AdditionalCleared: {
        if (layout.additional == 0) {
            return false;
        }
        const int a = static_cast<int>(below(static_cast<std::size_t>(layout.additional)));
        const int column = layout.additionalStart + a;
        const std::string name = layout.additionalName(a);
        const std::string before = layout.cell(row, column);
        if (layout.isKey(column) || layout.isInjected(column) || !layout.uniqueName(name) ||
            (kind == Kind::AdditionalCleared && before.empty())) {
            return false;
        }
        const std::string value = kind == Kind::AdditionalCleared ? std::string() : token();
        expect(fileOf(index), prefix + ": " + scrivix::compare::DiffLines::shownName(name) + " " +
                                  scrivix::compare::DiffLines::shownText(before) + " -> " +
                                  scrivix::compare::DiffLines::shownText(value));
        part["table"][row][column] = value;
        break;
    }
    default:
        return false;
    }
    touched[row] = true;
    return true;
}

// A global property line parts its name from its value at the first assignment: only a name
// without one is read as it is.
bool RandomPtfChanges::changeGlobals(Kind kind, std::size_t index)
{
    Json& part = changed["partTable"]["logicalParts"][index];
    const Layout layout(part);
    if (kind == Kind::GlobalAdded) {
        if (!part.contains("globalProperties")) {
            part["globalProperties"] = Json::array();
        }
        const std::string name = token();
        const std::string value = token();
        part["globalProperties"].push_back(Json::array({name, value}));
        touchedGlobals[index].insert(name);
        expect(fileOf(index), layout.prefix() + "global " + name + " added: " + value);
        return true;
    }
    if (!part.contains("globalProperties") || part["globalProperties"].empty()) {
        return false;
    }
    Json& globals = part["globalProperties"];
    const std::size_t g = below(globals.size());
    const std::string name = globals[g][0].get<std::string>();
    const std::string value = globals[g][1].get<std::string>();
    const auto sameName = [&](const Json& entry) { return entry[0].get<std::string>() == name; };
    if (name.find(" = ") != std::string::npos || std::count_if(globals.begin(), globals.end(), sameName) != 1 ||
        touchedGlobals[index].count(name) > 0) {
        return false;
    }
    touchedGlobals[index].insert(name);
    const std::string prefix = layout.prefix() + "global " + scrivix::compare::DiffLines::shownName(name);
    if (kind == Kind::GlobalRemoved) {
        expect(fileOf(index), prefix + " removed: " + scrivix::compare::DiffLines::shownText(value));
        globals.erase(g);
        return true;
    }
    const std::string newValue = token();
    expect(fileOf(index), prefix + ": " + scrivix::compare::DiffLines::shownText(value) + " -> " + newValue);
    globals[g][1] = newValue;
    return true;
}

// Default part names in the shape of a heading row and rows, whose names keep their case. A
// separation character that ends with what it starts with ("''") cannot be told from that shorter
// one around a default block's name, which is all that shows it there: such files are left alone.
bool RandomPtfChanges::changeDefaultParts(Kind kind)
{
    Json& partTable = changed["partTable"];
    if (blockNames(changed).empty()) {
        return false;
    }
    if (separationHasBorder()) {
        return false;
    }
    Json& names = partTable["defaultPartNames"];
    const std::string file = partTable["file"].get<std::string>();
    if (kind != Kind::TemplateGlobal && names.size() < 2) {
        return false;
    }
    if (kind == Kind::DefaultPartAdded) {
        const std::string name = token();
        names.insert(names.begin() + static_cast<std::ptrdiff_t>(1 + below(names.size())),
                     Json::array({name, "extra"}));
        expect(file, name + ": default part added");
        addedDefaultParts.insert(name);
        return true;
    }
    if (kind == Kind::DefaultPartRemoved) {
        if (names.size() < 3) {
            return false;
        }
        const std::size_t n = 1 + below(names.size() - 1);
        const std::string name = names[n][0].get<std::string>();
        const auto sameName = [&](const Json& row) { return row[0].get<std::string>() == name; };
        if (std::count_if(names.begin() + 1, names.end(), sameName) != 1 || addedDefaultParts.count(name) > 0) {
            return false;
        }
        expect(file, scrivix::compare::DiffLines::shownText(name) + ": default part removed");
        names.erase(n);
        return true;
    }
    Json& properties = changed["templates"][kPropertyTemplate];
    std::vector<std::size_t> globals;
    for (std::size_t p = 0; p < properties.size(); ++p) {
        if (properties[p]["context"].get<std::string>() == kGlobalContext) {
            globals.push_back(p);
        }
    }
    if (globals.empty()) {
        return false;
    }
    Json& property = properties[globals[below(globals.size())]];
    const std::string name = property["name"].get<std::string>();
    const auto sameGlobal = [&](const Json& p) {
        return p["context"].get<std::string>() == kGlobalContext && p["name"].get<std::string>() == name;
    };
    if (name.find('=') != std::string::npos || std::count_if(properties.begin(), properties.end(), sameGlobal) != 1) {
        return false;
    }
    for (const std::vector<std::string>& change : templateChanges) {
        if (change[0] == name) {
            return false;
        }
    }
    const std::string value = token();
    templateChanges.push_back({name, property["value"].get<std::string>(), value});
    property["value"] = value;
    return true;
}

bool RandomPtfChanges::separationHasBorder() const
{
    const Json& globalData = changed.contains("globalData") ? changed["globalData"] : Json::object();
    return hasBorder(globalData.contains(kSeparationKey) ? globalData[kSeparationKey].get<std::string>()
                                                         : std::string("'"));
}

// A list of one name names its block in upper case; a longer one is a heading row and rows, each
// naming a block in its own case.
std::vector<std::string> RandomPtfChanges::blockNames(const Json& job)
{
    const Json& partTable = job["partTable"];
    std::vector<std::string> names;
    if (!partTable.contains("defaultPartNames") || !partTable["defaultPartNames"].is_array()) {
        return names;
    }
    const Json& list = partTable["defaultPartNames"];
    if (list.size() == 1) {
        std::string name = list[0].get<std::string>();
        for (char& c : name) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        names.push_back(name);
    }
    for (std::size_t n = 1; n < list.size(); ++n) {
        names.push_back(list[n][0].get<std::string>());
    }
    return names;
}

std::set<std::string> RandomPtfChanges::additionalNamesUsed(const Json& part) const
{
    const Layout layout(part);
    std::set<std::string> used;
    for (std::size_t r = layout.firstRow; r < layout.rowCount(); ++r) {
        for (int a = 0; a < layout.additional; ++a) {
            if (!layout.cell(r, layout.additionalStart + a).empty()) {
                used.insert(layout.additionalName(a));
            }
        }
    }
    return used;
}

// Beside the lines of each change: the additional property names that the part rows stop or
// start using, and a template's changes in every default part block that both files hold.
std::map<std::string, std::vector<std::string>> RandomPtfChanges::expectedLines() const
{
    std::map<std::string, std::vector<std::string>> all = lines;
    const Json& partTable = changed["partTable"];
    const std::size_t parts = partTable.contains("logicalParts") ? partTable["logicalParts"].size() : 0;
    for (std::size_t p = 0; p < parts; ++p) {
        const Json& part = partTable["logicalParts"][p];
        const std::set<std::string> before = additionalNamesUsed(original["partTable"]["logicalParts"][p]);
        const std::set<std::string> after = additionalNamesUsed(part);
        const std::string prefix = Layout(part).prefix() + "additional ";
        for (const std::string& name : after) {
            if (before.count(name) == 0) {
                all[fileOf(p)].push_back(prefix + scrivix::compare::DiffLines::shownName(name) + " added");
            }
        }
        for (const std::string& name : before) {
            if (after.count(name) == 0) {
                all[fileOf(p)].push_back(prefix + scrivix::compare::DiffLines::shownName(name) + " removed");
            }
        }
    }
    if (!templateChanges.empty()) {
        const std::vector<std::string> olderNames = blockNames(original);
        std::multiset<std::string> before(olderNames.begin(), olderNames.end());
        for (const std::string& name : blockNames(changed)) {
            const auto found = before.find(name);
            if (found == before.end()) {
                continue;
            }
            before.erase(found);
            for (const std::vector<std::string>& change : templateChanges) {
                all[partTable["file"].get<std::string>()].push_back(
                    scrivix::compare::DiffLines::shownText(name) + ": global " +
                    scrivix::compare::DiffLines::shownName(change[0]) + ": " +
                    scrivix::compare::DiffLines::shownText(change[1]) + " -> " + change[2]);
            }
        }
    }
    for (auto& [file, fileLines] : all) {
        std::sort(fileLines.begin(), fileLines.end());
    }
    return all;
}
