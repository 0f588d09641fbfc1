#pragma once
// What the play field reports: the screens that listen to it (the overlay attached to it first,
// then the others in the order they listened) hear each of these as it happens.

namespace orv {

class PlayFieldListener {
public:
    // The level's last diamond block broke: the level (its index, 0-60) is won, the result comes.
    virtual void levelWon(int /*levelIndex*/) {}
    // The main ball is lost (to a Skull Block or a Skullball), before the loss is counted.
    virtual void ballLost() {}
    // The last ball is gone with diamonds left: the continue offers come.
    virtual void livesOut() {}

protected:
    ~PlayFieldListener() = default;
};

}  // namespace orv
