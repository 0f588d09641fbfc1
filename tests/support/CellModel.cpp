/*
 * Models a level as a 12 by 12 grid and works out whether it can be won. The constructor indexes
 * blocks by cell and gives keys and locks a bit each, so a 32-bit mask of used ones names a whole
 * state. For one mask, closeOnce repeats a flood fill and the breaking of touched blocks until
 * nothing changes, and close may run it again with one colour block held back. On top of that,
 * search walks the masks breadth first, and the public questions are thin calls into search or
 * close. Nothing is cached between calls: each closure is rebuilt from the blocks, ball and
 * counters fixed at construction.
 */
#include "tests/support/CellModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <sstream>
#include <unordered_map>

#include "game/levels/LevelDefinition.h"

namespace orv::test {

namespace {

// These numbers are also the indices of the names table in kindName, so the two must stay in step.
// 9 has no constant because no rule here tests for it: such a block never breaks and simply keeps
// its cell closed.
constexpr int kBlueSwitch = 0, kGreenSwitch = 1, kBlue = 2, kYellowSwitch = 3, kPurpleSwitch = 4, kSkull = 5,
              kDiamond = 6, kRedSwitch = 7, kGreen = 8, kKey = 10, kLock = 11, kPurple = 12, kControl = 13,
              kYellow = 14, kSpecialLock = 15;
// Added to the launch point to get the ball's far corners, in the same units as the level's
// coordinates.
constexpr double kBallSize = 18.7;

bool isColour(int k) { return k == kBlue || k == kGreen || k == kYellow || k == kPurple; }

// The ball's looks as bits: the four colours and red.
constexpr std::uint8_t kRedLook = 1u << 4, kAnyLook = 0x1f;
// Anything but a colour block kind gives 0, so it adds nothing when or-ed into a look and fails
// every mask test. switchLook relies on this when it passes the -1 of colourOfSwitch.
std::uint8_t lookOf(int colourKind) {
    switch (colourKind) {
        case kBlue: return 1u << 0;
        case kGreen: return 1u << 1;
        case kYellow: return 1u << 2;
        case kPurple: return 1u << 3;
        default: return 0;
    }
}
bool isLock(int k) { return k == kLock || k == kSpecialLock; }

// The colour block kind a switch gives the ball (-1: not a colour switch).
int colourOfSwitch(int k) {
    switch (k) {
        case kBlueSwitch: return kBlue;
        case kGreenSwitch: return kGreen;
        case kYellowSwitch: return kYellow;
        case kPurpleSwitch: return kPurple;
        default: return -1;
    }
}

}  // namespace

const char* CellModel::kindName(int k) {
    static const char* const names[] = {"blue switch",   "green switch",   "blue",    "yellow switch",
                                        "purple switch", "skull",          "diamond", "red switch",
                                        "green",         "grey",           "key",     "lock",
                                        "purple",        "control switch", "yellow",  "special lock"};
    return k >= 0 && k < 16 ? names[k] : "block";
}

// The settled state for one mask. One object may be passed to closeOnce again and again, since
// each run resets what it reads.
struct CellModel::Closure {
    std::vector<std::uint8_t> gone;     // by block
    std::vector<std::uint8_t> reached;  // by cell
    std::vector<int> touchable;
    std::vector<std::uint8_t> looks;  // by block: the looks the ball can show when it touches it
    // close walks this list backwards to choose a block to hold back.
    std::vector<int> broken;          // colour blocks broken, in order
    bool colours[16] = {};            // colour block kinds the ball can take
    bool red = false;
    // These start from the level's counters, not from a count of the blocks, and can fall below
    // zero when more blocks break than the counter asked for. That is why the tests read "< 1"
    // rather than "== 0".
    int colourLeft = 0, slockLeft = 0, diamondLeft = 0;
    bool phase = false;
    bool won = false;
};

CellModel CellModel::ofLevel(const LevelDefinition& def) {
    std::vector<Block> blocks;
    for (const BlockEntry& e : def.entries) {
        if (e.hidden) continue;
        if (e.cell) blocks.push_back({static_cast<int>(e.kind), e.cell->column, e.cell->row});
        else blocks.push_back({static_cast<int>(e.kind), columnAt(e.centreX()), rowAt(e.centreY())});
    }
    Ball ball;
    // The four corners of the ball's box give its cells, so a ball across a grid line stands in
    // two or four of them. A ball inside one cell yields the same index four times, which the
    // constructor reduces to one. Corners off the grid are dropped.
    for (double x : {def.ball.x, def.ball.x + kBallSize})
        for (double y : {def.ball.y, def.ball.y + kBallSize}) {
            const int c = columnAt(x), r = rowAt(y);
            if (c >= 0 && r >= 0) ball.cells.push_back(r * kColumns + c);
        }
    ball.colourKind = kBlue;  // Play starts every run with the blue ball
    return CellModel(std::move(blocks), std::move(ball), {def.colourblocks, def.slockblocks, def.diamondblocks});
}

CellModel::CellModel(std::vector<Block> blocks, Ball ball, Counters counters)
    : blocks_(std::move(blocks)), ball_(std::move(ball)), counters_(counters), onCell_(kCells) {
    std::sort(ball_.cells.begin(), ball_.cells.end());
    ball_.cells.erase(std::unique(ball_.cells.begin(), ball_.cells.end()), ball_.cells.end());
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& b = blocks_[i];
        // A block off the grid is left out of every cell, so it can neither wall nor be touched,
        // but it keeps its index in blocks_.
        if (b.column >= 0 && b.column < kColumns && b.row >= 0 && b.row < kRows)
            onCell_[static_cast<std::size_t>(b.row * kColumns + b.column)].push_back(static_cast<int>(i));
        // A mask has 32 bits, so only the first 32 keys and locks get one. Later ones still stand
        // as walls, but bitOf gives 0 for them and the search cannot use them.
        if ((b.kind == kKey || isLock(b.kind)) && keysAndLocks_.size() < 32)
            keysAndLocks_.push_back(static_cast<int>(i));
    }
}

namespace {
// The index of the grid line whose block centre is nearest to v, -1 when v is off every block.
template <std::size_t N>
int nearest(double v, const std::array<double, N>& starts, double half) {
    // The strict comparison below keeps the lower index on a tie. With starts 100 and 140 and a
    // half of 20 the centres are 120 and 160, so 140 gives index 0.
    int best = -1;
    double d = 1e9;
    for (std::size_t i = 0; i < N; ++i)
        if (std::fabs(v - (starts[i] + half)) < d) d = std::fabs(v - (starts[i] + half)), best = static_cast<int>(i);
    // One unit of slack past the block's edge: with a centre at 120 and a half of 20, 99 to 141
    // still count and 142 gives -1 unless another line is nearer.
    return d <= half + 1 ? best : -1;
}
}  // namespace

int CellModel::columnAt(double x) { return nearest(x, kColumnX, kBlockHalfWidth); }
int CellModel::rowAt(double y) { return nearest(y, kRowY, kBlockHalfHeight); }

std::string CellModel::cellName(int cell) {
    return "(" + std::to_string(cell % kColumns) + ", " + std::to_string(cell / kColumns) + ")";
}

// A block without a bit gives 0, so or-ing the result into a mask leaves it unchanged; search and
// winnableAfter both test for that.
std::uint32_t CellModel::bitOf(int block) const {
    for (std::size_t i = 0; i < keysAndLocks_.size(); ++i)
        if (keysAndLocks_[i] == block) return 1u << i;
    return 0;
}

// The order of use does not matter: each used key adds one and each used lock takes one away. A
// ball that starts with a key and has opened one lock is at 1 - 1 = 0 and carries nothing.
bool CellModel::carrying(std::uint32_t used) const {
    int n = ball_.key ? 1 : 0;
    for (std::size_t i = 0; i < keysAndLocks_.size(); ++i)
        if (used & (1u << i)) n += blocks_[static_cast<std::size_t>(keysAndLocks_[i])].kind == kKey ? 1 : -1;
    return n > 0;
}

// Computes a fixed point: flood the open cells, collect the touched blocks, break those that may
// break, and start over until a pass changes nothing. Blocks only go and the phase only turns on,
// so the loop ends. The block `reserve` is never broken; -1 matches no block and holds none back.
void CellModel::closeOnce(std::uint32_t used, int extra, int reserve, Closure& c) const {
    c.gone.assign(blocks_.size(), 0);
    c.reached.assign(kCells, 0);
    c.touchable.clear();
    c.broken.clear();
    std::fill(std::begin(c.colours), std::end(c.colours), false);
    c.colourLeft = counters_.colour;
    c.slockLeft = counters_.slock;
    c.diamondLeft = counters_.diamond;
    for (std::size_t i = 0; i < keysAndLocks_.size(); ++i) {
        if (!(used & (1u << i))) continue;
        const int b = keysAndLocks_[i];
        c.gone[static_cast<std::size_t>(b)] = 1;
        // Ordinary locks have no counter; only special ones bring the diamond phase nearer.
        if (blocks_[static_cast<std::size_t>(b)].kind == kSpecialLock) --c.slockLeft;
    }
    // The extra block counts as broken before the flood starts, so its cell is open from the first
    // pass.
    if (extra >= 0) {
        c.gone[static_cast<std::size_t>(extra)] = 1;
        if (isColour(blocks_[static_cast<std::size_t>(extra)].kind)) --c.colourLeft;
    }
    // -2 stands for a ball that can already break all four colours; -1 leaves the set empty until
    // a switch is touched.
    if (ball_.colourKind == -2) {
        for (int k : {kBlue, kGreen, kYellow, kPurple}) c.colours[k] = true;
    } else if (ball_.colourKind >= 0) {
        c.colours[ball_.colourKind] = true;
    }
    c.red = ball_.red;
    // Tested before any flood because the counters may already be down, and then switches and
    // colour blocks must have no effect even in the first pass.
    c.phase = c.colourLeft < 1 && c.slockLeft < 1;

    // A cell is open when it is empty or all its blocks are gone; one standing block of any kind
    // closes it.
    auto open = [&](int cell) {
        for (int b : onCell_[static_cast<std::size_t>(cell)])
            if (!c.gone[static_cast<std::size_t>(b)]) return false;
        return true;
    };
    auto skull = [&](int column, int row) {
        if (row < 0 || row >= kRows) return false;  // the top and bottom walls
        for (int b : onCell_[static_cast<std::size_t>(row * kColumns + column)])
            if (!c.gone[static_cast<std::size_t>(b)] && blocks_[static_cast<std::size_t>(b)].kind == kSkull)
                return true;
        return false;
    };
    // The ball rises and falls until it meets something, so in a cell it keeps touching what
    // stands above and below the open cells of its column there.
    auto capsOf = [&](int column, int row, int& top, int& bottom) {
        // The scan starts beside the given row and never tests that row itself. With standing
        // blocks at rows 3 and 6, a cell at row 4 gets top 3 and bottom 6, a gap of 6 - 3 - 1 = 2
        // rows. An open column gives -1 and 12, which skull and switchLook accept as walls.
        top = row - 1;
        bottom = row + 1;
        while (top >= 0 && open(top * kColumns + column)) --top;
        while (bottom < kRows && open(bottom * kColumns + column)) ++bottom;
    };
    auto rowsOf = [&](int cell) {
        int top = 0, bottom = 0;
        capsOf(cell % kColumns, cell / kColumns, top, bottom);
        return bottom - top - 1;
    };
    // A one-row gap with a skull above or below it, or a two-row gap between skulls, cannot be
    // crossed without touching one.
    auto deadly = [&](int cell) {
        const int column = cell % kColumns, row = cell / kColumns;
        int top = 0, bottom = 0;
        capsOf(column, row, top, bottom);
        const int rows = bottom - top - 1;
        const bool above = skull(column, top), below = skull(column, bottom);
        return (rows == 1 && (above || below)) || (rows == 2 && above && below);
    };
    // The look a switch standing in a cell gives the ball (0: none there).
    auto switchLook = [&](int column, int row) -> std::uint8_t {
        if (row < 0 || row >= kRows) return 0;
        std::uint8_t look = 0;
        for (int b : onCell_[static_cast<std::size_t>(row * kColumns + column)]) {
            if (c.gone[static_cast<std::size_t>(b)]) continue;
            const int k = blocks_[static_cast<std::size_t>(b)].kind;
            look |= k == kRedSwitch ? kRedLook : lookOf(colourOfSwitch(k));
        }
        return look;
    };
    // The looks the ball can show when, from `cell`, it touches the block beside it (side) or the
    // one above or below it: a one-row gap is crossed only by bouncing between its two ends, so a
    // switch at either end recolours the ball on the way across, and one at the far end recolours
    // it before it meets the near one.
    auto looksFrom = [&](int cell, int dr) -> std::uint8_t {
        const int column = cell % kColumns, row = cell / kColumns;
        int top = 0, bottom = 0;
        capsOf(column, row, top, bottom);
        // With two or more rows the ball is not forced onto both ends, so no look is ruled out.
        if (bottom - top - 1 != 1) return kAnyLook;
        const std::uint8_t above = switchLook(column, top), below = switchLook(column, bottom);
        // A block above is met after bouncing off the lower end, and the other way round. With a
        // blue switch above and a key below, the key is touched in blue only, so it lacks the red
        // bit and search will not take it. The fallback also keeps the result from ever being 0.
        const std::uint8_t set = dr == 0 ? (above | below) : (dr < 0 ? below : above);
        return set ? set : kAnyLook;
    };
    std::vector<int> queue;
    for (;;) {
        // the open cells the ball can get to
        queue.clear();
        // Each pass floods again from the ball's cells, because a broken block changes gap heights
        // and can make a cell passable that was refused before.
        std::fill(c.reached.begin(), c.reached.end(), 0);
        for (int cell : ball_.cells)
            if (open(cell)) c.reached[static_cast<std::size_t>(cell)] = 1, queue.push_back(cell);
        // When every start cell holds a standing block the flood would have no seed, so the ball
        // is taken to be in all of them.
        if (queue.empty())
            for (int cell : ball_.cells) c.reached[static_cast<std::size_t>(cell)] = 1, queue.push_back(cell);
        c.touchable.clear();
        // Looks depend on the gap heights of this pass, so those of an earlier pass must not carry
        // over.
        c.looks.assign(blocks_.size(), 0);
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const int cell = queue[q], col = cell % kColumns, row = cell / kColumns;
            const int next[4][3] = {{col - 1, row, 0}, {col + 1, row, 0}, {col, row - 1, -1}, {col, row + 1, 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= kColumns || n[1] < 0 || n[1] >= kRows) continue;
                const int to = n[1] * kColumns + n[0];
                if (c.reached[static_cast<std::size_t>(to)]) continue;
                if (open(to)) {
                    // A refused cell is left unmarked. It is not open to touch either, so the ball
                    // simply stops beside it.
                    if (deadly(to)) continue;
                    // out of a one-row gap the ball crosses sideways only at that row's height,
                    // bouncing between the gap's ends: a skull right above or below the next
                    // cell is met on the way
                    if (n[2] == 0 && rowsOf(cell) == 1 && (skull(n[0], row - 1) || skull(n[0], row + 1))) continue;
                    c.reached[static_cast<std::size_t>(to)] = 1;
                    queue.push_back(to);
                    continue;
                }
                const std::uint8_t looks = looksFrom(cell, n[2]);
                for (int b : onCell_[static_cast<std::size_t>(to)]) {
                    if (c.gone[static_cast<std::size_t>(b)]) continue;
                    // A look of 0 means the block is not listed yet, which keeps touchable free of
                    // duplicates when several cells border it. This holds because looksFrom never
                    // returns 0. The looks from all sides then add up.
                    if (!c.looks[static_cast<std::size_t>(b)]) c.touchable.push_back(b);
                    c.looks[static_cast<std::size_t>(b)] |= looks;
                }
            }
        }
        // what the touch does
        if (!c.phase)
            for (int b : c.touchable) {
                // All switches are read before any block is broken, so a block touched in the same
                // pass can already use the new colour, wherever it stands in the list. Colours add
                // up and are never lost.
                const int k = blocks_[static_cast<std::size_t>(b)].kind;
                if (const int colour = colourOfSwitch(k); colour >= 0) c.colours[colour] = true;
                if (k == kRedSwitch) c.red = true;
            }
        bool progress = false;
        for (int b : c.touchable) {
            const int k = blocks_[static_cast<std::size_t>(b)].kind;
            // A colour block needs both conditions: the colour must be obtainable at all, and the
            // ball must be able to show it from at least one cell beside the block. The phase does
            // not change inside this loop, so every colour block that qualifies in this pass
            // breaks, even past the counter.
            const bool breaks = k == kControl || (k == kDiamond && c.phase) ||
                                (!c.phase && isColour(k) && c.colours[k] && b != reserve &&
                                 (c.looks[static_cast<std::size_t>(b)] & lookOf(k)));
            if (!breaks) continue;
            c.gone[static_cast<std::size_t>(b)] = 1;
            progress = true;
            if (isColour(k)) --c.colourLeft, c.broken.push_back(b);
            if (k == kDiamond) --c.diamondLeft;
        }
        // Turning the phase on counts as progress, since the diamonds touched in this pass were
        // passed over and need another one.
        if (!c.phase && c.colourLeft < 1 && c.slockLeft < 1) c.phase = progress = true;
        if (!progress) break;
    }
    // A diamond counter of 0 wins as soon as the phase begins.
    c.won = c.phase && c.diamondLeft < 1;
}

// Runs closeOnce freely first and accepts the result unless the phase began without a win. That
// state ends all key and lock moves, so it then looks for one colour block whose absence from the
// broken list keeps the phase off. If none fits, the first result stands.
void CellModel::close(std::uint32_t used, int extra, Closure& c) const {
    closeOnce(used, extra, -1, c);
    if (!c.phase || c.won) return;
    // the diamond phase came too early: keep back a colour block that walls nothing off, while
    // keys and locks are still to be used
    bool locksLeft = false;
    for (std::size_t i = 0; i < keysAndLocks_.size(); ++i) locksLeft = locksLeft || !(used & (1u << i));
    if (!locksLeft || c.broken.empty()) return;
    Closure held;
    for (std::size_t i = c.broken.size(); i-- > 0;) {
        // The last block broken is tried first.
        const int r = c.broken[i];
        closeOnce(used, extra, r, held);
        // Holding one block back may not be enough: with a counter of 2 and three breakable
        // blocks, two still break and the phase begins anyway.
        if (held.phase) continue;
        const Block& rb = blocks_[static_cast<std::size_t>(r)];
        const int rc = rb.row * kColumns + rb.column;
        // The held block may cost the ball its own cell and no other; losing any further cell
        // means it walls something off.
        bool same = true;
        for (int cell = 0; cell < kCells && same; ++cell)
            same = !c.reached[static_cast<std::size_t>(cell)] || held.reached[static_cast<std::size_t>(cell)] ||
                   cell == rc;
        if (same) {
            c = std::move(held);
            return;
        }
    }
}

CellModel::Reach CellModel::reachNow() const {
    Closure c;
    close(0, -1, c);
    Reach r;
    r.cell = c.reached;
    r.touchable = c.touchable;
    r.red = c.red;
    r.phase = c.phase;
    r.won = c.won;
    return r;
}

// Breadth-first search whose state is just the mask: two orders that use the same keys and locks
// merge into one visit. `extra` is the same for all states. Without everyOrder it stops at the
// first win, which uses the fewest moves; with it, every state is examined so that a dead end
// beside a win is found too.
CellModel::Verdict CellModel::search(std::uint32_t from, int extra, bool everyOrder) const {
    struct Visit {
        std::uint32_t parent;
        int block;
    };
    std::unordered_map<std::uint32_t, Visit> visited;
    std::deque<std::uint32_t> queue{from};
    visited[from] = {from, -1};
    Verdict v;
    bool deadEndSeen = false;
    Closure c;
    auto orderTo = [&](std::uint32_t used) {
        std::vector<int> order;
        // Walks the parent links back to `from`, so blocks already in the starting mask are not
        // part of the order.
        for (std::uint32_t u = used; u != from; u = visited[u].parent) order.push_back(visited[u].block);
        std::reverse(order.begin(), order.end());
        return order;
    };
    while (!queue.empty()) {
        const std::uint32_t used = queue.front();
        queue.pop_front();
        close(used, extra, c);
        if (c.won) {
            if (!v.winnable) v.order = orderTo(used);
            v.winnable = true;
            if (!everyOrder) return v;
            continue;
        }
        bool moved = false;
        // Once the phase has begun, or without red, no key or lock can be used and the state
        // counts as a dead end below.
        if (!c.phase && c.red) {
            const bool key = carrying(used);
            for (int b : c.touchable) {
                const int k = blocks_[static_cast<std::size_t>(b)].kind;
                // A ball with a key may only open locks, and one without may only take keys. With
                // a key on bit 0 and a lock on bit 1 the masks run 0, 1, 3; mask 2 is never made
                // unless the ball started with a key.
                if (key ? !isLock(k) : k != kKey) continue;
                if (!(c.looks[static_cast<std::size_t>(b)] & kRedLook)) continue;  // reached red only
                const std::uint32_t next = used | bitOf(b);
                // The block has no bit of its own, so using it cannot be recorded.
                if (next == used) continue;
                // Set before the visited test: a move into a known state is still a move, so this
                // state is no dead end.
                moved = true;
                if (visited.count(next)) continue;
                visited[next] = {used, b};
                queue.push_back(next);
            }
        }
        // States come out in order of length, so the one kept is a dead end with the fewest moves.
        if (!moved && !deadEndSeen) {
            deadEndSeen = true;
            std::string done;
            for (int b : orderTo(used)) {
                const Block& bl = blocks_[static_cast<std::size_t>(b)];
                done += std::string(done.empty() ? "" : ", ") + kindName(bl.kind) + " " +
                        cellName(bl.row * kColumns + bl.column);
            }
            v.deadEnd = (done.empty() ? std::string("from the start") : "after " + done) + ": " + describe(used, c);
        }
    }
    return v;
}

// The reasons are tested in the same order as the conditions in search, so the text names the
// first one that stopped it. `c` must be the closure of `used`.
std::string CellModel::describe(std::uint32_t used, const Closure& c) const {
    std::ostringstream s;
    if (c.phase) {
        s << "the diamond phase has begun with " << c.diamondLeft << " diamond(s) out of reach";
    } else if (!c.red) {
        s << "no red switch in reach";
    } else if (carrying(used)) {
        s << "the ball carries a key and no lock is in reach";
    } else {
        s << "no key in reach";
    }
    s << "; left: " << std::max(c.colourLeft, 0) << " colour block(s), " << std::max(c.slockLeft, 0)
      << " special lock(s), " << std::max(c.diamondLeft, 0) << " diamond(s)";
    // the first few standing blocks that matter and cannot be touched
    std::vector<std::uint8_t> touch(blocks_.size(), 0);
    for (int b : c.touchable) touch[static_cast<std::size_t>(b)] = 1;
    int listed = 0;
    for (std::size_t i = 0; i < blocks_.size() && listed < 4; ++i) {
        const Block& b = blocks_[i];
        const bool matters = isColour(b.kind) || b.kind == kKey || isLock(b.kind) || b.kind == kDiamond;
        if (c.gone[i] || touch[i] || !matters) continue;
        // The counter is still 0 for the first block, which picks the heading; later ones get a
        // comma. The loop stops after four.
        s << (listed++ ? ", " : "; out of reach: ") << kindName(b.kind) << " " << cellName(b.row * kColumns + b.column);
    }
    return s.str();
}

CellModel::Verdict CellModel::solve() const {
    Verdict v = search(0, -1);
    // The search may have met a dead end before the win, and a verdict that is winnable must not
    // report it.
    if (v.winnable) v.deadEnd.clear();
    return v;
}

std::string CellModel::firstTrap() const { return search(0, -1, true).deadEnd; }

bool CellModel::winnableAfter(int b) const {
    if (b < 0 || static_cast<std::size_t>(b) >= blocks_.size()) return false;
    Closure c;
    close(0, -1, c);
    if (std::find(c.touchable.begin(), c.touchable.end(), b) == c.touchable.end()) return false;
    const int k = blocks_[static_cast<std::size_t>(b)].kind;
    if (k == kKey || isLock(k)) {
        // The middle test refuses both wrong pairs: a key while one is carried and a lock while
        // none is.
        if (c.phase || !c.red || carrying(0) != isLock(k) || !(c.looks[static_cast<std::size_t>(b)] & kRedLook))
            return false;
        const std::uint32_t bit = bitOf(b);
        // The search starts with b already used, and a block without a bit cannot be expressed
        // that way.
        return bit != 0 && search(bit, -1).winnable;
    }
    if (isColour(k)) return search(0, b).winnable;
    // Touching any other kind is no choice the search has to record, so the answer is that of the
    // present state.
    return search(0, -1).winnable;
}

}  // namespace orv::test
