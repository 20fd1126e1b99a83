#include "RandomPtfJob.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

struct MarkPair {
    const char* separation;
    const char* delimiter;
};

// The writer's defaults most often, then others: several characters, UTF-8, a separation character
// that starts with what it ends with, delimiters with blanks, and one that is a blank.
const MarkPair markPairs[] = {
    {"'", "|"},
    {"'", "|"},
    {"'", "|"},
    {"\"", ";"},
    {"#", "||"},
    {"\xC2\xAB", "\xC2\xBB"},
    {"<#>", " | "},
    {"\xC2\xA7\xC2\xA7", "\xC2\xA6"},
    {"''", "|"},
    {"~", " "},
    {"\xE2\x82\xAC", "\xE2\x86\x92"},
    {"'", ", "},
};

const char* const characters[] = {"a",           "b",
                                  "c",           "X",
                                  "Y",           "Z",
                                  "0",           "1",
                                  "9",           " ",
                                  " ",           "-",
                                  "_",           ".",
                                  ",",           ":",
                                  ";",           "(",
                                  ")",           "=",
                                  "~",           "%",
                                  "/",           "+",
                                  "'",           "\"",
                                  "|",           "#",
                                  "<",           ">",
                                  "\xCE\xA9",    "\xC2\xB5",
                                  "\xC3\xBC",    "\xE4\xB8\xAD",
                                  "\xE2\x82\xAC"};

const char* const syntaxPieces[] = {") : ", " = ", "(~", ") ", ", ", ": ", " (~", "(OPT)", "(OPT=", ")  = ", "  "};

}  // namespace

RandomPtfJob::RandomPtfJob(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 1)
{
    chooseMarks();
    made = nlohmann::ordered_json::object();
    if (separation != "'" || chance(1)) {
        made["globalData"]["ZNT/Import/Csv/PtfSeparationChar"] = separation;
    }
    if (delimiter != "|" || chance(1)) {
        made["globalData"]["ZNT/Import/Csv/PtfDelimiterChar"] = delimiter;
    }
    nlohmann::ordered_json partTable = nlohmann::ordered_json::object();
    if (chance(1)) {
        addDefaultParts(made, partTable);
    } else {
        addLogicalParts(partTable);
    }
    made["partTable"] = partTable;
}

const nlohmann::ordered_json& RandomPtfJob::job() const { return made; }

const std::vector<std::string>& RandomPtfJob::files() const { return written; }

const RandomPtfJob::Marked& RandomPtfJob::markedTexts() const { return marked; }

std::string RandomPtfJob::summary() const
{
    return "separation \"" + separation + "\", delimiter \"" + delimiter + "\"" + (perName ? ", per name" : "");
}

std::uint64_t RandomPtfJob::next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::size_t RandomPtfJob::below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound); }

bool RandomPtfJob::chance(std::size_t inSix) { return below(6) < inSix; }

// The texts use no character of either mark, so that none holds one.
void RandomPtfJob::chooseMarks()
{
    const MarkPair& pair = markPairs[below(sizeof markPairs / sizeof markPairs[0])];
    separation = pair.separation;
    delimiter = pair.delimiter;
    const auto holdsNoMark = [this](const std::string& piece) {
        for (const char c : piece) {
            if (separation.find(c) != std::string::npos || delimiter.find(c) != std::string::npos) {
                return false;
            }
        }
        return true;
    };
    for (const char* c : characters) {
        if (holdsNoMark(c)) {
            alphabet.push_back(c);
        }
    }
    for (const char* piece : syntaxPieces) {
        if (holdsNoMark(piece)) {
            syntax.push_back(piece);
        }
    }
}

// Now and then with pieces of the file's own syntax inside, which a reader must not take for it.
std::string RandomPtfJob::text(std::size_t longest)
{
    std::string result;
    const std::size_t length = below(longest + 1);
    for (std::size_t i = 0; i < length; ++i) {
        if (!syntax.empty() && below(8) == 0) {
            result += syntax[below(syntax.size())];
        } else {
            result += alphabet[below(alphabet.size())];
        }
    }
    return result;
}

// A text that holds the separation character or the delimiter now and then among its characters:
// for the texts that a part row does not enclose, its comment and its last value.
std::string RandomPtfJob::markedText(std::size_t longest)
{
    std::string result;
    const std::size_t length = 1 + below(longest);
    for (std::size_t i = 0; i < length; ++i) {
        switch (below(5)) {
        case 0:
            result += separation;
            break;
        case 1:
            result += delimiter;
            break;
        default:
            result += alphabet[below(alphabet.size())];
            break;
        }
    }
    if (result.find(separation) == std::string::npos && result.find(delimiter) == std::string::npos) {
        result += separation;
    }
    return result;
}

// A key or injected cell: a text, sometimes in quotes that the writer strips, of those quote
// characters that neither mark holds (the cell may show elsewhere as it is stored).
std::string RandomPtfJob::cell(std::size_t longest)
{
    const std::string value = text(longest);
    const bool apostrophe = std::find(alphabet.begin(), alphabet.end(), "'") != alphabet.end();
    const bool quote = std::find(alphabet.begin(), alphabet.end(), "\"") != alphabet.end();
    switch (below(8)) {
    case 0:
        return apostrophe ? "'" + value + "'" : value;
    case 1:
        return quote ? "\"" + value + "\"" : value;
    case 2:
        return apostrophe && quote ? "'\"" + value + "\"'" : value;
    default:
        return value;
    }
}

std::string RandomPtfJob::stripped(std::string value)
{
    for (const char quote : {'\'', '"'}) {
        if (value.size() >= 2 && value.front() == quote && value.back() == quote) {
            value = value.substr(1, value.size() - 2);
        }
    }
    return value;
}

std::string RandomPtfJob::mixedCase(std::string value)
{
    for (char& c : value) {
        if (c >= 'a' && c <= 'z' && chance(3)) {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z' && chance(3)) {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return value;
}

void RandomPtfJob::addLogicalParts(nlohmann::ordered_json& partTable)
{
    perName = chance(2);
    const std::size_t parts = 1 + below(3);
    partTable["logicalParts"] = nlohmann::ordered_json::array();
    std::set<std::string> files;
    for (std::size_t p = 0; p < parts; ++p) {
        const std::string file = perName ? std::string(chance(3) ? "a.ptf" : "b.ptf") : std::string();
        partTable["logicalParts"].push_back(logicalPart(file));
        if (perName) {
            files.insert(file);
        }
    }
    if (perName) {
        written.assign(files.begin(), files.end());
    } else {
        partTable["file"] = "all.ptf";
        written.push_back("all.ptf");
    }
    partTable["overwrite"] = true;
}

// Columns: the key, injected and additional ranges one after the other, with gaps between them, or
// overlapping anywhere from column 0 on; now and then the key range in negative columns.
nlohmann::ordered_json RandomPtfJob::logicalPart(const std::string& file)
{
    nlohmann::ordered_json part;
    const std::string name = text(8) + "P";
    part["name"] = name;
    if (!file.empty()) {
        part["file"] = file;
    }
    if (chance(4)) {
        part["globalProperties"] = nlohmann::ordered_json::array();
        for (std::size_t g = below(4); g > 0; --g) {
            part["globalProperties"].push_back({text(6), text(8)});
        }
    }
    const int keys = static_cast<int>(below(5));
    const int injected = static_cast<int>(below(5));
    const int additional = static_cast<int>(below(4));
    int keyStart = 2;
    int injectedStart = keyStart + keys;
    int additionalStart = injectedStart + injected;
    const std::size_t layout = below(6);
    if (layout == 1 || layout == 2) {
        keyStart = 2 + static_cast<int>(below(3));
        injectedStart = keyStart + keys + static_cast<int>(below(3));
        additionalStart = injectedStart + injected + static_cast<int>(below(3));
    } else if (layout == 3 || layout == 4) {
        keyStart = static_cast<int>(below(5));
        injectedStart = keyStart + static_cast<int>(below(static_cast<std::size_t>(keys) + 1));
        additionalStart = 1 + static_cast<int>(below(7));
    }
    const bool negativeKeys = layout == 5 && keys > 0;
    if (negativeKeys) {
        part["keyColumns"] = {-keys, -1};
    } else if (keys > 0) {
        part["keyColumns"] = {keyStart, keyStart + keys - 1};
    } else if (chance(1)) {
        part["keyColumns"] = {5, 4};
    }
    if (injected > 0) {
        part["injectedColumns"] = {injectedStart, injectedStart + injected - 1};
    }
    if (additional > 0) {
        part["additionalColumns"] = {additionalStart, additionalStart + additional - 1};
    }
    // Overlapping ranges get a part row: in a table without one, an injected column's rows 1 and 2
    // alone may widen a key column that overlaps it, to a width that the reader's layout, whose
    // ranges never overlap, cannot give (test_ToolRead has that case on its own).
    const bool overlapping = layout == 3 || layout == 4;
    const std::size_t partRows = overlapping ? 1 + below(6) : below(7);
    const std::size_t hiddenRows = chance(2) ? 1 + below(3) : 0;
    const int firstPartRow = 3 + static_cast<int>(hiddenRows) + (chance(1) ? static_cast<int>(partRows) + 1 : 0);
    part["firstPartRow"] = firstPartRow;

    const int width = std::max({keyStart + keys, injectedStart + injected, additionalStart + additional, 2});
    const auto inKeyOrInjected = [&](int c) {
        return (!negativeKeys && c >= keyStart && c < keyStart + keys) ||
               (c >= injectedStart && c < injectedStart + injected);
    };
    // The comment and the last additional value may hold the marks where no other range takes
    // their column.
    const bool commentMayHoldMarks = !inKeyOrInjected(1) && !(1 >= additionalStart && 1 < additionalStart + additional);
    const int lastAdditional = additionalStart + additional - 1;
    const bool lastValueMayHoldMarks = additional > 0 && lastAdditional != 1 && !inKeyOrInjected(lastAdditional);
    std::vector<std::vector<std::string>> rows(3 + hiddenRows + partRows, std::vector<std::string>(width));
    for (int c = 0; c < width; ++c) {
        rows[0][c] = below(4) == 0 ? text(16) : cell(6);
        rows[1][c] = chance(2) ? cell(chance(1) ? 24 : 4) : std::string();
        const char* const marks[] = {"O", "o", "", "", "x", "OO"};
        rows[2][c] = marks[below(6)];
    }
    for (std::size_t r = 3; r < rows.size(); ++r) {
        for (int c = 0; c < width; ++c) {
            const bool additionalColumn = c >= additionalStart && c < additionalStart + additional;
            rows[r][c] = additionalColumn && chance(3) ? std::string() : cell(chance(1) ? 14 : 5);
        }
        if (lastValueMayHoldMarks && chance(2)) {
            rows[r][lastAdditional] = markedText(12);
            ++marked.lastValues;
        }
        // The generated row name, which the writer clears from the comment; and the same of the
        // key texts as the line shows them, which the writer keeps when a key cell had quotes.
        std::string rowName;
        std::string shownRowName;
        for (int k = 0; k < keys; ++k) {
            const std::string key = negativeKeys ? std::string() : rows[r][keyStart + k];
            rowName += (k == 0 ? name + "-" : ",") + key;
            shownRowName += (k == 0 ? name + "-" : ",") + stripped(key);
        }
        switch (below(7)) {
        case 0:
            rows[r][1] = mixedCase(rowName);
            break;
        case 6:
            rows[r][1] = mixedCase(shownRowName);
            break;
        case 1:
            rows[r][1] = "   ";
            break;
        case 2:
            if (commentMayHoldMarks && chance(3)) {
                rows[r][1] = markedText(10);
                ++marked.comments;
            } else {
                rows[r][1] = text(10);
            }
            break;
        case 3:
            rows[r][1] = std::string();
            break;
        default:
            break;  // whatever the columns put there
        }
    }
    part["table"] = rows;
    return part;
}

void RandomPtfJob::addDefaultParts(nlohmann::ordered_json& job, nlohmann::ordered_json& partTable)
{
    nlohmann::ordered_json properties = nlohmann::ordered_json::array();
    const char* const contexts[] = {"0", "1", "2", "3", "7", ""};
    for (std::size_t p = below(7); p > 0; --p) {
        properties.push_back(
            {{"name", text(8)}, {"value", chance(3) ? text(6) : std::string()}, {"context", contexts[below(6)]}});
    }
    job["templates"]["ZNT/Ptf/PtfProperty"] = properties;
    partTable["file"] = "defaults.ptf";
    partTable["overwrite"] = true;
    switch (below(3)) {
    case 0:
        partTable["defaultPartNames"] = {text(6) + "n"};
        break;
    case 1: {
        nlohmann::ordered_json names = nlohmann::ordered_json::array({nlohmann::ordered_json::array({"NAME"})});
        for (std::size_t n = 1 + below(3); n > 0; --n) {
            names.push_back(nlohmann::ordered_json::array({text(6), "extra"}));
        }
        partTable["defaultPartNames"] = names;
        break;
    }
    default:
        partTable["defaultPartNames"] = nlohmann::ordered_json::array();
        break;
    }
    written.push_back("defaults.ptf");
}
