#include "PtfFileReading.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "PtfFileReader.h"
#include "PtfJobBuilder.h"
#include "PtfLines.h"
#include "RegenerationCheck.h"
#include "ToolError.h"

namespace {

// The name of the file that the job of a trial writes, into a target that keeps nothing.
constexpr char kTrialOutput[] = "trial.ptf";

bool writesAgainExactly(PtfModel model, std::string_view expected)
{
    try {
        scrivix::read::BuiltJob built = scrivix::read::buildJob(model, kTrialOutput);
        return scrivix::read::checkRegeneration(std::move(built.job), expected).exact;
    } catch (const ToolError&) {
        return false;
    }
}

}  // namespace

PtfModel PtfFileReading::read(const std::string& path, const MarkOptions& marks)
{
    marks.check();
    FileBytes bytes;
    std::string reason;
    if (!bytes.read(path, reason)) {
        throw ToolError(path, "cannot be read: " + reason);
    }
    const PtfFileReader reader(bytes.view(), path);
    const std::vector<PtfModel::Marks> candidates = reader.marks(marks.separation, marks.delimiter);
    std::optional<ToolError> firstFault;
    std::size_t first = 0;
    std::optional<PtfModel> model;
    for (; first < candidates.size() && !model; ++first) {
        try {
            model = reader.read(candidates[first]);
        } catch (const ToolError& fault) {
            if (!firstFault) {
                firstFault = fault;
            }
        }
    }
    if (!model) {
        throw *firstFault;
    }
    const std::string& chosen = model->marks.separation;
    const bool choice = std::any_of(candidates.begin() + static_cast<std::ptrdiff_t>(first), candidates.end(),
                                    [&](const PtfModel::Marks& other) { return other.separation != chosen; });
    if (!choice) {
        return std::move(*model);
    }
    const PtfLines& lines = reader.lines();
    const std::string lfText = lines.crLfEnds() > 0 ? lines.withLfEnds() : std::string();
    const std::string_view expected = lines.crLfEnds() > 0 ? std::string_view(lfText) : bytes.view();
    if (writesAgainExactly(*model, expected)) {
        return std::move(*model);
    }
    for (std::size_t c = first; c < candidates.size(); ++c) {
        try {
            PtfModel other = reader.read(candidates[c]);
            if (writesAgainExactly(other, expected)) {
                return other;
            }
        } catch (const ToolError&) {
            continue;
        }
    }
    return std::move(*model);
}
