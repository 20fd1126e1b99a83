/*
 * Checks that reading a part table file gives a job which writes the same file again. The test
 * draws jobs from seeds, runs each in a folder of its own, reads every written file into a new
 * folder and runs the job found there. Both commands run in this process through helpers that turn
 * a JobError into an exit code and a message, so a fault can be reported with its seed. A tally of
 * the shapes met is checked at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FolderContents.h"
#include "Job.h"
#include "JobError.h"
#include "JobLoader.h"
#include "JobRunner.h"
#include "PtfReadCommand.h"
#include "RandomPtfJob.h"
#include "TempDir.h"
#include "ToolRun.h"

namespace fs = std::filesystem;

namespace {

// The current folder changed for the object's life, as `scrivix run` inside a folder has it.
class WorkingFolder {
public:
    // The old folder is stored before the change, and the destructor goes back to it also when a
    // run throws. The current folder belongs to the whole process, so these objects must end in
    // the reverse order of their making.
    explicit WorkingFolder(const std::string& folder) : before(fs::current_path()) { fs::current_path(folder); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { fs::current_path(before); }

private:
    fs::path before;
};

// The exit code stays -1 until a run returns or a JobError is caught, so an outcome that was never
// filled in can't pass for success.
struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// `scrivix read FILE DIR` in this process.
Outcome readInProcess(const std::string& file, const std::string& folder)
{
    std::ostringstream errors;
    Outcome outcome;
    try {
        PtfReadCommand::Options options;
        options.file = file;
        options.folder = folder;
        outcome.exitCode = PtfReadCommand(errors).run(options);
    } catch (const JobError& fault) {
        // The fault's line joins whatever the command had already written to errors, so the caller
        // compares one text for both.
        errors << fault.line() << "\n";
        outcome.exitCode = JobRunner::jobFault;
    }
    outcome.errors = errors.str();
    return outcome;
}

// `scrivix run` of a job text inside folder, in this process.
Outcome runInProcess(const std::string& folder, const std::string& jobText)
{
    // Declared outside the try block, so the job is loaded and run, and a fault handled, before
    // the old folder returns.
    WorkingFolder inside(folder);
    std::ostringstream out;
    std::ostringstream errors;
    Outcome outcome;
    try {
        outcome.exitCode = JobRunner(out, errors).run(JobLoader().loadText(jobText, "job.json"));
    } catch (const JobError& fault) {
        errors << fault.line() << "\n";
        outcome.exitCode = JobRunner::jobFault;
    }
    outcome.errors = errors.str();
    return outcome;
}

// Puts a CR before each LF, so "a\nb\n" becomes "a\r\nb\r\n". A CR already there is kept, so the
// text passed in should have plain LF line ends.
std::string withCrLf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

// What the reader's jobs showed, over all files, so that a generator that stopped drawing a shape
// fails the test rather than passing it untried.
struct Coverage {
    // Counts only the files whose read job was run again; crLf is the part of them that was read
    // with CR LF line ends.
    std::size_t files = 0;
    std::size_t crLf = 0;
    std::size_t fillerRows = 0;
    std::size_t injectedFillers = 0;
    std::size_t defaultBlocks = 0;
    std::size_t otherMarks = 0;
    std::size_t negativeKeys = 0;
};

// Judges the shape from the text of the job that was read, not from the generator, so it counts
// what the reader put out. The searches depend on the exact spacing of job.json. Each job adds at
// most one to a counter, except injectedFillers, which grows by one for each matching table.
void count(const std::string& readFolder, Coverage& coverage)
{
    const std::string job = readFile(readFolder + "/job.json");
    coverage.fillerRows += job.find("\"firstPartRow\": 4") != std::string::npos ? 1 : 0;
    coverage.defaultBlocks += job.find("\"defaultPartNames\"") != std::string::npos ? 1 : 0;
    coverage.otherMarks += job.find("\"globalData\"") != std::string::npos ? 1 : 0;
    // Matches only when the first key column in the list is negative: [-2, 1] counts, [1, -2] does
    // not.
    coverage.negativeKeys += job.find("\"keyColumns\": [-") != std::string::npos ? 1 : 0;
    for (const std::string& path : FolderContents::of(readFolder)) {
        // The prefix "tables/" has 7 characters, so a longer path names something inside that
        // folder.
        if (path.rfind("tables/", 0) == 0 && path.size() > 7) {
            const std::string table = readFile(readFolder + "/" + path);
            // Skips the first row and its two-character line end. In "a\r\n---\r\n" the first line
            // end is at 1, the second row starts at 3 and ends at 6, and row1 is "---".
            const std::size_t secondRow = table.find("\r\n") + 2;
            const std::string row1 = table.substr(secondRow, table.find("\r\n", secondRow) - secondRow);
            coverage.injectedFillers += row1.find("---") != std::string::npos ? 1 : 0;
        }
    }
}

}  // namespace

// Each job is written, each file it writes is read (now and then with CR LF line ends), and the job
// read is run inside its folder: the file must come out byte for byte as the first run wrote it.
TEST(ToolRead, JobsOfManyShapesAreWrittenReadAndWrittenAgainByteForByte)
{
    TempDir dir;
    Coverage coverage;
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        const RandomPtfJob generated(seed);
        const std::string original = dir.file("job-" + std::to_string(seed));
        fs::create_directories(original);
        const Outcome written = runInProcess(original, generated.job().dump());
        // Stops the whole test, since the files read below exist only when this run succeeded.
        ASSERT_EQ(written.exitCode, 0) << "seed " << seed << ": " << written.errors;
        for (std::size_t f = 0; f < generated.files().size(); ++f) {
            const std::string name = generated.files()[f];
            const std::string text = readFile(original + "/" + name);
            // Adding f varies the choice within a job too: seed 6 converts its first file, seed 5
            // its second.
            const bool crLf = (seed + f) % 6 == 0;
            // The input gets a folder of its own, so the converted copy never replaces the file
            // that the first run wrote.
            const std::string input = dir.file("input-" + std::to_string(seed) + "-" + std::to_string(f));
            fs::create_directories(input);
            writeFile(input + "/" + name, crLf ? withCrLf(text) : text);
            const std::string readFolder = original + "/read-" + std::to_string(f);
            const Outcome read = readInProcess(input + "/" + name, readFolder);
            const std::string context = "seed " + std::to_string(seed) + " (" + generated.summary() + "), " + name +
                                        "\n" + text + "\njob: " + generated.job().dump();
            if (crLf) {
                // Exit code 1 comes with a warning, not a fault: the job is still written, and is
                // run below like the others.
                EXPECT_EQ(read.exitCode, 1) << context;
                EXPECT_EQ(read.errors, "scrivix: " + input + "/" + name +
                                           ": the lines end with CR LF; the job writes LF line ends\n")
                    << context;
            } else {
                EXPECT_EQ(read.exitCode, 0) << context << "\n" << read.errors;
                EXPECT_EQ(read.errors, "") << context;
            }
            // After a fault there may be no job to run. The expectations above have already failed
            // by then, so skipping hides nothing.
            if (read.exitCode == JobRunner::jobFault) {
                continue;
            }
            // The job text is read before runInProcess changes the current folder.
            const Outcome again = runInProcess(readFolder, readFile(readFolder + "/job.json"));
            EXPECT_EQ(again.exitCode, 0) << context << "\n" << again.errors;
            // Compared with the LF text of the first run, not with the input, so a file read with
            // CR LF must also come out with LF.
            EXPECT_EQ(readFile(readFolder + "/" + name), text) << context << "\nread job: "
                                                                << readFile(readFolder + "/job.json");
            ++coverage.files;
            coverage.crLf += crLf ? 1 : 0;
            count(readFolder, coverage);
        }
    }
    // With 500 seeds, more than 500 files means that some jobs wrote several. The other limits are
    // low floors: 83 of the seeds are multiples of 6, so first files alone can bring crLf well
    // above 20.
    EXPECT_GT(coverage.files, 500U);
    EXPECT_GT(coverage.crLf, 20U);
    EXPECT_GT(coverage.fillerRows, 20U);
    EXPECT_GT(coverage.injectedFillers, 20U);
    EXPECT_GT(coverage.defaultBlocks, 20U);
    EXPECT_GT(coverage.otherMarks, 50U);
    EXPECT_GT(coverage.negativeKeys, 3U);
}
