#pragma once
// A level's progress on the save record, written in one place: the highest level reached and
// the world opened when a level starts, each star as its award comes, the best score and its
// world's score at a win, and the last level opened once the levels are done. Game code writes
// these fields of the record through here only.

namespace orv {

class Savegame;

// The world (1-4) of level number n (1-60); 0 for level 61.
inline int worldOfLevel(int n) { return (n >= 1 && n <= 60) ? (n - 1) / 15 + 1 : 0; }

class LevelProgress {
public:
    explicit LevelProgress(Savegame& so) : so_(so) {}

    // Level n is started: the highest level reached moves on to it (level 2 always, a later
    // level when it follows the highest), and a level that opens a world (`worldRaise`, 0 for
    // none) opens it, saved at once.
    void started(int n, int worldRaise);
    // The levels are done: the last level (61) is open.
    void allDone();
    // Star `star` (1-3) of level n won: kept when it is the next star the level can hold (the
    // first, or the one above those it holds). True when it was kept; level 61 keeps none.
    bool starWon(int n, int star);
    // The total of a win on level n: a new best is kept and added to its world's score. True
    // when it was a new best; level 61 keeps none.
    bool scored(int n, double total);

private:
    Savegame& so_;
};

}  // namespace orv
