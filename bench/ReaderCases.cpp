#include "ReaderCases.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BenchCase.h"
#include "Job.h"
#include "JobFolderWriter.h"
#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "RunFolder.h"
#include "ToolError.h"

using scrivix::base::ToolError;
using scrivix::ptf::PtfFileReader;
using scrivix::ptf::PtfModel;

namespace bench {

namespace {

std::string g_bigText;  // the file that ptf_file/1000000 writes

void prepareBigText()
{
    if (g_bigText.empty()) {
        ready(*caseNamed("ptf_file/1000000"));
        g_bigText = readWholeFile(runFolder() + "/big.ptf");
    }
}

// What `scrivix read` does before it checks its job: the file read into a job, and the job's files
// made as texts. bytesOut receives the bytes of those files.
std::string runReader(std::size_t* bytesOut)
{
    try {
        const PtfFileReader reader(g_bigText, "big.ptf");
        PtfModel model = reader.read(reader.marks(std::nullopt, std::nullopt).front());
        if (!model.problems.empty()) {
            return "the reader found lines that the writer does not write";
        }
        scrivix::read::BuiltJob built = scrivix::read::buildJob(model, "big.ptf");
        std::size_t bytes = 0;
        for (const scrivix::base::FolderFile& file :
             scrivix::read::jobFolderFiles(built.job, built.tables())) {
            bytes += file.text.size();
        }
        if (bytesOut != nullptr) {
            *bytesOut = bytes;
        }
    } catch (const ToolError& fault) {
        return fault.line();
    }
    return std::string();
}

}  // namespace

void addReaderCases()
{
    auto c = std::make_unique<Case>();
    c->name = "ptf_read/1000000";
    c->prepare = prepareBigText;
    auto bytes = std::make_shared<std::size_t>(0);
    c->runWriter = [bytes] { return runReader(bytes.get()); };
    c->plan = [bytes] { return std::vector<Write>{{runFolder() + "/baseline-read.csv", *bytes}}; };
    addCase(std::move(c));
    onFreeCaseData([] { std::string().swap(g_bigText); });
}

}  // namespace bench
