/*
 * Supplies default answers for a visit over the data model: 77 types, each with a visitStart
 * method and a visit method. Each of these bodies ignores the object it is given and returns the
 * status inherited from LBTreeNodeVisitor, so a walk made with these bodies alone changes nothing.
 * LDIterator drives the calls for a cell: visitStartLDCell first, then the start and visit calls
 * of each port, and visitLDCell last. Beside the status, the visitor carries a string list that it
 * hands out through getList and does not touch itself.
 */
#include "LDDbObjectVisitor.h"

#include <cstring>

// The status goes to the base class, where the visit methods below find it; only the list is kept
// at this level. The list pointer is stored as given, with no null check, so getList returns null
// when null was passed in.
LDDbObjectVisitor::LDDbObjectVisitor(LBStatus* status, LBListString* list) : LBTreeNodeVisitor(status), list(list) {}

// Memberwise copy: the new visitor points at the same string list as the old one. Strings that one
// of them adds to the list are therefore seen through the other.
LDDbObjectVisitor::LDDbObjectVisitor(const LDDbObjectVisitor& other) = default;

// Assignment drops this visitor's list pointer without deleting the list, then shares the list of
// the other visitor, just as the copy constructor does.
LDDbObjectVisitor& LDDbObjectVisitor::operator=(const LDDbObjectVisitor& other) = default;

// The list is not deleted here. Whoever created it must keep it alive as long as this visitor or a
// copy may use it, and must free it afterwards. Deleting it here would free it twice once two
// copies exist.
LDDbObjectVisitor::~LDDbObjectVisitor() = default;

// This first group holds the closing calls, which come after the visitStart call for the same
// object. The parameters are unnamed because the bodies never read them, so a null object does no
// harm in these defaults. Returning the shared status rather than null lets a caller use the
// result in the same way whether or not a type has special handling.
LBStatus* LDDbObjectVisitor::visitLDAlias(LDAlias*) { return status; }
LBStatus* LDDbObjectVisitor::visitDravimo(Dravimo*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDCategory(LDCategory*) { return status; }
// The last call of LDIterator::traverse, made once the ports are done, so work that needs results
// from all of a cell's ports belongs here. Its return value is also the only visit result that
// traverse passes on; a body that returned null here would make the whole walk return null.
LBStatus* LDDbObjectVisitor::visitLDCell(LDCell*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDCluster(LDCluster*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDDbDoc(LDDbDoc*) { return status; }
// Not a catch-all. LDPort, LDPortList and LDPortBundled derive from LDDbObject, yet their visit
// methods return the status directly and do not forward to this one. Code that must see several
// types has to be written in the method of each type.
LBStatus* LDDbObjectVisitor::visitLDDbObject(LDDbObject*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDDmDoc(LDDmDoc*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDFootprint(LDFootprint*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDFunction(LDFunction*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDInterface(LDInterface*) { return status; }
// LDIterator derives from LBObject and not from LDDbObject, so it is not a tree node of the model.
// LDIterator::traverse does not pass itself to this method.
LBStatus* LDDbObjectVisitor::visitLDIterator(LDIterator*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDLibrary(LDLibrary*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDModel(LDModel*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPart(LDPart*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPartElectrical(LDPartElectrical*) { return status; }
// Called once for each port entry in the cell's container, directly after visitStartLDPort for the
// same port. LDIterator::traverse discards the status returned here, so returning a different one
// neither stops the walk nor reaches the caller; a problem with a port has to be recorded in the
// shared status or in the visitor's own state.
LBStatus* LDDbObjectVisitor::visitLDPort(LDPort*) { return status; }
// LDIterator::traverse goes through the single bit ports and does not call this for the module
// port that groups them. A visitor that needs the group can reach it from a bit with
// LDPort::getBundle, which is null for a lone port.
LBStatus* LDDbObjectVisitor::visitLDPortBundled(LDPortBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortFactory(LDPortFactory*) { return status; }
// The port container is passed over in silence by LDIterator::traverse: it reads the ports out of
// the container without announcing the container itself.
LBStatus* LDDbObjectVisitor::visitLDPortList(LDPortList*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortMap(LDPortMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortMapBundled(LDPortMapBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortMapList(LDPortMapList*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortMapReference(LDPortMapReference*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortReference(LDPortReference*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortSim(LDPortSim*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortSimMap(LDPortSimMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortSimMapBundled(LDPortSimMapBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortSimMapReference(LDPortSimMapReference*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortSimVectorBit(LDPortSimVectorBit*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortVectorBit(LDPortVectorBit*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortSimBundled(LDPortSimBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortBase(LDPortBase*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortMapBase(LDPortMapBase*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDProperty(LDProperty*) { return status; }
// LDStrategyPort has only static name rules and no base class, so this argument is not a tree
// node, unlike a cell's ports.
LBStatus* LDDbObjectVisitor::visitLDStrategyPort(LDStrategyPort*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDSymbol(LDSymbol*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDView(LDView*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDViewGroup(LDViewGroup*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDWrapper(LDWrapper*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDWrapperModelMap(LDWrapperModelMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDMapviewFunction(LDMapviewFunction*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDMapviewModelMap(LDMapviewModelMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDMapviewPartelecRef(LDMapviewPartelecRef*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDMapview(LDMapview*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPtf(LDPtf*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDSchematic(LDSchematic*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPage(LDPage*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDInstance(LDInstance*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDWire(LDWire*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDConstraint(LDConstraint*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDOpf(LDOpf*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDFPGAView(LDFPGAView*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDTDDElement(LDTDDElement*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDTDDView(LDTDDView*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPortDiffPair(LDPortDiffPair*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDLayoutNode(LDLayoutNode*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDArc(LDArc*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDBitmap(LDBitmap*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDCommentText(LDCommentText*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDDisplayAttr(LDDisplayAttr*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDDisplayAttrProperty(LDDisplayAttrProperty*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDDisplayAttrSymbol(LDDisplayAttrSymbol*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDDisplayAttrSymbolPort(LDDisplayAttrSymbolPort*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDEllipse(LDEllipse*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDGraphic(LDGraphic*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDIEEEShape(LDIEEEShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDLine2D(LDLine2D*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPinShape(LDPinShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPoint2D(LDPoint2D*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPolygon(LDPolygon*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDPolyLine(LDPolyLine*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDRectangle(LDRectangle*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDShape(LDShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDGroup(LDGroup*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDTextShape(LDTextShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitLDNameValue(LDNameValue*) { return status; }

// The opening calls, for the same 77 types as the group above, though in a slightly different
// order: LDPortSimBundled and LDOpf stand earlier here. A type added to one group needs its
// partner in the other, or a walk could open an object that it cannot close.
LBStatus* LDDbObjectVisitor::visitStartLDAlias(LDAlias*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartDravimo(Dravimo*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDCategory(LDCategory*) { return status; }
// The first call of LDIterator::traverse, made before the port list is even fetched, which makes
// it the place to reset whatever is gathered per cell. The returned status is ignored, so this
// call cannot refuse the cell. With a null cell it is not reached at all.
LBStatus* LDDbObjectVisitor::visitStartLDCell(LDCell*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDCluster(LDCluster*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDDbDoc(LDDbDoc*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDDbObject(LDDbObject*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDDmDoc(LDDmDoc*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDFootprint(LDFootprint*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDFunction(LDFunction*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDInterface(LDInterface*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDIterator(LDIterator*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDLibrary(LDLibrary*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDModel(LDModel*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPart(LDPart*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPartElectrical(LDPartElectrical*) { return status; }
// Nothing is visited between this call and visitLDPort for the same port, since traverse does not
// descend into a port's associated or qualifier list. The split matters only to a visitor that
// wants separate before and after steps. For a cell with two ports the order is start 1, visit 1,
// start 2, visit 2.
LBStatus* LDDbObjectVisitor::visitStartLDPort(LDPort*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortBundled(LDPortBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortFactory(LDPortFactory*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortList(LDPortList*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortMap(LDPortMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortMapBundled(LDPortMapBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortMapList(LDPortMapList*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortMapReference(LDPortMapReference*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortReference(LDPortReference*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortSim(LDPortSim*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortSimBundled(LDPortSimBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortSimMap(LDPortSimMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortSimMapBundled(LDPortSimMapBundled*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortSimMapReference(LDPortSimMapReference*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortSimVectorBit(LDPortSimVectorBit*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortVectorBit(LDPortVectorBit*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortBase(LDPortBase*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortMapBase(LDPortMapBase*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDProperty(LDProperty*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDStrategyPort(LDStrategyPort*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDSymbol(LDSymbol*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDView(LDView*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDViewGroup(LDViewGroup*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDWrapper(LDWrapper*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDWrapperModelMap(LDWrapperModelMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDMapviewFunction(LDMapviewFunction*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDMapviewModelMap(LDMapviewModelMap*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDMapviewPartelecRef(LDMapviewPartelecRef*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDMapview(LDMapview*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPtf(LDPtf*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDSchematic(LDSchematic*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPage(LDPage*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDInstance(LDInstance*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDWire(LDWire*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDOpf(LDOpf*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDConstraint(LDConstraint*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDFPGAView(LDFPGAView*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDTDDElement(LDTDDElement*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDTDDView(LDTDDView*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPortDiffPair(LDPortDiffPair*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDLayoutNode(LDLayoutNode*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDArc(LDArc*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDBitmap(LDBitmap*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDCommentText(LDCommentText*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDDisplayAttr(LDDisplayAttr*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDDisplayAttrProperty(LDDisplayAttrProperty*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDDisplayAttrSymbol(LDDisplayAttrSymbol*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDDisplayAttrSymbolPort(LDDisplayAttrSymbolPort*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDEllipse(LDEllipse*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDGraphic(LDGraphic*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDIEEEShape(LDIEEEShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDLine2D(LDLine2D*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPinShape(LDPinShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPoint2D(LDPoint2D*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPolygon(LDPolygon*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDPolyLine(LDPolyLine*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDRectangle(LDRectangle*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDShape(LDShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDGroup(LDGroup*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDTextShape(LDTextShape*) { return status; }
LBStatus* LDDbObjectVisitor::visitStartLDNameValue(LDNameValue*) { return status; }

// Hands out the caller's own list and not a copy, even from a const visitor, so changes made
// through the result are visible to everyone who shares the list.
LBListString* LDDbObjectVisitor::getList() const { return list; }

// Must stay the same text as the literal compared in isKindOf, or an object would deny being of
// the class it names.
const char* LDDbObjectVisitor::getClassName() const { return "LDDbObjectVisitor"; }

// Answers for this class and, through the base call, for its ancestors. A derived class that wants
// to be recognised has to compare its own name and then fall back to this method, as this one does
// with LBTreeNodeVisitor.
bool LDDbObjectVisitor::isKindOf(const char* className) const
{
    // The null test must come first because strcmp needs two valid strings; a null name gives
    // false. The comparison is exact and case sensitive, so "lddbobjectvisitor" does not match
    // here and is passed on to the base class.
    return className != nullptr &&
           (std::strcmp(className, "LDDbObjectVisitor") == 0 || LBTreeNodeVisitor::isKindOf(className));
}
