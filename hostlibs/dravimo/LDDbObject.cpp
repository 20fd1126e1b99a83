/*
 * Names a tree node through LBTreeNode and reports its class name.
 */
#include "LDDbObject.h"

LDDbObject::LDDbObject(const char* name) : LBTreeNode(name) {}

const char* LDDbObject::getClassName() const { return "LDDbObject"; }
