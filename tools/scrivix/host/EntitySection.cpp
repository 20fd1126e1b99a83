#include "EntitySection.h"

#include <algorithm>

#include "LBListString.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LDEntityWriter.h"
#include "LDIterator.h"
#include "LDPort.h"
#include "LDPortBundled.h"
#include "OutputFile.h"
#include "OutputMessage.h"
#include "OwnedElements.h"

namespace scrivix::host {

using job::Job;

namespace {

// The file of an entity section is tested and reported as a part table file is.
const OutputFile::Codes kPathCodes = {OutputMessage::fileNotWritten, OutputMessage::fileExists};

}  // namespace

EntitySection::EntitySection(const Job::Entity& job, std::ostream& out)
    : path(job.file), overwrite(job.overwrite), out(out)
{
    // The warning names the cell by its zero-based place in the job, so the second cell is
    // /entity/cells/1.
    for (std::size_t c = 0; c < job.cells.size(); ++c) {
        cells.push_back(makeCell(job.cells[c]));
        if (const std::optional<std::string> warning = sizeWithoutParameter(job.cells[c])) {
            cellWarnings.push_back("/entity/cells/" + std::to_string(c) + ": " + *warning);
        }
    }
}

const std::vector<std::string>& EntitySection::warnings() const { return cellWarnings; }

// A port of the module is a port with a port object that takes part; it is declared with the size
// form when it is sized and has a range (its bounds not both -1).
std::optional<std::string> EntitySection::sizeWithoutParameter(const Job::Cell& cell)
{
    if (cell.sizedEntity) {
        return std::nullopt;
    }
    std::string ports;
    std::size_t count = 0;
    for (const Job::Port& port : cell.ports) {
        const bool ranged = !(port.msb == -1 && port.lsb == -1);
        const bool declared = std::any_of(port.members.begin(), port.members.end(),
                                          [](const std::optional<Job::Member>& m) { return m && takesPart(*m); });
        if (port.sized && ranged && declared) {
            // Only the first name goes without a comma before it, and the count later picks
            // singular or plural: two ports give "the ports a, b are".
            ports += (count++ == 0 ? "" : ", ") + port.name;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return std::string(count == 1 ? "the port " : "the ports ") + ports + (count == 1 ? " is" : " are") +
           " sized, and the cell is not a sized entity: its module declares [size-1:0] without the size "
           "parameter, and does not compile as it stands";
}

// Qualifiers, when given, decide alone: {false, false} or an empty list means no part, even with
// associated at 3. Without them a count above zero is needed.
bool EntitySection::takesPart(const Job::Member& member)
{
    if (member.qualifiers) {
        return std::find(member.qualifiers->begin(), member.qualifiers->end(), true) != member.qualifiers->end();
    }
    return member.associated && *member.associated > 0;
}

// A writer whose status failed has lines without the text that a format was to give them (a module
// without its module line): nothing of them is written.
void EntitySection::run(LBStatus& status)
{
    if (!path) {
        const std::string text = generate(status);
        if (!status.isFailed()) {
            out << text;
        }
        return;
    }
    LBString checked(path->c_str());
    if (!OutputFile::checkPath(&checked, overwrite, kPathCodes, &status)) {
        return;
    }
    const std::string text = generate(status);
    if (!status.isFailed()) {
        writeFile(text, status);
    }
}

const std::optional<std::string>& EntitySection::file() const { return path; }

// Every line of the writer's list, each followed by a line feed.
std::string EntitySection::generate(LBStatus& status)
{
    // One writer serves all cells, so their lines gather in one list in job order, while each cell
    // gets a fresh iterator. The lines are copied into text before the writer goes out of scope.
    LDEntityWriter writer(&status, nullptr);
    for (const std::unique_ptr<LDCell>& cell : cells) {
        LDIterator(&writer).traverse(cell.get());
    }
    std::string text;
    LBListString* lines = writer.getStringList();
    for (int i = 0; i < lines->getSize(); ++i) {
        text.append(lines->getAt(i)->getChar(), lines->getAt(i)->getByteLength());
        text.push_back('\n');
    }
    return text;
}

void EntitySection::writeFile(const std::string& text, LBStatus& status)
{
    OutputFile::writeWhole(path->c_str(), text.c_str(), OutputMessage::fileNotWritten, &status);
}

std::unique_ptr<LDCell> EntitySection::makeCell(const Job::Cell& cell)
{
    auto result = std::make_unique<LDCell>(cell.name.c_str(), cell.sizedEntity);
    for (const Job::Port& port : cell.ports) {
        result->addBundle(makeBundle(port));
    }
    return result;
}

// The objects are made so that memory that runs out on the way leaves none behind: each is held
// until what takes it has it (the data model's bundles, cells and ports take what they are given
// also when they fail).
LDPortBundled* EntitySection::makeBundle(const Job::Port& port)
{
    auto bundle = std::make_unique<LDPortBundled>(port.name.c_str(), port.msb, port.lsb, port.sized);
    for (std::size_t slot = 0; slot < port.members.size(); ++slot) {
        const std::optional<Job::Member>& member = port.members[slot];
        const std::string name = port.name + "[" + std::to_string(slot) + "]";
        bundle->addMember(member ? makePortObject(name, *member) : nullptr);
    }
    return bundle.release();
}

LDPort* EntitySection::makePortObject(const std::string& name, const Job::Member& member)
{
    auto port = std::make_unique<LDPort>(name.c_str(), member.direction, member.vlogMode.c_str());
    if (member.associated) {
        port->setAssociatedList(makeAssociatedList(*member.associated));
    }
    if (member.qualifiers) {
        port->setQualifierList(makeQualifierList(*member.qualifiers));
    }
    return port.release();
}

LBListOb* EntitySection::makeAssociatedList(int count)
{
    auto list = std::make_unique<LBListOb>(true, false, false);
    for (int i = 0; i < count; ++i) {
        addOwned(*list, std::make_unique<LDPort>("associated", LDPort::Input, ""));
    }
    return list.release();
}

LBListOb* EntitySection::makeQualifierList(const std::vector<bool>& qualifiers)
{
    auto list = std::make_unique<LBListOb>(true, false, false);
    for (bool qualifies : qualifiers) {
        addOwned(*list, std::make_unique<LDPort>("qualifier", LDPort::Input, ""))->setQualifies(qualifies);
    }
    return list.release();
}

}  // namespace scrivix::host
