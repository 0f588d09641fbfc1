#pragma once
// The field as a grid of cells, the way a player plans a level: which cells the ball can get to,
// which blocks it can touch from there, and which orders of taking keys and opening locks still
// lead to the win.
//
// The rules it keeps: the ball goes wherever open cells join (side by side or one above the
// other) and touches the blocks next to them, but for the cells it cannot cross without touching
// a skull (a one-row gap with a skull above or below, a two-row gap between skulls, or out of a
// one-row gap into a cell with a skull right above or below it). A one-row
// gap is crossed only by bouncing between its two ends, so a switch at either end recolours the
// ball there: what it touches from such a gap it touches in that switch's colour. The colour switches stay, so the ball
// can take the colour of every switch it can touch; a colour block of such a colour breaks and opens its cell. A
// control switch breaks at the first touch. Greys and skulls are walls. The red ball carries one key at a time: it
// takes a key it touches while it carries none, and opens a lock or a special lock it touches while it carries one.
// Once the colour blocks and the special locks are all gone (as the level's counters count them) the diamond phase
// begins: the diamonds break at a touch, and no switch, key or lock acts any more. A player keeps one colour block back
// while locks still have to be opened, so the model does too, where a colour block can be left without walling anything
// off.
//
// The search runs breadth first over which keys are taken and which locks are open; everything
// else follows from that set.

#include <cstdint>
#include <string>
#include <vector>

namespace orv {
struct LevelDefinition;
}

namespace orv::test {

class CellModel {
public:
    static constexpr int kColumns = 12;
    static constexpr int kRows = 12;
    static constexpr int kCells = kColumns * kRows;

    struct Block {
        int kind;
        int column;
        int row;
    };
    // The level's counters as the game counts them down.
    struct Counters {
        int colour = 0;   // colour blocks left
        int slock = 0;    // special locks left
        int diamond = 0;  // diamond blocks left
    };
    // Where the ball is and what it carries.
    struct Ball {
        std::vector<int> cells;  // the cells it stands in (row * 12 + column)
        int colourKind = -1;     // the colour block kind the ball breaks now, -1 none
        bool red = false;        // the ball is red now
        bool key = false;        // it carries a key
    };

    // The level as its file starts it: every entry on its cell, the ball at its launch point.
    static CellModel ofLevel(const LevelDefinition& def);
    CellModel(std::vector<Block> blocks, Ball ball, Counters counters);

    // The column and row of a block or ball centre on the field (stage points).
    static int columnAt(double x);
    static int rowAt(double y);
    static std::string cellName(int cell);  // "(column, row)"
    static const char* kindName(int kind);  // "blue", "key", "special lock" …

    struct Verdict {
        bool winnable = false;
        std::vector<int> order;  // blocks (indices into blocks()): keys taken and locks opened, in order
        std::string deadEnd;     // when not winnable: the first dead end, what was done and what is left
    };
    // A winning order of keys and locks from here, or the first dead end of the search.
    Verdict solve() const;
    // The first dead end of all the orders from here (a wrong order a player can take), empty
    // when every order wins.
    std::string firstTrap() const;

    // Whether a winning order still exists once the ball takes key b, opens lock b or breaks
    // colour block b now (b must be in reach; a move the rules do not allow now gives false).
    bool winnableAfter(int b) const;

    // What the ball can reach now, before any key or lock is used.
    struct Reach {
        std::vector<std::uint8_t> cell;  // cells the ball can get to
        std::vector<int> touchable;      // blocks still standing next to them
        bool red = false;                // the ball can be red (a red switch in reach, or red now)
        bool phase = false;              // the diamond phase has begun
        bool won = false;                // every diamond broken
    };
    Reach reachNow() const;

    const std::vector<Block>& blocks() const { return blocks_; }

private:
    struct Closure;
    // Everything that follows from the keys and locks in `used` being gone (and `extra`, a
    // colour block broken now, -1 none).
    void close(std::uint32_t used, int extra, Closure& c) const;
    void closeOnce(std::uint32_t used, int extra, int reserve, Closure& c) const;
    std::uint32_t bitOf(int block) const;
    bool carrying(std::uint32_t used) const;
    Verdict search(std::uint32_t from, int extra, bool everyOrder = false) const;
    std::string describe(std::uint32_t used, const Closure& c) const;

    std::vector<Block> blocks_;
    Ball ball_;
    Counters counters_;
    std::vector<std::vector<int>> onCell_;  // the blocks of each cell, in list order
    std::vector<int> keysAndLocks_;         // block index of each bit of a `used` mask
};

}  // namespace orv::test
