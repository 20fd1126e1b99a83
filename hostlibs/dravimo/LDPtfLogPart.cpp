/*
 * Describes one logical part: its row table, three column ranges, global properties and file name.
 * The setters only store what they get, and smart pointers free the owned objects. The path string
 * is built on demand from the file name.
 */
#include "LDPtfLogPart.h"

#include <string>

LDPtfLogPart::LDPtfLogPart(const char* name) : LDDbObject(name), partRowTable(new LBTableEx()), partRowStartId(3) {}

LDPtfLogPart::~LDPtfLogPart() = default;

LBString* LDPtfLogPart::getPtfFilename() { return &ptfFilename; }

void LDPtfLogPart::setPtfFilename(const char* fileName) { ptfFilename = fileName; }

// Each call replaces the stored string, so a pointer from an earlier call is no longer valid after
// the next successful one.
LBString* LDPtfLogPart::getPtfFilePath(LBString*, char separator)
{
    if (ptfFilename.isEmpty(false)) {
        return nullptr;
    }
    // Works on a copy so that the stored name keeps its backslashes: with '/' as separator,
    // lib\a.ptf gives lib/a.ptf.
    std::string path(ptfFilename.getChar(), ptfFilename.getByteLength());
    for (char& c : path) {
        if (c == '\\') {
            c = separator;
        }
    }
    ptfFilePath.reset(new LBString(path.data(), path.size()));
    return ptfFilePath.get();
}

LBTableEx* LDPtfLogPart::getPartRowTable() { return partRowTable.get(); }

void LDPtfLogPart::setPartRowTable(LBTableEx* table) { partRowTable.reset(table != nullptr ? table : new LBTableEx()); }

LBListOb* LDPtfLogPart::getGlobalPropList() { return globalPropList.get(); }

void LDPtfLogPart::setGlobalPropList(LBListOb* list)
{
    // Resetting to the list already held would delete it while still keeping its pointer.
    if (list != globalPropList.get()) {
        globalPropList.reset(list);
    }
}

// Until a range is set, start is 0, end is -1 and the exists flag is false.
int LDPtfLogPart::getKeyPropStartCol() const { return keyProps.start; }
int LDPtfLogPart::getKeyPropEndCol() const { return keyProps.end; }
bool LDPtfLogPart::keyPropExists() const { return keyProps.exists; }
// Marks the range as existing whatever the bounds are; they are not checked.
void LDPtfLogPart::setKeyPropRange(int start, int end) { keyProps = Range{start, end, true}; }

int LDPtfLogPart::getInjectedPropStartCol() const { return injectedProps.start; }
int LDPtfLogPart::getInjectedPropEndCol() const { return injectedProps.end; }
bool LDPtfLogPart::injectedPropExists() const { return injectedProps.exists; }
void LDPtfLogPart::setInjectedPropRange(int start, int end) { injectedProps = Range{start, end, true}; }

int LDPtfLogPart::getAddPropStartCol() const { return addProps.start; }
int LDPtfLogPart::getAddPropEndCol() const { return addProps.end; }
bool LDPtfLogPart::addPropExists() const { return addProps.exists; }
void LDPtfLogPart::setAddPropRange(int start, int end) { addProps = Range{start, end, true}; }

int LDPtfLogPart::getPartRowStartId() const { return partRowStartId; }

void LDPtfLogPart::setPartRowStartId(int row) { partRowStartId = row; }

const char* LDPtfLogPart::getClassName() const { return "LDPtfLogPart"; }
