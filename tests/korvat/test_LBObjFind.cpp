/*
 * Exercises path lookup and node creation in a tree of named nodes, and walks over a node's
 * children. The fixture rebuilds the static global template tree before each test and clears it
 * afterwards, so the tests share that tree but not each other's changes. A finder built with null
 * works on the global tree, and one built with a node works below that node. getObj takes a
 * slash-separated path, hands the node back through its reference argument and reports a missing
 * path in the status.
 */
#include <string>

#include <gtest/gtest.h>

#include "LBObjFind.h"
#include "LBPosition.h"
#include "LBStatus.h"
#include "LBTPtfProperty.h"
#include "LBTreeNode.h"
#include "StatusAssert.h"

namespace {

std::string nameOf(const LBTreeNode* node) { return node != nullptr ? node->getName()->getChar() : "(null)"; }

// Holds ZNT/Ptf/PtfProperty with two properties in the global template tree.
class TemplateTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree is static, so nodes left over from elsewhere would upset the child counts
        // checked below.
        LBObjFind::clearGlobalTemplateTree();
        auto* znt = new LBTreeNode("ZNT");
        auto* ptf = new LBTreeNode("Ptf");
        property = new LBTreeNode("PtfProperty");
        // The three texts come back as name, value and context in the child walk test, which also
        // relies on this order of insertion.
        property->addChild(new LBTPtfProperty("VALUE", "10k", "PART_NAME"));
        property->addChild(new LBTPtfProperty("TOL", "5%", "KEY"));
        // The tree takes the nodes over and nothing here deletes them; property stays a plain
        // pointer into the tree and must not be used once the tree is cleared.
        ptf->addChild(property);
        znt->addChild(ptf);
        LBObjFind::getGlobalTemplateTree()->addChild(znt);
    }

    void TearDown() override { LBObjFind::clearGlobalTemplateTree(); }

    LBTreeNode* property = nullptr;
};

TEST_F(TemplateTree, NullRootSearchesTheGlobalTree)
{
    LBObjFind finder(nullptr);
    LBStatus status;
    LBTreeNode* node = nullptr;
    EXPECT_EQ(finder.getObj("ZNT/Ptf/PtfProperty", node, &status, false), &status);
    EXPECT_EQ(node, property);
    EXPECT_TRUE(statusIsClean(status));
}

TEST_F(TemplateTree, EmptyPathComponentsAreSkipped)
{
    LBObjFind finder(nullptr);
    LBStatus status;
    LBTreeNode* node = nullptr;
    // Leading, doubled and trailing slashes produce the empty components.
    finder.getObj("/ZNT//Ptf/PtfProperty/", node, &status, false);
    EXPECT_EQ(node, property);
    EXPECT_TRUE(statusIsClean(status));
}

TEST_F(TemplateTree, MissingPathLeavesNullAndReportsWithoutFailing)
{
    // The paths miss in different ways: at the last step, by letter case, below a leaf and at the
    // first step.
    for (const char* path : {"ZNT/Ptf/Missing", "znt/ptf/ptfproperty", "ZNT/Ptf/PtfProperty/VALUE/x", "Other"}) {
        LBObjFind finder(nullptr);
        LBStatus status;
        // A non-null value that is no node and is never dereferenced; it shows that getObj resets
        // the reference to null instead of leaving it as it was.
        auto* stale = reinterpret_cast<LBTreeNode*>(&status);
        LBTreeNode* node = stale;
        finder.getObj(path, node, &status, false);
        EXPECT_EQ(node, nullptr) << path;
        // The last argument is the expected failure flag: a missing path adds a message but does
        // not mark the status as failed.
        EXPECT_TRUE(statusIs(status, {{"korvat", "notFound", path}}, false)) << path;
    }
    LBObjFind finder(nullptr);
    LBTreeNode* node = property;
    // The status may be null; the call then returns null and still resets the node.
    EXPECT_EQ(finder.getObj("ZNT/Nothing", node, nullptr, false), nullptr);
    EXPECT_EQ(node, nullptr);
    // A search without the create flag must not add nodes, so ZNT still holds Ptf alone.
    EXPECT_EQ(LBObjFind::getGlobalTemplateTree()->findChild("ZNT")->getChildCount(), 1);
}

TEST_F(TemplateTree, CreateMakesMissingNodesOnce)
{
    LBObjFind finder(nullptr);
    LBStatus status;
    LBTreeNode* created = nullptr;
    // ZNT exists and is reused; Import and Csv are made below it.
    finder.getObj("ZNT/Import/Csv", created, &status, true);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(statusIsClean(status));
    EXPECT_STREQ(created->getName()->getChar(), "Csv");
    ASSERT_NE(created->getParent(), nullptr);
    EXPECT_EQ(nameOf(created->getParent()), "Import");
    EXPECT_EQ(created->getParent()->getParent(), LBObjFind::getGlobalTemplateTree()->findChild("ZNT"));

    LBTreeNode* again = nullptr;
    finder.getObj("ZNT/Import/Csv", again, &status, false);
    EXPECT_EQ(again, created);
    // Ptf and Import make 2, so the second lookup added nothing.
    EXPECT_EQ(LBObjFind::getGlobalTemplateTree()->findChild("ZNT")->getChildCount(), 2);
    EXPECT_EQ(LBObjFind::getGlobalTemplateTree()->getChildCount(), 1);
}

TEST_F(TemplateTree, GivenRootIsSearchedInsteadOfTheGlobalTree)
{
    // The root's own name is not part of the path; the search starts at its children.
    LBTreeNode root("local");
    auto* ptf = new LBTreeNode("Ptf");
    root.addChild(ptf);
    LBObjFind finder(&root);
    LBStatus status;
    LBTreeNode* node = nullptr;
    finder.getObj("Ptf", node, &status, false);
    EXPECT_EQ(node, ptf);
    // This path exists in the global tree, so null here proves that a finder with its own root
    // does not fall back to it.
    finder.getObj("ZNT/Ptf/PtfProperty", node, &status, false);
    EXPECT_EQ(node, nullptr);
}

TEST_F(TemplateTree, ClearRemovesEveryNode)
{
    // TearDown clears once more, so clearing an empty tree has to work as well.
    LBObjFind::clearGlobalTemplateTree();
    EXPECT_EQ(LBObjFind::getGlobalTemplateTree()->getChildCount(), 0);
    LBObjFind finder(nullptr);
    LBTreeNode* node = nullptr;
    LBStatus status;
    finder.getObj("ZNT", node, &status, false);
    EXPECT_EQ(node, nullptr);
}

TEST_F(TemplateTree, ChildWalkGivesPropertiesInOrder)
{
    LBPosition position;
    property->initChildPosition(&position);
    auto* first = dynamic_cast<LBTPtfProperty*>(property->getNextChild(&position));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName()->getChar(), "VALUE");
    EXPECT_STREQ(first->getValue()->getChar(), "10k");
    EXPECT_STREQ(first->getContext()->getChar(), "PART_NAME");

    LBPosition other;  // a second position walks on its own
    property->initChildPosition(&other);
    EXPECT_EQ(property->getNextChild(&other), first);

    auto* second = dynamic_cast<LBTPtfProperty*>(property->getNextChild(&position));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->getValue()->getChar(), "5%");
    EXPECT_EQ(property->getNextChild(&position), nullptr);
    EXPECT_EQ(property->getNextChild(&position), nullptr);

    property->initChildPosition(&position);
    EXPECT_EQ(property->getNextChild(&position), first);
}

TEST_F(TemplateTree, NullPositionUsesTheNodesOwnCursor)
{
    // With a null position the node keeps the place itself, so two walks of this kind over one
    // node would disturb each other.
    property->initChildPosition(nullptr);
    EXPECT_EQ(nameOf(property->getNextChild(nullptr)), "VALUE");
    EXPECT_EQ(nameOf(property->getNextChild(nullptr)), "TOL");
    EXPECT_EQ(property->getNextChild(nullptr), nullptr);
}

TEST(LBTreeNode, FindChildMatchesExactlyAndFirst)
{
    // Siblings may share a name, and the first one added is found. A different case, a mere prefix
    // or a null name finds nothing.
    LBTreeNode root;
    auto* first = new LBTreeNode("Pin");
    root.addChild(first);
    root.addChild(new LBTreeNode("Pin"));
    root.addChild(new LBTreeNode("PIN"));
    EXPECT_EQ(root.findChild("Pin"), first);
    EXPECT_EQ(nameOf(root.findChild("PIN")), "PIN");
    EXPECT_EQ(root.findChild("pin"), nullptr);
    EXPECT_EQ(root.findChild("Pi"), nullptr);
    EXPECT_EQ(root.findChild(nullptr), nullptr);
    EXPECT_STREQ(root.getName()->getChar(), "");
}

}  // namespace
