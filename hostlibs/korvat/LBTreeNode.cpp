/*
 * Keeps a tree in which a node deletes its children, so destroying one node takes its whole
 * subtree along. Walks go by index: initChildPosition sets a position to 0, then getNextChild
 * hands out children in the order they were added. Walks given a null position share the node's
 * one cursor, so nested walks over the same node need positions of their own.
 */
#include "LBTreeNode.h"

#include <cstring>

LBTreeNode::LBTreeNode(const char* name) : name(name), parent(nullptr) {}

LBTreeNode::~LBTreeNode() { removeChildren(); }

LBString* LBTreeNode::getName() { return &name; }

const LBString* LBTreeNode::getName() const { return &name; }

void LBTreeNode::setName(const char* name) { this->name = name; }

void LBTreeNode::addChild(LBTreeNode* child)
{
    if (child == nullptr) {
        return;
    }
    child->parent = this;
    children.push_back(child);
}

LBTreeNode* LBTreeNode::getParent() const { return parent; }

int LBTreeNode::getChildCount() const { return static_cast<int>(children.size()); }

LBTreeNode* LBTreeNode::findChild(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    const std::size_t length = std::strlen(name);
    for (LBTreeNode* child : children) {
        // Lengths are compared first, so "ab" does not match a child named "abc".
        if (child->name.getByteLength() == length && std::memcmp(child->name.getChar(), name, length) == 0) {
            return child;
        }
    }
    return nullptr;
}

void LBTreeNode::removeChildren()
{
    // Detached first, so that a child's destructor never sees a half-emptied parent.
    std::vector<LBTreeNode*> removed;
    removed.swap(children);
    for (LBTreeNode* child : removed) {
        delete child;
    }
    // An index kept from before would skip children added later.
    childCursor.setIndex(0);
}

void LBTreeNode::initChildPosition(LBPosition* position)
{
    (position != nullptr ? position : &childCursor)->setIndex(0);
}

LBTreeNode* LBTreeNode::getNextChild(LBPosition* position)
{
    LBPosition& at = position != nullptr ? *position : childCursor;
    const int index = at.getIndex();
    if (index < 0 || index >= getChildCount()) {
        return nullptr;
    }
    at.setIndex(index + 1);
    return children[static_cast<std::size_t>(index)];
}

const char* LBTreeNode::getClassName() const { return "LBTreeNode"; }
