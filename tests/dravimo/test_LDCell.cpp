/*
 * Checks how LDCell::makePortHolder sorts selected bits into one holder per module port. The
 * fixture builds a fresh cell for each test and keeps plain pointers to its bits, so results can
 * be compared by identity. A test passes some of these bits to group(), which makes the call and
 * takes over the returned list, then reads the holders through holderAt().
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LBList.h"
#include "LBListOb.h"
#include "LDCell.h"
#include "LDPort.h"
#include "LDPortBundled.h"
#include "LDPortList.h"
#include "PortHolder.h"

namespace {

LDPort* bit(const char* name) { return new LDPort(name, LDPort::Input, ""); }

// Every element must be a non-null LDPort: the cast is unchecked and the name is read at once, so
// a gap may not appear in the list.
std::vector<std::string> namesOf(LBListOb* list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list->getSize(); ++i) {
        names.emplace_back(static_cast<LDPort*>(list->getAt(i))->getName()->getChar());
    }
    return names;
}

// Three module ports: A[3:0] with a gap at slot 2, the scalar bundle S and the lone port L.
class PortHolders : public ::testing::Test {
protected:
    PortHolders() : cell("C")
    {
        auto* a = new LDPortBundled("A", 3, 0, true);
        a->addMember(a0 = bit("A0"));
        a->addMember(a1 = bit("A1"));
        // The null member takes up slot 2, so that A3 lands in slot 3.
        a->addMember(nullptr);
        a->addMember(a3 = bit("A3"));
        cell.addBundle(a);
        auto* s = new LDPortBundled("S", -1, -1, false);
        s->addMember(s0 = bit("S0"));
        cell.addBundle(s);
        cell.addLonePort(l = bit("L"));
    }

    std::unique_ptr<LBList> group(const std::vector<LDPort*>& selected)
    {
        // This list ends with the call while the tests go on using the ports, so it must not
        // delete them.
        LBListOb selection(false, false, false);
        for (LDPort* port : selected) {
            selection.add(port);
        }
        LBList* holders = nullptr;
        EXPECT_TRUE(LDCell::makePortHolder(&selection, holders));
        EXPECT_NE(holders, nullptr);
        return std::unique_ptr<LBList>(holders);
    }

    // The holder belongs to the list, so the pointer is good only while the list lives.
    static PortHolder* holderAt(const LBList& holders, int index)
    {
        return static_cast<PortHolder*>(holders.getAt(index));
    }

    LDCell cell;
    LDPort* a0;
    LDPort* a1;
    LDPort* a3;
    LDPort* s0;
    LDPort* l;
};

TEST_F(PortHolders, CellContainerHoldsEveryBitInSlotOrderWithoutGaps)
{
    // A3 is third in the container but still reports slot 3, since the gap is skipped here and not
    // renumbered.
    EXPECT_EQ(namesOf(cell.getPortContainer()->getPorts()), (std::vector<std::string>{"A0", "A1", "A3", "S0", "L"}));
    EXPECT_EQ(a3->getBundle(), a0->getBundle());
    EXPECT_EQ(a3->getSlot(), 3);
    EXPECT_EQ(l->getBundle(), nullptr);
    EXPECT_EQ(l->getSlot(), -1);
}

TEST_F(PortHolders, OneHolderPerModulePortInOrderOfFirstAppearance)
{
    // L, A3 and S0 each open a holder; A0 joins the one A3 opened, so four bits give three
    // holders.
    auto holders = group({l, a3, s0, a0});
    ASSERT_EQ(holders->getSize(), 3);
    EXPECT_STREQ(holderAt(*holders, 0)->getName()->getChar(), "L");
    EXPECT_STREQ(holderAt(*holders, 1)->getName()->getChar(), "A");
    EXPECT_STREQ(holderAt(*holders, 2)->getName()->getChar(), "S");
    EXPECT_TRUE(holders->ownsElements());
}

TEST_F(PortHolders, BundleHolderMirrorsTheSlotsAndHoldsOnlyTheSelectedBits)
{
    auto holders = group({a1, a3});
    ASSERT_EQ(holders->getSize(), 1);
    const PortHolder* a = holderAt(*holders, 0);
    EXPECT_EQ(a->leftIndex, 3);
    EXPECT_EQ(a->rightIndex, 0);
    EXPECT_TRUE(a->sized);
    ASSERT_EQ(a->memberPorts.getSize(), 4);
    EXPECT_EQ(a->memberPorts.getPortAt(0), nullptr);  // not selected
    EXPECT_EQ(a->memberPorts.getPortAt(1), a1);
    EXPECT_EQ(a->memberPorts.getPortAt(2), nullptr);  // no bit there
    EXPECT_EQ(a->memberPorts.getPortAt(3), a3);
}

TEST_F(PortHolders, LonePortIsAScalarHolderOfItsOwn)
{
    auto holders = group({l, s0});
    ASSERT_EQ(holders->getSize(), 2);
    const PortHolder* lone = holderAt(*holders, 0);
    EXPECT_STREQ(lone->getName()->getChar(), "L");
    EXPECT_EQ(lone->leftIndex, -1);
    EXPECT_EQ(lone->rightIndex, -1);
    EXPECT_FALSE(lone->sized);
    ASSERT_EQ(lone->memberPorts.getSize(), 1);
    EXPECT_EQ(lone->memberPorts.getPortAt(0), l);
    const PortHolder* scalar = holderAt(*holders, 1);
    EXPECT_EQ(scalar->leftIndex, -1);
    EXPECT_FALSE(scalar->sized);
    EXPECT_EQ(scalar->memberPorts.getPortAt(0), s0);
}

TEST_F(PortHolders, EmptySelectionGivesAnEmptyListAndNoSelectionFalse)
{
    auto holders = group({});
    EXPECT_EQ(holders->getSize(), 0);

    // Not done through group(), which expects true. Even on false the caller receives a list and
    // must delete it.
    LBList* none = nullptr;
    EXPECT_FALSE(LDCell::makePortHolder(nullptr, none));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getSize(), 0);
    delete none;
}

}  // namespace
