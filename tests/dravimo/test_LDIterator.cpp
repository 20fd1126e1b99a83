#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LBStatus.h"
#include "LBTreeNodeVisitor.h"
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

// A plain visitor keeps every visit of the base: each hands back the status the visitor was given,
// so the traversal does too. Two visitors with statuses of their own tell a kept status from any
// other.
TEST(Traversal, APlainVisitorHandsBackTheStatusItWasGiven)
{
    LDCell cell("C");
    auto* bus = new LDPortBundled("B", 1, 0, false);
    auto* member = new LDPort("B0", LDPort::Input, "");
    bus->addMember(member);
    cell.addBundle(bus);
    auto* lone = new LDPort("L", LDPort::Output, "");
    cell.addLonePort(lone);

    LBStatus first;
    LBStatus second;
    LDDbObjectVisitor firstVisitor(&first, nullptr);
    LDDbObjectVisitor secondVisitor(&second, nullptr);
    EXPECT_EQ(LDIterator(&firstVisitor).traverse(&cell), &first);
    EXPECT_EQ(LDIterator(&secondVisitor).traverse(&cell), &second);

    for (LDDbObjectVisitor* visitor : {&firstVisitor, &secondVisitor}) {
        LBStatus* given = visitor == &firstVisitor ? &first : &second;
        EXPECT_EQ(visitor->visitStartLDCell(&cell), given);
        EXPECT_EQ(visitor->visitStartLDPort(member), given);
        EXPECT_EQ(visitor->visitLDPort(member), given);
        EXPECT_EQ(visitor->visitStartLDPort(lone), given);
        EXPECT_EQ(visitor->visitLDPort(lone), given);
        EXPECT_EQ(visitor->visitLDCell(&cell), given);
    }
}

// A visitor is a kind of each of its base classes, as the host asks it by name, and of nothing else;
// a visitor of the host's own answers for its bases the same way.
TEST(Visitor, IsAKindOfItsClassAndOfEachOfItsBases)
{
    LBStatus status;
    const LBTreeNodeVisitor treeVisitor(&status);
    const LDDbObjectVisitor dbVisitor(&status, nullptr);
    const RecordingVisitor recording(&status);
    struct Case {
        const LBObject* visitor;
        std::vector<const char*> kinds;
        std::vector<const char*> others;
    };
    const std::vector<Case> cases = {
        {&treeVisitor, {"LBTreeNodeVisitor", "LBObject"}, {"LDDbObjectVisitor", "LBString", "", nullptr}},
        {&dbVisitor,
         {"LDDbObjectVisitor", "LBTreeNodeVisitor", "LBObject"},
         {"LDIterator", "LDCell", "LBString", "", nullptr}},
        {&recording, {"LDDbObjectVisitor", "LBTreeNodeVisitor", "LBObject"}, {"LDCell", "LBString", nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visitor->getClassName());
        for (const char* kind : c.kinds) {
            EXPECT_TRUE(c.visitor->isKindOf(kind)) << kind;
        }
        for (const char* other : c.others) {
            EXPECT_FALSE(c.visitor->isKindOf(other)) << (other != nullptr ? other : "(null)");
        }
    }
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
