/*
 * Builds the pair; a null name or value leaves that text empty.
 */
#include "LBNameValue.h"

LBNameValue::LBNameValue() = default;

LBNameValue::LBNameValue(const char* name, const char* value) : name(name), value(value) {}

const char* LBNameValue::getClassName() const { return "LBNameValue"; }
