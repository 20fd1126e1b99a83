#include "PtfJobBuilder.h"

#include <utility>

#include "LogicalPartBuilder.h"
#include "PtfSyntax.h"

namespace scrivix::read {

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
std::vector<Job::TemplateProperty> templateProperties(PtfModel::PropertyTemplate& shown)
{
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
    names.rows.push_back(Job::Row{"name"});
    for (const PtfModel::DefaultBlock& block : model.defaultBlocks) {
        names.rows.push_back(Job::Row{block.name});
    }
    return names;
}

}  // namespace

BuiltJob buildJob(PtfModel& model, const std::string& outputName)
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
        for (PtfModel::LogicalBlock& block : model.logicalBlocks) {
            LogicalPartBuilder::Built part = LogicalPartBuilder(std::move(block), model.marks, model.problems).build();
            partTable.logicalParts->push_back(std::move(part.part));
            built.tables.push_back(std::move(part.csv));
        }
        model.logicalBlocks.clear();
    }
    job.partTable = std::move(partTable);
    return built;
}

}  // namespace scrivix::read
