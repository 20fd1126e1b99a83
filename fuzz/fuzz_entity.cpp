// Fuzz target: the entity writer, run by the data model's traversal over cells whose module ports,
// member slots (gaps included), bounds, Verilog modes, directions, associated lists and qualifier
// lists come from the input.
//
// Besides "no crash, no leak", it checks for every module what holds by design: the first line is
// the comment line; the module line names the cell and the module ports that have a selected bit,
// in order; the size parameter line stands exactly for a sized entity; one declaration per module
// port with a selected bit, in order, with its mode, range form and name; the two "\n" lines and the
// four closing lines end the module. The status stays untouched, and copies of the writer hold the
// same lines.

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "LBListOb.h"
#include "LBListString.h"
#include "LBStatus.h"
#include "LBString.h"
#include "LDCell.h"
#include "LDEntityWriter.h"
#include "LDIterator.h"
#include "LDPort.h"
#include "LDPortBundled.h"
#include "LDStrategyPort.h"

namespace {

const char* const kTarget = "fuzz_entity";

const char* const kNames[] = {"CLK", "q", "D", "A*",  "data_in", "9LIVES", "a b", "\xC3\xA9t\xC3\xA9",
                              "x$y", "_", "*", "B,C", "%s%d",    ""};
const char* const kModes[] = {"", "", "INPUT", "Output", "inout", "wire", "\xC3\x89", "%n"};

std::string decodeName(FuzzedDataProvider& in)
{
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
        return in.ConsumeRandomLengthString(12);
    }
    return in.PickValueInArray(kNames);
}

int decodeBound(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
    case 1:
        return -1;
    case 2: {
        const int anchors[] = {INT_MIN, INT_MIN + 1, -2, 0, 31, 1000000, INT_MAX};
        return in.PickValueInArray(anchors);
    }
    case 3:
        return in.ConsumeIntegral<int>();
    default:
        return in.ConsumeIntegralInRange<int>(0, 16);
    }
}

// What the input says about one port object, kept to tell the expected declaration.
struct PortPlan {
    std::string name;
    std::string vlogMode;
    int direction = 0;
    bool selected = false;
};

struct ModulePortPlan {
    bool bundle = false;
    std::string name;
    int msb = -1;
    int lsb = -1;
    bool sized = false;
    std::vector<std::unique_ptr<PortPlan>> slots;  // null: a gap
};

struct CellPlan {
    std::string name;
    bool sizedEntity = false;
    std::vector<ModulePortPlan> modulePorts;
};

LBListOb* makeAssociatedList(int count)
{
    auto* list = new LBListOb(true, false, false);
    for (int i = 0; i < count; ++i) {
        list->add(new LDPort("assoc", LDPort::Input, ""));
    }
    return list;
}

// A port object with its lists; whether the entity takes it follows from the lists alone.
LDPort* makePort(FuzzedDataProvider& in, PortPlan& plan)
{
    plan.name = decodeName(in);
    plan.vlogMode = in.ConsumeBool() ? std::string(in.PickValueInArray(kModes)) : in.ConsumeRandomLengthString(8);
    plan.direction = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 2) : in.ConsumeIntegral<int>();
    auto* port = new LDPort(plan.name.c_str(), plan.direction, plan.vlogMode.c_str());
    plan.vlogMode = plan.vlogMode.c_str();  // as the port holds it

    int associated = -1;  // -1: no list
    if (in.ConsumeBool()) {
        associated = in.ConsumeIntegralInRange<int>(0, 3);
        port->setAssociatedList(makeAssociatedList(associated));
    }
    bool hasQualifiers = in.ConsumeBool();
    bool anyQualifies = false;
    if (hasQualifiers) {
        auto* qualifiers = new LBListOb(true, false, false);
        const int count = in.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < count; ++i) {
            auto* element = new LDPort("qual", LDPort::Input, "");
            const bool qualifies = in.ConsumeBool();
            element->setQualifies(qualifies);
            anyQualifies = anyQualifies || qualifies;
            qualifiers->add(element);
        }
        port->setQualifierList(qualifiers);
    }
    plan.selected = hasQualifiers ? anyQualifies : associated > 0;
    return port;
}

std::unique_ptr<LDCell> makeCell(FuzzedDataProvider& in, CellPlan& plan)
{
    plan.name = decodeName(in);
    plan.sizedEntity = in.ConsumeBool();
    auto cell = std::make_unique<LDCell>(plan.name.c_str(), plan.sizedEntity);
    const int modulePorts = in.ConsumeIntegralInRange<int>(0, 8);
    for (int m = 0; m < modulePorts; ++m) {
        ModulePortPlan modulePort;
        modulePort.bundle = in.ConsumeIntegralInRange<int>(0, 2) != 0;
        if (modulePort.bundle) {
            modulePort.name = decodeName(in);
            modulePort.msb = decodeBound(in);
            modulePort.lsb = decodeBound(in);
            modulePort.sized = in.ConsumeBool();
            auto* bundle = new LDPortBundled(modulePort.name.c_str(), modulePort.msb, modulePort.lsb, modulePort.sized);
            const int slots = in.ConsumeIntegralInRange<int>(0, 6);
            for (int s = 0; s < slots; ++s) {
                if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
                    modulePort.slots.push_back(nullptr);
                    bundle->addMember(nullptr);
                    continue;
                }
                auto port = std::make_unique<PortPlan>();
                bundle->addMember(makePort(in, *port));
                modulePort.slots.push_back(std::move(port));
            }
            cell->addBundle(bundle);
        } else {
            auto port = std::make_unique<PortPlan>();
            cell->addLonePort(makePort(in, *port));
            modulePort.name = port->name;
            modulePort.slots.push_back(std::move(port));
        }
        plan.modulePorts.push_back(std::move(modulePort));
    }
    return cell;
}

std::string textOf(const LBString& text) { return std::string(text.getChar(), text.getByteLength()); }

std::string portName(const std::string& name)
{
    LBString text(name.c_str());
    LDStrategyPort::normalizeForAssertion(DomainNone, DomainLogic, &text);
    LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, &text);
    return text.getChar();
}

std::string cellName(const std::string& name)
{
    LBString text(name.c_str());
    LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, &text);
    return text.getChar();
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The declaration of a module port with at least one selected bit: its slots keep the selected
// bits only. The Verilog mode comes from the first slots up to the first one without a selected
// bit; otherwise the direction word of the lowest selected bit.
std::string declarationOf(const ModulePortPlan& modulePort)
{
    std::vector<const PortPlan*> members;
    for (const auto& slot : modulePort.slots) {
        members.push_back(slot != nullptr && slot->selected ? slot.get() : nullptr);
    }
    std::string mode;
    for (const PortPlan* member : members) {
        if (member == nullptr) {
            break;
        }
        if (!member->vlogMode.empty()) {
            mode = member->vlogMode;
            break;
        }
    }
    if (mode.empty()) {
        for (const PortPlan* member : members) {
            if (member != nullptr) {
                mode = member->direction == LDPort::Input    ? "INPUT"
                       : member->direction == LDPort::Output ? "OUTPUT"
                                                             : "INOUT";
                break;
            }
        }
    }
    std::string line = "\t" + lowerAscii(mode) + " ";
    const bool scalar = !modulePort.bundle || (modulePort.msb == -1 && modulePort.lsb == -1);
    if (!scalar) {
        line += modulePort.sized ? "[size-1:0] "
                                 : "[" + std::to_string(modulePort.msb) + ":" + std::to_string(modulePort.lsb) + "] ";
    }
    return line + portName(modulePort.name) + ";";
}

std::vector<std::string> expectedModule(const CellPlan& plan)
{
    std::vector<std::string> lines = {"// Generated by Zanthor\n"};
    std::string portList;
    std::vector<std::string> declarations;
    for (const ModulePortPlan& modulePort : plan.modulePorts) {
        bool anySelected = false;
        for (const auto& slot : modulePort.slots) {
            anySelected = anySelected || (slot != nullptr && slot->selected);
        }
        if (!anySelected) {
            continue;
        }
        portList += (portList.empty() && declarations.empty() ? "" : ",") + portName(modulePort.name);
        declarations.push_back(declarationOf(modulePort));
    }
    lines.push_back("module " + cellName(plan.name) + " (" + portList + ");");
    if (plan.sizedEntity) {
        lines.push_back("\tparameter   size = 1;");
    }
    lines.insert(lines.end(), declarations.begin(), declarations.end());
    for (const char* closing : {"\n", "\n", "\tinitial", "\t\tbegin", "\t\tend", "\nendmodule\n"}) {
        lines.push_back(closing);
    }
    return lines;
}

std::vector<std::string> linesOf(LBListString& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.getSize(); ++i) {
        lines.push_back(textOf(*list.getAt(i)));
    }
    return lines;
}

std::string shown(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += "[" + line + "]\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    LBStatus status;
    LDEntityWriter writer(&status, nullptr);
    LDIterator traversal(&writer);

    std::vector<std::string> expected;
    const int cells = in.ConsumeIntegralInRange<int>(1, 2);
    for (int c = 0; c < cells; ++c) {
        CellPlan plan;
        std::unique_ptr<LDCell> cell = makeCell(in, plan);
        if (traversal.traverse(cell.get()) != &status) {
            propertyFailed(kTarget, "the traversal did not return the writer's status");
        }
        const std::vector<std::string> module = expectedModule(plan);
        expected.insert(expected.end(), module.begin(), module.end());
    }

    const std::vector<std::string> lines = linesOf(*writer.getStringList());
    if (lines != expected) {
        propertyFailed(kTarget, "lines\n" + shown(lines) + "expected\n" + shown(expected));
    }
    if (status.isFailed() || status.getMessageCount() != 0) {
        propertyFailed(kTarget, "the entity writer touched the status");
    }

    LDEntityWriter copy(writer);
    LDEntityWriter assigned(&status, nullptr);
    assigned = copy;
    if (linesOf(*copy.getStringList()) != lines || linesOf(*assigned.getStringList()) != lines ||
        copy.getStringList() == writer.getStringList()) {
        propertyFailed(kTarget, "a copy of the writer does not hold lines of its own equal to the writer's");
    }
    return 0;
}
