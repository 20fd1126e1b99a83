/*
 * Turns the model of a part table file into the job that writes the file again. build does the
 * work for both forms of buildJob: a model with default blocks gives a property template and a
 * list of part names, another gives one logical part per block, made by a LogicalPartBuilder. The
 * builders stay in the BuiltJob, because tables later asks them for the CSV text of the tables in
 * that same job. Too many entries or too wide a column ends the work early with a fault.
 */
#include "PtfJobBuilder.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "LogicalPartBuilder.h"
#include "PtfSyntax.h"

namespace scrivix::read {

using job::Job;
using ptf::PtfModel;

namespace {

void addMarks(const PtfModel::Marks& marks, Job& job)
{
    if (marks.separation != PtfModel::Marks().separation) {
        job.globalData.emplace_back(PtfSyntax::kSeparationCharKey, marks.separation);
    }
    if (marks.delimiter != PtfModel::Marks().delimiter) {
        job.globalData.emplace_back(PtfSyntax::kDelimiterCharKey, marks.delimiter);
    }
}

// The template's global properties, then its key properties, then its injected ones: each kind
// keeps its own order, which is all that the block shows.
std::vector<Job::TemplateProperty> templateProperties(PtfModel::PropertyTemplate shown)
{
    // shown is the function's own copy, so its strings can be moved out without touching the
    // caller's template.
    std::vector<Job::TemplateProperty> properties;
    for (auto& [name, value] : shown.globals) {
        properties.push_back(Job::TemplateProperty{std::move(name), std::move(value), PtfSyntax::kGlobalContext});
    }
    for (auto& [name, value] : shown.keys) {
        properties.push_back(Job::TemplateProperty{std::move(name), std::move(value), PtfSyntax::kKeyContext});
    }
    for (std::string& name : shown.injected) {
        properties.push_back(Job::TemplateProperty{std::move(name), std::string(), PtfSyntax::kInjectedContext});
    }
    return properties;
}

// The shape of a heading row and rows, whose names keep their case.
Job::DefaultPartNames defaultPartNames(const PtfModel& model)
{
    Job::DefaultPartNames names;
    names.shape = Job::DefaultPartNames::Shape::Rows;
    // The heading comes first, so two blocks A and B give the three rows name, A and B.
    names.rows.push_back(Job::Row{"name"});
    for (const PtfModel::DefaultBlock& block : model.defaultBlocks) {
        names.rows.push_back(Job::Row{block.name});
    }
    return names;
}

// A section of more entries than a column range holds cannot be a job's.
std::optional<PtfModel::Problem> tooManyEntries(const PtfModel::LogicalBlock& block)
{
    const auto most = static_cast<std::size_t>(Job::kMostColumnsInRange);
    for (const auto& [count, kind] : {std::pair<std::size_t, const char*>{block.keys.size(), "key"},
                                      std::pair<std::size_t, const char*>{block.injected.size(), "injected"}}) {
        // A count equal to the limit passes. The keys come first, so they are the ones named where
        // both sections are too long.
        if (count > most) {
            return PtfModel::Problem{block.headerLine, 0,
                                     "the header line holds " + std::to_string(count) + " " + kind +
                                         " entries, and a job's column range holds at most " + std::to_string(most) +
                                         " columns"};
        }
    }
    return std::nullopt;
}

// A column wider than a job's width can make it cannot be a job's either.
std::optional<PtfModel::Problem> tooWide(const Job::LogicalPart& part, std::size_t headerLine)
{
    // part.named must be set here. A column without a width passes, as does one exactly at the
    // limit, and only the first that is too wide is named.
    for (const std::vector<Job::NamedProperty>* section : {&part.named->keys, &part.named->injected}) {
        for (const Job::NamedProperty& property : *section) {
            if (property.width && *property.width > Job::kMostWidth) {
                return PtfModel::Problem{headerLine, 0,
                                         "the column \"" + property.column + "\" is " +
                                             std::to_string(*property.width) + " wide, and a job's column is at most " +
                                             std::to_string(Job::kMostWidth)};
            }
        }
    }
    return std::nullopt;
}

// A block of a model that gives up its blocks is moved, one of a model that stays as it is copied.
template <typename Block>
PtfModel::LogicalBlock taken(Block& block)
{
    // The blocks of a const model deduce Block as const, so one build template serves both forms
    // of buildJob and the choice is made when compiling.
    if constexpr (std::is_const_v<Block>) {
        return block;
    } else {
        return std::move(block);
    }
}

template <typename Model>
BuiltJob build(Model& model, const std::string& outputName, std::vector<PtfModel::Problem>& problems, std::size_t piece)
{
    BuiltJob built;
    Job& job = built.job;
    addMarks(model.marks, job);
    Job::PartTable partTable;
    partTable.file = outputName;
    partTable.overwrite = true;
    if (!model.defaultBlocks.empty()) {
        job.templates.push_back(
            Job::TemplateNode{PtfSyntax::kPropertyTemplatePath, templateProperties(model.propertyTemplate)});
        partTable.defaultPartNames = defaultPartNames(model);
    } else {
        partTable.logicalParts.emplace();
        std::size_t delimited = 0;
        std::size_t delimitedWidened = 0;
        for (auto& block : model.logicalBlocks) {
            if (const std::optional<PtfModel::Problem> fault = tooManyEntries(block)) {
                // job.partTable is assigned only at the end of build, so a result with a fault has
                // no part table, and tables must not be called on it.
                built.fault = fault;
                return built;
            }
            // The line is noted before taken may move the block away, because the width check
            // below still needs it.
            const std::size_t headerLine = block.headerLine;
            auto builder = std::make_unique<LogicalPartBuilder>(taken(block), model.marks, problems, piece);
            LogicalPartBuilder::Built part = builder->build();
            // The widths exist only once the builder has run, so this limit cannot be checked
            // together with the number of entries.
            if (const std::optional<PtfModel::Problem> fault = tooWide(part.part, headerLine)) {
                built.fault = fault;
                return built;
            }
            partTable.logicalParts->push_back(std::move(part.part));
            built.parts.push_back(std::move(builder));
            built.widened += part.widened;
            delimited += part.delimited;
            delimitedWidened += part.delimitedWidened;
        }
        // The sums run over all parts: with 3 of 3 columns widened in one and 1 of 2 in another, 4
        // of 5 gives false. Without the first condition, a job with no delimited column would
        // count as all widened.
        built.delimitedAllWidened = delimited > 0 && delimitedWidened == delimited;
    }
    job.partTable = std::move(partTable);
    return built;
}

}  // namespace

// The header only declares LogicalPartBuilder, and the unique_ptrs in parts need the complete type
// to destroy it, so these members are defined here.
BuiltJob::BuiltJob() = default;
BuiltJob::BuiltJob(BuiltJob&&) noexcept = default;
BuiltJob& BuiltJob::operator=(BuiltJob&&) noexcept = default;
BuiltJob::~BuiltJob() = default;

std::vector<std::string> BuiltJob::tables()
{
    std::vector<std::string> texts;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // build adds to parts and logicalParts together, so index p means the same part in both.
        // With default blocks parts is empty and the loop does not run. The job must still be in
        // place, not moved away.
        texts.push_back(parts[p]->csv(*job.partTable->logicalParts->at(p).table));
    }
    return texts;
}

BuiltJob buildJob(PtfModel& model, const std::string& outputName, std::size_t piece)
{
    BuiltJob built = build(model, outputName, model.problems, piece);
    // What is left of the moved blocks is dropped, after a fault too; the marks, default blocks
    // and template stay in the model.
    model.logicalBlocks.clear();
    return built;
}

BuiltJob buildJob(const PtfModel& model, const std::string& outputName, std::vector<PtfModel::Problem>& problems)
{
    return build(model, outputName, problems, kRowsForTwoPieces);
}

}  // namespace scrivix::read
