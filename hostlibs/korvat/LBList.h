#pragma once

#include <vector>

#include "KorvatExport.h"
#include "LBObject.h"
#include "LBPosition.h"

// A list of objects in order of addition. With ownsElements the list deletes its elements with
// itself. The second and third flags are kept and reported; they change nothing in this layer.
// initialCapacity reserves room for that many elements.
class KORVAT_API LBList : public LBObject {
public:
    LBList(bool ownsElements, bool flag2, bool flag3, int initialCapacity);
    LBList(const LBList&) = delete;
    LBList& operator=(const LBList&) = delete;
    ~LBList() override;

    void add(LBObject* element);  // appended at the end; null and equal entries are kept
    // A null position means the list's own cursor.
    void initPosition(LBPosition* position = nullptr);
    LBObject* getNext(LBPosition* position = nullptr);  // null after the last element
    int getSize() const;
    LBObject* getAt(int index) const;  // null outside 0 .. size-1

    bool ownsElements() const;
    bool getFlag2() const;
    bool getFlag3() const;

    const char* getClassName() const override;

private:
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::vector<LBObject*> elements;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
    LBPosition cursor;
    bool owning;
    bool flag2;
    bool flag3;
};
