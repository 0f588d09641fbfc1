#pragma once
// The block kinds in one table: the code a block's picture frame holds, the word the dim ids and
// the logs name it by, its picture, and the rule the collision step applies to it. The kind's
// own tuning (the ball frames it acts for, its pops) stands beside the collision step, indexed
// by the same code.

#include <array>
#include <string>
#include <string_view>

#include "assetnames/AssetNames.h"

namespace orv {

// The block kind code, as the block's picture frame holds it.
enum class BlockKind : int {
    BlueSwitch = 0,
    GreenSwitch = 1,
    Blue = 2,
    YellowSwitch = 3,
    PurpleSwitch = 4,
    Death = 5,
    Diamond = 6,
    RedSwitch = 7,
    Green = 8,
    Grey = 9,
    Key = 10,
    Lock = 11,
    Purple = 12,
    ControlSwitch = 13,
    Yellow = 14,
    SpecialLock = 15,
};
inline constexpr int kBlockKindCount = 16;

// What the collision step does when the main ball meets a block of the kind.
enum class BlockRule {
    None,           // a wall: the ball bounces
    Colour,         // breaks for the ball of its colour (and the boosters' looks)
    ControlSwitch,  // reverses the steering
    StarSwitch,     // gives the ball its colour
    Key,            // taken by the red ball
    SpecialLock,    // opened by a key; the diamonds wait for it
    Lock,           // opened by a key
    Skull,          // costs a ball
    Diamond,        // breaks once no colour block and no special lock is left
};

struct BlockKindRow {
    BlockKind kind;
    const char* name;     // "blueswitch": in the dim ids ("startblueswitchblockdim")
    const char* picture;  // its picture in the atlas
    BlockRule rule;
};

// Indexed by BlockKind.
inline constexpr std::array<BlockKindRow, kBlockKindCount> kBlockKinds = {{
    {BlockKind::BlueSwitch, "blueswitch", "block-00-blueswitch", BlockRule::StarSwitch},
    {BlockKind::GreenSwitch, "greenswitch", "block-01-greenswitch", BlockRule::StarSwitch},
    {BlockKind::Blue, "blue", "block-02-blue", BlockRule::Colour},
    {BlockKind::YellowSwitch, "yellowswitch", "block-03-yellowswitch", BlockRule::StarSwitch},
    {BlockKind::PurpleSwitch, "purpleswitch", "block-04-purpleswitch", BlockRule::StarSwitch},
    {BlockKind::Death, "death", "block-05-death", BlockRule::Skull},
    {BlockKind::Diamond, "diamond", "block-06-diamond", BlockRule::Diamond},
    {BlockKind::RedSwitch, "redswitch", "block-07-redswitch", BlockRule::StarSwitch},
    {BlockKind::Green, "green", "block-08-green", BlockRule::Colour},
    {BlockKind::Grey, "grey", "block-09-grey", BlockRule::None},
    {BlockKind::Key, "key", "block-10-key", BlockRule::Key},
    {BlockKind::Lock, "lock", "block-11-lock", BlockRule::Lock},
    {BlockKind::Purple, "purple", "block-12-purple", BlockRule::Colour},
    {BlockKind::ControlSwitch, "switch", "block-13-switch", BlockRule::ControlSwitch},
    {BlockKind::Yellow, "yellow", "block-14-yellow", BlockRule::Colour},
    {BlockKind::SpecialLock, "slock", "block-15-slock", BlockRule::SpecialLock},
}};

namespace detail {
constexpr bool blockKindsInOrder() {
    for (int i = 0; i < kBlockKindCount; ++i) {
        const BlockKindRow& r = kBlockKinds[static_cast<std::size_t>(i)];
        if (static_cast<int>(r.kind) != i || std::string_view(r.name).empty()) return false;
        for (int j = 0; j < i; ++j)
            if (std::string_view(r.name) == kBlockKinds[static_cast<std::size_t>(j)].name) return false;
    }
    return true;
}
constexpr bool blockPicturesListed() {
    if (assetnames::kBlockFamily.size() != kBlockKinds.size()) return false;
    for (std::size_t i = 0; i < kBlockKinds.size(); ++i)
        if (assetnames::kBlockFamily[i] != kBlockKinds[i].picture) return false;
    return true;
}
}  // namespace detail
static_assert(kBlockKinds.size() == kBlockKindCount, "one row for each block kind");
static_assert(detail::blockKindsInOrder(), "kind N at N, each with a name of its own (the dim ids carry it)");
static_assert(detail::blockPicturesListed(),
              "every kind's picture is in the asset names' block family, in code order, and no other");

constexpr const BlockKindRow& blockKind(BlockKind k) { return kBlockKinds[static_cast<std::size_t>(k)]; }
// The row of a code, or null for a code that names no kind.
constexpr const BlockKindRow* blockKindOf(int code) {
    return code >= 0 && code < kBlockKindCount ? &kBlockKinds[static_cast<std::size_t>(code)] : nullptr;
}
constexpr int kindCode(BlockKind k) { return static_cast<int>(k); }

// Blue, green, purple and yellow: the blocks that colourblocknumber counts.
constexpr bool isColourBlock(BlockKind k) { return blockKind(k).rule == BlockRule::Colour; }

// The ids that dim the blocks of a kind and show them again ("startblueblockdim", "stopblueblockdim").
inline std::string dimId(BlockKind k) { return std::string("start") + blockKind(k).name + "blockdim"; }
inline std::string undimId(BlockKind k) { return std::string("stop") + blockKind(k).name + "blockdim"; }

}  // namespace orv
