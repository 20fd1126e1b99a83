#pragma once

// The host's property template, the node ZNT/Ptf/PtfProperty of its global template tree, as the tests
// and the benchmarks fill it. No GoogleTest here: the benchmarks link this too.

#include <string>
#include <vector>

#include "LBTreeNode.h"

// One property of the template: its name, value and context.
struct TemplateProperty {
    std::string name;
    std::string value;
    std::string context;
};

// Adds the properties to the host's property template, in order, after those it holds (its node is
// made when the tree has none); gives the template's node.
LBTreeNode* addTemplateProperties(const std::vector<TemplateProperty>& properties);

// The property template holding these properties alone: the global template tree is emptied first.
LBTreeNode* installPropertyTemplate(const std::vector<TemplateProperty>& properties);
