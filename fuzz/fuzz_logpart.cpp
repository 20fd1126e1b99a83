// Fuzz target: one logical-part block, from a part row table, ranges and settings decoded from the
// input (no JSON), written through the part-table writer into a scratch folder.
//
// Besides "no crash, no leak", it checks what holds by design for every input:
// - the file is the header line, the block and the end line, each followed by "\n", and nothing
//   else is left in the folder;
// - the block starts with "PART '<name>'\n" and ends with "\nEND_PART\n";
// - a comment cell is emptied exactly when it repeats the row's generated name;
// and where no text holds a line break: the block's lines are the PART line, one line per global
// property, the two separator lines around the header line, one line per part row, each starting
// with a blank (with a one-character separation character), and END_PART; and where the texts are
// plain enough to find the columns in the lines: the key entries of the header and of every part
// row end at the same places, the part rows' injected entries too, and the header's injected
// entries run two characters wider per column.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "LBListOb.h"
#include "LBNameValue.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "LDPtfWriter.h"
#include "LDUtil.h"

namespace {

const char* const kTarget = "fuzz_logpart";
const std::string kSeparatorLine =
    "{========================================================================================}";

// Settings as the host's global data may hold them; null leaves the key unset.
const char* const kSeparations[] = {nullptr, "'", "\"", "#", "", "<<", "\xC3\xA9", " ", "\n"};
const char* const kDelimiters[] = {nullptr, "|", ",", "", "::", "\t", "\xE2\x80\x96", "\n"};

// Plain words (letters, digits, "-", "."), and texts that the block treats specially.
const char* const kWords[] = {"VALUE", "TOL", "PN", "10K", "5%", "A", "b", "x1", "R-0001", "4.7K", "LONGERVALUE"};
const char* const kSpecial[] = {"O", "o",     "'q'",           "\"d\"",    "'", "\"", "''", "%s%n", "(~",
                                " ", "\t \t", "\xC2\xB1\x35%", "\xFF\xFE", "=", "|",  ":",  "a: b"};

std::string decodeText(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        return std::string();
    case 1:
    case 2:
        return in.PickValueInArray(kWords);
    case 3:
        return in.PickValueInArray(kSpecial);
    default:
        return in.ConsumeRandomLengthString(24);
    }
}

// A column number: mostly inside a small table, also around 150, negative and at the ends of int.
int decodeColumn(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 5:
        return in.ConsumeIntegralInRange<int>(140, 160);
    case 6: {
        const int anchors[] = {INT_MIN, INT_MIN + 1, -1000, -1, 1000, 65535, 1 << 24, INT_MAX - 2, INT_MAX};
        return in.PickValueInArray(anchors);
    }
    case 7:
        return in.ConsumeIntegral<int>();
    default:
        return in.ConsumeIntegralInRange<int>(-3, 12);
    }
}

struct Range {
    bool exists = false;
    int start = 0;
    int end = -1;

    // The columns the block visits: none when the range is absent or reversed.
    bool visits() const { return exists && start <= end; }
};

// Ranges overlap, reverse, go negative and lie beyond 150. A range holds at most 300 columns, so
// that a run stays short: the work of a block grows with the number of columns by design.
Range decodeRange(FuzzedDataProvider& in)
{
    Range range;
    range.exists = in.ConsumeBool();
    range.start = decodeColumn(in);
    if (in.ConsumeBool()) {
        range.end = static_cast<int>(static_cast<long long>(range.start) + in.ConsumeIntegralInRange<int>(-3, 8));
        if (static_cast<long long>(range.start) + 8 > INT_MAX && range.end < range.start - 3) {
            range.end = INT_MAX;  // no wrap-around past the largest int
        }
    } else {
        range.end = decodeColumn(in);
    }
    const long long span = static_cast<long long>(range.end) - range.start;
    if (span > 300) {
        range.end = static_cast<int>(range.start + span % 301);
    }
    return range;
}

int decodeFirstPartRow(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        const int anchors[] = {INT_MIN, -1, 0, INT_MAX};
        return in.PickValueInArray(anchors);
    }
    default:
        return in.ConsumeIntegralInRange<int>(-2, 14);
    }
}

std::string textOf(const LBString& text) { return std::string(text.getChar(), text.getByteLength()); }

std::string cellOf(const LBTableEx& table, unsigned int row, int column)
{
    LBString text;
    table.getCell(row, column, text);
    return textOf(text);
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

bool isPlainAscii(const std::string& text, const std::string& forbidden)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || forbidden.find(c) != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Offsets of every occurrence of delimiter in line from `from` up to `to`.
std::vector<std::size_t> offsetsOf(const std::string& line, const std::string& delimiter, std::size_t from,
                                   std::size_t to)
{
    std::vector<std::size_t> offsets;
    for (std::size_t at = line.find(delimiter, from); at != std::string::npos && at < to;
         at = line.find(delimiter, at + delimiter.size())) {
        offsets.push_back(at);
    }
    return offsets;
}

struct Input {
    std::string separation;  // as the writer uses it
    std::string delimiter;
    bool rawSettings = true;  // both settings free of line breaks
    std::string name;
    std::vector<std::pair<std::string, std::string>> globals;
    bool hasGlobals = false;
    Range keys;
    Range injected;
    Range additional;
    int firstPartRow = 3;
    std::vector<std::vector<std::string>> rows;  // as handed in, before the block runs
    bool anyLineBreak = false;
};

// ---------------------------------------------------------------------------------------------
// The input

// The separation character and the delimiter into the host's global data (unset, empty or one of
// the settings above); the texts the writer uses for them.
void decodeSettings(FuzzedDataProvider& in, Input& input)
{
    LDUtil::clearGlobalData();
    const char* separation = in.PickValueInArray(kSeparations);
    const char* delimiter = in.PickValueInArray(kDelimiters);
    if (separation != nullptr) {
        LDUtil::setGlobalData("ZNT/Import/Csv/PtfSeparationChar", separation);
    }
    if (delimiter != nullptr) {
        LDUtil::setGlobalData("ZNT/Import/Csv/PtfDelimiterChar", delimiter);
    }
    input.separation = separation == nullptr || *separation == '\0' ? "'" : separation;
    input.delimiter = delimiter == nullptr || *delimiter == '\0' ? "|" : delimiter;
    input.rawSettings =
        input.separation.find('\n') == std::string::npos && input.delimiter.find('\n') == std::string::npos;
}

// The part's name, its global properties (or none), its three ranges and its first part row.
void decodePart(FuzzedDataProvider& in, Input& input)
{
    input.name = decodeText(in);
    input.hasGlobals = in.ConsumeBool();
    if (input.hasGlobals) {
        const int count = in.ConsumeIntegralInRange<int>(0, 4);
        for (int i = 0; i < count; ++i) {
            std::string name = decodeText(in);
            std::string value = decodeText(in);
            input.globals.emplace_back(std::move(name), std::move(value));
        }
    }
    input.keys = decodeRange(in);
    input.injected = decodeRange(in);
    input.additional = decodeRange(in);
    input.firstPartRow = decodeFirstPartRow(in);
}

// Ragged rows, and a few cells far to the right.
void decodeRows(FuzzedDataProvider& in, Input& input)
{
    const int rowCount = in.ConsumeIntegralInRange<int>(0, 12);
    for (int r = 0; r < rowCount; ++r) {
        std::vector<std::string> row(static_cast<std::size_t>(in.ConsumeIntegralInRange<int>(0, 9)));
        for (std::string& cell : row) {
            cell = decodeText(in);
        }
        input.rows.push_back(std::move(row));
    }
    const int farCells = in.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < farCells && rowCount > 0; ++i) {
        const auto r = static_cast<std::size_t>(in.ConsumeIntegralInRange<int>(0, rowCount - 1));
        const auto c = static_cast<std::size_t>(in.ConsumeIntegralInRange<int>(10, 320));
        if (input.rows[r].size() <= c) {
            input.rows[r].resize(c + 1);
        }
        input.rows[r][c] = decodeText(in);
    }
}

// Comments of rows from row 3 on that repeat the row's generated name, in mixed case.
void decodeCommentsThatRepeatTheRowName(FuzzedDataProvider& in, Input& input)
{
    for (std::size_t r = 3; r < input.rows.size(); ++r) {
        if (!input.keys.visits() || !in.ConsumeBool()) {
            continue;
        }
        std::string name = input.name.c_str();
        name += "-";
        for (long long c = input.keys.start; c <= input.keys.end; ++c) {
            if (c != input.keys.start) {
                name += ",";
            }
            if (c >= 0 && static_cast<std::size_t>(c) < input.rows[r].size() && c != 1) {
                name += input.rows[r][static_cast<std::size_t>(c)].c_str();
            }
        }
        for (char& ch : name) {
            if (in.ConsumeBool() && ch >= 'a' && ch <= 'z') {
                ch = static_cast<char>(ch - 'a' + 'A');
            } else if (in.ConsumeBool() && ch >= 'A' && ch <= 'Z') {
                ch = static_cast<char>(ch - 'A' + 'a');
            }
        }
        if (input.rows[r].size() < 2) {
            input.rows[r].resize(2);
        }
        input.rows[r][1] = name;
    }
}

// Whether the part's name, a global property or a cell holds a line break.
bool anyTextHoldsALineBreak(const Input& input)
{
    const auto holds = [](const std::string& text) { return text.find('\n') != std::string::npos; };
    if (holds(input.name)) {
        return true;
    }
    for (const auto& [name, value] : input.globals) {
        if (holds(name) || holds(value)) {
            return true;
        }
    }
    for (const auto& row : input.rows) {
        for (const std::string& cell : row) {
            if (holds(cell)) {
                return true;
            }
        }
    }
    return false;
}

Input decodeInput(FuzzedDataProvider& in)
{
    Input input;
    decodeSettings(in, input);
    decodePart(in, input);
    decodeRows(in, input);
    decodeCommentsThatRepeatTheRowName(in, input);
    input.anyLineBreak = anyTextHoldsALineBreak(input);
    return input;
}

// The host's logical part of the input.
LDPtfLogPart* makeLogPart(const Input& input)
{
    auto* part = new LDPtfLogPart(input.name.c_str());
    auto* table = new LBTableEx();
    for (const auto& row : input.rows) {
        table->addRow(std::vector<std::string>(row));
    }
    part->setPartRowTable(table);
    if (input.hasGlobals) {
        auto* globals = new LBListOb(true, false, false);
        for (const auto& [name, value] : input.globals) {
            globals->add(new LBNameValue(name.c_str(), value.c_str()));
        }
        part->setGlobalPropList(globals);
    }
    if (input.keys.exists) {
        part->setKeyPropRange(input.keys.start, input.keys.end);
    }
    if (input.injected.exists) {
        part->setInjectedPropRange(input.injected.start, input.injected.end);
    }
    if (input.additional.exists) {
        part->setAddPropRange(input.additional.start, input.additional.end);
    }
    part->setPartRowStartId(input.firstPartRow);
    return part;
}

// ---------------------------------------------------------------------------------------------
// The file

// The writer takes the scratch file as its target and writes it without a message.
void checkWriterWritesCleanly(LDPtfWriter& writer, const std::string& path)
{
    LBString target(path.c_str());
    LBStatus status;
    if (!writer.init(&target, true, &status) || status.isFailed()) {
        propertyFailed(kTarget, "init refused the scratch file");
    }
    writer.writePtfFile(&status);
    if (status.isFailed() || status.getMessageCount() != 0) {
        propertyFailed(kTarget, "writePtfFile reported a failure");
    }
}

// The writer's lines are the header line, the one block and the end line, and the file is they, each
// followed by "\n"; gives the lines.
std::vector<std::string> checkFileIsTheLines(LDPtfWriter& writer, const std::string& path)
{
    LBListString* lines = writer.getPtfStrList();
    if (lines->getSize() != 3) {
        propertyFailed(kTarget, "expected the header, one block and the end line, got " +
                                    std::to_string(lines->getSize()) + " entries");
    }
    const std::vector<std::string> texts = {textOf(*lines->getAt(0)), textOf(*lines->getAt(1)),
                                            textOf(*lines->getAt(2))};
    if (readWholeFile(path) != texts[0] + "\n" + texts[1] + "\n" + texts[2] + "\n") {
        propertyFailed(kTarget, "the file is not the generated lines, each followed by \"\\n\"");
    }
    if (texts[0] != "FILE_TYPE = MULTI_PHYS_TABLE;\n" || texts[2] != "END.\n") {
        propertyFailed(kTarget, "the file does not start with the header line and end with \"END.\\n\"");
    }
    return texts;
}

void checkNothingElseInTheFolder()
{
    if (FuzzScratch::contents() != std::vector<std::string>{"part.ptf"}) {
        propertyFailed(kTarget, "the scratch folder holds more than the part table file");
    }
}

// ---------------------------------------------------------------------------------------------
// The block

// Each entry's place can be found only when no text holds the characters that frame it. A negative
// key column has no width to pad to, so the key columns must start at 0 or later.
bool entriesCanBeFound(const Input& input)
{
    if (input.separation.size() != 1 || input.delimiter.size() != 1 || !input.keys.visits() || input.keys.start < 0) {
        return false;
    }
    const std::string framing = input.separation + input.delimiter + "=:";
    if (!isPlainAscii(input.name, framing)) {
        return false;
    }
    for (const auto& row : input.rows) {
        for (const std::string& cell : row) {
            if (!isPlainAscii(cell, framing)) {
                return false;
            }
        }
    }
    return true;
}

// Where the header line's entries end: the key section ends at the first " = " (no text holds "="),
// the injected section at ";".
struct HeaderEntries {
    std::size_t keysEnd = 0;
    std::vector<std::size_t> keyDelimiters;
    std::vector<std::size_t> injectedDelimiters;
};

// The header line holds one delimiter fewer than columns in each section.
HeaderEntries checkHeaderEntries(const Input& input, const std::string& header)
{
    const bool injectedEntries = input.injected.visits();
    const std::size_t keyCount = static_cast<std::size_t>(input.keys.end - input.keys.start) + 1;
    HeaderEntries entries;
    entries.keysEnd = injectedEntries ? header.find(" = ") : header.size() - 1;
    if (entries.keysEnd == std::string::npos) {
        propertyFailed(kTarget, "header line without \" = \" although injected columns exist: " + header);
    }
    entries.keyDelimiters = offsetsOf(header, input.delimiter, 0, entries.keysEnd);
    if (entries.keyDelimiters.size() != keyCount - 1) {
        propertyFailed(kTarget, "header line has " + std::to_string(entries.keyDelimiters.size()) +
                                    " key delimiters for " + std::to_string(keyCount) + " key columns: " + header);
    }
    if (injectedEntries) {
        const std::size_t injectedCount = static_cast<std::size_t>(input.injected.end - input.injected.start) + 1;
        entries.injectedDelimiters = offsetsOf(header, input.delimiter, entries.keysEnd, header.size());
        if (entries.injectedDelimiters.size() != injectedCount - 1) {
            propertyFailed(kTarget, "header line has the wrong number of injected delimiters: " + header);
        }
    }
    return entries;
}

// A part row's key section ends where the header's does (at " = " when there are injected entries,
// else at ": " or the line's end), its key entries at the same places.
void checkKeyEntriesAlign(const Input& input, const HeaderEntries& headerEntries, const std::string& header,
                          const std::string& line)
{
    const bool injectedEntries = input.injected.visits();
    const std::size_t keysEnd = injectedEntries ? line.find(" = ") : std::string::npos;
    if (injectedEntries && keysEnd != headerEntries.keysEnd) {
        propertyFailed(kTarget, "\" = \" of a part row at " + std::to_string(keysEnd) + ", of the header at " +
                                    std::to_string(headerEntries.keysEnd) + ":\n" + header + "\n" + line);
    }
    const std::size_t keyLimit = injectedEntries ? keysEnd : line.find(": ");
    if (offsetsOf(line, input.delimiter, 0, keyLimit) != headerEntries.keyDelimiters) {
        propertyFailed(kTarget,
                       "key entries of a part row and of the header end at different places:\n" + header + "\n" + line);
    }
}

// Where a part row's injected entries end: the section runs from " = " to ": " or the line's end.
struct InjectedEntries {
    std::vector<std::size_t> delimiters;
    std::size_t end = 0;
};

InjectedEntries injectedEntriesOf(const Input& input, const std::string& line)
{
    const std::size_t keysEnd = line.find(" = ");
    const std::size_t additional = line.find(": ", keysEnd);
    return InjectedEntries{offsetsOf(line, input.delimiter, keysEnd, additional),
                           additional == std::string::npos ? line.size() : additional};
}

// The first part row holds one injected delimiter fewer than columns, and the header's injected
// entries run two characters wider per column than its own.
void checkHeaderInjectedEntriesAreWider(const Input& input, const HeaderEntries& headerEntries,
                                        const std::string& header, const std::string& line,
                                        const InjectedEntries& entries)
{
    const std::size_t injectedCount = static_cast<std::size_t>(input.injected.end - input.injected.start) + 1;
    if (entries.delimiters.size() != injectedCount - 1) {
        propertyFailed(kTarget, "part row has the wrong number of injected delimiters: " + line);
    }
    // A negative column has no width to pad to, so only columns from 0 on are widened alike.
    const bool widened = input.injected.start >= 0;
    for (std::size_t j = 0; widened && j < entries.delimiters.size(); ++j) {
        if (headerEntries.injectedDelimiters[j] != entries.delimiters[j] + 2 * (j + 1)) {
            propertyFailed(kTarget, "header injected entry " + std::to_string(j) +
                                        " is not two characters wider per column than the part row's:\n" + header +
                                        "\n" + line);
        }
    }
    if (widened && header.size() - 1 != entries.end + 2 * injectedCount) {
        propertyFailed(kTarget, "header injected section does not end two characters per column after the "
                                "part rows':\n" +
                                    header + "\n" + line);
    }
}

// Rows 1 and 2 never widen a key column and the comment of row 0 is not measured, so only the part
// rows from row 3 on are sure to fit their columns; allPartRows[i] is row firstRow + i. Their key
// entries end where the header's do, and their injected entries where the first one's do.
void checkAlignment(const Input& input, const std::string& header, const std::vector<std::string>& allPartRows,
                    long long firstRow)
{
    const std::size_t skipped = firstRow >= 3 ? 0 : static_cast<std::size_t>(3 - firstRow);
    const std::vector<std::string> partRows(
        allPartRows.begin() + static_cast<std::ptrdiff_t>(std::min(skipped, allPartRows.size())), allPartRows.end());
    if (!entriesCanBeFound(input)) {
        return;
    }
    const HeaderEntries headerEntries = checkHeaderEntries(input, header);
    InjectedEntries firstRowEntries;
    for (std::size_t i = 0; i < partRows.size(); ++i) {
        const std::string& line = partRows[i];
        checkKeyEntriesAlign(input, headerEntries, header, line);
        if (!input.injected.visits()) {
            continue;
        }
        const InjectedEntries entries = injectedEntriesOf(input, line);
        if (i == 0) {
            firstRowEntries = entries;
            checkHeaderInjectedEntriesAreWider(input, headerEntries, header, line, entries);
        } else if (entries.delimiters != firstRowEntries.delimiters || entries.end != firstRowEntries.end) {
            propertyFailed(kTarget,
                           "injected entries of two part rows end at different places:\n" + partRows[0] + "\n" + line);
        }
    }
}

// The block starts with "PART '<name>'\n" and ends with "\nEND_PART\n".
void checkBlockFrame(const Input& input, const std::string& block)
{
    const std::string head = "PART '" + std::string(input.name.c_str()) + "'\n";
    if (block.compare(0, head.size(), head) != 0) {
        propertyFailed(kTarget, "block does not start with \"PART '\", the name and \"'\\n\": " + block.substr(0, 80));
    }
    const std::string end = "\nEND_PART\n";
    if (block.size() < head.size() + end.size() || block.compare(block.size() - end.size(), end.size(), end) != 0) {
        propertyFailed(kTarget, "block does not end with \"\\nEND_PART\\n\"");
    }
}

// The first part row as the block reads it. Rows are compared unsigned: a negative first part row
// lies past the last row, and the block has no part rows.
long long firstRowOf(const Input& input) { return static_cast<unsigned int>(input.firstPartRow); }

std::size_t partRowCountOf(const Input& input)
{
    const long long lastRow = input.rows.empty() ? 0 : static_cast<long long>(input.rows.size()) - 1;
    const long long firstRow = firstRowOf(input);
    return firstRow > lastRow ? 0 : static_cast<std::size_t>(lastRow - firstRow + 1);
}

// One line per global property: "<name> = <value> ".
void checkGlobalPropertyLines(const Input& input, const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < input.globals.size(); ++i) {
        const std::string expected =
            std::string(input.globals[i].first.c_str()) + " = " + std::string(input.globals[i].second.c_str()) + " ";
        if (lines[1 + i] != expected) {
            propertyFailed(kTarget, "global property line " + std::to_string(i) + " is \"" + lines[1 + i] + "\"");
        }
    }
}

// An empty line and the two separator lines frame the header line, which runs from ":" to ";".
void checkHeaderFrame(const std::vector<std::string>& lines, std::size_t at, const std::string& block)
{
    if (!lines[at].empty() || lines[at + 1] != kSeparatorLine || lines[at + 3] != kSeparatorLine) {
        propertyFailed(kTarget, "the header line is not framed by an empty line and two separator lines:\n" + block);
    }
    const std::string& header = lines[at + 2];
    if (header.empty() || header.front() != ':' || header.back() != ';') {
        propertyFailed(kTarget, "header line does not run from \":\" to \";\": " + header);
    }
}

// Every part row line starts with a blank, then with the separation text when there are key entries.
void checkPartRowLines(const Input& input, const std::vector<std::string>& partRows)
{
    for (const std::string& row : partRows) {
        if (row.empty() || row.front() != ' ') {
            propertyFailed(kTarget, "part row line does not start with a blank: \"" + row + "\"");
        }
        if (input.keys.visits() && row.compare(1, input.separation.size(), input.separation) != 0) {
            propertyFailed(kTarget, "part row's first key entry does not open with the separation text: " + row);
        }
    }
}

// Where no text holds a line break: the block's lines are the PART line, the global property lines,
// the framed header line, one line per part row, an empty line and END_PART, with the part rows'
// entries aligned on the header's.
void checkBlockLines(const Input& input, const std::string& block)
{
    const std::vector<std::string> lines = splitLines(block);
    const std::size_t globals = input.hasGlobals ? input.globals.size() : 0;
    const std::size_t partRowCount = partRowCountOf(input);
    // PART line, globals, empty line, separator, header, separator, part rows, empty line, END_PART,
    // and the empty text after the last "\n".
    const std::size_t expectedLines = 1 + globals + 1 + 1 + 1 + 1 + partRowCount + 1 + 1 + 1;
    if (lines.size() != expectedLines) {
        propertyFailed(kTarget, "block has " + std::to_string(lines.size()) + " lines, expected " +
                                    std::to_string(expectedLines) + ":\n" + block);
    }
    if (input.hasGlobals) {
        checkGlobalPropertyLines(input, lines);
    }
    const std::size_t at = 1 + globals;
    checkHeaderFrame(lines, at, block);
    const std::string& header = lines[at + 2];
    const std::size_t firstPartRowLine = at + 4;
    const std::vector<std::string> partRows(lines.begin() + static_cast<std::ptrdiff_t>(firstPartRowLine),
                                            lines.begin() +
                                                static_cast<std::ptrdiff_t>(firstPartRowLine + partRowCount));
    checkPartRowLines(input, partRows);
    if (!lines[firstPartRowLine + partRowCount].empty() || lines[firstPartRowLine + partRowCount + 1] != "END_PART") {
        propertyFailed(kTarget, "the part rows are not followed by an empty line and END_PART:\n" + block);
    }
    checkAlignment(input, header, partRows, firstRowOf(input));
}

void checkBlock(const Input& input, const std::string& block)
{
    checkBlockFrame(input, block);
    if (!input.anyLineBreak && input.rawSettings) {
        checkBlockLines(input, block);
    }
}

// A comment cell is emptied exactly when it equals, ignoring case, the row's generated name: the
// part name, "-" and the row's key values joined by ",".
void checkComments(const Input& input, const LBTableEx& table)
{
    for (std::size_t r = 3; r < input.rows.size(); ++r) {
        // A cell's text ends at its first NUL byte.
        const std::string stored = input.rows[r].size() > 1 ? input.rows[r][1] : std::string();
        const std::string before = stored.substr(0, stored.find('\0'));
        const std::string after = cellOf(table, static_cast<unsigned int>(r), 1);
        bool repeatsName = false;
        if (input.keys.visits()) {
            LBString rowName(input.name.c_str());
            rowName.append("-");
            for (long long c = input.keys.start; c <= input.keys.end; ++c) {
                if (c != input.keys.start) {
                    rowName.append(",");
                }
                const auto column = static_cast<int>(c);
                const auto& row = input.rows[r];
                if (column >= 0 && static_cast<std::size_t>(column) < row.size()) {
                    rowName.append(row[static_cast<std::size_t>(column)].c_str());
                }
            }
            const LBString comment(before.data(), before.size());
            repeatsName = comment.compareNoCase(&rowName, false) == 0;
        }
        const std::string expected = repeatsName ? std::string() : before;
        if (after != expected) {
            propertyFailed(kTarget, "comment of row " + std::to_string(r) + " was \"" + before + "\", is \"" + after +
                                        "\", expected \"" + expected + "\"");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const Input input = decodeInput(in);
    LDPtfLogPart* part = makeLogPart(input);
    LBListOb parts(true, false, false);
    parts.add(part);

    const std::string path = FuzzScratch::folder() + "/part.ptf";
    LDPtfWriter writer(&parts, nullptr);
    checkWriterWritesCleanly(writer, path);
    const std::vector<std::string> lines = checkFileIsTheLines(writer, path);
    checkNothingElseInTheFolder();
    checkBlock(input, lines[1]);
    checkComments(input, *part->getPartRowTable());
    return 0;
}
