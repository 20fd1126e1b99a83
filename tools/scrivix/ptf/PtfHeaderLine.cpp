#include "PtfHeaderLine.h"

#include "PtfSyntax.h"
#include "TextEnds.h"
#include "Utf8.h"

namespace {

constexpr std::string_view kHeaderOpen = PtfSyntax::kHeaderOpen;
constexpr std::string_view kHeaderClose = PtfSyntax::kHeaderClose;
constexpr std::string_view kInjectedOpen = PtfSyntax::kInjectedOpen;
// The opening of the injected section after its first blank, which the padding's blanks hold.
constexpr std::string_view kInjectedOpenAfterBlank = kInjectedOpen.substr(1);
constexpr std::string_view kOptionalOpen = PtfSyntax::kOptionalOpen;
constexpr std::string_view kOptionalDefault = PtfSyntax::kOptionalDefault;
constexpr std::string_view kOptionalClose = PtfSyntax::kOptionalClose;

using scrivix::base::endsWith;

}  // namespace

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
    : marks(marks), delimiterKnown(delimiterKnown), scanner(line, marks),
      end(line.size() < kHeaderClose.size() ? 0 : line.size() - kHeaderClose.size())
{
}

void PtfHeaderLine::readKeySection()
{
    if (!scanner.take(kHeaderOpen) || !endsWith(scanner.line(), kHeaderClose)) {
        fail(0, "the header line is not " + PtfLineScanner::shown(kHeaderOpen) + ", the entries and " +
                    PtfLineScanner::shown(kHeaderClose));
        return;
    }
    if (scanner.at() == end) {
        return;
    }
    if (!scanner.startsWith(marks.separation)) {
        if (scanner.take(kInjectedOpen)) {
            injectedFollow = true;
        } else {
            fail(scanner.at(),
                 "expected " + PtfLineScanner::shown(marks.separation) + " or " + PtfLineScanner::shown(kInjectedOpen));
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
    const std::string withDefault = std::string(kOptionalOpen) + std::string(kOptionalDefault);
    if (scanner.take(std::string(kOptionalOpen) + std::string(kOptionalClose))) {
        heading.optional = true;
        return true;
    }
    if (!scanner.startsWith(withDefault + marks.separation)) {
        return true;
    }
    scanner.take(withDefault);
    const std::size_t start = scanner.at();
    const std::optional<std::string_view> value = scanner.takeEnclosed();
    if (!value) {
        failAtEntry(start);
        return false;
    }
    if (!scanner.take(kOptionalClose)) {
        fail(scanner.at(),
             "expected " + PtfLineScanner::shown(kOptionalClose) + " after the default of an optional key property");
        return false;
    }
    heading.optional = true;
    heading.defaultValue = std::string(*value);
    return true;
}

// The key section ends at the injected section's opening (whose first blank is one more than the
// padding) or at the line's close, the injected section at the close; otherwise the delimiter must
// follow the padding.
bool PtfHeaderLine::readGap(long long& padding, bool keySection)
{
    const std::size_t blanks = scanner.blanksAhead();
    if (scanner.at() + blanks == end) {
        padding = static_cast<long long>(blanks);
        scanner.moveTo(end);
        return false;
    }
    if (keySection && blanks > 0 &&
        scanner.startsWithAt(scanner.at() + blanks, std::string(kInjectedOpenAfterBlank) + marks.separation)) {
        padding = static_cast<long long>(blanks) - 1;
        scanner.moveTo(scanner.at() + blanks + kInjectedOpenAfterBlank.size());
        injectedFollow = true;
        return false;
    }
    if (!delimiterKnown) {
        learnDelimiter(scanner.at() + blanks);
    }
    const std::optional<std::size_t> taken = scanner.takePaddingAndDelimiter();
    if (!taken || !scanner.startsWith(marks.separation)) {
        const std::string delimiter = "expected the delimiter " + PtfLineScanner::shown(marks.delimiter);
        const std::string close = PtfLineScanner::shown(kHeaderClose) + " after the entry";
        fail(scanner.at() + blanks, keySection
                                        ? delimiter + ", " + PtfLineScanner::shown(kInjectedOpen) + " or " + close
                                        : delimiter + " or " + close);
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
