/*
 * Adds two texts to a tree node, which callers can change in place through the getters.
 */
#include "LBTPtfProperty.h"

// A null value or context becomes an empty text.
LBTPtfProperty::LBTPtfProperty(const char* name, const char* value, const char* context)
    : LBTreeNode(name), value(value), context(context)
{
}

LBString* LBTPtfProperty::getValue() { return &value; }

LBString* LBTPtfProperty::getContext() { return &context; }

const char* LBTPtfProperty::getClassName() const { return "LBTPtfProperty"; }
