#include "DefaultPartBlockReader.h"

#include "PtfLines.h"

DefaultPartBlockReader::DefaultPartBlockReader(const PtfLines& lines, const PtfModel::Marks& marks,
                                               std::vector<PtfModel::Problem>& problems)
    : lines(lines), marks(marks), problems(problems)
{
}

void DefaultPartBlockReader::read(const std::vector<PtfFrame::Block>& blocks, PtfModel& model)
{
    for (const PtfFrame::Block& block : blocks) {
        model.defaultBlocks.push_back(readPartLine(block.partLine));
        if (&block == &blocks.front()) {
            model.propertyTemplate = readTemplate(block);
        } else if (!sameBody(block, blocks.front())) {
            note(block.partLine + 1, 0,
                 "the block's properties differ from the first default part block's: one property template "
                 "writes every default part block of a file");
        }
    }
}

PtfModel::DefaultBlock DefaultPartBlockReader::readPartLine(std::size_t index)
{
    const std::string_view name = lines.at(index).substr(5);
    const std::string& separation = marks.separation;
    PtfModel::DefaultBlock block;
    block.partLine = index;
    if (name.size() < 2 * separation.size() || name.substr(0, separation.size()) != separation ||
        name.substr(name.size() - separation.size()) != separation) {
        note(index, 5, "expected the part name in \"" + separation + "\"");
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
    readHeader(block.headerLine, properties);
    return properties;
}

// Any "=" may part a name from its value: each parting gives the same line again.
void DefaultPartBlockReader::readGlobalLine(std::size_t index, PtfModel::PropertyTemplate& properties)
{
    const std::string_view line = lines.at(index);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        note(index, 0, "a global property line is NAME, \"=\" and VALUE");
        properties.globals.emplace_back(std::string(line), std::string());
        return;
    }
    properties.globals.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
}

void DefaultPartBlockReader::readHeader(std::size_t index, PtfModel::PropertyTemplate& properties)
{
    const std::string_view line = lines.at(index);
    std::string_view sections = line.substr(1, line.size() - 2);  // between ":" and ";"
    if (sections.empty() || sections.back() != ' ') {
        note(index, line.size() - 1, "expected \" ;\" at the end of the header line");
    } else {
        sections.remove_suffix(1);
    }
    const std::size_t equals = sections.find(" = ");
    if (equals == std::string_view::npos) {
        note(index, 1, "expected \" = \" between the key and the injected properties");
    }
    const std::string_view keys = sections.substr(0, equals);
    const std::string_view injected =
        equals == std::string_view::npos ? std::string_view() : sections.substr(equals + 3);
    for (const std::string_view entry : namesOf(keys)) {
        properties.keys.push_back(keyEntry(entry));
    }
    for (const std::string_view name : namesOf(injected)) {
        properties.injected.emplace_back(name);
    }
}

// NAME(OPT=SEP VALUE SEP) with a value, or the name alone. An entry of any other shape is a name of
// its own: the block shows names as they are.
std::pair<std::string, std::string> DefaultPartBlockReader::keyEntry(std::string_view entry) const
{
    const std::string& separation = marks.separation;
    const std::string opening = "(OPT=" + separation;
    const std::string closing = separation + ")";
    const std::size_t option = entry.find(opening);
    if (option != std::string_view::npos && entry.size() >= option + opening.size() + closing.size() &&
        entry.substr(entry.size() - closing.size()) == closing) {
        const std::size_t valueStart = option + opening.size();
        const std::string_view value = entry.substr(valueStart, entry.size() - closing.size() - valueStart);
        if (!value.empty() && value.find(separation) == std::string_view::npos) {
            return {std::string(entry.substr(0, option)), std::string(value)};
        }
    }
    return {std::string(entry), std::string()};
}

// The names of a section, joined by a blank, the delimiter and a blank; none in an empty section.
std::vector<std::string_view> DefaultPartBlockReader::namesOf(std::string_view section) const
{
    std::vector<std::string_view> names;
    if (section.empty()) {
        return names;
    }
    const std::string between = " " + marks.delimiter + " ";
    std::size_t from = 0;
    for (std::size_t at = section.find(between); at != std::string_view::npos; at = section.find(between, from)) {
        names.push_back(section.substr(from, at - from));
        from = at + between.size();
    }
    names.push_back(section.substr(from));
    return names;
}

bool DefaultPartBlockReader::sameBody(const PtfFrame::Block& block, const PtfFrame::Block& first) const
{
    if (block.headerLine - block.partLine != first.headerLine - first.partLine) {
        return false;
    }
    for (std::size_t i = 1; i <= block.headerLine - block.partLine; ++i) {
        if (lines.at(block.partLine + i) != lines.at(first.partLine + i)) {
            return false;
        }
    }
    return true;
}

void DefaultPartBlockReader::note(std::size_t index, std::size_t byteInLine, const std::string& text)
{
    problems.push_back(PtfModel::Problem{index, byteInLine, text});
}
