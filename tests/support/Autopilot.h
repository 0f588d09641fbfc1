#pragma once
// A player for tests and for level design: it plays the level that is open in a GameHarness
// through real input only (taps on the panels the game shows, a finger held on the left or right
// half of the stage, or the arrow keys), steering the ball towards what the level needs next. It
// reads the game's state the way a player reads the screen, and writes none.
//
//     orv::test::Autopilot pilot(h, {.seed = 3});
//     h.send("level4");                       // the level-start panel comes up
//     auto out = pilot.play();                // Play, the cards, the level, to the win
//     EXPECT_TRUE(out.won) << out.reason;
//
// Two levels of planning:
// - What to go for: the field as a grid of cells (CellModel.h) says which blocks the ball can get
//   to and which keys and locks may be used. A key is taken, a lock opened and the last colour
//   block broken only when a winning order of the rest still exists afterwards, so the pilot
//   never walks into a level's wrong order of locks.
// - How to get there: the search replays the game's own frame step on the ball (rise or fall 3
//   points, the collision step's side rule against every block met and the walls' pushes, then
//   the held side's mainSpeed points sideways, kept inside the walls) and finds the fewest frames
//   to a block worth meeting, breadth first over (x, y, direction). The skull balls are moving
//   obstacles: their paths are replayed from their places and steps (their own bounces off the
//   blocks and the walls), and a ball state that meets one at its frame is never entered. The
//   contacts of one frame are taken in the game's order, each rule seeing the look the contacts
//   before it left: a goal counts only if it acts then, and a switch the plan did not choose must
//   not recolour the ball on the way. A goal counts only with a way out after it (a few seconds
//   of play that meet no skull) and with a winning order still there for the ball where the
//   contact leaves it. What the ball meets is sorted in tiers: first what it breaks now (its
//   colour's blocks, a key for the red ball, a lock once it carries the key, the diamonds once
//   they are open), then the switch of a colour whose blocks it could reach from that switch,
//   then the red switch when a key or lock it may use is in reach of the red ball.
// When none of that is in reach, the ways round, as a player takes them:
// - a detour: the ball passes switches it did not choose on the way (the search follows its look
//   too; what a look taken on the way breaks, takes or opens is the goal, where the cell model
//   allows it, and nothing else may act);
// - closer to the skulls: the room the seed keeps round them is given up;
// - some blocks can only be met from where no way out is left: with a ball to spare, a ball is
//   given for one, a switch first (its colour stays with the ball that comes back);
// - trapped, with nothing in reach for a few seconds while the level's launch point has a plan, a
//   ball to spare is given to the nearest skull, to come back there in the look it has.
// With skull balls moving, the ways round wait a second (the way may open by itself) and are
// searched once a second; on a field without them, once for a state of the field. Skull Blocks
// are otherwise never touched; a Control Switch Block breaks at the first touch, so it is no wall.
// The plan is followed as long as the ball is where the search put it, and renewed when the
// field, the ball's look or the steering changes, a skull ball leaves its foreseen path, or the
// ball is elsewhere. When nothing worth meeting is in reach the ball is left to bounce and the
// pilot keeps the reason; after 45 s of play without any progress it gives up with that reason,
// or with the level's own fault when the level cannot be won from where it stands (its counters
// wait for blocks the field does not have, or its file has no way to the win).
// The seed only breaks ties (the order the moves are tried in, a margin round the skulls), so one
// seed always plays the same game.
//
// AUTOPILOT_TRACE=1 writes a state line every 5 s, each lost ball, each frame off the plan, each
// way round taken and a map of the field when nothing comes in reach on stderr;
// AUTOPILOT_SHOTS=DIR adds a picture of the stage to DIR with each state line.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    int frames = 0;       // frames stepped by play()
    int playFrames = 0;   // frames with the ball in play
    double barAtWin = 0;  // the time-bonus bar's x on the last frame before the win
    int stars = 0;        // stars of the bar at the win
    int ballsLost = 0;
    int offPlan = 0;                  // frames the ball was not where the plan put it (the plan renewed)
    std::string reason;               // why the level was not won ("" when it was)
    bool levelFault = false;          // the reason is the level's: no play can win it from where it stands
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
    // Steps until the level is won, its balls are all lost, nothing more can be done, or
    // maxFrames ran out.
    PlayOutcome play(int maxFrames = 30 * 300);
    // After a play that was not won, gives the level up the way a player does: after the last
    // ball, "Miss out!" on the continue offers and "Retry!" on FAIL; else the pause button,
    // Restart and Restart. True once the level has started again (its level-start panel follows).
    bool retry();

    // The side held now: -1 left, 0 none, 1 right (as the finger or key is, before a reversal).
    int held() const { return held_; }
    const PlayOutcome& outcome() const { return out_; }
    // Why no plan is being followed now ("" while one is).
    const std::string& idleReason() const { return idle_; }
    // Why the level open cannot be won from where it stands whatever the ball does, naming what is
    // left on the field ("" when it can): the game's counters wait for blocks the field no longer
    // has, or the level as its file starts it has no way to the win.
    std::string levelFault() const;

    // One block as the planner sees it.
    struct Seen {
        int kind;
        eng::Rect r;
        bool opening;  // a lock already opened, shrinking away
    };

private:
    // A ball state of the search, with the move that led to it.
    struct Node {
        double x, y;
        double d;
        int parent;
        std::int8_t act;
        std::int8_t squash;     // frames since the ball last met something (it shrinks for two frames)
        int t;                  // frames from now
        std::int8_t frame = 0;  // the ball's look there (a switch passed on the way recolours it)
    };
    // A block as one plan sees it: a wall, passed through, never touched, or worth meeting.
    struct Body {
        eng::Rect r;
        int kind;
        int role;             // Role in Autopilot.cpp
        int to;               // a switch worth meeting: the ball frame it gives; -1 otherwise
        std::uint8_t actsOn;  // the ball frames (bits) for which its rule breaks, takes or opens it
        bool allowed;         // the cell model lets it be used now
    };
    // Where the search first met a goal: the node it was met from (times 3, plus the move + 1)
    // and the body.
    struct Found {
        int node = -1;
        int body = -1;
        Node after{};  // the ball just past the contact
    };
    // The moves to a goal and where the ball stands after each.
    struct Path {
        std::vector<int> moves;
        std::vector<Node> expect;
    };
    enum class Probe { None, Colour, Red };

    bool answerPanels();
    // The level open now is won (not the one before it, whose win stays flagged until play starts).
    bool won();
    void tapAt(double x, double y, const std::string& what);
    bool tapObject(eng::DisplayObject* o, const std::string& what);
    void hold(int side);
    int steer();
    void plan(const std::vector<Seen>& field, double bx, double by, double dir);
    // The tiers of goals from `start` for a ball showing `frame`; true when a plan was taken.
    bool planTiers(const std::vector<Seen>& field, int frame, const Node& start);
    // Whether a ball coming back at the level's launch point in this look has a plan.
    bool fromLaunch(const std::vector<Seen>& field, int frame);
    // What the blocks are worth now: the cell model of the field and the moves it allows.
    void judge(const std::vector<Seen>& field, const eng::Rect& ball);
    // The skull balls' rectangles over the next frames, as the game will move them.
    void foreseeSkulls(const std::vector<Seen>& field);
    bool skullsOffPath() const;
    // The game's frame step from (x, y, d) with side a: -1 the ball is lost, 1 it meets a goal
    // (*goal: its body), 0 it moves on to *out.
    int advance(const Node& n, int a, Node* out, int* goal) const;
    // Whether the ball, just past the contact with goal body `goal`, has a way on that meets no
    // skull for a while (one held side or none).
    bool survives(const Node& after, int goal) const;
    // Whether, with the ball just past that contact, a winning order still exists on the cell
    // model (a corner contact can push the ball into a pocket it cannot leave).
    bool leadsOn(const Node& after, int goal) const;
    // Breadth first from the ball over bodies_: fills breakNow_ and switchTo_.
    void search(const Node& start);
    // The nearest touch of a skull, meeting nothing else on the way (its body is -1).
    Found searchSkull(const Node& start);
    // The search's start (its visited states cleared), and a state's first visit.
    void startSearch(const Node& start);
    bool visit(const Node& n);
    // The blocks' roles for a ball showing `frame`; a probe asks only for that frame's colour
    // blocks (Colour) or for the keys and locks the red ball may use (Red).
    void setBodies(const std::vector<Seen>& field, int frame, Probe probe);
    Path pathTo(const Found& f) const;
    std::uint64_t signature() const;
    void trace(const char* what) const;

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
    double lastBallX_ = -1, lastBallY_ = -1, lastAlpha_ = 0;
    int noMove_ = 0;
    bool trace_ = false;
    bool staleWin_ = false;
    double lastLives_ = 0;
    // the plan: moves, and where the ball stands after each
    std::vector<int> plan_;
    std::vector<Node> expect_;
    std::size_t next_ = 0;
    std::uint64_t lastSignature_ = 0;
    int sincePlan_ = 0;
    int replanEvery_ = 45;
    double margin_ = 0;
    std::array<int, 3> order_{0, -1, 1};
    std::string idle_;
    // what the cell model allows, by block of the field; its verdict
    std::vector<unsigned char> allowed_;
    bool winnable_ = true;
    std::string deadEnd_;
    // the skull balls' foreseen rectangles, frame by frame from the next one
    std::vector<std::vector<eng::Rect>> skullPaths_;
    std::vector<int> skullSlots_;
    int sinceForesight_ = 0;
    // the search's buffers, kept between plans
    std::vector<Body> bodies_;
    int bodyFrame_ = 0;                 // the ball frame the bodies' roles were set for
    Probe probe_ = Probe::None;         // and what they were set to ask
    mutable int gone_ = -1;             // a body the search treats as gone (the goal just met)
    bool escape_required_ = true;       // a goal counts only with a way out after it
    mutable std::vector<Node> escape_;  // the ways out after a goal
    mutable std::unordered_set<std::uint64_t> escapeSeen_;
    mutable std::unordered_map<std::uint64_t, bool> leadsOnKnown_;  // leadsOn() for the field judged
    // the bodies each square of ball positions may touch, the last listed first (nearBodies_ from
    // nearStart_[square] to nearStart_[square + 1]); every body, in that order, off the squares
    std::vector<int> nearStart_, nearBodies_, nearFill_, allBodies_;
    // visited states, a bit each, a layer per ball frame (1.3 MB); the layers a search used are
    // cleared by the next one
    std::vector<std::uint64_t> seen_;
    unsigned layersUsed_ = 0;
    // a plan may pass switches it did not choose on its way (their looks must not act on anything
    // before the goal): tried when no plan keeps the ball's look
    bool detours_ = false;
    bool seekSkull_ = false;  // the search looks for a skull to lose the ball to
    int idleSince_ = 0;       // the play frame nothing worth meeting was first out of reach
    // the last search for a way round (a detour, closer to the skulls) and for a skull to give the
    // ball to: when it was tried, and the state of the field it found nothing in
    int roundTried_ = -1000, trapTried_ = -1000;
    std::uint64_t roundFailed_ = 0, trapFailed_ = 0;
    std::vector<Node> nodes_;
    Found breakNow_;                   // the nearest block the ball breaks now
    std::array<Found, 8> switchTo_{};  // the nearest switch to each ball frame
    double speed_ = 4;
    // the held side moves the ball before the collision step (the arrow keys' handler runs ahead
    // of the field's frame) rather than after it (the touch steering)
    bool sideFirst_ = false;
};

// The save record of a player who has just finished level n - 1 (the booster unlocks of levels
// 2, 4 and 6 taken), so that level n opens with the cards a player meets there first.
void progressBefore(int n);

// Level n played from its level-start panel in a fresh game (no draw list) with that progress.
struct LevelPlay {
    bool opened = false;  // the level-start panel (or level 1's movement tutorial) came up
    PlayOutcome out;
};
LevelPlay playInFreshGame(int n, AutopilotOptions options, int maxFrames = 30 * 300);

}  // namespace orv::test
