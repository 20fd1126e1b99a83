/*
 * Turns the default part blocks that the frame has marked out into the model's list of blocks and
 * its one property template. Each block gives its part line to the list; the first block alone is
 * then parsed for properties, and later blocks are only compared with it line by line. Text of an
 * unexpected shape does not stop the reading: it is noted in the caller's problem list with its
 * line and byte, and what could be read is kept. Header parsing runs from the outside in, from the
 * line's ends to its two sections, then to their entries.
 */
#include "DefaultPartBlockReader.h"

#include "PtfLineCursor.h"
#include "PtfLines.h"
#include "PtfSyntax.h"
#include "TextEnds.h"

namespace scrivix::ptf {

namespace {

constexpr std::string_view kPartLineOpen = PtfSyntax::kPartLineOpen;
constexpr std::string_view kGlobalAssign = PtfSyntax::kDefaultGlobalAssign;
constexpr std::string_view kHeaderOpen = PtfSyntax::kHeaderOpen;
constexpr std::string_view kHeaderClose = PtfSyntax::kHeaderClose;
constexpr std::string_view kDefaultHeaderClose = PtfSyntax::kDefaultHeaderClose;
// What stands between the sections and the close of the line that every header line has.
constexpr std::string_view kBeforeHeaderClose = kDefaultHeaderClose.substr(0, kDefaultHeaderClose.size() - 1);
constexpr std::string_view kInjectedOpen = PtfSyntax::kInjectedOpen;
constexpr std::string_view kEntryGap = PtfSyntax::kDefaultEntryGap;

using base::endsWith;

}  // namespace

// Keeps references to all three arguments and copies none, so they must outlive the reader. Notes
// are appended to the caller's list after whatever it already holds.
DefaultPartBlockReader::DefaultPartBlockReader(const PtfLines& lines, const PtfModel::Marks& marks,
                                               std::vector<PtfModel::Problem>& problems)
    : lines(lines), marks(marks), problems(problems)
{
}

// Appends to the model's blocks without clearing them. With no blocks the loop does not run and
// the template stays as the model had it.
void DefaultPartBlockReader::read(const std::vector<PtfFrame::Block>& blocks, PtfModel& model)
{
    for (const PtfFrame::Block& block : blocks) {
        model.defaultBlocks.push_back(readPartLine(block.partLine));
        // The closing line is looked for at rowsEnd; where that line holds anything else, the line
        // after it is taken as the end.
        model.defaultBlocks.back().endLine =
            lines.trimmed(block.rowsEnd) == PtfSyntax::kEndPart ? block.rowsEnd : block.rowsEnd + 1;
        // The first block is told by its address, so the loop variable has to stay a reference: a
        // copy would never match, and no template would be read.
        if (&block == &blocks.front()) {
            model.propertyTemplate = readTemplate(block);
        } else if (!sameBody(block, blocks.front())) {
            model.defaultBlocks.back().fromTemplate = false;
            // The note points at the line below the part line, where the properties start, not at
            // the first line that differs.
            note(block.partLine + 1, 0,
                 "the block's properties differ from the first default part block's: one property template "
                 "writes every default part block of a file, and this block is kept as the file holds it under "
                 "blocks/ in the job's folder");
        }
    }
}

PtfModel::DefaultBlock DefaultPartBlockReader::readPartLine(std::size_t index)
{
    const std::string_view line = lines.trimmed(index);
    if (line.size() != lines.at(index).size()) {
        note(index, line.size(), "blanks at the end of the line, which the writer does not write");
    }
    std::string_view name = lines.trimmedAfter(index, kPartLineOpen.size());
    const std::string& separation = marks.separation;
    PtfModel::DefaultBlock block;
    block.partLine = index;
    // More blanks before the name than the opening's are an editor's, unless the separation
    // character starts with a blank.
    if (!name.empty() && name.front() == ' ' && separation.front() != ' ') {
        note(index, kPartLineOpen.size(), "blanks before the part name, which the writer does not write");
        name.remove_prefix(name.find_first_not_of(' '));
    }
    // The length test keeps one separation character from serving as both opening and closing.
    // With a one-byte separation, a lone separation character (1 < 2) is noted and kept as the
    // name, two in a row give an empty name, and four bytes such as 'AB' give the two bytes from
    // offset 1, AB.
    if (name.size() < 2 * separation.size() || name.substr(0, separation.size()) != separation ||
        name.substr(name.size() - separation.size()) != separation) {
        note(index, kPartLineOpen.size(), "expected the part name in " + PtfLineCursor::shown(separation));
        block.name = std::string(name);
        return block;
    }
    block.name = std::string(name.substr(separation.size(), name.size() - 2 * separation.size()));
    return block;
}

PtfModel::PropertyTemplate DefaultPartBlockReader::readTemplate(const PtfFrame::Block& block)
{
    PtfModel::PropertyTemplate properties;
    for (std::size_t i = block.partLine + 1; i < block.globalsEnd; ++i) {
        readGlobalLine(i, properties);
    }
    readHeader(block.headerLine, block.header, properties);
    return properties;
}

// Any assignment may part a name from its value: each parting gives the same line again.
void DefaultPartBlockReader::readGlobalLine(std::size_t index, PtfModel::PropertyTemplate& properties)
{
    // Taken untrimmed, so that blanks at the end of the line stay part of the value.
    const std::string_view line = lines.at(index);
    const std::size_t equals = line.find(kGlobalAssign);
    if (equals == std::string_view::npos) {
        note(index, 0, "a global property line is NAME, " + PtfLineCursor::shown(kGlobalAssign) + " and VALUE");
        properties.globals.emplace_back(std::string(line), std::string());
        return;
    }
    properties.globals.emplace_back(std::string(line.substr(0, equals)),
                                    std::string(line.substr(equals + kGlobalAssign.size())));
}

// The index serves the notes alone; the sections are cut from line, and the bytes noted are
// counted in it.
void DefaultPartBlockReader::readHeader(std::size_t index, std::string_view line,
                                        PtfModel::PropertyTemplate& properties)
{
    // Between the line's opening and its close, both of which the frame has found.
    std::string_view sections = line.substr(kHeaderOpen.size(), line.size() - kHeaderOpen.size() - kHeaderClose.size());
    // Without the expected ending nothing more is cut off, so whatever stands there stays with the
    // last entry.
    if (!endsWith(sections, kBeforeHeaderClose)) {
        note(index, line.size() - kHeaderClose.size(),
             "expected " + PtfLineCursor::shown(kDefaultHeaderClose) + " at the end of the header line");
    } else {
        sections.remove_suffix(kBeforeHeaderClose.size());
    }
    const std::size_t equals = sections.find(kInjectedOpen);
    if (equals == std::string_view::npos) {
        note(index, kHeaderOpen.size(),
             "expected " + PtfLineCursor::shown(kInjectedOpen) + " between the key and the injected properties");
    }
    // Where the injected section's opening is missing, equals is npos and substr takes everything
    // as keys.
    const std::string_view keys = sections.substr(0, equals);
    // The test for npos is needed: adding the opening's size to npos wraps round to a small
    // offset, and part of the keys would be read again as injected names.
    const std::string_view injected =
        equals == std::string_view::npos ? std::string_view() : sections.substr(equals + kInjectedOpen.size());
    for (const std::string_view entry : namesOf(keys)) {
        properties.keys.push_back(keyEntry(entry));
    }
    for (const std::string_view name : namesOf(injected)) {
        properties.injected.emplace_back(name);
    }
}

// The name, the optional mark with the value in the separation character, and its close, or the
// name alone. An entry of any other shape is a name of its own: the block shows names as they are.
std::pair<std::string, std::string> DefaultPartBlockReader::keyEntry(std::string_view entry) const
{
    const std::string& separation = marks.separation;
    const std::string opening = std::string(PtfSyntax::kOptionalOpen) + PtfSyntax::kOptionalDefault + separation;
    const std::string closing = separation + PtfSyntax::kOptionalClose;
    const std::size_t option = entry.find(opening);
    // The size test keeps the closing from overlapping the opening and the subtraction below from
    // wrapping. For a name of 3 bytes, an opening of 6, a value of 1 and a closing of 2, the entry
    // has 12 bytes: option is 3, valueStart 9 and the value's length 12 - 2 - 9 = 1.
    if (option != std::string_view::npos && entry.size() >= option + opening.size() + closing.size() &&
        entry.substr(entry.size() - closing.size()) == closing) {
        const std::size_t valueStart = option + opening.size();
        const std::string_view value = entry.substr(valueStart, entry.size() - closing.size() - valueStart);
        // An empty value, or one that holds the separation character itself, makes the entry fall
        // through to being a name as a whole.
        if (!value.empty() && value.find(separation) == std::string_view::npos) {
            return {std::string(entry.substr(0, option)), std::string(value)};
        }
    }
    return {std::string(entry), std::string()};
}

// The names of a section, joined by a blank, the delimiter and a blank; none in an empty section.
std::vector<std::string_view> DefaultPartBlockReader::namesOf(std::string_view section) const
{
    // The names are views into the section's text, so they hold only as long as that text does.
    std::vector<std::string_view> names;
    if (section.empty()) {
        return names;
    }
    const std::string between = std::string(kEntryGap) + marks.delimiter + std::string(kEntryGap);
    std::size_t from = 0;
    // With a comma as the delimiter, "A , B , C" is cut at 1 and 5, with from moving to 4 and 8,
    // and C is added after the loop. "A,B" stays one name, since the blanks are part of what is
    // searched for.
    for (std::size_t at = section.find(between); at != std::string_view::npos; at = section.find(between, from)) {
        names.push_back(section.substr(from, at - from));
        from = at + between.size();
    }
    names.push_back(section.substr(from));
    return names;
}

// Compares the lines after the part line up to and including the header line; the part line is
// left out because it carries the block's own name. Lines are compared trimmed, so blanks that
// trimming takes off make no difference.
bool DefaultPartBlockReader::sameBody(const PtfFrame::Block& block, const PtfFrame::Block& first) const
{
    if (block.headerLine - block.partLine != first.headerLine - first.partLine) {
        return false;
    }
    for (std::size_t i = 1; i <= block.headerLine - block.partLine; ++i) {
        if (lines.trimmed(block.partLine + i) != lines.trimmed(first.partLine + i)) {
            return false;
        }
    }
    return true;
}

void DefaultPartBlockReader::note(std::size_t index, std::size_t byteInLine, const std::string& text)
{
    problems.push_back(PtfModel::Problem{index, byteInLine, text});
}

}  // namespace scrivix::ptf
