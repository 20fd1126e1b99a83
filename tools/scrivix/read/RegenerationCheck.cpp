#include "RegenerationCheck.h"

#include <cstring>
#include <sstream>
#include <utility>

#include "DiscardingTarget.h"
#include "HostGlobals.h"
#include "LBListString.h"
#include "LBStatus.h"
#include "PartTableSection.h"
#include "StatusPrinter.h"
#include "ToolError.h"

namespace scrivix::read {

namespace {

// The text of the lines as the writer hands them to the file, each followed by "\n", when it
// differs from expected; empty when they are the same, which is found without joining them.
std::string differingText(LBListString& lines, std::string_view expected, bool& same)
{
    std::size_t offset = 0;
    same = true;
    for (int i = 0; i < lines.getSize() && same; ++i) {
        const LBString* line = lines.getAt(i);
        const std::size_t size = line->getByteLength();
        same = offset + size + 1 <= expected.size() &&
               std::memcmp(expected.data() + offset, line->getChar(), size) == 0 && expected[offset + size] == '\n';
        offset += size + 1;
    }
    same = same && offset == expected.size();
    if (same) {
        return std::string();
    }
    std::string text;
    for (int i = 0; i < lines.getSize(); ++i) {
        text.append(lines.getAt(i)->getChar(), lines.getAt(i)->getByteLength());
        text.push_back('\n');
    }
    return text;
}

// The line of text that starts at from, without its "\n"; from moves past it.
std::string_view nextLine(std::string_view text, std::size_t& from)
{
    const std::size_t end = text.find('\n', from);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = text.substr(from, stop - from);
    from = end == std::string_view::npos ? text.size() : end + 1;
    return line;
}

std::size_t firstDifference(std::string_view a, std::string_view b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    return at;
}

Regeneration compareLines(std::string_view written, std::string_view expected)
{
    Regeneration result;
    std::size_t inWritten = 0;
    std::size_t inExpected = 0;
    for (std::size_t line = 0; inWritten < written.size() || inExpected < expected.size(); ++line) {
        const bool fileHasLine = inExpected < expected.size();
        const bool writerHasLine = inWritten < written.size();
        const std::string_view theirs = nextLine(expected, inExpected);
        const std::string_view ours = nextLine(written, inWritten);
        if (fileHasLine && writerHasLine && theirs == ours) {
            continue;
        }
        ++result.differingLines;
        if (result.first.size() < kShownDifferences) {
            using Kind = Regeneration::Difference::Kind;
            const Kind kind = !fileHasLine ? Kind::MissingFromFile : !writerHasLine ? Kind::NotWritten : Kind::Differs;
            result.first.push_back(Regeneration::Difference{line, firstDifference(theirs, ours), kind});
        }
    }
    return result;
}

}  // namespace

Regeneration checkRegeneration(Job&& job, std::string_view expected)
{
    host::installGlobals(job);
    DiscardingTarget target;
    job.partTable->file = target.path();
    job.partTable->overwrite = true;
    PartTableSection section(std::move(*job.partTable));
    LBStatus status;
    bool same = false;
    std::string written;
    section.run(status, [&](LBListString& lines) { written = differingText(lines, expected, same); });
    std::ostringstream messages;
    if (StatusPrinter(messages).report(status)) {
        throw ToolError("scrivix read", "the writer could not run on the job to check it: " + messages.str());
    }
    if (same) {
        Regeneration result;
        result.exact = true;
        return result;
    }
    return compareLines(written, expected);
}

}  // namespace scrivix::read
