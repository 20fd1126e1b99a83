#pragma once

#include <vector>

#include "KorvatExport.h"
#include "LBObject.h"
#include "LBPosition.h"
#include "LBString.h"

// A named node of a tree; it owns its children.
class KORVAT_API LBTreeNode : public LBObject {
public:
    explicit LBTreeNode(const char* name = "");
    LBTreeNode(const LBTreeNode&) = delete;
    LBTreeNode& operator=(const LBTreeNode&) = delete;
    ~LBTreeNode() override;

    LBString* getName();  // never null
    const LBString* getName() const;
    void setName(const char* name);

    void addChild(LBTreeNode* child);  // takes the child
    LBTreeNode* getParent() const;
    int getChildCount() const;
    LBTreeNode* findChild(const char* name) const;  // exact name, first match; null when none
    void removeChildren();                          // deletes every child

    // Sets the position before the first child. A null position means the node's own cursor.
    void initChildPosition(LBPosition* position);
    // The child after the position, moving it on; null after the last child.
    // A null position means the node's own cursor.
    LBTreeNode* getNextChild(LBPosition* position);

    const char* getClassName() const override;

private:
    LBString name;
    LBTreeNode* parent;
    LBPosition childCursor;
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::vector<LBTreeNode*> children;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
};
