#pragma once
// A player for tests: it plays the level that is open in a GameHarness through real input only
// (taps on the panels the game shows, a finger held on the left or right half of the stage, or
// the arrow keys), steering the ball towards what the level needs next. It reads the game's
// state and writes none.
//
//     orv::test::Autopilot pilot(h, {.seed = 3});
//     h.send("level4");                       // the level-start panel comes up
//     auto out = pilot.play();                // Play, the cards, the level, to the win
//     EXPECT_TRUE(out.won);
//
// The plan: the ball rises and falls 3 points a frame on its own and turns at the top and bottom
// walls and at every block it meets; a held side moves it mainSpeed points a frame. A
// breadth-first search over (x, y, direction) finds the fewest frames to a block worth meeting,
// in tiers: first what the ball breaks now (its colour's blocks, the key for the red ball, the
// locks once it carries the key, the diamonds once they are open), then the switch of a colour
// that still has blocks, then the red switch while keys and locks are left, then any switch.
// Skull Blocks are never touched. The seed only breaks ties (the order the moves are tried in,
// how often the plan is renewed), so one seed always plays the same game.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/display/Geometry.h"

namespace eng {
class DisplayObject;
}

namespace orv::test {

class GameHarness;

enum class Steering { Touch, Keys };

struct AutopilotOptions {
    std::uint32_t seed = 1;
    Steering steering = Steering::Touch;
};

// What a play of one level came to.
struct PlayOutcome {
    bool won = false;
    int frames = 0;           // frames stepped by play()
    int playFrames = 0;       // frames with the ball in play
    double barAtWin = 0;      // the time-bonus bar's x on the last frame before the win
    int stars = 0;            // stars of the bar at the win
    int ballsLost = 0;
    std::vector<std::string> panels;  // the panels answered, in order ("play", "continue", …)
};

class Autopilot {
public:
    explicit Autopilot(GameHarness& h, AutopilotOptions options = {});
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Decides this frame's input (a tap on a panel, the side to steer) and steps one frame.
    void step();
    // The input part of step(): taps or holds for the next frame, without stepping.
    void decide();
    // Steps until the level is won, its balls are all lost, or maxFrames ran out.
    PlayOutcome play(int maxFrames = 30 * 300);

    // The side held now: -1 left, 0 none, 1 right (as the finger or key is, before a reversal).
    int held() const { return held_; }
    const PlayOutcome& outcome() const { return out_; }

    // One block as the planner sees it.
    struct Seen {
        int kind;
        eng::Rect r;
    };

private:
    enum Cell : unsigned char { Free, Wall, Goal, Forbidden };
    struct Node {
        int i, j, d;
    };

    bool answerPanels();
    void tapAt(double x, double y, const std::string& what);
    bool tapObject(eng::DisplayObject* o, const std::string& what);
    void hold(int side);
    int steer();
    void plan(const std::vector<Seen>& field, double bx, double by, double dir);
    bool search(const std::vector<Seen>& field, int tier, double bx, double by, double dir, int probe = -1);

    GameHarness& h_;
    AutopilotOptions options_;
    std::mt19937 rng_;
    PlayOutcome out_;
    int held_ = 0;
    int cooldown_ = 0;
    bool tapDown_ = false;
    double tapX_ = 0, tapY_ = 0;
    double lastPlayX_ = -1, lastPlayY_ = -1;
    int playSteady_ = 0;
    double lastBallX_ = -1;
    int noMove_ = 0;
    bool trace_ = false;
    double lastLives_ = 0;
    std::vector<int> plan_;
    std::size_t lastCount_ = 0;
    double lastColour_ = -1;
    double lastKey_ = -1;
    int sincePlan_ = 0;
    int replanEvery_ = 10;
    int stuck_ = 0;
    // the search's buffers, kept between plans
    std::vector<Cell> grid_;
    std::vector<int> from_;
    std::vector<signed char> act_;
    std::vector<Node> queue_;
};

}  // namespace orv::test
