#include "HostGlobals.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "LBObjFind.h"
#include "LBTPtfProperty.h"
#include "LBTreeNode.h"
#include "LDUtil.h"

namespace scrivix::host {

using job::Job;

namespace {

// The global template tree as the job's paths and properties make it, with the first child of each
// name of every node known by its parent and its name, so that a job of many paths is installed in
// time linear in its size, where the tree's own lookup (LBObjFind) walks a node's children one by
// one. The lookup finds what LBObjFind's finds: the first child of the name, a property included.
class TemplateNodes {
public:
    // The last node of the path, its nodes made as needed; the loader has refused empty names.
    LBTreeNode* nodeOf(const std::string& path)
    {
        LBTreeNode* node = LBObjFind::getGlobalTemplateTree();
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) {
                end = path.size();
            }
            node = childOf(node, path.substr(start, end - start));
            start = end + 1;
        }
        return node;
    }

    void addProperty(LBTreeNode* node, const Job::TemplateProperty& property)
    {
        auto child =
            std::make_unique<LBTPtfProperty>(property.name.c_str(), property.value.c_str(), property.context.c_str());
        node->addChild(child.get());
        made.emplace(Key{node, property.name}, child.release());
    }

private:
    struct Key {
        LBTreeNode* parent;
        std::string name;
        bool operator==(const Key& other) const { return parent == other.parent && name == other.name; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            return std::hash<std::string>()(key.name) ^ (std::hash<LBTreeNode*>()(key.parent) * 31);
        }
    };

    LBTreeNode* childOf(LBTreeNode* parent, std::string name)
    {
        Key key{parent, std::move(name)};
        if (const auto found = made.find(key); found != made.end()) {
            return found->second;
        }
        auto child = std::make_unique<LBTreeNode>(key.name.c_str());
        parent->addChild(child.get());
        LBTreeNode* node = child.release();
        made.emplace(std::move(key), node);
        return node;
    }

    std::unordered_map<Key, LBTreeNode*, KeyHash> made;
};

}  // namespace

void installGlobals(const Job& job)
{
    LDUtil::clearGlobalData();
    LBObjFind::clearGlobalTemplateTree();
    for (const auto& [key, value] : job.globalData) {
        LDUtil::setGlobalData(key.c_str(), value.c_str());
    }
    TemplateNodes nodes;
    for (const Job::TemplateNode& templateNode : job.templates) {
        LBTreeNode* node = nodes.nodeOf(templateNode.path);
        for (const Job::TemplateProperty& property : templateNode.properties) {
            nodes.addProperty(node, property);
        }
    }
}

}  // namespace scrivix::host
