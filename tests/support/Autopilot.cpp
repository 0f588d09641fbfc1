#include "tests/support/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/runtime/Input.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/InGame.h"
#include "game/screens/InGameShared.h"
#include "game/screens/ingamemenuscreens.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

// The ball's top-left corner between the walls.
constexpr double kTop = 95.3, kBottom = 474.05 - 18.7;
constexpr double kLeft = 6, kRight = 795 - 18.7;
constexpr double kBall = 18.7;
constexpr double kStepY = 3;
// Where a finger is held on each half (below the top band, away from the HUD buttons).
constexpr double kFingerY = 300;

constexpr int code(BlockKind k) { return static_cast<int>(k); }

// The kind a ball showing this frame breaks (-1: none; -2: every colour block).
int kindBrokenBy(int frame) {
    switch (frame) {
        case BallFrame::Blue: return code(BlockKind::Blue);
        case BallFrame::Green: return code(BlockKind::Green);
        case BallFrame::Yellow: return code(BlockKind::Yellow);
        case BallFrame::Purple: return code(BlockKind::Purple);
        case BallFrame::Silver:
        case BallFrame::Fire: return -2;
        default: return -1;
    }
}

// The ball frame a switch gives (-1: not a switch).
int frameOfSwitch(int kind) {
    switch (static_cast<BlockKind>(kind)) {
        case BlockKind::BlueSwitch: return BallFrame::Blue;
        case BlockKind::GreenSwitch: return BallFrame::Green;
        case BlockKind::YellowSwitch: return BallFrame::Yellow;
        case BlockKind::PurpleSwitch: return BallFrame::Purple;
        case BlockKind::RedSwitch: return BallFrame::Red;
        default: return -1;
    }
}

bool isColour(int kind) { return isColourBlock(static_cast<BlockKind>(kind)); }

// Shown and taking touches: the object and every parent visible, not transparent, touchable.
bool takesTouches(const eng::DisplayObject* o) {
    if (!o) return false;
    for (const eng::DisplayObject* p = o; p; p = p->parent())
        if (!p->visible() || p->alpha() < 0.05 || !p->touchable()) return false;
    return true;
}

std::vector<Autopilot::Seen> look() {
    std::vector<Autopilot::Seen> out;
    for (block* b : InGame::state.blocks)
        if (b->width() > 1 && b->height() > 1) out.push_back({b->currentFrame, b->boundsInStage()});
    return out;
}

}  // namespace

Autopilot::Autopilot(GameHarness& h, AutopilotOptions options)
    : h_(h), options_(options), rng_(options.seed) {
    replanEvery_ = 8 + static_cast<int>(options_.seed % 5);
    trace_ = std::getenv("AUTOPILOT_TRACE") != nullptr;  // a state line every 5 s on stderr
}

Autopilot::~Autopilot() { hold(0); }

void Autopilot::hold(int side) {
    if (side == held_) return;
    if (options_.steering == Steering::Touch) {
        auto x = [](int s) { return s < 0 ? 200.0 : 600.0; };
        if (held_ != 0) h_.touchEnd(x(held_), kFingerY);
        if (side != 0) h_.touchBegin(x(side), kFingerY);
    } else {
        auto k = [](int s) { return s < 0 ? eng::key::Left : eng::key::Right; };
        if (held_ != 0) h_.keyUp(k(held_));
        if (side != 0) h_.keyDown(k(side));
    }
    held_ = side;
}

void Autopilot::tapAt(double x, double y, const std::string& what) {
    hold(0);
    h_.touchBegin(x, y, 0);
    tapDown_ = true;
    tapX_ = x;
    tapY_ = y;
    cooldown_ = 12;
    out_.panels.push_back(what);
}

bool Autopilot::tapObject(eng::DisplayObject* o, const std::string& what) {
    if (!takesTouches(o)) return false;
    const eng::Rect r = o->boundsInStage();
    tapAt(r.x + r.width / 2, r.y + r.height / 2, what);
    return true;
}

// Answers the panel that waits for a tap, if any; true when this frame's input is taken.
bool Autopilot::answerPanels() {
    if (tapDown_) {
        h_.touchEnd(tapX_, tapY_, 0);
        tapDown_ = false;
        return true;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return cooldown_ > 6;  // the first frames after a tap: hands off
    }
    auto& m = ingamemenuscreens::state;
    ingamemenuscreens* menu = h_.game().ingamemenu.get();
    // a card's Continue, once it has faded in
    if (m.continueBtn && m.continueBtn->alpha() > 0.9 && tapObject(m.continueBtn.get(), "continue")) return true;
    // a booster tutorial: the pulsing in-play button
    if (m.tutorialtext1 && m.tutorialtext1->alpha() > 0.5 && m.tutorialtext1->text() == "Tap boost to activate") {
        eng::Button* inplay[3] = {m.activatebooster1Btn.get(), m.activatebooster2Btn.get(), m.activatebooster3Btn.get()};
        for (int k = 0; k < 3; ++k)
            if (inplay[k] && inplay[k]->alpha() > 0.9 && tapObject(inplay[k], "boost" + std::to_string(k + 1))) return true;
    }
    // a booster unlock card on the level-start panel: "FREE!", else the booster's slot
    for (int k = 1; k <= 3; ++k) {
        if (!ingamemenuscreens::unlockTutorialRuns(k)) continue;
        eng::Button* slots[3] = {m.booster1Btn.get(), m.booster2Btn.get(), m.booster3Btn.get()};
        if (tapObject(slots[k - 1], "unlock" + std::to_string(k))) return true;
        if (menu && menu->buyboostBtn() && menu->buyboostBtn()->alpha() > 0.9 &&
            tapObject(menu->buyboostBtn(), "free" + std::to_string(k)))
            return true;
    }
    // Play, once the level-start panel has come to rest
    if (InGame::state.gamerunning != 1 && menu && takesTouches(menu->levelstartBtn())) {
        // its place, not its bounds: the button pulses while it waits
        eng::Button* play = menu->levelstartBtn();
        const eng::Rect r = play->boundsInStage();
        if (play->x() == lastPlayX_ && play->y() == lastPlayY_) ++playSteady_;
        else playSteady_ = 0;
        lastPlayX_ = play->x();
        lastPlayY_ = play->y();
        if (playSteady_ >= 3 && r.y > 0 && r.y + r.height < 480) {
            playSteady_ = 0;
            return tapObject(menu->levelstartBtn(), "play");
        }
    }
    return false;
}

void Autopilot::step() {
    decide();
    h_.step();
}

void Autopilot::decide() {
    InGame* field = h_.game().screenInGame.get();
    if (field && field->levelWon) {
        hold(0);
        return;
    }
    if (!answerPanels()) {
        auto& s = InGame::state;
        const bool playing = s.gamerunning == 1 && ingamemenuscreens::state.Gamestopped == 0 &&
                             ingamemenuscreens::state.ball_mc != nullptr;
        int side = playing ? steer() : 0;
        // a finger put down before the field listened moves nothing: lift it and press again
        if (auto* ball = ingamemenuscreens::state.ball_mc.get(); side != 0 && side == held_) {
            const double x = ball->x();
            const bool atWall = x <= ingame::kInnerLeft + 1 || x + ball->width() >= ingame::kInnerRight - 1;
            if (x == lastBallX_ && !atWall) ++noMove_;
            else noMove_ = 0;
            if (noMove_ >= 3) {
                noMove_ = 0;
                side = 0;
            }
        }
        if (auto* ball = ingamemenuscreens::state.ball_mc.get()) lastBallX_ = ball->x();
        hold(side);
        if (trace_ && h_.frame() % 150 == 0) {
            auto* ball = ingamemenuscreens::state.ball_mc.get();
            std::fprintf(stderr, "[trace] f%lld run %g stop %g ball %g,%g frame %d blocks %zu plan %zu colour %g key %g cb %g db %g sl %g\n",
                         static_cast<long long>(h_.frame()), s.gamerunning, ingamemenuscreens::state.Gamestopped,
                         ball ? ball->x() : -1, ball ? ball->y() : -1, ball ? ball->currentFrame() : -1, look().size(),
                         plan_.size(), s.colour, s.key, s.colourblocknumber, s.diamondblocknumber, s.slockblocknumber);
            if (ball && std::getenv("AUTOPILOT_NEAR")) {
                for (const Seen& b : look())
                    if (std::abs(b.r.x - ball->x()) < 120 && std::abs(b.r.y - ball->y()) < 150)
                        std::fprintf(stderr, "   kind %d at %g,%g %gx%g\n", b.kind, b.r.x, b.r.y, b.r.width, b.r.height);
                std::string p;
                for (std::size_t i = 0; i < plan_.size() && i < 60; ++i) p += std::to_string(plan_[i]) + " ";
                std::fprintf(stderr, "   plan %s dir %g\n", p.c_str(), h_.game().screenInGame->yDirection);
            }
        }
    }
}

PlayOutcome Autopilot::play(int maxFrames) {
    auto& s = InGame::state;
    InGame* field = h_.game().screenInGame.get();
    bool started = false;
    lastLives_ = s.livesball;
    for (int f = 0; f < maxFrames; ++f) {
        if (field && field->levelWon) {
            out_.won = true;
            out_.stars = TimeBar::starsAt(out_.barAtWin);
            break;
        }
        if (s.gamerunning == 1) {
            started = true;
            ++out_.playFrames;
            if (s.timebonustimer) out_.barAtWin = s.timebonustimer->x();
        }
        if (s.livesball < lastLives_) ++out_.ballsLost;
        lastLives_ = s.livesball;
        if (started && s.livesball < 1 && s.gamerunning != 1) break;  // every ball lost
        step();
        ++out_.frames;
    }
    if (field && field->levelWon && !out_.won) {
        out_.won = true;
        out_.stars = TimeBar::starsAt(out_.barAtWin);
    }
    hold(0);
    return out_;
}

// -1, 0 or 1 for this frame, before the steering's reversal.
int Autopilot::steer() {
    auto& s = InGame::state;
    eng::MovieClip* ball = ingamemenuscreens::state.ball_mc.get();
    InGame* field = h_.game().screenInGame.get();
    const eng::Rect r = ball->boundsInStage();
    const double dir = field->yDirection < 0 ? -1 : 1;
    const std::vector<Seen> seen = look();
    if (seen.empty()) {
        // the movement tutorial: each half once
        const auto& m = ingamemenuscreens::state;
        plan_.clear();
        const int a = m.leftside < 1 ? -1 : (m.rightside < 1 ? 1 : 0);
        return s.switchnum != 0 ? -a : a;
    }
    if (seen.size() != lastCount_ || s.colour != lastColour_ || s.key != lastKey_ || plan_.empty() ||
        ++sincePlan_ >= replanEvery_) {
        lastCount_ = seen.size();
        lastColour_ = s.colour;
        lastKey_ = s.key;
        sincePlan_ = 0;
        plan(seen, r.x, r.y, dir);
    }
    int a = 0;
    if (!plan_.empty()) {
        a = plan_.front();
        plan_.erase(plan_.begin());
        stuck_ = 0;
    } else if (++stuck_ > 30) {
        // nothing reachable from here: drift to the other half and look again
        a = r.x < 400 ? 1 : -1;
    }
    return s.switchnum != 0 ? -a : a;
}

void Autopilot::plan(const std::vector<Seen>& field, double bx, double by, double dir) {
    plan_.clear();
    for (int tier = 0; tier < 4; ++tier)
        if (search(field, tier, bx, by, dir)) return;
}

// Tier 0: what the ball breaks now; 1: a switch to a colour with blocks left; 2: the red switch
// while keys or locks are left; 3: any switch that acts.
bool Autopilot::search(const std::vector<Seen>& field, int tier, double bx, double by, double dir, int probe) {
    auto& s = InGame::state;
    // a probe asks whether a ball showing that frame could reach its blocks from here
    const int frame = probe >= 0 ? probe : ingamemenuscreens::state.ball_mc->currentFrame();
    const int mine = kindBrokenBy(frame);
    const bool diamondsOpen = s.colourblocknumber < 1 && s.slockblocknumber < 1;
    const bool switchesAct = frame != BallFrame::Silver && frame != BallFrame::Fire && frame != BallFrame::Diamond;
    std::array<bool, 8> colourLeft{};  // by ball frame
    bool locksLeft = false;
    for (const Seen& b : field) {
        if (isColour(b.kind)) {
            for (int f : {BallFrame::Blue, BallFrame::Green, BallFrame::Yellow, BallFrame::Purple})
                if (kindBrokenBy(f) == b.kind) colourLeft[static_cast<std::size_t>(f)] = true;
        }
        if (b.kind == code(BlockKind::Lock) || b.kind == code(BlockKind::SpecialLock) || b.kind == code(BlockKind::Key))
            locksLeft = true;
    }
    // tier 1 looks only at colours whose blocks the ball could reach once it has the colour
    std::array<bool, 8> reachable{};
    if (tier == 1 && probe < 0 && switchesAct) {
        for (int f : {BallFrame::Blue, BallFrame::Green, BallFrame::Yellow, BallFrame::Purple})
            if (f != frame && colourLeft[static_cast<std::size_t>(f)])
                reachable[static_cast<std::size_t>(f)] = search(field, 0, bx, by, dir, f);
    }
    auto role = [&](const Seen& b) -> Cell {
        const int k = b.kind;
        if (probe >= 0) {
            if (k == code(BlockKind::Death)) return Forbidden;
            return isColour(k) && kindBrokenBy(probe) == k ? Goal : Wall;
        }
        if (k == code(BlockKind::Death)) return frame == BallFrame::Fire ? Wall : Forbidden;
        if (isColour(k)) return (mine == k || mine == -2) && tier == 0 ? Goal : Wall;
        if (k == code(BlockKind::Diamond)) return diamondsOpen && tier == 0 ? Goal : Wall;
        if (k == code(BlockKind::Key)) return frame == BallFrame::Red && s.key == 0 && tier == 0 ? Goal : Wall;
        if (k == code(BlockKind::Lock) || k == code(BlockKind::SpecialLock))
            return frame == BallFrame::Red && s.key == 1 && tier == 0 ? Goal : Wall;
        if (k == code(BlockKind::ControlSwitch)) return Wall;
        const int to = frameOfSwitch(k);
        if (to >= 0) {
            if (!switchesAct || to == frame) return Wall;
            bool wanted = false;
            if (tier == 1) wanted = to != BallFrame::Red && reachable[static_cast<std::size_t>(to)];
            if (tier == 2) wanted = to == BallFrame::Red && locksLeft;
            if (tier == 3) wanted = true;
            // in the diamond phase a change of colour costs nothing
            return wanted ? Goal : (diamondsOpen ? Wall : Forbidden);
        }
        return Wall;
    };
    const double stepX = s.mainSpeed > 0 ? s.mainSpeed : 4;
    // a lattice through the ball's own position
    const double x0 = bx - std::floor((bx - kLeft) / stepX) * stepX;
    const double y0 = by - std::floor((by - kTop) / kStepY) * kStepY;
    const int nx = std::max(1, static_cast<int>((kRight - x0) / stepX) + 1);
    const int ny = std::max(1, static_cast<int>((kBottom - y0) / kStepY) + 1);
    grid_.assign(static_cast<std::size_t>(nx * ny), Free);
    bool anyGoal = false;
    for (const Seen& seen : field) {
        const Cell c = role(seen);
        anyGoal |= c == Goal;
        // a margin round what must not be touched: the plan is a little off now and then
        Seen b = seen;
        const double kMargin = options_.seed > 4 ? 5 : 0;  // the later seeds keep a margin
        if (c == Forbidden && kMargin > 0) b.r = {b.r.x - kMargin, b.r.y - kMargin, b.r.width + 2 * kMargin, b.r.height + 2 * kMargin};
        const int i0 = std::max(0, static_cast<int>(std::floor((b.r.x - kBall - x0) / stepX)));
        const int j0 = std::max(0, static_cast<int>(std::floor((b.r.y - kBall - y0) / kStepY)));
        for (int i = i0; i < nx; ++i) {
            const double x = x0 + i * stepX;
            if (x >= b.r.x + b.r.width) break;
            if (!(b.r.x < x + kBall)) continue;
            for (int j = j0; j < ny; ++j) {
                const double y = y0 + j * kStepY;
                if (y >= b.r.y + b.r.height) break;
                if (!(b.r.y < y + kBall)) continue;
                Cell& g = grid_[static_cast<std::size_t>(j * nx + i)];
                if (c == Forbidden || g == Free || (c == Goal && g == Wall)) g = c;
            }
        }
    }
    if (!anyGoal) return false;
    auto at = [&](int i, int j) { return grid_[static_cast<std::size_t>(j * nx + i)]; };
    const auto key = [&](const Node& n) { return (static_cast<std::size_t>(n.j) * nx + n.i) * 2 + (n.d > 0); };
    from_.assign(static_cast<std::size_t>(nx * ny * 2), -2);
    act_.assign(from_.size(), 0);
    queue_.clear();
    Node start{std::clamp(static_cast<int>(std::lround((bx - x0) / stepX)), 0, nx - 1),
               std::clamp(static_cast<int>(std::lround((by - y0) / kStepY)), 0, ny - 1), dir < 0 ? -1 : 1};
    queue_.push_back(start);
    from_[key(start)] = -1;
    // the seed decides the order the moves are tried in (ties between equally short plans)
    std::array<int, 3> order{0, -1, 1};
    std::shuffle(order.begin() + 1, order.end(), rng_);
    if (options_.seed % 3 == 1) std::rotate(order.begin(), order.begin() + 1, order.end());
    int goalAct = 0, goalFrom = -1;
    for (std::size_t q = 0; q < queue_.size() && goalFrom < 0; ++q) {
        const Node n = queue_[q];
        for (int a : order) {
            Node m{n.i + a, n.j + n.d, n.d};
            if (m.i < 0 || m.i >= nx) continue;
            if (a != 0 && at(m.i, n.j) != Free && at(m.i, n.j) != Goal) continue;  // no sideways push into a block
            bool turn = false;
            if (m.j < 0 || m.j >= ny) {
                turn = true;
            } else if (at(m.i, m.j) == Goal) {
                goalAct = a;
                goalFrom = static_cast<int>(q);
                break;
            } else if (at(m.i, m.j) == Forbidden) {
                continue;
            } else if (at(m.i, m.j) == Wall) {
                turn = true;
            }
            if (turn) m = Node{m.i, n.j, -n.d};
            const std::size_t k = key(m);
            if (from_[k] != -2) continue;
            from_[k] = static_cast<int>(q);
            act_[k] = static_cast<signed char>(a);
            queue_.push_back(m);
        }
    }
    if (goalFrom < 0) return false;
    if (probe >= 0) return true;
    std::vector<int> rev{goalAct};
    for (int q = goalFrom; q > 0;) {
        const Node& n = queue_[static_cast<std::size_t>(q)];
        rev.push_back(act_[key(n)]);
        q = from_[key(n)];
    }
    plan_.assign(rev.rbegin(), rev.rend());
    return true;
}

}  // namespace orv::test
