/*
 * Builds the lines in one string and hands it to the stream in pieces: write goes through the
 * logical-part blocks, then the default part blocks, and sends what is left at the end. The block
 * writers append to that shared string, which is emptied between rows or blocks once it is large.
 * Cells of a row are addressed by position, counted from the block's keys and injected names, so a
 * row can only be read together with its block.
 */
#include "PtfPlainText.h"

#include "PtfSyntax.h"

namespace scrivix::compare {

using ptf::CellRows;
using ptf::PtfModel;

namespace {

// Cells of a part row: the line that could not be split, the comment, then the key texts.
constexpr std::size_t kLineCell = 0;
constexpr std::size_t kCommentCell = 1;
// The injected texts follow the keys, and the additional values follow those: with 3 keys and 2
// injected names, the keys are cells 2 to 4, the injected texts 5 and 6, the additional values
// from 7 on.
constexpr std::size_t kFirstKeyCell = 2;

// The text is handed on in pieces of about this many bytes.
constexpr std::size_t kPiece = std::size_t{1} << 20;

void flushIfLarge(std::string& text, std::ostream& out)
{
    // The size is tested after whole lines were added, so a piece can be longer than kPiece.
    if (text.size() >= kPiece) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
}

// Blanks before a delimiter cannot be told from the padding before it; a delimiter of blanks alone
// keeps one.
std::string withoutLeadingBlanks(const std::string& delimiter)
{
    // "  | " becomes "| ": blanks after the first other character stay. Three blanks become one,
    // and an empty delimiter stays empty.
    const std::size_t first = delimiter.find_first_not_of(' ');
    return first == std::string::npos ? delimiter.substr(0, 1) : delimiter.substr(first);
}

}  // namespace

// The model is held by reference and must outlive this object; the delimiter is a copy of its own.
PtfPlainText::PtfPlainText(const PtfModel& model) : model(model), delimiter(withoutLeadingBlanks(model.marks.delimiter))
{
}

void PtfPlainText::write(std::ostream& out) const
{
    std::string text;
    for (const PtfModel::LogicalBlock& block : model.logicalBlocks) {
        writeLogicalBlock(block, text, out);
    }
    for (const PtfModel::DefaultBlock& block : model.defaultBlocks) {
        writeDefaultBlock(block, text);
        flushIfLarge(text, out);
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void PtfPlainText::writeLogicalBlock(const PtfModel::LogicalBlock& block, std::string& text, std::ostream& out) const
{
    text += PtfSyntax::kPartLineOpen;
    text += PtfSyntax::kPartNameQuote;
    text += block.name;
    text += PtfSyntax::kPartNameQuote;
    text += '\n';
    if (block.globalProperties) {
        for (const auto& [name, value] : *block.globalProperties) {
            text += name;
            text += PtfSyntax::kGlobalAssign;
            text += value;
            text += '\n';
        }
    }
    writeHeader(block, text);
    for (std::size_t row = 0; row < block.rows.rowCount(); ++row) {
        writeRow(block, row, text);
        flushIfLarge(text, out);
    }
    text += PtfSyntax::kEndPart;
    text += '\n';
}

void PtfPlainText::writeHeader(const PtfModel::LogicalBlock& block, std::string& text) const
{
    text += PtfSyntax::kHeaderOpen;
    for (std::size_t k = 0; k < block.keys.size(); ++k) {
        const PtfModel::KeyHeading& key = block.keys[k];
        if (k > 0) {
            text += delimiter;
        }
        enclosed(key.name, text);
        // The marks of an optional key are written even without a default, which keeps it apart
        // from a key that is not optional.
        if (key.optional) {
            text += PtfSyntax::kOptionalOpen;
            if (!key.defaultValue.empty()) {
                text += PtfSyntax::kOptionalDefault;
                enclosed(key.defaultValue, text);
            }
            text += PtfSyntax::kOptionalClose;
        }
    }
    if (!block.injected.empty()) {
        text += PtfSyntax::kInjectedOpen;
        for (std::size_t j = 0; j < block.injected.size(); ++j) {
            if (j > 0) {
                text += delimiter;
            }
            enclosed(block.injected[j], text);
        }
    }
    text += PtfSyntax::kHeaderClose;
    text += '\n';
}

void PtfPlainText::writeRow(const PtfModel::LogicalBlock& block, std::size_t row, std::string& text) const
{
    const CellRows& cells = block.rows;
    const std::string_view line = cells.cell(row, kLineCell);
    // A text in this cell stands for the whole row, and no other cell is read.
    if (!line.empty()) {
        text += line;
        text += '\n';
        return;
    }
    text += PtfSyntax::kRowOpen;
    // Empty key texts are written too, so the texts stay in step with the keys of the header.
    for (std::size_t k = 0; k < block.keys.size(); ++k) {
        if (k > 0) {
            text += delimiter;
        }
        enclosed(cells.cell(row, kFirstKeyCell + k), text);
    }
    const std::string_view comment = cells.cell(row, kCommentCell);
    if (!comment.empty()) {
        text += PtfSyntax::kCommentOpen;
        text += comment;
        text += PtfSyntax::kCommentClose;
    }
    const std::size_t firstInjected = kFirstKeyCell + block.keys.size();
    if (!block.injected.empty()) {
        text += PtfSyntax::kInjectedOpen;
        for (std::size_t j = 0; j < block.injected.size(); ++j) {
            if (j > 0) {
                text += delimiter;
            }
            enclosed(cells.cell(row, firstInjected + j), text);
        }
    }
    // The row's names are a slice of block.pairNames, each an index into additionalNames, while
    // the values lie in the row itself: with first 4 and count 2, pairNames[4] goes with cell
    // firstValue and pairNames[5] with the cell after it.
    const PtfModel::Pairs& pairs = block.pairs[row];
    const std::size_t firstValue = firstInjected + block.injected.size();
    for (std::size_t p = 0; p < pairs.count; ++p) {
        text += p == 0 ? PtfSyntax::kAdditionalOpen : PtfSyntax::kAdditionalNext;
        text += block.additionalNames[block.pairNames[pairs.first + p]];
        text += PtfSyntax::kAdditionalAssign;
        enclosed(cells.cell(row, firstValue + p), text);
    }
    text += '\n';
}

// Every default block shows the file's one property template.
void PtfPlainText::writeDefaultBlock(const PtfModel::DefaultBlock& block, std::string& text) const
{
    const PtfModel::PropertyTemplate& properties = model.propertyTemplate;
    // The delimiter is taken from the marks with its leading blanks, not from the shortened
    // member, and gets the gap on both sides.
    const std::string between =
        std::string(PtfSyntax::kDefaultEntryGap) + model.marks.delimiter + PtfSyntax::kDefaultEntryGap;
    text += PtfSyntax::kPartLineOpen;
    enclosed(block.name, text);
    text += '\n';
    for (const auto& [name, value] : properties.globals) {
        text += name;
        text += PtfSyntax::kDefaultGlobalAssign;
        text += value;
        text += '\n';
    }
    text += PtfSyntax::kHeaderOpen;
    for (std::size_t k = 0; k < properties.keys.size(); ++k) {
        const auto& [name, value] = properties.keys[k];
        if (k > 0) {
            text += between;
        }
        text += name;
        if (!value.empty()) {
            text += PtfSyntax::kOptionalOpen;
            text += PtfSyntax::kOptionalDefault;
            enclosed(value, text);
            text += PtfSyntax::kOptionalClose;
        }
    }
    // Unlike in a logical block's header, this mark is written even when no names follow.
    text += PtfSyntax::kInjectedOpen;
    for (std::size_t j = 0; j < properties.injected.size(); ++j) {
        if (j > 0) {
            text += between;
        }
        text += properties.injected[j];
    }
    text += PtfSyntax::kDefaultHeaderClose;
    text += '\n';
    text += PtfSyntax::kEndPart;
    text += '\n';
}

void PtfPlainText::enclosed(std::string_view value, std::string& text) const
{
    text += model.marks.separation;
    text += value;
    text += model.marks.separation;
}

}  // namespace scrivix::compare
