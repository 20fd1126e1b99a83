/*
 * Finds the template's node by its path and appends one child for each property; installing
 * differs only in emptying the tree first.
 */
#include "PropertyTemplate.h"

#include "LBObjFind.h"
#include "LBStatus.h"
#include "LBTPtfProperty.h"

LBTreeNode* addTemplateProperties(const std::vector<TemplateProperty>& properties)
{
    LBObjFind finder(nullptr);
    LBTreeNode* node = nullptr;
    LBStatus lookup;  // creating the path never fails
    // The last argument has the path created, so node is set also right after the tree was
    // cleared.
    finder.getObj("ZNT/Ptf/PtfProperty", node, &lookup, true);
    for (const TemplateProperty& property : properties) {
        node->addChild(new LBTPtfProperty(property.name.c_str(), property.value.c_str(), property.context.c_str()));
    }
    return node;
}

LBTreeNode* installPropertyTemplate(const std::vector<TemplateProperty>& properties)
{
    LBObjFind::clearGlobalTemplateTree();
    return addTemplateProperties(properties);
}
