#pragma once

#include "KorvatExport.h"

// A cursor of a list or of a tree node's children, separate from the list's own cursor.
class KORVAT_API LBPosition {
public:
    LBPosition();

    // Index of the element that the next step yields.
    int getIndex() const;
    void setIndex(int index);

private:
    int index;
};
