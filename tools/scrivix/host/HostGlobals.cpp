#include "HostGlobals.h"

#include "LBObjFind.h"
#include "LBStatus.h"
#include "LBTPtfProperty.h"
#include "LBTreeNode.h"
#include "LDUtil.h"

namespace scrivix::host {

using job::Job;

namespace {

void installTemplate(const Job::TemplateNode& templateNode)
{
    LBStatus lookup;  // creating the path never fails; nothing of the lookup is reported
    LBTreeNode* node = nullptr;
    LBObjFind(nullptr).getObj(templateNode.path.c_str(), node, &lookup, true);
    for (const Job::TemplateProperty& property : templateNode.properties) {
        node->addChild(new LBTPtfProperty(property.name.c_str(), property.value.c_str(), property.context.c_str()));
    }
}

}  // namespace

void installGlobals(const Job& job)
{
    LDUtil::clearGlobalData();
    LBObjFind::clearGlobalTemplateTree();
    for (const auto& [key, value] : job.globalData) {
        LDUtil::setGlobalData(key.c_str(), value.c_str());
    }
    for (const Job::TemplateNode& templateNode : job.templates) {
        installTemplate(templateNode);
    }
}

}  // namespace scrivix::host
