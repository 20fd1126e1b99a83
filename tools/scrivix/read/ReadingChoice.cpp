#include "ReadingChoice.h"

#include <algorithm>
#include <utility>

#include "ControlCharacters.h"
#include "FileBytes.h"
#include "LineText.h"
#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "PtfLineCursor.h"
#include "PtfLines.h"
#include "TextPosition.h"
#include "Utf8.h"

namespace scrivix::read {

using base::FileBytes;
using base::ToolError;
using ptf::PtfFileReader;
using ptf::PtfLineCursor;
using ptf::PtfLines;
using ptf::PtfModel;

namespace {

// What one reading gave: the check of its job, the problems of its lines and of its job, and what
// the caller keeps of it.
template <typename Kept>
struct Trial {
    PtfModel::Marks marks;
    Regeneration check;
    std::vector<PtfModel::Problem> problems;
    std::size_t widened = 0;           // columns whose width no text of the job gives
    bool delimitedAllWidened = false;  // each column that the delimiter follows among them
    Kept kept;
};

// The file's text as the writer would write it where every line ends with CR LF: with LF line ends.
// Where some end with LF, the text stays as it is, and the lines with CR LF are named.
class ExpectedText {
public:
    explicit ExpectedText(const PtfLines& lines, std::string_view text)
        : lfText(lines.allCrLf() ? lines.withLfEnds() : std::string()),
          expected(lines.allCrLf() ? std::string_view(lfText) : text)
    {
    }

    std::string_view view() const { return expected; }

private:
    std::string lfText;
    std::string_view expected;
};

// A line that ends with CR LF where others end with LF: the check compares it with its CR.
bool endsWithOwnCrLf(const PtfLines& lines, std::size_t line)
{
    return !lines.allCrLf() && line < lines.count() && lines.endsWithCrLf(line);
}

bool hasProblemAt(const std::vector<PtfModel::Problem>& problems, std::size_t line)
{
    return std::any_of(problems.begin(), problems.end(),
                       [line](const PtfModel::Problem& problem) { return problem.line == line; });
}

// Whether the lines that a reading's job writes differently are all lines whose problems the
// reader noted: no other reading writes them as they are.
template <typename Kept>
bool explained(const Trial<Kept>& trial, const PtfLines& lines)
{
    if (trial.check.differingLines != trial.check.first.size()) {
        return false;
    }
    return std::all_of(trial.check.first.begin(), trial.check.first.end(), [&](const Regeneration::Difference& d) {
        return hasProblemAt(trial.problems, d.line) || endsWithOwnCrLf(lines, d.line);
    });
}

// A delimiter that the same one with blanks before it might be: the header's padding cannot tell
// the two apart, and the shorter one needs columns widened by cells that no line shows.
bool widerDelimiterOf(const PtfModel::Marks& marks, const PtfModel::Marks& exact)
{
    const std::string& wider = marks.delimiter;
    return marks.separation == exact.separation && wider.size() > exact.delimiter.size() &&
           wider.compare(wider.size() - exact.delimiter.size(), exact.delimiter.size(), exact.delimiter) == 0 &&
           wider.find_first_not_of(' ') == wider.size() - exact.delimiter.size();
}

// Each reading is tried until one gives the file exactly, or writes differently only the lines
// whose problems it noted; otherwise the reading whose job writes the fewest lines differently, the
// likelier of equals, stands. A reading that gives the file exactly but needs cells that no line
// shows to widen every column that the delimiter follows may have taken the delimiter's blanks for
// padding: then only the same delimiter with blanks before it is tried further, and stands where
// it gives the file exactly with fewer columns widened. When none reads the file, the first one's
// fault is the file's. tryModel(model) gives the trial of a model read.
template <typename Kept, typename Try>
Trial<Kept> bestTrial(const PtfFileReader& reader, const std::vector<PtfModel::Marks>& candidates, Try tryModel)
{
    std::optional<Trial<Kept>> best;
    std::optional<ToolError> firstFault;
    const PtfModel::Marks* exactMarks = nullptr;  // of an exact reading that widens columns
    for (const PtfModel::Marks& marks : candidates) {
        if (exactMarks != nullptr && !widerDelimiterOf(marks, *exactMarks)) {
            continue;
        }
        Trial<Kept> trial;
        try {
            trial = tryModel(reader.read(marks));
        } catch (const ToolError& fault) {
            if (!firstFault) {
                firstFault = fault;
            }
            continue;
        }
        const bool exact = trial.check.exact;
        const bool done = exact || explained(trial, reader.lines());
        if (exactMarks != nullptr) {
            if (exact && trial.widened < best->widened) {
                best = std::move(trial);
            }
            if (best->widened == 0) {
                break;
            }
            continue;
        }
        if (!best || trial.check.differingLines < best->check.differingLines || exact) {
            best = std::move(trial);
        }
        if (exact && best->widened > 0 && best->delimitedAllWidened) {
            exactMarks = &marks;
        } else if (done) {
            break;
        }
    }
    if (!best) {
        throw *firstFault;
    }
    return std::move(*best);
}

// The first reading that reads the file, where every later candidate takes the same separation
// character and the same delimiter with or without blanks before it, so that it reads the same texts;
// nothing where a later one may read other texts. When none reads the file, the first one's fault is
// the file's.
std::optional<PtfModel> onlyTextsRead(const PtfFileReader& reader, const std::vector<PtfModel::Marks>& candidates)
{
    std::optional<ToolError> firstFault;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        std::optional<PtfModel> model;
        try {
            model = reader.read(candidates[c]);
        } catch (const ToolError& fault) {
            if (!firstFault) {
                firstFault = fault;
            }
            continue;
        }
        const bool sameTexts =
            std::all_of(candidates.begin() + static_cast<std::ptrdiff_t>(c) + 1, candidates.end(),
                        [&](const PtfModel::Marks& later) {
                            return later.separation == model->marks.separation &&
                                   (later.delimiter == model->marks.delimiter ||
                                    widerDelimiterOf(later, model->marks) || widerDelimiterOf(model->marks, later));
                        });
        if (sameTexts) {
            return model;
        }
        return std::nullopt;
    }
    throw *firstFault;
}

// What the reader found wrong with the line, where it found something; else how the lines part.
std::string problemOf(const std::vector<PtfModel::Problem>& problems, const PtfLines& lines,
                      const Regeneration::Difference& difference, std::size_t& byteInLine)
{
    for (const PtfModel::Problem& problem : problems) {
        if (problem.line == difference.line) {
            byteInLine = problem.byteInLine;
            return "not written again exactly: " + problem.text;
        }
    }
    if (endsWithOwnCrLf(lines, difference.line) && difference.kind == Regeneration::Difference::Kind::Differs &&
        difference.byteInLine == lines.at(difference.line).size()) {
        return "not written again exactly: the line ends with CR LF, where the job writes LF";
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

// The marks that a reading took, where the file was not written again exactly and the command line
// gave not both.
void addMarksAssumed(const PtfModel::Marks& marks, const std::string& fileName,
                     const std::optional<std::string>& separation, const std::optional<std::string>& delimiter,
                     std::vector<ToolError>& messages)
{
    if (separation && delimiter) {
        return;
    }
    messages.emplace_back(fileName, "read with the separation character " + PtfLineCursor::shown(marks.separation) +
                                        " and the delimiter " + PtfLineCursor::shown(marks.delimiter) +
                                        ", which --separation and --delimiter set");
}

std::vector<ToolError> messagesOf(const std::string& fileName, const PtfLines& lines, const Regeneration& check,
                                  const std::vector<PtfModel::Problem>& problems)
{
    std::vector<ToolError> messages;
    if (lines.allCrLf()) {
        messages.emplace_back(fileName, "the lines end with CR LF; the job writes LF line ends");
    }
    for (const Regeneration::Difference& difference : check.first) {
        std::size_t byteInLine = difference.byteInLine;
        std::string problem = problemOf(problems, lines, difference, byteInLine);
        messages.emplace_back(lines.place(fileName, difference.line, byteInLine), std::move(problem));
    }
    const std::size_t more = check.differingLines - check.first.size();
    if (more > 0) {
        messages.emplace_back(fileName, std::to_string(more) + " more lines that the job writes differently");
    }
    return messages;
}

void throwFault(const BuiltJob& built, const PtfLines& lines, const std::string& fileName)
{
    if (built.fault) {
        throw ToolError(lines.place(fileName, built.fault->line, built.fault->byteInLine), built.fault->text);
    }
}

// The default part blocks that the job's property template does not write, each as the file holds
// it (its lines with LF ends), so that the job's folder holds all that the file does.
std::vector<base::FolderFile> blocksApart(const PtfModel& model, const PtfLines& lines)
{
    std::vector<base::FolderFile> files;
    for (std::size_t b = 0; b < model.defaultBlocks.size(); ++b) {
        const PtfModel::DefaultBlock& block = model.defaultBlocks[b];
        if (block.fromTemplate) {
            continue;
        }
        std::string text;
        for (std::size_t i = block.partLine; i <= block.endLine && i < lines.count(); ++i) {
            text.append(lines.at(i));
            text.push_back('\n');
        }
        files.push_back(base::FolderFile{std::string(kBlockFolder) + "/" +
                                             partFileName(b, model.defaultBlocks.size(), block.name, ".ptf"),
                                         std::move(text)});
    }
    return files;
}

// A text that no line of a part table file can hold (LineText), which no job writes again: a control
// character but the tab, or a CR that ends no line. Like a byte that is not UTF-8, it is a fault of
// the file's text, before its lines are read; the first of the two is the file's fault.
void refuseUnwritable(std::string_view text, const std::string& fileName)
{
    const std::size_t end = base::firstUtf8Fault(text).offset;
    for (std::size_t at = base::firstControlCharacter(text, "\t\n"); at < end;
         at = base::firstControlCharacter(text, "\t\n", at + 1)) {
        if (text[at] != '\r' || at + 1 == text.size() || text[at + 1] != '\n') {
            throw ToolError(base::TextPosition::of(text, at).in(fileName),
                            job::LineText::problem(text[at], job::LineText::File::PartTable));
        }
    }
}

// The job of a reading only checks the file: the name it writes goes nowhere.
constexpr char kCheckedName[] = "checked.ptf";

}  // namespace

ChosenReading chooseReading(std::string_view text, const std::string& fileName,
                            const std::optional<std::string>& separation, const std::optional<std::string>& delimiter,
                            Check check)
{
    const PtfFileReader reader(text, fileName);
    const std::vector<PtfModel::Marks> candidates = reader.marks(separation, delimiter);
    ChosenReading reading;
    if (check == Check::ToChoose) {
        if (std::optional<PtfModel> model = onlyTextsRead(reader, candidates)) {
            reading.model = std::move(*model);
            return reading;
        }
    }
    const ExpectedText expected(reader.lines(), text);
    Trial<PtfModel> chosen = bestTrial<PtfModel>(reader, candidates, [&](PtfModel&& model) {
        Trial<PtfModel> trial;
        BuiltJob built = buildJob(static_cast<const PtfModel&>(model), kCheckedName, trial.problems);
        throwFault(built, reader.lines(), fileName);
        trial.widened = built.widened;
        trial.delimitedAllWidened = built.delimitedAllWidened;
        trial.check = checkRegeneration(built.job, model.marks, expected.view());
        trial.problems.insert(trial.problems.begin(), model.problems.begin(), model.problems.end());
        trial.kept = std::move(model);
        return trial;
    });
    reading.model = std::move(chosen.kept);
    reading.model.problems = std::move(chosen.problems);
    if (!chosen.check.exact && reader.showsBlocks()) {
        addMarksAssumed(reading.model.marks, fileName, separation, delimiter, reading.messages);
    }
    for (ToolError& message : messagesOf(fileName, reader.lines(), chosen.check, reading.model.problems)) {
        reading.messages.push_back(std::move(message));
    }
    reading.exact = chosen.check.exact && reader.lines().crLfEnds() == 0;
    reading.check = std::move(chosen.check);
    return reading;
}

ChosenReading chooseReadingOfFile(const std::string& path, const std::optional<std::string>& separation,
                                  const std::optional<std::string>& delimiter, Check check)
{
    FileBytes bytes;
    bytes.readInputOrThrow(path);
    return chooseReading(bytes.view(), FileBytes::nameOf(path), separation, delimiter, check);
}

JobFolderReading readIntoJobFolder(std::string_view text, const std::string& fileName, const std::string& outputName,
                                   const std::optional<std::string>& separation,
                                   const std::optional<std::string>& delimiter, base::ProgressDisplay* progress)
{
    refuseUnwritable(text, fileName);
    PtfFileReader reader(text, fileName);
    reader.showProgress(progress);
    // The models live no longer than the text: their cells stay in it.
    reader.keepCellsInText();
    const ExpectedText expected(reader.lines(), text);
    // The job of each reading is checked; the folder's files are made of the one chosen alone.
    struct Kept {
        BuiltJob built;
        std::vector<base::FolderFile> blocks;
    };
    Trial<Kept> chosen = bestTrial<Kept>(reader, reader.marks(separation, delimiter), [&](PtfModel&& model) {
        Trial<Kept> trial;
        trial.marks = model.marks;
        trial.kept.blocks = blocksApart(model, reader.lines());
        trial.kept.built = buildJob(model, outputName);
        const BuiltJob& built = trial.kept.built;
        throwFault(built, reader.lines(), fileName);
        trial.widened = built.widened;
        trial.delimitedAllWidened = built.delimitedAllWidened;
        trial.check = checkRegeneration(trial.kept.built.job, model.marks, expected.view());
        trial.problems = std::move(model.problems);
        return trial;
    });
    JobFolderReading reading;
    reading.files = jobFolderFiles(chosen.kept.built.job, chosen.kept.built.tables());
    reading.files.insert(reading.files.end(), chosen.kept.blocks.begin(), chosen.kept.blocks.end());
    if (!chosen.check.exact && reader.showsBlocks()) {
        addMarksAssumed(chosen.marks, fileName, separation, delimiter, reading.messages);
    }
    for (ToolError& message : messagesOf(fileName, reader.lines(), chosen.check, chosen.problems)) {
        reading.messages.push_back(std::move(message));
    }
    reading.exact = chosen.check.exact && reader.lines().crLfEnds() == 0;
    return reading;
}

}  // namespace scrivix::read
