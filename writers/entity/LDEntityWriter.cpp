#include "LDEntityWriter.h"

#include <memory>

#include "LBList.h"
#include "LBListOb.h"
#include "LBPosition.h"
#include "LDCell.h"
#include "LDPort.h"
#include "LDPortList.h"
#include "LDStrategyPort.h"
#include "LDUtil.h"
#include "OutputFile.h"
#include "PortHolder.h"

namespace {

const int capitalDirectionWord = 1;

LBString* lastLineOf(const LBListString& lines) { return lines.getAt(lines.getSize() - 1); }

// At least one element of the qualifier list answers qualifies(); the walk has its own position.
bool hasQualifyingElement(LBListOb* qualifierList)
{
    LBPosition position;
    qualifierList->initPosition(&position);
    while (LBObject* element = qualifierList->getNext(&position)) {
        if (static_cast<LDPort*>(element)->qualifies()) {
            return true;
        }
    }
    return false;
}

bool isSelected(LDPort* port)
{
    LBListOb* associatedList = port->getAssociatedList();
    LBListOb* qualifierList = port->getQualifierList();
    if (qualifierList == nullptr) {
        return associatedList != nullptr && associatedList->getSize() > 0;
    }
    return hasQualifyingElement(qualifierList);
}

// The cell's port objects that take part in the module, in the order of the port list.
std::unique_ptr<LBListOb> selectPorts(LDCell* cell)
{
    auto portSelection = std::make_unique<LBListOb>(false, false, false);
    LBListOb* ports = cell->getPortContainer()->getPorts();
    ports->initPosition();
    while (LBObject* object = ports->getNext()) {
        auto* port = static_cast<LDPort*>(object);
        if (isSelected(port)) {
            portSelection->add(port);
        }
    }
    return portSelection;
}

// The searches over a holder's member ports stop at the end of its collection, so that a holder
// with gaps or without any member port cannot run past it.

// The Verilog mode of the first member port from index 0 that has one; the search ends at the
// first index without a port. Empty when none has one.
void copyVlogMode(const PortHolder& holder, LBString& mode)
{
    const int size = holder.memberPorts.getSize();
    for (int i = 0; i < size; ++i) {
        LDPort* port = holder.memberPorts.getPortAt(i);
        if (port == nullptr) {
            return;
        }
        if (!port->getVlogMode()->isEmpty(false)) {
            mode = *port->getVlogMode();
            return;
        }
    }
}

// The member port at the lowest index that holds one; null when the holder has none.
LDPort* directionPortOf(const PortHolder& holder)
{
    const int size = holder.memberPorts.getSize();
    for (int i = 0; i < size; ++i) {
        if (LDPort* port = holder.memberPorts.getPortAt(i)) {
            return port;
        }
    }
    return nullptr;
}

// A holder without any member port is declared inout, the one direction that fits any use.
int directionOf(const PortHolder& holder)
{
    LDPort* directionPort = directionPortOf(holder);
    return directionPort != nullptr ? directionPort->getDirection() : LDPort::Inout;
}

// The holder list that makePortHolder hands over, deleted when the visit ends, however it ends.
struct HolderList {
    HolderList() = default;
    HolderList(const HolderList&) = delete;
    HolderList& operator=(const HolderList&) = delete;
    ~HolderList() { delete list; }

    LBList* list = nullptr;
};

// A format that fails (its result longer than the C library can count) has left its string as it
// was: the visit ends there, as when memory runs out, rather than give a line without its text.
struct FormatFailed {};

void requireFormatted(bool formatted)
{
    if (!formatted) {
        throw FormatFailed();
    }
}

// The writer raises no message: a failure only marks the status.
void markFailed(LBStatus* status)
{
    if (status != nullptr) {
        status->setFailed();
    }
}

bool isScalar(const PortHolder& holder) { return holder.leftIndex == -1 && holder.rightIndex == -1; }

// The declaration's mode: the first Verilog mode of the member ports, else the direction word of
// the direction port; lower case either way.
LBString declarationModeOf(const PortHolder& holder)
{
    LBString mode;
    copyVlogMode(holder, mode);
    if (mode.isEmpty(false)) {
        LDUtil::getDirectionText(capitalDirectionWord, directionOf(holder), &mode, DomainNone);
    }
    mode.lowerCase();
    return mode;
}

// The scalar form, "[size-1:0] " or the numeric range, then the name.
void appendRangeAndName(LBString& line, const PortHolder& holder, const LBString& name)
{
    if (isScalar(holder)) {
        line.append(name);
    } else if (holder.sized) {
        line.append("[size-1:0] ");
        line.append(name);
    } else {
        LBString range;
        requireFormatted(range.format("[%d:%d] ", holder.leftIndex, holder.rightIndex));
        line.append(range);
        line.append(name);
    }
}

// A new line: the list takes it at once, and it becomes the current line.
void addLine(LBListString& lines, LBString*& currentLine, std::unique_ptr<LBString> line)
{
    lines.add(line.get());
    currentLine = line.release();
}

void addLine(LBListString& lines, LBString*& currentLine, const char* text)
{
    addLine(lines, currentLine, std::make_unique<LBString>(text));
}

}  // namespace

LDEntityWriter::LDEntityWriter(LBStatus* status, LBListString* list)
    : LDDbObjectVisitor(status, list), stringList(new LBListString(true, false, false, 0)), currentLine(nullptr)
{
}

LDEntityWriter::LDEntityWriter(const LDEntityWriter& other)
    : LDDbObjectVisitor(other), stringList(OutputFile::copyOfLines(*other.stringList, false)),
      currentLine(lastLineOf(*stringList))
{
}

// The copy of the lines is made before the writer changes: when memory runs out, the writer stays
// as it was and its status is marked failed.
LDEntityWriter& LDEntityWriter::operator=(const LDEntityWriter& other)
{
    if (this != &other) {
        try {
            LBListString* lines = OutputFile::copyOfLines(*other.stringList, false);
            LDDbObjectVisitor::operator=(other);
            delete stringList;
            stringList = lines;
            currentLine = lastLineOf(*stringList);
        } catch (...) {
            markFailed(status);
        }
    }
    return *this;
}

LDEntityWriter::~LDEntityWriter() { delete stringList; }

LBListString* LDEntityWriter::getStringList() { return stringList; }

// No exception leaves a visit: when memory runs out or a format fails, the status is marked failed
// and returned. The lines added before stay in the list.
LBStatus* LDEntityWriter::visitStartLDCell(LDCell* cell)
{
    try {
        addLine(*stringList, currentLine, "// Generated by Zanthor\n");

        const std::unique_ptr<LBListOb> portSelection = selectPorts(cell);
        HolderList holders;
        LDCell::makePortHolder(portSelection.get(), holders.list);
        LBList* holderList = holders.list;

        LBString portList;
        holderList->initPosition();
        while (LBObject* object = holderList->getNext()) {
            LBString name(*static_cast<PortHolder*>(object)->getName());
            normalizePortName(&name, false);
            portList.append(name);
            portList.append(",");
        }
        portList.left(portList.getLength() - 1, &portList);

        LBString cellName(*cell->getName());
        LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, &cellName);
        auto moduleLine = std::make_unique<LBString>();
        requireFormatted(moduleLine->format("module %s (%s);", cellName.getChar(), portList.getChar()));
        addLine(*stringList, currentLine, std::move(moduleLine));

        if (cell->isSizedEntity()) {
            addLine(*stringList, currentLine, "\tparameter   size = 1;");
        }

        holderList->initPosition();
        while (LBObject* object = holderList->getNext()) {
            const PortHolder& holder = *static_cast<PortHolder*>(object);
            const LBString mode = declarationModeOf(holder);
            auto declaration = std::make_unique<LBString>();
            requireFormatted(declaration->format("\t%s ", mode.getChar()));
            LBString name(*holder.getName());
            normalizePortName(&name, false);
            appendRangeAndName(*declaration, holder, name);
            declaration->append(";");
            addLine(*stringList, currentLine, std::move(declaration));
        }

        addLine(*stringList, currentLine, "\n");
        addLine(*stringList, currentLine, "\n");
    } catch (...) {
        markFailed(status);
    }
    return status;
}

LBStatus* LDEntityWriter::visitLDCell(LDCell*)
{
    try {
        addLine(*stringList, currentLine, "\tinitial");
        addLine(*stringList, currentLine, "\t\tbegin");
        addLine(*stringList, currentLine, "\t\tend");
        addLine(*stringList, currentLine, "\nendmodule\n");
    } catch (...) {
        markFailed(status);
    }
    return status;
}

// The flag changes nothing; both callers pass false. A format that fails ends the visit.
void LDEntityWriter::normalizePortName(LBString* name, bool)
{
    LBString normalized(*name);
    LDStrategyPort::normalizeForAssertion(DomainNone, DomainLogic, &normalized);
    LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, &normalized);
    requireFormatted(name->format("%s", normalized.getChar()));
}
