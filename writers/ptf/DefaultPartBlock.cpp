#include "DefaultPartBlock.h"

#include <cstring>

#include "BlockText.h"
#include "LBObjFind.h"
#include "LBPosition.h"
#include "LBStatus.h"
#include "LBTPtfProperty.h"
#include "LBTreeNode.h"
#include "PtfSyntax.h"

namespace {

// The texts of the block, and the template that it comes from. A key property with a value is
// followed by "(OPT=", the value enclosed in separation characters, and ")"; one without a value by
// nothing.
using PtfSyntax::kDefaultEntryGap;
using PtfSyntax::kDefaultGlobalAssign;
using PtfSyntax::kDefaultHeaderClose;
using PtfSyntax::kEndPart;
using PtfSyntax::kGlobalContext;
using PtfSyntax::kHeaderOpen;
using PtfSyntax::kInjectedContext;
using PtfSyntax::kInjectedOpen;
using PtfSyntax::kKeyAndInjectedContext;
using PtfSyntax::kKeyContext;
using PtfSyntax::kOptionalClose;
using PtfSyntax::kOptionalDefault;
using PtfSyntax::kOptionalOpen;
using PtfSyntax::kPartLineOpen;
using PtfSyntax::kPropertyTemplatePath;
using PtfSyntax::kSeparatorLine;

// Bytes of the fixed texts of a block and then some, for its room.
constexpr std::size_t kFixedBytes = 64;

bool hasContext(const LBString& context, const char* value) { return context.compareNoCase(value, false) == 0; }

// One default part block while it is made: its three sections and how many entries the key and
// injected sections hold. The class is this file's own, so that the compiler can fold its steps,
// each called from one place, into their callers: the property loop runs once per property of the
// template, for every part name.
class DefaultBlockWriter {
public:
    DefaultBlockWriter(const LBString& separationChar, const LBString& delimiterChar);

    void write(const LBString& partName, std::string& text);

private:
    void addProperties(LBTreeNode& propertyTemplate);
    void addProperty(LBTPtfProperty& property);
    void addGlobalLine(const LBString& name, const LBString& value);
    void addKeyEntry(const LBString& name, const LBString& value);
    void addInjectedEntry(const LBString& name);
    void appendBlock(const LBString& partName, std::string& text) const;

    const LBString& separationChar;
    const LBString& delimiterChar;
    std::string globalLines;
    std::string keySection;
    std::string injectedSection;
    int keyCount = 0;
    int injectedCount = 0;
};

}  // namespace

DefaultBlockWriter::DefaultBlockWriter(const LBString& separationChar, const LBString& delimiterChar)
    : separationChar(separationChar), delimiterChar(delimiterChar)
{
}

void DefaultBlockWriter::write(const LBString& partName, std::string& text)
{
    // Whatever the lookup reports stays in a status of its own and is dropped with it.
    LBObjFind finder(nullptr);
    LBTreeNode* propertyTemplate = nullptr;
    LBStatus lookupStatus;
    finder.getObj(kPropertyTemplatePath, propertyTemplate, &lookupStatus, false);
    if (propertyTemplate != nullptr) {
        addProperties(*propertyTemplate);
    }
    appendBlock(partName, text);
}

// The template's children in their order in the tree; a child that is not a property adds nothing.
void DefaultBlockWriter::addProperties(LBTreeNode& propertyTemplate)
{
    LBPosition position;
    propertyTemplate.initChildPosition(&position);
    for (LBTreeNode* child = propertyTemplate.getNextChild(&position); child != nullptr;
         child = propertyTemplate.getNextChild(&position)) {
        auto* property = dynamic_cast<LBTPtfProperty*>(child);
        if (property != nullptr) {
            addProperty(*property);
        }
    }
}

void DefaultBlockWriter::addProperty(LBTPtfProperty& property)
{
    const LBString& name = *property.getName();
    const LBString& value = *property.getValue();
    const LBString& context = *property.getContext();
    const bool bothSections = hasContext(context, kKeyAndInjectedContext);
    if (hasContext(context, kGlobalContext)) {
        addGlobalLine(name, value);
    }
    if (bothSections || hasContext(context, kKeyContext)) {
        addKeyEntry(name, value);
    }
    if (bothSections || hasContext(context, kInjectedContext)) {
        addInjectedEntry(name);
    }
}

void DefaultBlockWriter::addGlobalLine(const LBString& name, const LBString& value)
{
    BlockText::append(globalLines, name);
    globalLines.append(kDefaultGlobalAssign);
    BlockText::append(globalLines, value);
    globalLines.append("\n");
}

void DefaultBlockWriter::addKeyEntry(const LBString& name, const LBString& value)
{
    if (keyCount >= 1) {
        keySection.append(kDefaultEntryGap);
        BlockText::append(keySection, delimiterChar);
        keySection.append(kDefaultEntryGap);
    }
    BlockText::append(keySection, name);
    if (value.getLength() > 0) {
        keySection.append(kOptionalOpen);
        keySection.append(kOptionalDefault);
        BlockText::append(keySection, separationChar);
        BlockText::append(keySection, value);
        BlockText::append(keySection, separationChar);
        keySection.append(kOptionalClose);
    }
    ++keyCount;
}

// The name alone, without the value.
void DefaultBlockWriter::addInjectedEntry(const LBString& name)
{
    if (injectedCount >= 1) {
        injectedSection.append(kDefaultEntryGap);
        BlockText::append(injectedSection, delimiterChar);
        injectedSection.append(kDefaultEntryGap);
    }
    BlockText::append(injectedSection, name);
    ++injectedCount;
}

void DefaultBlockWriter::appendBlock(const LBString& partName, std::string& text) const
{
    BlockText::makeRoom(text, kFixedBytes + 2 * std::strlen(kSeparatorLine) +
                                  2 * std::strlen(separationChar.getChar()) + std::strlen(partName.getChar()) +
                                  globalLines.size() + keySection.size() + injectedSection.size());
    text.append(kPartLineOpen);
    BlockText::append(text, separationChar);
    BlockText::append(text, partName);
    BlockText::append(text, separationChar);
    text.append("\n");
    text.append(globalLines);
    text.append(kSeparatorLine);
    text.append("\n");
    text.append(kHeaderOpen);
    text.append(keySection);
    text.append(kInjectedOpen);
    text.append(injectedSection);
    text.append(kDefaultHeaderClose);
    text.append("\n");
    text.append(kSeparatorLine);
    text.append("\n");
    // An empty line, then END_PART with no line end of its own: the file adds the one after it, and
    // no empty line follows a default part block in the file.
    text.append("\n");
    text.append(kEndPart);
}

DefaultPartBlock::DefaultPartBlock(const LBString& separationChar, const LBString& delimiterChar)
    : separationChar(separationChar), delimiterChar(delimiterChar)
{
}

void DefaultPartBlock::append(const LBString& partName, std::string& text)
{
    DefaultBlockWriter(separationChar, delimiterChar).write(partName, text);
}

void DefaultPartBlock::makeRoomForMore(std::string& text, std::size_t blockBytes, std::size_t blocks)
{
    BlockText::makeRoom(text, (blockBytes + blockBytes / 8) * blocks);
}
