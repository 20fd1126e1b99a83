#pragma once

#include <memory>

#include "DravimoExport.h"
#include "LBListOb.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDDbObject.h"

// A logical part: its part row table, the roles of the table's columns, its global properties
// and the part table file it belongs to. It owns its table and its global property list.
class DRAVIMO_API LDPtfLogPart : public LDDbObject {
public:
    explicit LDPtfLogPart(const char* name);
    ~LDPtfLogPart() override;

    LBString* getPtfFilename();  // never null
    void setPtfFilename(const char* fileName);
    // A new string, owned by the part, holding the part's file name with backslashes turned into
    // separator; null when the part has no file name. previous is what the call gave for the part
    // before (null for the first); this layer does not need it.
    virtual LBString* getPtfFilePath(LBString* previous, char separator);

    LBTableEx* getPartRowTable();            // never null
    void setPartRowTable(LBTableEx* table);  // takes the table; null gives an empty one
    LBListOb* getGlobalPropList();           // may be null
    void setGlobalPropList(LBListOb* list);  // takes the list

    int getKeyPropStartCol() const;
    int getKeyPropEndCol() const;
    bool keyPropExists() const;
    void setKeyPropRange(int start, int end);
    int getInjectedPropStartCol() const;
    int getInjectedPropEndCol() const;
    bool injectedPropExists() const;
    void setInjectedPropRange(int start, int end);
    int getAddPropStartCol() const;
    int getAddPropEndCol() const;
    bool addPropExists() const;
    void setAddPropRange(int start, int end);

    int getPartRowStartId() const;  // 3 unless set
    void setPartRowStartId(int row);

    const char* getClassName() const override;

private:
    struct Range {
        int start = 0;
        int end = -1;
        bool exists = false;
    };

    LBString ptfFilename;
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::unique_ptr<LBString> ptfFilePath;
    std::unique_ptr<LBTableEx> partRowTable;
    std::unique_ptr<LBListOb> globalPropList;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
    Range keyProps;
    Range injectedProps;
    Range addProps;
    int partRowStartId;
};
