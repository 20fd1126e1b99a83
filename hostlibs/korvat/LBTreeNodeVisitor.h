/*
 * Declares a visitor with two hooks for each node type, a visit and a visitStart, all returning an
 * LBStatus pointer. The two hooks of a type are independent: overriding one leaves the other at
 * its default. Nothing here sets the order in which they are called.
 */
#pragma once

#include "KorvatExport.h"
#include "LBObject.h"

// Declarations are enough because the hooks take pointers; a subclass that reads a node must
// include that node's header.
class LBStatus;
class LBTreeNode;
class LBTAssertion;
class LBTNameValue;
class LBTProjLib;
class LBTPinType;
class LBTSymProperty;
class LBTPkgProperty;
class LBTPinText;
class LBTPtfProperty;
class LBCPMObject;
class LBTTemplateProperty;

// Visitor of the base library's tree nodes. Every visit returns the status given at construction
// and does nothing else unless a subclass overrides it.
class KORVAT_API LBTreeNodeVisitor : public LBObject {
public:
    explicit LBTreeNodeVisitor(LBStatus* status);
    LBTreeNodeVisitor(const LBTreeNodeVisitor& other);
    LBTreeNodeVisitor& operator=(const LBTreeNodeVisitor& other);
    ~LBTreeNodeVisitor() override;

    // An override must repeat the parameter type exactly, or it becomes a separate function and
    // the default still runs.
    virtual LBStatus* visitLBTreeNode(LBTreeNode* node);
    virtual LBStatus* visitLBTAssertion(LBTAssertion* node);
    virtual LBStatus* visitLBTNameValue(LBTNameValue* node);
    virtual LBStatus* visitLBTProjLib(LBTProjLib* node);
    virtual LBStatus* visitLBTPinType(LBTPinType* node);
    virtual LBStatus* visitLBTSymProperty(LBTSymProperty* node);
    virtual LBStatus* visitLBTPkgProperty(LBTPkgProperty* node);
    virtual LBStatus* visitLBTPinText(LBTPinText* node);
    virtual LBStatus* visitLBTPtfProperty(LBTPtfProperty* node);
    virtual LBStatus* visitLBCPMObject(LBCPMObject* node);
    virtual LBStatus* visitLBTTemplateProperty(LBTTemplateProperty* node);

    virtual LBStatus* visitStartLBTreeNode(LBTreeNode* node);
    virtual LBStatus* visitStartLBTAssertion(LBTAssertion* node);
    virtual LBStatus* visitStartLBTNameValue(LBTNameValue* node);
    virtual LBStatus* visitStartLBTProjLib(LBTProjLib* node);
    virtual LBStatus* visitStartLBTPinType(LBTPinType* node);
    virtual LBStatus* visitStartLBTSymProperty(LBTSymProperty* node);
    virtual LBStatus* visitStartLBTPkgProperty(LBTPkgProperty* node);
    virtual LBStatus* visitStartLBTPinText(LBTPinText* node);
    virtual LBStatus* visitStartLBTPtfProperty(LBTPtfProperty* node);
    virtual LBStatus* visitStartLBCPMObject(LBCPMObject* node);
    virtual LBStatus* visitStartLBTTemplateProperty(LBTTemplateProperty* node);

    LBStatus* getStatus() const;

    const char* getClassName() const override;
    bool isKindOf(const char* className) const override;

protected:
    // Not owned. A subclass may point it elsewhere, after which getStatus and the visits left at
    // their defaults return the new pointer.
    LBStatus* status;
};
