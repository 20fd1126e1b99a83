#include "RegenerationCheck.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "HostGlobals.h"
#include "LineAlignment.h"
#include "PartTableLayout.h"

namespace scrivix::read {

using job::Job;

namespace {

std::vector<std::string_view> linesOf(std::string_view text)
{
    // The views point into text, which has to outlive them. "a\nb" and "a\nb\n" both give the
    // lines a and b, so a missing last line end does not show here and compareLines handles it
    // apart.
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
    // Where one line is the beginning of the other, the result is the shorter length: "ab" and
    // "abc" part at 2.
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
    // Three file lines against one written line give one Differs and two NotWritten; one against
    // three gives one Differs and two MissingFromFile, both placed at the line after the pair.
    // That place can be one past the file's last line.
    const std::size_t paired = std::min(fileCount, writtenCount);
    for (std::size_t i = 0; i < std::max(fileCount, writtenCount); ++i) {
        ++result.differingLines;
        // The count goes on when no more places are kept, so differingLines less the size of first
        // is the number of lines not shown.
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

Regeneration compareLines(const std::vector<std::string_view>& written, const std::vector<std::string_view>& file)
{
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
    const std::vector<Step> steps = match::LineAlignment::anchored(fileMiddle, writtenMiddle, kMostEdits);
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

// The pieces of the text laid out, compared with the file's text as they come: while they agree,
// each piece goes as soon as it is compared, so that no more than one block's text is held; from
// the first that differs on, they are kept for the comparison of lines.
class LaidOutText {
public:
    explicit LaidOutText(std::string_view expected) : expected(expected) {}

    std::string& piece() { return differs ? rest : current; }

    void pieceDone()
    {
        if (differs) {
            return;
        }
        if (current.size() <= expected.size() - agreed &&
            std::memcmp(expected.data() + agreed, current.data(), current.size()) == 0) {
            agreed += current.size();
            current.clear();
            if (current.capacity() > kKeptRoom) {
                std::string().swap(current);
            }
            return;
        }
        differs = true;
        rest = std::move(current);
    }

    bool exact() const { return !differs && agreed == expected.size(); }

    // The lines of the whole text laid out: those of the file that the pieces gave exactly, then
    // those of the pieces from the first that differs on.
    std::vector<std::string_view> lines() const
    {
        std::vector<std::string_view> all = linesOf(expected.substr(0, agreed));
        for (const std::string_view line : linesOf(rest)) {
            all.push_back(line);
        }
        return all;
    }

private:
    // The room of a piece that is kept for the next one; a larger one goes.
    static constexpr std::size_t kKeptRoom = std::size_t{1} << 20;

    std::string_view expected;
    std::size_t agreed = 0;  // bytes of expected that the pieces gave exactly
    bool differs = false;
    std::string current;
    std::string rest;
};

}  // namespace

Regeneration checkRegeneration(Job& job, const ptf::PtfModel::Marks& marks, std::string_view expected)
{
    host::installGlobals(job);
    const host::PartTableLayout layout(marks.separation, marks.delimiter);
    LaidOutText text(expected);
    layout.appendStart(text.piece());
    text.pieceDone();
    Job::PartTable& section = *job.partTable;
    if (section.logicalParts) {
        for (Job::LogicalPart& part : *section.logicalParts) {
            layout.appendLogicalPart(part, text.piece());
            text.pieceDone();
        }
    } else if (section.defaultPartNames) {
        for (const std::string& name : host::PartTableLayout::defaultBlockNames(*section.defaultPartNames)) {
            layout.appendDefaultPart(name, text.piece());
            text.pieceDone();
        }
    }
    layout.appendEnd(text.piece());
    text.pieceDone();
    if (text.exact()) {
        Regeneration result;
        result.exact = true;
        return result;
    }
    return compareLines(text.lines(), linesOf(expected));
}

}  // namespace scrivix::read
