/*
 * Gives each visit a default body that ignores its node and returns the stored status pointer, so
 * a subclass overrides just the visits it needs. No default forwards to another visit or walks to
 * child nodes; going through the tree is left to the caller or to an override. The pointer is the
 * one piece of state here, and it is handed on without being looked into.
 */
#include "LBTreeNodeVisitor.h"

#include <cstring>

// A null status is accepted, and the default visits then return null.
LBTreeNodeVisitor::LBTreeNodeVisitor(LBStatus* status) : status(status) {}

// Copies the pointer alone: both visitors then report through the same LBStatus.
LBTreeNodeVisitor::LBTreeNodeVisitor(const LBTreeNodeVisitor& other) = default;

LBTreeNodeVisitor& LBTreeNodeVisitor::operator=(const LBTreeNodeVisitor& other) = default;

// Does not delete the status, which stays with whoever supplied it.
LBTreeNodeVisitor::~LBTreeNodeVisitor() = default;

// Overriding this one does not catch the other node types, whose defaults return directly.
LBStatus* LBTreeNodeVisitor::visitLBTreeNode(LBTreeNode*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTAssertion(LBTAssertion*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTNameValue(LBTNameValue*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTProjLib(LBTProjLib*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTPinType(LBTPinType*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTSymProperty(LBTSymProperty*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTPkgProperty(LBTPkgProperty*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTPinText(LBTPinText*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTPtfProperty(LBTPtfProperty*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBCPMObject(LBCPMObject*) { return status; }
LBStatus* LBTreeNodeVisitor::visitLBTTemplateProperty(LBTTemplateProperty*) { return status; }

LBStatus* LBTreeNodeVisitor::visitStartLBTreeNode(LBTreeNode*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTAssertion(LBTAssertion*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTNameValue(LBTNameValue*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTProjLib(LBTProjLib*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTPinType(LBTPinType*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTSymProperty(LBTSymProperty*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTPkgProperty(LBTPkgProperty*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTPinText(LBTPinText*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTPtfProperty(LBTPtfProperty*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBCPMObject(LBCPMObject*) { return status; }
LBStatus* LBTreeNodeVisitor::visitStartLBTTemplateProperty(LBTTemplateProperty*) { return status; }

LBStatus* LBTreeNodeVisitor::getStatus() const { return status; }

const char* LBTreeNodeVisitor::getClassName() const { return "LBTreeNodeVisitor"; }

bool LBTreeNodeVisitor::isKindOf(const char* className) const
{
    // The null test must come first, as strcmp needs a real string; any other name is passed on to
    // LBObject.
    return className != nullptr && (std::strcmp(className, "LBTreeNodeVisitor") == 0 || LBObject::isKindOf(className));
}
