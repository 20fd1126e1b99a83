/*
 * Hands its three flags to LBList and reserves no room.
 */
#include "LBListOb.h"

LBListOb::LBListOb(bool ownsElements, bool flag2, bool flag3) : LBList(ownsElements, flag2, flag3, 0) {}

const char* LBListOb::getClassName() const { return "LBListOb"; }
