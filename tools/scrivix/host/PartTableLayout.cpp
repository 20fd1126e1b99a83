/*
 * Builds the text of a part table file in a string that the caller supplies, appending to what it
 * already holds. The pieces do not check their order, so the caller has to call appendStart first,
 * then add the blocks, then call appendEnd. defaultBlockNames turns a job's default part names
 * into the names to pass to appendDefaultPart one at a time.
 */
#include "PartTableLayout.h"

#include <memory>

#include "DefaultPartBlock.h"
#include "LBTableEx.h"
#include "LDPtfLogPart.h"
#include "LogicalPartBlock.h"
#include "PartTableSection.h"
#include "PtfSyntax.h"

namespace scrivix::host {

using job::Job;

PartTableLayout::PartTableLayout(const std::string& separation, const std::string& delimiter)
    : separation(separation.c_str()), delimiter(delimiter.c_str())
{
}

// The file's first and last lines are each one line of the writer's output followed by its line end,
// and so is each block: so an empty line follows each.
void PartTableLayout::appendStart(std::string& text) const
{
    text.append(PtfSyntax::kFileHeader);
    text.append("\n\n");
}

void PartTableLayout::appendLogicalPart(Job::LogicalPart& part, std::string& text) const
{
    const std::unique_ptr<LDPtfLogPart> logicalPart(PartTableSection::makeLogicalPart(part, part.table));
    LogicalPartBlock(separation, delimiter).append(logicalPart.get(), text);
    text.push_back('\n');
    // makeLogicalPart has released part.table into logicalPart and left it null, so the rows are
    // taken back into a new table before logicalPart is destroyed at the end of the method.
    part.table = std::make_unique<LBTableEx>();
    part.table->appendRows(*logicalPart->getPartRowTable());
}

void PartTableLayout::appendDefaultPart(const std::string& name, std::string& text) const
{
    DefaultPartBlock(separation, delimiter).append(LBString(name.c_str()), text);
    text.push_back('\n');
}

void PartTableLayout::appendEnd(std::string& text) const
{
    text.append(PtfSyntax::kFileEnd);
    text.append("\n\n");
}

std::vector<std::string> PartTableLayout::defaultBlockNames(const Job::DefaultPartNames& names)
{
    std::vector<std::string> blocks;
    if (names.shape == Job::DefaultPartNames::Shape::OneName) {
        LBString name(names.name.c_str());
        name.upperCase();
        blocks.emplace_back(name.getChar());
        return blocks;
    }
    // Row 0 is the heading: the rows {NAME}, {R1, x}, {} and {C1} give R1 and C1, with their case
    // unchanged.
    for (std::size_t r = 1; r < names.rows.size(); ++r) {
        if (!names.rows[r].empty()) {
            blocks.push_back(names.rows[r].front());
        }
    }
    return blocks;
}

}  // namespace scrivix::host
