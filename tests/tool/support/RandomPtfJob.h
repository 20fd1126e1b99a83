#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A job for the part-table writer of a shape drawn from a seed: logical parts or default part blocks;
// one file, or one file per part file name; separation characters and delimiters of one or more
// characters, UTF-8 among them; key, injected and additional columns that follow each other, leave
// gaps, overlap (the comment column too) or lie in negative columns; optional key properties with
// and without defaults; comments that are empty, blank, free text or the generated row name (which
// the writer clears); rows before the first part row; long texts in rows 1 and 2 of injected
// columns; cells in quotes that the writer strips. No text holds a line break; only comments and
// last additional values (markedTexts) hold the separation character or the delimiter, which the
// rows do not enclose.
class RandomPtfJob {
public:
    explicit RandomPtfJob(std::uint64_t seed);

    // The job, its files inside folder.
    const nlohmann::ordered_json& job() const;
    // The part table files it writes, inside folder.
    const std::vector<std::string>& files() const;
    // The marks and the mode, for a failure's message.
    std::string summary() const;

    // The comments and last additional values that hold a mark.
    struct Marked {
        std::size_t comments = 0;
        std::size_t lastValues = 0;
    };
    const Marked& markedTexts() const;

    // As the writer strips a key or injected cell: one pair of "'" around it, then one of '"'.
    static std::string stripped(std::string text);

private:
    std::uint64_t next();
    std::size_t below(std::size_t bound);
    bool chance(std::size_t inSix);
    std::string text(std::size_t longest);
    std::string markedText(std::size_t longest);
    std::string cell(std::size_t longest);
    std::string mixedCase(std::string text);
    void chooseMarks();
    void addLogicalParts(nlohmann::ordered_json& partTable);
    nlohmann::ordered_json logicalPart(const std::string& file);
    void addDefaultParts(nlohmann::ordered_json& job, nlohmann::ordered_json& partTable);

    std::uint64_t state;
    std::string separation;
    std::string delimiter;
    std::vector<std::string> alphabet;
    std::vector<std::string> syntax;
    bool perName = false;
    nlohmann::ordered_json made;
    std::vector<std::string> written;
    Marked marked;
};
