/*
 * Stores an index unchecked; LBList::getNext tests the range when stepping.
 */
#include "LBPosition.h"

LBPosition::LBPosition() : index(0) {}

int LBPosition::getIndex() const { return index; }

void LBPosition::setIndex(int index) { this->index = index; }
