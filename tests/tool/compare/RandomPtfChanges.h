#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Random changes of what a RandomPtfJob's part table holds, each with the lines that `scrivix diff`
// of the files before and after gives for it, worked out from the job's tables by the writer's
// rules (quotes stripped from key and injected texts, comments equal to the generated row name
// cleared, blank comments and empty additional values not written, rows before the first part row
// not written). A change is made only where its lines are certain: to a property whose name no
// other property of its part bears, to a row whose keys no other row has, never in a part whose
// comment column lies in a column range (where the comment is a key or a value as well).
class RandomPtfChanges {
public:
    enum class Kind {
        Widened,  // a row before the first part row, of long texts: no line
        InjectedValue,
        AdditionalValue,  // set, where it may have been empty
        AdditionalCleared,
        Comment,
        RowAdded,
        RowRemoved,
        GlobalValue,
        GlobalAdded,
        GlobalRemoved,
        TemplateGlobal,  // a global property of the default part blocks' template
        DefaultPartAdded,
        DefaultPartRemoved,
    };
    static constexpr std::size_t kKinds = 13;
    static const char* nameOf(Kind kind);

    // Draws up to four changes from seed and makes those that the job allows.
    RandomPtfChanges(const nlohmann::ordered_json& job, std::uint64_t seed);

    const nlohmann::ordered_json& job() const;
    // The job with a row of long texts before the first part row of each logical part: every
    // column wider, and nothing else.
    static nlohmann::ordered_json widened(nlohmann::ordered_json job);
    // The changes made, in order.
    const std::vector<Kind>& kinds() const;
    // The lines that `scrivix diff` gives for each file of the job, sorted.
    std::map<std::string, std::vector<std::string>> expectedLines() const;

private:
    struct Layout;

    std::uint64_t next();
    std::size_t below(std::size_t bound);
    std::string token();
    bool apply(Kind kind);
    bool changeLogicalPart(Kind kind, std::size_t index);
    bool changeGlobals(Kind kind, std::size_t index);
    bool changeDefaultParts(Kind kind);
    std::string fileOf(std::size_t part) const;
    void expect(const std::string& file, std::string line);
    std::set<std::string> additionalNamesUsed(const nlohmann::ordered_json& part) const;
    static std::vector<std::string> blockNames(const nlohmann::ordered_json& job);
    bool separationHasBorder() const;

    std::uint64_t state;
    std::size_t tokens = 0;
    nlohmann::ordered_json original;
    nlohmann::ordered_json changed;
    std::vector<Kind> made;
    std::map<std::string, std::vector<std::string>> lines;
    // Of each logical part: the rows (by their index in the table) that a change concerns, which no
    // later change may touch; and the global property names.
    std::vector<std::vector<bool>> touchedRows;
    std::vector<std::set<std::string>> touchedGlobals;
    std::set<std::string> addedDefaultParts;
    // Template global properties changed: name, old value, new value.
    std::vector<std::vector<std::string>> templateChanges;
};
