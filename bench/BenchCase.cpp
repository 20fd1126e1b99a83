/*
 * Keeps the suite's cases in a list that owns them, beside a name index of plain pointers into it.
 * A case is prepared on the first call of ready, and later calls reuse its sizes or its error.
 */
#include "BenchCase.h"

#include <map>
#include <utility>

namespace bench {

namespace {

std::vector<std::unique_ptr<Case>> g_cases;
std::map<std::string, Case*> g_caseByName;
std::vector<std::function<void()>> g_freeData;

}  // namespace

void addCase(std::unique_ptr<Case> c)
{
    // Entered before the move, which leaves c null; a repeated name points to the latest case.
    g_caseByName[c->name] = c.get();
    g_cases.push_back(std::move(c));
}

const std::vector<std::unique_ptr<Case>>& allCases() { return g_cases; }

Case* caseNamed(const std::string& name)
{
    const auto found = g_caseByName.find(name);
    return found != g_caseByName.end() ? found->second : nullptr;
}

Case& ready(Case& c)
{
    if (!c.prepared) {
        // Set first, so a case that failed keeps its error and is not run again.
        c.prepared = true;
        c.prepare();
        c.error = c.runWriter();
        if (c.error.empty()) {
            c.writes = c.plan();
            for (const Write& w : c.writes) {
                c.bytes += w.bytes;
            }
            if (c.bytes == 0) {
                c.error = "the writer wrote nothing";
            }
        }
    }
    return c;
}

void onFreeCaseData(std::function<void()> free) { g_freeData.push_back(std::move(free)); }

void freeCaseData()
{
    for (const auto& free : g_freeData) {
        free();
    }
}

}  // namespace bench
