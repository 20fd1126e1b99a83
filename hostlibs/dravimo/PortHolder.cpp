/*
 * A new holder starts as an unsized scalar port without members.
 */
#include "PortHolder.h"

PortHolder::PortHolder(const char* name) : LBTreeNode(name), leftIndex(-1), rightIndex(-1), sized(false) {}

const char* PortHolder::getClassName() const { return "PortHolder"; }
