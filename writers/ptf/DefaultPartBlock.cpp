#include "DefaultPartBlock.h"

#include <cstring>

#include "BlockText.h"
#include "LBObjFind.h"
#include "LBPosition.h"
#include "LBStatus.h"
#include "LBTPtfProperty.h"
#include "LBTreeNode.h"

namespace {

// The node of the host's global template tree whose children are the part table properties.
const char* const kPropertyTemplatePath = "ZNT/Ptf/PtfProperty";

// A template property's context says where in the block it goes, compared whole and without regard
// to case: a global property line of its own, an entry of the header's key section, an entry of its
// injected section, or an entry of both (its value then only in the key section). A property of any
// other context is left out.
const char* const kGlobalContext = "1";
const char* const kKeyContext = "0";
const char* const kInjectedContext = "2";
const char* const kKeyAndInjectedContext = "3";

// A global property line: the name, "=" and the value, bare, also when the value is empty.
const char* const kGlobalAssign = "=";
const char* const kGlobalLineEnd = "\n";
// Entries of a section after its first are preceded by a blank, the delimiter and a blank.
const char* const kEntryGap = " ";
// A key property with a value is followed by "(OPT=", the value enclosed in separation characters,
// and ")"; one without a value by nothing.
const char* const kOptionalOpen = "(OPT=";
const char* const kOptionalClose = ")";

// The PART line encloses the part name in separation characters.
const char* const kPartLineOpen = "PART ";
// The header line runs from ":" to " ;" and always holds " = ", also without injected entries.
const char* const kHeaderOpen = "\n:";
const char* const kSectionJoin = " = ";
const char* const kHeaderClose = " ;\n";
// An empty line, then END_PART with no line end of its own: the file adds the one after it, and no
// empty line follows a default part block in the file.
const char* const kBlockEnd = "\nEND_PART";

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
    globalLines.append(kGlobalAssign);
    BlockText::append(globalLines, value);
    globalLines.append(kGlobalLineEnd);
}

void DefaultBlockWriter::addKeyEntry(const LBString& name, const LBString& value)
{
    if (keyCount >= 1) {
        keySection.append(kEntryGap);
        BlockText::append(keySection, delimiterChar);
        keySection.append(kEntryGap);
    }
    BlockText::append(keySection, name);
    if (value.getLength() > 0) {
        keySection.append(kOptionalOpen);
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
        injectedSection.append(kEntryGap);
        BlockText::append(injectedSection, delimiterChar);
        injectedSection.append(kEntryGap);
    }
    BlockText::append(injectedSection, name);
    ++injectedCount;
}

void DefaultBlockWriter::appendBlock(const LBString& partName, std::string& text) const
{
    BlockText::makeRoom(text, kFixedBytes + 2 * std::strlen(BlockText::separatorLine) +
                                  2 * std::strlen(separationChar.getChar()) + std::strlen(partName.getChar()) +
                                  globalLines.size() + keySection.size() + injectedSection.size());
    text.append(kPartLineOpen);
    BlockText::append(text, separationChar);
    BlockText::append(text, partName);
    BlockText::append(text, separationChar);
    text.append("\n");
    text.append(globalLines);
    text.append(BlockText::separatorLine);
    text.append(kHeaderOpen);
    text.append(keySection);
    text.append(kSectionJoin);
    text.append(injectedSection);
    text.append(kHeaderClose);
    text.append(BlockText::separatorLine);
    text.append("\n");
    text.append(kBlockEnd);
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
