#include "RegenerationCheck.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

#include "DiscardingTarget.h"
#include "HostGlobals.h"
#include "LBListString.h"
#include "LBStatus.h"
#include "LineAlignment.h"
#include "PartTableSection.h"
#include "StatusPrinter.h"
#include "ToolError.h"

namespace scrivix::read {

using base::ToolError;
using host::PartTableSection;
using host::StatusPrinter;
using job::Job;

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

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.push_back(text.substr(from, stop - from));
        from = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

std::size_t firstDifference(std::string_view a, std::string_view b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        ++at;
    }
    return at;
}

// The differences of a run of lines only in the file and lines only in the writer's text: a line of
// each in turn differs, more of the file's are not written, more of the writer's are missing from the
// file, before the file's line fileLine.
void addRun(Regeneration& result, const std::vector<std::string_view>& file,
            const std::vector<std::string_view>& written, std::size_t fileLine, std::size_t fileCount,
            std::size_t writtenLine, std::size_t writtenCount)
{
    using Kind = Regeneration::Difference::Kind;
    const std::size_t paired = std::min(fileCount, writtenCount);
    for (std::size_t i = 0; i < std::max(fileCount, writtenCount); ++i) {
        ++result.differingLines;
        if (result.first.size() >= kShownDifferences) {
            continue;
        }
        if (i < paired) {
            result.first.push_back(Regeneration::Difference{
                fileLine + i, firstDifference(file[fileLine + i], written[writtenLine + i]), Kind::Differs});
        } else if (fileCount > writtenCount) {
            result.first.push_back(Regeneration::Difference{fileLine + i, 0, Kind::NotWritten});
        } else {
            result.first.push_back(Regeneration::Difference{fileLine + paired, 0, Kind::MissingFromFile});
        }
    }
}

Regeneration compareLines(std::string_view writtenText, std::string_view expectedText)
{
    const std::vector<std::string_view> file = linesOf(expectedText);
    const std::vector<std::string_view> written = linesOf(writtenText);
    std::size_t front = 0;
    while (front < file.size() && front < written.size() && file[front] == written[front]) {
        ++front;
    }
    std::size_t back = 0;
    while (back < file.size() - front && back < written.size() - front &&
           file[file.size() - 1 - back] == written[written.size() - 1 - back]) {
        ++back;
    }
    const std::vector<std::string_view> fileMiddle(file.begin() + static_cast<std::ptrdiff_t>(front),
                                                   file.end() - static_cast<std::ptrdiff_t>(back));
    const std::vector<std::string_view> writtenMiddle(written.begin() + static_cast<std::ptrdiff_t>(front),
                                                      written.end() - static_cast<std::ptrdiff_t>(back));
    using Step = match::LineAlignment::Step;
    Regeneration result;
    const std::vector<Step> steps = match::LineAlignment::of(fileMiddle, writtenMiddle, kMostEdits);
    if (steps.empty() && !(fileMiddle.empty() && writtenMiddle.empty())) {
        addRun(result, file, written, front, fileMiddle.size(), front, writtenMiddle.size());
        return result;
    }
    if (steps.empty()) {
        // The same lines, and only the end of the last one differs.
        ++result.differingLines;
        result.first.push_back(Regeneration::Difference{file.empty() ? 0 : file.size() - 1,
                                                        file.empty() ? 0 : file.back().size(),
                                                        Regeneration::Difference::Kind::Differs});
        return result;
    }
    std::size_t inFile = front;
    std::size_t inWritten = front;
    for (std::size_t i = 0; i < steps.size();) {
        if (steps[i] == Step::Same) {
            ++inFile;
            ++inWritten;
            ++i;
            continue;
        }
        std::size_t fileCount = 0;
        std::size_t writtenCount = 0;
        for (; i < steps.size() && steps[i] != Step::Same; ++i) {
            fileCount += steps[i] == Step::FirstOnly ? 1 : 0;
            writtenCount += steps[i] == Step::SecondOnly ? 1 : 0;
        }
        addRun(result, file, written, inFile, fileCount, inWritten, writtenCount);
        inFile += fileCount;
        inWritten += writtenCount;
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
