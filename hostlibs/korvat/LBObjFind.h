#pragma once

#include "KorvatExport.h"
#include "LBObject.h"

class LBStatus;
class LBTreeNode;

// Finds a node by a path of node names joined by "/" (names match exactly, case counts).
class KORVAT_API LBObjFind : public LBObject {
public:
    // A null root searches the global template tree.
    explicit LBObjFind(LBTreeNode* root);
    ~LBObjFind() override;

    // Stores the node at path in node, or null when there is none. With create, missing nodes are
    // made (plain LBTreeNode objects) so that the path always resolves. A path that is not found
    // adds a message to status (domain "korvat", code "notFound", the path); returns status.
    LBStatus* getObj(const char* path, LBTreeNode*& node, LBStatus* status, bool create);

    // The host's global template tree: an unnamed root node living as long as the process.
    static LBTreeNode* getGlobalTemplateTree();
    // Removes every node of the global template tree.
    static void clearGlobalTemplateTree();

    const char* getClassName() const override;

private:
    LBTreeNode* root;
};
