/*
 * Runs the entity writer on one generated cell that is built once, kept in g_cell and freed
 * through the suite's hook. Each run traverses the cell with a fresh writer, so no text carries
 * over between runs.
 */
#include "EntityCases.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "BenchCase.h"
#include "LBStatus.h"
#include "LDCell.h"
#include "LDEntityWriter.h"
#include "LDIterator.h"
#include "RunFolder.h"
#include "Workloads.h"
#include "WriterRuns.h"

namespace bench {

namespace {

std::unique_ptr<LDCell> g_cell;

std::string runEntityWriter(std::size_t* bytesOut)
{
    LBStatus status;
    LDEntityWriter writer(&status, nullptr);
    LDIterator iterator(&writer);
    iterator.traverse(g_cell.get());
    if (bytesOut != nullptr) {
        *bytesOut = textBytes(writer.getStringList(), 0);
    }
    return statusError(status);
}

}  // namespace

void addEntityCases()
{
    auto c = std::make_unique<Case>();
    c->name = "entity_100000ports/10000holders";
    c->prepare = [] { g_cell = workload::makeCell(10000, 10); };
    // Both lambdas share this count: runWriter stores the text size and plan reads it, so plan
    // gives 0 bytes before the first run.
    auto bytes = std::make_shared<std::size_t>(0);
    c->runWriter = [bytes] { return runEntityWriter(bytes.get()); };
    c->plan = [bytes] { return std::vector<Write>{{runFolder() + "/baseline-entity.v", *bytes}}; };
    addCase(std::move(c));
    onFreeCaseData([] { g_cell.reset(); });
}

}  // namespace bench
