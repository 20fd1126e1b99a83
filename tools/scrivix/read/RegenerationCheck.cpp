/*
 * Runs the part table writer on a job, with its output going to a discarding target, and compares
 * the lines it hands over with the expected text. Equal text is recognised directly against the
 * writer's lines. Otherwise the written text is joined, the lines common to the front and back of
 * both texts are set aside, and the rest is aligned by a shortest edit script. Each run of
 * unmatched lines then becomes differences placed by line index in the expected text, of which all
 * are counted but only a limited number kept.
 */
#include "RegenerationCheck.h"

#include <algorithm>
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
    // offset is where the current line has to start in expected: for the lines "ab" and "c" it
    // goes from 0 to 3 to 5, which is the size of "ab\nc\n".
    std::size_t offset = 0;
    same = true;
    for (int i = 0; i < lines.getSize() && same; ++i) {
        const LBString* line = lines.getAt(i);
        const std::size_t size = line->getByteLength();
        // The size test comes first because it keeps both the memcmp and the read of the line end
        // inside expected.
        same = offset + size + 1 <= expected.size() &&
               std::memcmp(expected.data() + offset, line->getChar(), size) == 0 && expected[offset + size] == '\n';
        offset += size + 1;
    }
    // Text left over in expected after the last written line is a difference too. With no lines at
    // all the returned string is then empty, so callers have to go by same and not by an empty
    // result.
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

// One step of an alignment of the file's lines with the written ones.
enum class Step { Same, FileOnly, WrittenOnly };

// The shortest alignment of a's lines with b's (Myers' difference algorithm), as steps: each of a's
// lines kept or only in a, each of b's kept or only in b. Empty when more than kMostEdits lines
// differ: the lines are then compared one by one.
std::vector<Step> alignment(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    const long long n = static_cast<long long>(a.size());
    const long long m = static_cast<long long>(b.size());
    const long long most = std::min<long long>(n + m, kMostEdits);
    std::vector<std::vector<long long>> trace;
    // v holds, for each diagonal k = x - y, the furthest x reached so far. The extra places let k
    // + 1 and k - 1 be read at the outermost diagonals, and the zeros make the first round start
    // at x = 0.
    std::vector<long long> v(static_cast<std::size_t>(2 * most + 3), 0);
    const auto at = [&](long long k) -> long long& { return v[static_cast<std::size_t>(k + most + 1)]; };
    long long found = -1;
    for (long long d = 0; d <= most && found < 0; ++d) {
        for (long long k = -d; k <= d; k += 2) {
            // Coming from k + 1 takes a line of b and leaves x as it is; coming from k - 1 takes a
            // line of a. k moves by 2 because d edits reach only diagonals of d's parity, so the
            // neighbours read here still hold the values of round d - 1.
            long long x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            long long y = x - k;
            while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        // Only diagonals -d to d are kept, 2d + 1 values with k at index k + d, so the trace grows
        // with the square of the edits and not with the number of lines.
        trace.emplace_back(v.begin() + (most + 1 - d), v.begin() + (most + 2 + d));
    }
    if (found < 0) {
        return {};
    }
    std::vector<Step> steps;
    long long x = n;
    long long y = m;
    // The way back goes from the end to the start, one edit a round. For a = A, B and b = A, C two
    // edits are found: from (2, 2) back to (2, 1) is WrittenOnly, back to (1, 1) is FileOnly, and
    // the shared A is left for the loop below.
    for (long long d = found; d > 0; --d) {
        const std::vector<long long>& before = trace[static_cast<std::size_t>(d - 1)];
        const auto previous = [&](long long k) { return before[static_cast<std::size_t>(k + d - 1)]; };
        const long long k = x - y;
        // This has to be the same choice as in the forward pass, ties included, or the steps would
        // follow a path that was not taken.
        const bool down = k == -d || (k != d && previous(k - 1) < previous(k + 1));
        const long long priorK = down ? k + 1 : k - 1;
        const long long priorX = previous(priorK);
        const long long priorY = priorX - priorK;
        while (x > priorX + (down ? 0 : 1) && y > priorY + (down ? 1 : 0)) {
            steps.push_back(Step::Same);
            --x;
            --y;
        }
        steps.push_back(down ? Step::WrittenOnly : Step::FileOnly);
        x = priorX;
        y = priorY;
    }
    while (x > 0 && y > 0) {
        steps.push_back(Step::Same);
        --x;
        --y;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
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

Regeneration compareLines(std::string_view writtenText, std::string_view expectedText)
{
    const std::vector<std::string_view> file = linesOf(expectedText);
    const std::vector<std::string_view> written = linesOf(writtenText);
    std::size_t front = 0;
    while (front < file.size() && front < written.size() && file[front] == written[front]) {
        ++front;
    }
    std::size_t back = 0;
    // The back stops where the front ended, so no line is counted in both: for the file lines a, a
    // and the written line a, front is 1 and back stays 0.
    while (back < file.size() - front && back < written.size() - front &&
           file[file.size() - 1 - back] == written[written.size() - 1 - back]) {
        ++back;
    }
    const std::vector<std::string_view> fileMiddle(file.begin() + static_cast<std::ptrdiff_t>(front),
                                                   file.end() - static_cast<std::ptrdiff_t>(back));
    const std::vector<std::string_view> writtenMiddle(written.begin() + static_cast<std::ptrdiff_t>(front),
                                                      written.end() - static_cast<std::ptrdiff_t>(back));
    Regeneration result;
    const std::vector<Step> steps = alignment(fileMiddle, writtenMiddle);
    // No steps for a middle that has lines means that the edit limit was passed, so the whole
    // middle is paired line by line as one run.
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
        // A run takes file and written lines together up to the next shared line, so B replaced by
        // C is reported as one differing line and not as two.
        for (; i < steps.size() && steps[i] != Step::Same; ++i) {
            fileCount += steps[i] == Step::FileOnly ? 1 : 0;
            writtenCount += steps[i] == Step::WrittenOnly ? 1 : 0;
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
    // The job has to hold a part table, as it is used below without a test. The marks travel in
    // the job's global data, so the globals are installed before the section runs.
    host::installGlobals(job);
    DiscardingTarget target;
    // The target's path replaces the job's own file name, so the check does not write to the job's
    // output. target is declared before section and so outlives it.
    job.partTable->file = target.path();
    job.partTable->overwrite = true;
    PartTableSection section(std::move(*job.partTable));
    LBStatus status;
    bool same = false;
    std::string written;
    section.run(status, [&](LBListString& lines) { written = differingText(lines, expected, same); });
    std::ostringstream messages;
    // A writer that could not run is kept apart from one that writes other text, so the status is
    // looked at before same. chooseReading catches this error and goes on to the next candidate.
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
