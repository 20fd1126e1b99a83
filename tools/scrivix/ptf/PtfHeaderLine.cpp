#include "PtfHeaderLine.h"

#include "Utf8.h"

PtfHeaderLine::Reading PtfHeaderLine::read(std::string_view line, PtfModel::Marks& marks, bool delimiterKnown)
{
    PtfHeaderLine header(line, marks, delimiterKnown);
    header.readKeySection();
    if (!header.reading.problem && header.injectedFollow) {
        header.readInjectedSection();
    }
    return std::move(header.reading);
}

PtfHeaderLine::PtfHeaderLine(std::string_view line, PtfModel::Marks& marks, bool delimiterKnown)
    : marks(marks), delimiterKnown(delimiterKnown), scanner(line, marks), end(line.empty() ? 0 : line.size() - 1)
{
}

void PtfHeaderLine::readKeySection()
{
    if (!scanner.take(":") || scanner.line().empty() || scanner.line().back() != ';') {
        fail(0, "the header line is not \":\", the entries and \";\"");
        return;
    }
    if (scanner.at() == end) {
        return;
    }
    if (!scanner.startsWith(marks.separation)) {
        if (scanner.take(" = ")) {
            injectedFollow = true;
        } else {
            fail(scanner.at(), "expected " + PtfLineScanner::shown(marks.separation) + " or \" = \"");
        }
        return;
    }
    while (readKeyEntry()) {
    }
}

void PtfHeaderLine::readInjectedSection()
{
    while (readInjectedEntry()) {
    }
}

std::optional<std::string_view> PtfHeaderLine::readName(std::size_t start)
{
    const std::optional<std::string_view> name = scanner.takeEnclosed();
    if (!name) {
        failAtEntry(start);
    }
    return name;
}

bool PtfHeaderLine::readKeyEntry()
{
    KeyEntry entry;
    const std::size_t start = scanner.at();
    const std::optional<std::string_view> name = readName(start);
    if (!name) {
        return false;
    }
    entry.heading.name = std::string(*name);
    if (!readOptionalPart(entry.heading)) {
        return false;
    }
    entry.length = scanner.charactersFrom(start);
    const bool more = readGap(entry.padding, true);
    reading.keys.push_back(std::move(entry));
    return more && !reading.problem;
}

bool PtfHeaderLine::readInjectedEntry()
{
    InjectedEntry entry;
    const std::size_t start = scanner.at();
    const std::optional<std::string_view> name = readName(start);
    if (!name) {
        return false;
    }
    entry.name = std::string(*name);
    entry.nameLength = static_cast<long long>(scrivix::base::characterCount(*name));
    const bool more = readGap(entry.padding, false);
    reading.injected.push_back(std::move(entry));
    return more && !reading.problem;
}

bool PtfHeaderLine::readOptionalPart(PtfModel::KeyHeading& heading)
{
    if (scanner.take("(OPT)")) {
        heading.optional = true;
        return true;
    }
    if (!scanner.startsWith("(OPT=" + marks.separation)) {
        return true;
    }
    scanner.take("(OPT=");
    const std::size_t start = scanner.at();
    const std::optional<std::string_view> value = scanner.takeEnclosed();
    if (!value) {
        failAtEntry(start);
        return false;
    }
    if (!scanner.take(")")) {
        fail(scanner.at(), "expected \")\" after the default of an optional key property");
        return false;
    }
    heading.optional = true;
    heading.defaultValue = std::string(*value);
    return true;
}

// The key section ends at " = " (which holds one blank more than the padding) or at the closing
// ";", the injected section at ";"; otherwise the delimiter must follow the padding.
bool PtfHeaderLine::readGap(long long& padding, bool keySection)
{
    const std::size_t blanks = scanner.blanksAhead();
    if (scanner.at() + blanks == end) {
        padding = static_cast<long long>(blanks);
        scanner.moveTo(end);
        return false;
    }
    if (keySection && blanks > 0 && scanner.startsWithAt(scanner.at() + blanks, "= " + marks.separation)) {
        padding = static_cast<long long>(blanks) - 1;
        scanner.moveTo(scanner.at() + blanks + 2);
        injectedFollow = true;
        return false;
    }
    if (!delimiterKnown) {
        learnDelimiter(scanner.at() + blanks);
    }
    const std::optional<std::size_t> taken = scanner.takePaddingAndDelimiter();
    if (!taken || !scanner.startsWith(marks.separation)) {
        fail(scanner.at() + blanks, keySection ? "expected the delimiter " + PtfLineScanner::shown(marks.delimiter) +
                                                     ", \" = \" or \";\" after the entry"
                                               : "expected the delimiter " + PtfLineScanner::shown(marks.delimiter) +
                                                     " or \";\" after the entry");
        return false;
    }
    padding = static_cast<long long>(*taken);
    reading.delimiterSeen = true;
    return true;
}

// The delimiter is what stands between the padding and the next entry's separation character;
// where only blanks stand there, it is a blank.
void PtfHeaderLine::learnDelimiter(std::size_t from)
{
    const std::size_t next = scanner.findSeparation(from);
    if (next == std::string_view::npos) {
        return;
    }
    if (next == from) {
        if (from == scanner.at()) {
            return;
        }
        marks.delimiter = " ";
        reading.blanksBeforeDelimiter = from - scanner.at() - 1;
    } else {
        marks.delimiter = std::string(scanner.line().substr(from, next - from));
        reading.blanksBeforeDelimiter = from - scanner.at();
    }
    delimiterKnown = true;
}

void PtfHeaderLine::failAtEntry(std::size_t place)
{
    if (reading.problem) {
        return;
    }
    if (scanner.startsWithAt(place, marks.separation)) {
        fail(place, "the text that " + PtfLineScanner::shown(marks.separation) + " opens here is not closed");
        reading.problem->unclosed = true;
    } else {
        fail(place, "expected " + PtfLineScanner::shown(marks.separation));
    }
}

void PtfHeaderLine::fail(std::size_t place, const std::string& problem)
{
    if (!reading.problem) {
        reading.problem = PtfModel::Problem{0, place, problem};
    }
}
