#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LBStatus.h"
#include "LDCell.h"
#include "LDDbObjectVisitor.h"
#include "LDIterator.h"
#include "LDPort.h"
#include "LDPortBundled.h"

namespace {

// Records every visit the traversal makes, with the node's name.
class RecordingVisitor : public LDDbObjectVisitor {
public:
    explicit RecordingVisitor(LBStatus* status) : LDDbObjectVisitor(status, nullptr) {}

    LBStatus* visitStartLDCell(LDCell* node) override { return record("startCell", node); }
    LBStatus* visitLDCell(LDCell* node) override { return record("cell", node); }
    LBStatus* visitStartLDPort(LDPort* node) override { return record("startPort", node); }
    LBStatus* visitLDPort(LDPort* node) override { return record("port", node); }

    std::vector<std::string> calls;

private:
    LBStatus* record(const char* what, LBTreeNode* node)
    {
        calls.push_back(std::string(what) + " " + node->getName()->getChar());
        return status;
    }
};

TEST(Traversal, StartsTheCellVisitsEachPortThenEndsTheCell)
{
    LDCell cell("C");
    auto* bus = new LDPortBundled("B", 1, 0, false);
    bus->addMember(new LDPort("B0", LDPort::Input, ""));
    bus->addMember(new LDPort("B1", LDPort::Input, ""));
    cell.addBundle(bus);
    cell.addLonePort(new LDPort("L", LDPort::Output, ""));

    LBStatus status;
    RecordingVisitor visitor(&status);
    EXPECT_EQ(LDIterator(&visitor).traverse(&cell), &status);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"startCell C", "startPort B0", "port B0", "startPort B1",
                                                       "port B1", "startPort L", "port L", "cell C"}));
}

TEST(Traversal, CellWithoutPortsGetsBothCellVisits)
{
    LDCell cell("EMPTY");
    LBStatus status;
    RecordingVisitor visitor(&status);
    LDIterator(&visitor).traverse(&cell);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"startCell EMPTY", "cell EMPTY"}));
}

}  // namespace
