/*
 * Reads the text of a part table file into a model, or into the files of a job folder, finding by
 * trial which marks fit it. Each candidate goes through the reader, its model through buildJob,
 * and the job through checkRegeneration, which compares it with the expected text. chooseReading
 * runs this loop for both entry points, each of which hands it a function that builds, checks and
 * says what to keep. The differences of the reading kept then become messages with places in the
 * file.
 */
#include "PartTableFileReading.h"

#include <utility>

#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "PtfLines.h"

namespace scrivix::read {

namespace {

// What one reading gave: the check of its job, the problems of its lines and of its job, and what
// the caller keeps of it.
template <typename Kept>
struct Trial {
    Regeneration check;
    std::vector<PtfModel::Problem> problems;
    Kept kept;
};

// The file's text as the writer would write it: with LF line ends.
class ExpectedText {
public:
    // expected may point into lfText, so lfText must stay declared first, and a copied or moved
    // object would still view the old one's text. Without any CR LF, expected is the caller's own
    // text, which must outlive this object.
    explicit ExpectedText(const PtfLines& lines, std::string_view text)
        : lfText(lines.crLfEnds() > 0 ? lines.withLfEnds() : std::string()),
          expected(lines.crLfEnds() > 0 ? std::string_view(lfText) : text)
    {
    }

    std::string_view view() const { return expected; }

private:
    std::string lfText;
    std::string_view expected;
};

// Each reading is tried until one gives the file exactly; when none does, the first that reads the
// file stands. When none reads it, the first one's fault is the file's. try(model) gives the trial of
// a model read.
template <typename Kept, typename Try>
Trial<Kept> chooseReading(const PtfFileReader& reader, const std::vector<PtfModel::Marks>& candidates, Try tryModel)
{
    std::optional<Trial<Kept>> best;
    std::optional<ToolError> firstFault;
    for (const PtfModel::Marks& marks : candidates) {
        Trial<Kept> trial;
        try {
            // tryModel runs inside the try too, so a ToolError from building or checking the job
            // drops the candidate just like one from the reader.
            trial = tryModel(reader.read(marks));
        } catch (const ToolError& fault) {
            if (!firstFault) {
                firstFault = fault;
            }
            continue;
        }
        const bool exact = trial.check.exact;
        // If the first of three candidates throws, the second reads inexactly and the third
        // exactly, the third replaces the second; were the third inexact too, the second would
        // stay.
        if (!best || exact) {
            best = std::move(trial);
        }
        if (exact) {
            break;
        }
    }
    if (!best) {
        throw *firstFault;
    }
    return std::move(*best);
}

// What the reader found wrong with the line, where it found something; else how the lines part.
std::string problemOf(const std::vector<PtfModel::Problem>& problems, const Regeneration::Difference& difference,
                      std::size_t& byteInLine)
{
    // byteInLine comes in as the byte where the lines part and gives way to the problem's own
    // place. The first problem of the line wins, so the order of the list matters.
    for (const PtfModel::Problem& problem : problems) {
        if (problem.line == difference.line) {
            byteInLine = problem.byteInLine;
            return "not written again exactly: " + problem.text;
        }
    }
    switch (difference.kind) {
    case Regeneration::Difference::Kind::MissingFromFile:
        return "the job writes a line here that the file does not hold";
    case Regeneration::Difference::Kind::NotWritten:
        return "the job does not write this line";
    case Regeneration::Difference::Kind::Differs:
        break;
    }
    return "the job writes this line differently from here";
}

std::vector<ToolError> messagesOf(const std::string& fileName, const PtfLines& lines, const Regeneration& check,
                                  const std::vector<PtfModel::Problem>& problems)
{
    std::vector<ToolError> messages;
    if (lines.crLfEnds() > 0) {
        messages.emplace_back(fileName, "the lines end with CR LF; the job writes LF line ends");
    }
    for (const Regeneration::Difference& difference : check.first) {
        std::size_t byteInLine = difference.byteInLine;
        std::string problem = problemOf(problems, difference, byteInLine);
        messages.emplace_back(lines.place(fileName, difference.line, byteInLine), std::move(problem));
    }
    // With 25 differing lines, 10 of them in first, the last message tells of 15 more. The
    // subtraction is unsigned, so first must not be longer than the count.
    const std::size_t more = check.differingLines - check.first.size();
    if (more > 0) {
        messages.emplace_back(fileName, std::to_string(more) + " more lines that the job writes differently");
    }
    return messages;
}

// The job of a reading only checks the file: the name it writes goes nowhere.
constexpr char kCheckedName[] = "checked.ptf";

}  // namespace

PartTableReading readPartTableFile(std::string_view text, const std::string& fileName,
                                   const std::optional<std::string>& separation,
                                   const std::optional<std::string>& delimiter, Check check)
{
    const PtfFileReader reader(text, fileName);
    const std::vector<PtfModel::Marks> candidates = reader.marks(separation, delimiter);
    PartTableReading reading;
    // A single candidate leaves nothing to choose, so no job is built or checked: only the model
    // is filled in, and a fault of the reader goes straight to the caller.
    if (check == Check::ToChoose && candidates.size() == 1) {
        reading.model = reader.read(candidates.front());
        return reading;
    }
    const ExpectedText expected(reader.lines(), text);
    Trial<PtfModel> chosen = chooseReading<PtfModel>(reader, candidates, [&](PtfModel&& model) {
        Trial<PtfModel> trial;
        // The cast picks the overload that copies the blocks; the other one would empty the model
        // that is kept below.
        BuiltJob built = buildJob(static_cast<const PtfModel&>(model), kCheckedName, trial.problems);
        trial.check = checkRegeneration(std::move(built.job), expected.view());
        // The reader's problems go before the job's, so that problemOf finds them first for a line
        // that has both.
        trial.problems.insert(trial.problems.begin(), model.problems.begin(), model.problems.end());
        trial.kept = std::move(model);
        return trial;
    });
    reading.model = std::move(chosen.kept);
    reading.model.problems = std::move(chosen.problems);
    reading.messages = messagesOf(fileName, reader.lines(), chosen.check, reading.model.problems);
    // The check compared with LF line ends, so a file with CR LF can pass it and still differ from
    // what the job writes.
    reading.exact = chosen.check.exact && reader.lines().crLfEnds() == 0;
    reading.check = std::move(chosen.check);
    return reading;
}

JobFolderReading readIntoJobFolder(std::string_view text, const std::string& fileName, const std::string& outputName,
                                   const std::optional<std::string>& separation,
                                   const std::optional<std::string>& delimiter)
{
    const PtfFileReader reader(text, fileName);
    const ExpectedText expected(reader.lines(), text);
    using Files = std::vector<FolderFile>;
    Trial<Files> chosen = chooseReading<Files>(reader, reader.marks(separation, delimiter), [&](PtfModel&& model) {
        Trial<Files> trial;
        BuiltJob built = buildJob(model, outputName);
        // The files are made while the job is still whole, since the check takes it over on the
        // next line.
        trial.kept = jobFolderFiles(built.job, std::move(built.tables));
        trial.check = checkRegeneration(std::move(built.job), expected.view());
        // This overload of buildJob adds the job's problems to the model's own list, which
        // therefore holds both kinds by now.
        trial.problems = std::move(model.problems);
        return trial;
    });
    JobFolderReading reading;
    reading.files = std::move(chosen.kept);
    reading.messages = messagesOf(fileName, reader.lines(), chosen.check, chosen.problems);
    reading.exact = chosen.check.exact && reader.lines().crLfEnds() == 0;
    return reading;
}

}  // namespace scrivix::read
