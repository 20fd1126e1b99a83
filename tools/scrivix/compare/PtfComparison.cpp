/*
 * Lays the blocks of both models out as two lists of one form, pairs them by kind and name, and
 * compares each pair section by section, the part rows through PtfRowComparison. A single
 * PtfChange is filled anew for one difference after another and handed to the sink by reference,
 * so a sink that keeps changes must copy them. compare sets the part it belongs to, and the
 * methods below set the rest. The pairing of key names is made once for a pair of blocks and
 * serves both the header and the rows.
 */
#include "PtfComparison.h"

#include <utility>

#include "PtfRowComparison.h"
#include "SequenceMatch.h"

namespace scrivix::compare {

using ptf::PtfModel;

namespace {

using Item = PtfChange::Item;
using Kind = PtfChange::Kind;

// The change of an item, with its part and its name; the rest empty.
PtfChange& reset(PtfChange& change, Item item, Kind kind, std::string_view name)
{
    // part and defaultPart are left as compare set them, so the methods below can report many
    // differences of one block without setting it again. The returned reference lets a caller set
    // one more field or call the sink in the same expression.
    change.item = item;
    change.kind = kind;
    change.name = name;
    change.oldText = std::string_view();
    change.newText = std::string_view();
    change.optional = false;
    change.defaultValue = std::string_view();
    return change;
}

}  // namespace

PtfComparison::PtfComparison(const PtfModel& older, const PtfModel& newer, bool order)
    : older(older), newer(newer), order(order)
{
}

std::size_t PtfComparison::compare(const PtfChangeSink& sink) const
{
    std::size_t count = 0;
    // The nested comparisons get this wrapper instead of sink, so the changes they report are
    // counted here without handing numbers back.
    const PtfChangeSink counted = [&](const PtfChange& change) {
        ++count;
        sink(change);
    };
    const std::vector<Block> olderBlocks = blocksOf(older);
    const std::vector<Block> newerBlocks = blocksOf(newer);
    std::vector<std::uint64_t> hashes;
    // Items are numbered through both files, older blocks first: with 2 older blocks, item 3 is
    // newer block 1. The hashes have to follow the numbering that the lambda block undoes.
    for (const std::vector<Block>* side : {&olderBlocks, &newerBlocks}) {
        for (const Block& block : *side) {
            // The kind goes into the hash because it is part of the equality test below. Equal
            // blocks must get equal hashes; the test itself compares kind and name.
            hashes.push_back(std::hash<std::string_view>()(block.name) ^ (block.defaultPart ? 1U : 0U));
        }
    }
    const auto block = [&](std::size_t item) -> const Block& {
        return item < olderBlocks.size() ? olderBlocks[item] : newerBlocks[item - olderBlocks.size()];
    };
    const match::SequenceMatch blocks(olderBlocks.size(), hashes, [&](std::size_t a, std::size_t b) {
        return block(a).defaultPart == block(b).defaultPart && block(a).name == block(b).name;
    });
    // Without order the vector is all false, so moved[j] can be read without asking for order
    // again.
    const std::vector<bool> moved = order ? blocks.movedNewer() : std::vector<bool>(newerBlocks.size(), false);
    PtfChange change;
    const auto onPart = [&](const Block& part) {
        change.part = part.name;
        change.defaultPart = part.defaultPart;
    };
    blocks.walk(
        [&](std::size_t j) {
            onPart(newerBlocks[j]);
            const std::size_t i = blocks.olderOf(j);
            // A block without a partner is reported as one change, without listing what it holds;
            // a removed block likewise. A block that moved is still compared, so changes inside it
            // follow its Moved change.
            if (i == match::SequenceMatch::kNone) {
                counted(reset(change, Item::Part, Kind::Added, std::string_view()));
                return;
            }
            if (moved[j]) {
                counted(reset(change, Item::Part, Kind::Moved, std::string_view()));
            }
            compareBlocks(olderBlocks[i], newerBlocks[j], change, counted);
        },
        [&](std::size_t i) {
            onPart(olderBlocks[i]);
            counted(reset(change, Item::Part, Kind::Removed, std::string_view()));
        });
    return count;
}

// A file holds logical-part blocks or default part blocks, and the default ones all show the one
// property template.
std::vector<PtfComparison::Block> PtfComparison::blocksOf(const PtfModel& model)
{
    std::vector<Block> blocks;
    for (const PtfModel::LogicalBlock& logical : model.logicalBlocks) {
        // The reference holds only until the next emplace_back, which may move the blocks, so it
        // must not be kept past this round of the loop.
        Block& block = blocks.emplace_back();
        block.name = logical.name;
        block.logical = &logical;
        if (logical.globalProperties) {
            for (const auto& [name, value] : *logical.globalProperties) {
                block.globalNames.push_back(name);
                block.globalValues.push_back(value);
            }
        }
        block.keys = logical.keys;
        block.injected.assign(logical.injected.begin(), logical.injected.end());
        block.additional.assign(logical.additionalNames.begin(), logical.additionalNames.end());
    }
    const PtfModel::PropertyTemplate& properties = model.propertyTemplate;
    for (const PtfModel::DefaultBlock& defaultBlock : model.defaultBlocks) {
        Block& block = blocks.emplace_back();
        block.name = defaultBlock.name;
        block.defaultPart = true;
        for (const auto& [name, value] : properties.globals) {
            block.globalNames.push_back(name);
            block.globalValues.push_back(value);
        }
        // The template has no mark for optional keys, so the value decides: a value of 0 gives an
        // optional key with default 0, an empty value a key that is not optional.
        for (const auto& [name, value] : properties.keys) {
            block.keys.push_back(PtfModel::KeyHeading{name, !value.empty(), value});
        }
        block.injected.assign(properties.injected.begin(), properties.injected.end());
    }
    // keyNames runs parallel to keys, so an index that the pairing of the names gives is also an
    // index into keys.
    for (Block& block : blocks) {
        for (const PtfModel::KeyHeading& key : block.keys) {
            block.keyNames.push_back(key.name);
        }
    }
    return blocks;
}

void PtfComparison::compareBlocks(const Block& olderBlock, const Block& newerBlock, PtfChange& change,
                                  const PtfChangeSink& sink) const
{
    compareGlobals(olderBlock, newerBlock, change, sink);
    const match::SequenceMatch keys = match::SequenceMatch::ofTexts(olderBlock.keyNames, newerBlock.keyNames);
    compareKeys(olderBlock, newerBlock, keys, change, sink);
    // compareNames reads the item from the change, so it has to be set before the call; the kind
    // and the empty name given here are replaced before anything is reported.
    reset(change, Item::Injected, Kind::Added, std::string_view());
    compareNames(olderBlock.injected, newerBlock.injected, order, change, sink);
    reset(change, Item::Additional, Kind::Added, std::string_view());
    // Moves are switched off here even when order is asked for.
    compareNames(olderBlock.additional, newerBlock.additional, false, change, sink);
    // Blocks pair within their kind, so either both pointers are set or neither is; default blocks
    // have no rows to compare.
    if (olderBlock.logical != nullptr && newerBlock.logical != nullptr) {
        PtfRowComparison(*olderBlock.logical, *newerBlock.logical, keys, order).compare(change, sink);
    }
}

void PtfComparison::compareGlobals(const Block& olderBlock, const Block& newerBlock, PtfChange& change,
                                   const PtfChangeSink& sink) const
{
    const match::SequenceMatch globals = match::SequenceMatch::ofTexts(olderBlock.globalNames, newerBlock.globalNames);
    const std::vector<bool> moved =
        order ? globals.movedNewer() : std::vector<bool>(newerBlock.globalNames.size(), false);
    globals.walk(
        [&](std::size_t j) {
            const std::string_view name = newerBlock.globalNames[j];
            const std::size_t i = globals.olderOf(j);
            if (i == match::SequenceMatch::kNone) {
                reset(change, Item::Global, Kind::Added, name).newText = newerBlock.globalValues[j];
                sink(change);
                return;
            }
            // A property that moved and went from 1 to 2 gives two changes: Moved, then Changed
            // with oldText 1 and newText 2.
            if (moved[j]) {
                sink(reset(change, Item::Global, Kind::Moved, name));
            }
            if (olderBlock.globalValues[i] != newerBlock.globalValues[j]) {
                reset(change, Item::Global, Kind::Changed, name);
                change.oldText = olderBlock.globalValues[i];
                change.newText = newerBlock.globalValues[j];
                sink(change);
            }
        },
        [&](std::size_t i) {
            reset(change, Item::Global, Kind::Removed, olderBlock.globalNames[i]).oldText = olderBlock.globalValues[i];
            sink(change);
        });
}

// A key property's default is shown only where it is optional: it changes with the property made
// optional, and on its own only while the property stays optional.
void PtfComparison::compareKeys(const Block& olderBlock, const Block& newerBlock, const match::SequenceMatch& keys,
                                PtfChange& change, const PtfChangeSink& sink) const
{
    const std::vector<bool> moved = order ? keys.movedNewer() : std::vector<bool>(newerBlock.keys.size(), false);
    const auto withHeading = [&](Kind kind, const PtfModel::KeyHeading& key) {
        reset(change, Item::Key, kind, key.name);
        change.optional = key.optional;
        change.defaultValue = key.defaultValue;
        sink(change);
    };
    keys.walk(
        [&](std::size_t j) {
            const PtfModel::KeyHeading& key = newerBlock.keys[j];
            const std::size_t i = keys.olderOf(j);
            if (i == match::SequenceMatch::kNone) {
                withHeading(Kind::Added, key);
                return;
            }
            const PtfModel::KeyHeading& before = olderBlock.keys[i];
            if (moved[j]) {
                sink(reset(change, Item::Key, Kind::Moved, key.name));
            }
            // At most one of these is reported for a key. From not optional to optional with
            // default 1 gives MadeOptional with defaultValue 1 and no DefaultChanged; from default
            // 0 to default 1, optional in both, gives DefaultChanged from 0 to 1.
            if (before.optional != key.optional) {
                reset(change, Item::Key, key.optional ? Kind::MadeOptional : Kind::MadeNotOptional, key.name);
                change.defaultValue = key.defaultValue;
                sink(change);
            } else if (key.optional && before.defaultValue != key.defaultValue) {
                reset(change, Item::Key, Kind::DefaultChanged, key.name);
                change.oldText = before.defaultValue;
                change.newText = key.defaultValue;
                sink(change);
            }
        },
        [&](std::size_t i) { withHeading(Kind::Removed, olderBlock.keys[i]); });
}

// Names of the item that change holds: added, removed, and (moves) moved.
void PtfComparison::compareNames(const std::vector<std::string_view>& olderNames,
                                 const std::vector<std::string_view>& newerNames, bool moves, PtfChange& change,
                                 const PtfChangeSink& sink) const
{
    const match::SequenceMatch names = match::SequenceMatch::ofTexts(olderNames, newerNames);
    const std::vector<bool> moved = moves ? names.movedNewer() : std::vector<bool>(newerNames.size(), false);
    const Item item = change.item;
    names.walk(
        [&](std::size_t j) {
            if (names.olderOf(j) == match::SequenceMatch::kNone) {
                sink(reset(change, item, Kind::Added, newerNames[j]));
            } else if (moved[j]) {
                sink(reset(change, item, Kind::Moved, newerNames[j]));
            }
        },
        [&](std::size_t i) { sink(reset(change, item, Kind::Removed, olderNames[i])); });
}

}  // namespace scrivix::compare
