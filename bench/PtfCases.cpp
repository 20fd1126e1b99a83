#include "PtfCases.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchCase.h"
#include "LBListOb.h"
#include "LDPtfLogPart.h"
#include "PropertyTemplate.h"
#include "RunFolder.h"
#include "Workloads.h"
#include "WriterRuns.h"

namespace bench {

namespace {

// ----- logical parts of N rows

workload::PartShape blockShape(int rows)
{
    workload::PartShape shape;
    shape.partRows = rows;
    shape.seed = 1000 + static_cast<std::uint64_t>(rows);
    return shape;
}

struct PartData {
    std::unique_ptr<LBListOb> parts;
};

// Data shared by the cases of one size: the block into /dev/null and the file end to end.
std::map<int, PartData> g_partData;

LBListOb* blockParts(int rows)
{
    PartData& data = g_partData[rows];
    if (!data.parts) {
        data.parts = std::make_unique<LBListOb>(true, false, false);
        data.parts->add(workload::makeLogPart("BIG_PART", blockShape(rows)).release());
    }
    return data.parts.get();
}

// A part table writer case whose whole output goes to one target: the path that target gives, or
// the link to /dev/null when it gives "".
void addOneTargetCase(const std::string& name, std::function<void()> prepare, std::function<LBListOb*()> parts,
                      std::function<LBListOb*()> defaults, std::function<std::string()> target)
{
    auto c = std::make_unique<Case>();
    c->name = name;
    c->prepare = std::move(prepare);
    auto bytes = std::make_shared<std::size_t>(0);
    c->runWriter = [parts, defaults, target, bytes] {
        const std::string path = target ? target() : std::string();
        return runPtfWriter(parts ? parts() : nullptr, defaults ? defaults() : nullptr,
                            path.empty() ? nullTarget() : path, bytes.get());
    };
    c->plan = [bytes, name] {
        std::string file = "baseline-" + name;
        std::replace(file.begin(), file.end(), '/', '-');
        return std::vector<Write>{{runFolder() + "/" + file + ".out", *bytes}};
    };
    // The link to /dev/null, or a file of its own beside the writer's (whose file other cases read).
    c->floorTarget = [target] {
        const std::string path = target ? target() : std::string();
        return path.empty() ? nullTarget() : path + ".floor";
    };
    addCase(std::move(c));
}

void addBlockCases()
{
    for (int rows : {1000, 10000, 100000, 1000000}) {
        addOneTargetCase(
            "ptf_block/" + std::to_string(rows), [rows] { blockParts(rows); }, [rows] { return blockParts(rows); },
            nullptr, nullptr);
    }
    addOneTargetCase(
        "ptf_file/1000000", [] { blockParts(1000000); }, [] { return blockParts(1000000); }, nullptr,
        [] { return runFolder() + "/big.ptf"; });
}

void addInjectedCase()
{
    static std::unique_ptr<LBListOb> wide;
    addOneTargetCase(
        "ptf_injected_300x1000",
        [] {
            workload::PartShape shape;
            shape.partRows = 1000;
            shape.keyColumns = 2;
            shape.injectedColumns = 300;
            shape.additionalColumns = 0;
            shape.seed = 300;
            wide = std::make_unique<LBListOb>(true, false, false);
            wide->add(workload::makeLogPart("WIDE_PART", shape).release());
        },
        [] { return wide.get(); }, nullptr, nullptr);
}

// ----- 10,000 parts of 10 rows

std::unique_ptr<LBListOb> g_manyParts;
constexpr int manyParts = 10000;
constexpr int distinctFiles = 1000;

std::string perNameFile(int part)
{
    char name[32];
    std::snprintf(name, sizeof name, "/f%04d.ptf", part % distinctFiles);
    return runFolder() + "/per-name" + name;
}

void prepareManyParts()
{
    if (g_manyParts) {
        return;
    }
    workload::PartShape shape;
    shape.partRows = 10;
    shape.seed = 77;
    g_manyParts = workload::makePartList(manyParts, shape);
    for (int i = 0; i < manyParts; ++i) {
        static_cast<LDPtfLogPart*>(g_manyParts->getAt(i))->setPtfFilename(perNameFile(i).c_str());
    }
}

void addManyPartsCases()
{
    // 10,000 parts of 10 rows into one file.
    {
        auto c = std::make_unique<Case>();
        c->name = "ptf_parts_10000x10/one_file";
        c->prepare = prepareManyParts;
        c->runWriter = [] { return runPtfWriter(g_manyParts.get(), nullptr, runFolder() + "/all-parts.ptf", nullptr); };
        c->plan = [] {
            return std::vector<Write>{
                {runFolder() + "/baseline-all-parts.ptf", fileSize(runFolder() + "/all-parts.ptf")}};
        };
        addCase(std::move(c));
    }
    // The same parts, one file per part file name: 1,000 names, ten parts each. init without a path
    // gives one target per part, so each file is generated and written once for each of its parts.
    {
        auto c = std::make_unique<Case>();
        c->name = "ptf_parts_10000x10/per_name";
        c->prepare = prepareManyParts;
        c->runWriter = [] { return runPtfWriter(g_manyParts.get(), nullptr, std::string(), nullptr); };
        c->plan = [] {
            std::vector<Write> writes;
            for (int i = 0; i < manyParts; ++i) {
                std::string path = perNameFile(i);
                const std::size_t bytes = fileSize(path);
                path.insert(path.rfind('/') + 1, "baseline-");
                writes.push_back({path, bytes});
            }
            return writes;
        };
        addCase(std::move(c));
    }
}

// ----- default parts

std::unique_ptr<LBListOb> g_defaultNames;

void addDefaultPartsCase()
{
    addOneTargetCase(
        "ptf_default_1000props/10000names",
        [] {
            installPropertyTemplate(workload::templateProperties(1000));
            g_defaultNames = workload::makeDefaultPartNames(10000);
        },
        nullptr, [] { return g_defaultNames.get(); }, nullptr);
}

}  // namespace

void addPtfCases()
{
    addBlockCases();
    addInjectedCase();
    addManyPartsCases();
    addDefaultPartsCase();
    onFreeCaseData([] {
        g_partData.clear();
        g_manyParts.reset();
        g_defaultNames.reset();
    });
}

}  // namespace bench
