/*
 * Walks down a tree of named nodes, one path name at a time, adding missing nodes on request.
 * Finders built with a null root share one tree for the whole process, so nodes created through
 * one are found by the others.
 */
#include "LBObjFind.h"

#include <memory>
#include <string>

#include "LBMessage.h"
#include "LBStatus.h"
#include "LBTreeNode.h"

LBObjFind::LBObjFind(LBTreeNode* root) : root(root != nullptr ? root : getGlobalTemplateTree()) {}

LBObjFind::~LBObjFind() = default;

LBStatus* LBObjFind::getObj(const char* path, LBTreeNode*& node, LBStatus* status, bool create)
{
    node = nullptr;
    const std::string names = path != nullptr ? path : "";
    LBTreeNode* current = root;
    std::size_t start = 0;
    // For "a/b" the names end at 1 and 3, and start then becomes 4, past the size of 3, which ends
    // the loop. A null or empty path has no names and yields the root itself.
    while (start <= names.size()) {
        std::size_t end = names.find('/', start);
        if (end == std::string::npos) {
            end = names.size();
        }
        if (end > start) {  // empty names, as in "a//b" or "/a", are skipped
            const std::string name = names.substr(start, end - start);
            LBTreeNode* child = current->findChild(name.c_str());
            if (child == nullptr && create) {
                std::unique_ptr<LBTreeNode> created(new LBTreeNode(name.c_str()));
                current->addChild(created.get());
                child = created.release();
            }
            if (child == nullptr) {
                if (status != nullptr) {
                    // The message is released only after addMessage has returned; if storing it
                    // throws, the unique_ptr still frees it.
                    std::unique_ptr<LBMessage> message(
                        new LBMessage("korvat", "notFound", names.c_str(), nullptr, nullptr));
                    status->addMessage(message.get());
                    message.release();
                }
                return status;
            }
            current = child;
        }
        start = end + 1;
    }
    node = current;
    return status;
}

LBTreeNode* LBObjFind::getGlobalTemplateTree()
{
    static LBTreeNode tree("");
    return &tree;
}

void LBObjFind::clearGlobalTemplateTree() { getGlobalTemplateTree()->removeChildren(); }

const char* LBObjFind::getClassName() const { return "LBObjFind"; }
