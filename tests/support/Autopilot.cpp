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
#include "engine/tween/Tween.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/InGame.h"
#include "game/screens/InGameCollision.h"
#include "game/screens/InGameShared.h"
#include "game/screens/ingamemenuscreens.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

// The ball's left edge at the left wall, and its size.
constexpr double kLeft = ingame::kInnerLeft;
constexpr double kBall = 18.7;
// A ball that meets something shrinks (over the next frame) and grows back (over the one after):
// its size in the collision step by frames since the contact.
constexpr double kSquashed[3] = {16.7556, 16.7, kBall};
// The search's grid of visited states: 2 points across, 1 down, from (kLeft, kMaskTop).
constexpr double kMaskTop = 85;
constexpr int kMaskW = 400, kMaskH = 400;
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

// A block on the field (a broken one is put away with no width).
bool inPlay(const block* b) { return b->width() > 1 && b->height() > 1; }

std::vector<Autopilot::Seen> look() {
    std::vector<Autopilot::Seen> out;
    for (block* b : InGame::state.blocks)
        if (inPlay(b)) out.push_back({b->currentFrame, b->boundsInStage()});
    return out;
}

}  // namespace

Autopilot::Autopilot(GameHarness& h, AutopilotOptions options)
    : h_(h), options_(options), rng_(options.seed) {
    // the seed decides the order the moves are tried in (ties between equally short plans), how
    // often a plan still followed is renewed anyway, and the later seeds keep a margin round skulls
    std::shuffle(order_.begin() + 1, order_.end(), rng_);
    if (options_.seed % 3 == 1) std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    replanEvery_ = 40 + 5 * static_cast<int>(options_.seed % 5);
    margin_ = options_.seed > 4 ? 3 : 0;
    trace_ = std::getenv("AUTOPILOT_TRACE") != nullptr;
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
                if (trace_)
                    std::fprintf(stderr, "[trace] f%lld the held side moves nothing: lifted\n",
                                 static_cast<long long>(h_.frame()));
                noMove_ = 0;
                side = 0;
            }
        }
        eng::MovieClip* ball = ingamemenuscreens::state.ball_mc.get();
        if (ball) {
            if (trace_ && lastAlpha_ > 0.5 && ball->alpha() < 0.5)
                std::fprintf(stderr, "[trace] f%lld ball lost at %g,%g\n", static_cast<long long>(h_.frame()),
                             lastBallX_, lastBallY_);
            lastBallX_ = ball->x();
            lastBallY_ = ball->y();
            lastAlpha_ = ball->alpha();
        }
        hold(side);
        if (trace_ && h_.frame() % 150 == 0) {
            // a state line every 5 s, and a picture of the field where AUTOPILOT_SHOTS names a folder
            if (const char* dir = std::getenv("AUTOPILOT_SHOTS"))
                h_.screenshot(std::string(dir) + "/f" + std::to_string(h_.frame()) + ".png");
            std::fprintf(stderr,
                         "[trace] f%lld run %g stop %g ball %g,%g frame %d plan %zu colour %g key %g steer %g "
                         "cb %g db %g sl %g bar %g\n",
                         static_cast<long long>(h_.frame()), s.gamerunning, ingamemenuscreens::state.Gamestopped,
                         ball ? ball->x() : -1, ball ? ball->y() : -1, ball ? ball->currentFrame() : -1,
                         plan_.size() - next_, s.colour, s.key, s.switchnum, s.colourblocknumber, s.diamondblocknumber,
                         s.slockblocknumber, s.timebonustimer ? s.timebonustimer->x() : 0);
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

namespace {

// What a block is to one plan: met and gone (a control switch), bounced off, never touched,
// or worth meeting.
enum Role { Pass, Wall, Forbidden, Goal };

}  // namespace

std::uint64_t Autopilot::signature() const {
    // what a plan rests on: the blocks in play and where they stand, the ball's look, the key,
    // the steering and the speed
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        h ^= static_cast<std::uint64_t>(std::llround(v * 100));
        h *= 1099511628211ull;
    };
    for (block* b : InGame::state.blocks)
        if (inPlay(b)) mix(b->x()), mix(b->y()), mix(b->currentFrame);
    const auto& s = InGame::state;
    auto* ball = ingamemenuscreens::state.ball_mc.get();
    mix(ball ? ball->currentFrame() : -1);
    mix(s.key), mix(s.switchnum), mix(s.mainSpeed), mix(s.colourblocknumber), mix(s.slockblocknumber);
    return h;
}

// -1, 0 or 1 for this frame, before the steering's reversal.
int Autopilot::steer() {
    auto& s = InGame::state;
    eng::MovieClip* ball = ingamemenuscreens::state.ball_mc.get();
    InGame* field = h_.game().screenInGame.get();
    const eng::Rect r = ball->boundsInStage();
    const double dir = field->yDirection;
    if (std::none_of(s.blocks.begin(), s.blocks.end(), inPlay)) {
        // the movement tutorial: each half once
        const auto& m = ingamemenuscreens::state;
        plan_.clear();
        next_ = 0;
        const int a = m.leftside < 1 ? -1 : (m.rightside < 1 ? 1 : 0);
        return s.switchnum != 0 ? -a : a;
    }
    const std::uint64_t sig = signature();
    ++sincePlan_;
    bool renew = sig != lastSignature_ || sincePlan_ >= replanEvery_;
    if (!renew && next_ < plan_.size() && next_ > 0) {
        // the ball is not where the plan put it
        const Node& e = expect_[next_ - 1];
        renew = std::abs(e.x - r.x) > 0.05 || std::abs(e.y - r.y) > 0.05 || (e.d > 0) != (dir > 0);
        if (renew) ++out_.offPlan;
        if (renew && trace_)
            std::fprintf(stderr, "[trace] f%lld off the plan: at %g,%g d %g, planned %g,%g d %g (move %zu of %zu)\n",
                         static_cast<long long>(h_.frame()), r.x, r.y, dir, e.x, e.y, e.d, next_, plan_.size());
    }
    // a plan ran out: renew it, but a search that found nothing waits for a change
    if (!renew && next_ >= plan_.size()) renew = !plan_.empty() || sincePlan_ >= 15;
    if (renew) {
        lastSignature_ = sig;
        sincePlan_ = 0;
        plan(look(), r.x, r.y, dir);
    }
    int a = 0;
    if (next_ < plan_.size()) {
        a = plan_[next_++];
        stuck_ = 0;
    } else if (++stuck_ > 30) {
        // nothing reachable from here: drift to the other half and look again
        a = r.x < 400 ? 1 : -1;
    }
    return s.switchnum != 0 ? -a : a;
}

void Autopilot::setBodies(const std::vector<Seen>& field, int frame, bool probe) {
    auto& s = InGame::state;
    const int mine = kindBrokenBy(frame);
    const bool diamondsOpen = s.colourblocknumber < 1 && s.slockblocknumber < 1;
    const bool switchesAct = frame != BallFrame::Silver && frame != BallFrame::Fire && frame != BallFrame::Diamond;
    bodies_.clear();
    for (const Seen& b : field) {
        const int k = b.kind;
        Body body{b.r, k, Wall, -1};
        if (k == code(BlockKind::Death)) {
            body.role = frame == BallFrame::Fire && !probe ? Wall : Forbidden;
        } else if (k == code(BlockKind::ControlSwitch)) {
            body.role = Pass;  // it breaks at the first touch
        } else if (probe) {
            if (isColour(k) && kindBrokenBy(frame) == k) body.role = Goal;
        } else if (isColour(k)) {
            if (mine == k || mine == -2) body.role = Goal;
        } else if (k == code(BlockKind::Diamond)) {
            if (diamondsOpen) body.role = Goal;
        } else if (k == code(BlockKind::Key)) {
            if (frame == BallFrame::Red && s.key == 0) body.role = Goal;
        } else if (k == code(BlockKind::Lock) || k == code(BlockKind::SpecialLock)) {
            if (frame == BallFrame::Red && s.key == 1) body.role = Goal;
        } else if (const int to = frameOfSwitch(k); to >= 0 && switchesAct && to != frame) {
            body.role = Goal;
            body.to = to;
        }
        bodies_.push_back(body);
    }
    // the ball positions that may touch a body: the rest of the field needs no test
    mask_.assign(static_cast<std::size_t>(kMaskW) * kMaskH, 0);
    for (const Body& b : bodies_) {
        if (b.role == Pass) continue;
        const double m = b.role == Forbidden ? margin_ + 1 : 1;
        const int i0 = std::max(0, static_cast<int>(std::floor((b.r.x - kBall - m - kLeft) / 2)));
        const int i1 = std::min(kMaskW - 1, static_cast<int>(std::floor((b.r.x + b.r.width + m - kLeft) / 2)));
        const int j0 = std::max(0, static_cast<int>(std::floor(b.r.y - kBall - m - kMaskTop)));
        const int j1 = std::min(kMaskH - 1, static_cast<int>(std::floor(b.r.y + b.r.height + m - kMaskTop)));
        for (int j = j0; j <= j1; ++j)
            std::fill(mask_.begin() + j * kMaskW + i0, mask_.begin() + j * kMaskW + i1 + 1, 1);
    }
}

// One frame of the ball from n with side a (before the reversal), as the game steps it.
int Autopilot::advance(const Node& n, int a, Node* out, int* goal) const {
    double x = n.x, y = n.y, d = n.d;
    const double size = kSquashed[std::min(n.squash, 2)];
    auto side = [&] {
        // kept inside the walls by the ball's size of the moment
        x += a * speed_;
        x = std::clamp(x, kLeft, ingame::kInnerRight - size);
    };
    if (sideFirst_) side();
    y += d;
    bool contact = false;
    const eng::Rect start{x, y, size, size};
    const int mi = static_cast<int>((x - kLeft) / 2), mj = static_cast<int>(y - kMaskTop);
    const bool near =
        mi < 0 || mj < 0 || mi >= kMaskW || mj >= kMaskH || mask_[static_cast<std::size_t>(mj * kMaskW + mi)];
    if (near) {
        // a skull anywhere in the rectangle (with the margin) ends the plan; a goal ends it well
        int met = -1;
        for (std::size_t i = bodies_.size(); i-- > 0;) {
            const Body& b = bodies_[i];
            if (b.role == Forbidden) {
                const double m = margin_;
                const eng::Rect grown{b.r.x - m, b.r.y - m, b.r.width + 2 * m, b.r.height + 2 * m};
                if (collide::overlaps(start, grown)) return -1;
                continue;
            }
            if (!collide::overlaps(start, b.r)) continue;
            contact = true;
            if (b.role == Goal && met < 0) met = static_cast<int>(i);  // a control switch shrinks the ball too
        }
        if (met >= 0) {
            *goal = met;
            return 1;
        }
        for (std::size_t i = bodies_.size(); i-- > 0;) {
            const Body& b = bodies_[i];
            if (b.role != Wall || !collide::overlaps(start, b.r)) continue;
            const auto bounce = collide::bounceOf(collide::sideOf(x, y, size, d, b.r));
            x += bounce.dx;
            y += bounce.dy;
            if (bounce.flipVertical) d = -d;
        }
    }
    using collide::kWalls;
    const bool left = collide::overlaps(start, kWalls.left), right = collide::overlaps(start, kWalls.right);
    const bool top = collide::overlaps(start, kWalls.top), bottom = collide::overlaps(start, kWalls.bottom);
    if (left) x += collide::kEdgePushX;
    if (right) x -= collide::kEdgePushX;
    if (top) d = collide::awayFromTop(d), y += collide::kEdgePushY;
    if (bottom) d = collide::awayFromBottom(d), y -= collide::kEdgePushY;
    contact = contact || left || right || top || bottom;
    if (!sideFirst_) side();
    *out = Node{x, y, d, -1, a, contact ? 0 : std::min(n.squash + 1, 2)};
    return 0;
}

void Autopilot::search(const Node& start) {
    breakNow_ = {};
    switchTo_.fill({});
    nodes_.clear();
    const std::size_t states = static_cast<std::size_t>(kMaskW) * kMaskH * 2;
    if (seen_.size() != states) seen_.assign(states, 0);
    if (++generation_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        generation_ = 1;
    }
    auto visit = [&](const Node& n) {
        const int i = std::clamp(static_cast<int>((n.x - kLeft) / 2), 0, kMaskW - 1);
        const int j = std::clamp(static_cast<int>(n.y - kMaskTop), 0, kMaskH - 1);
        std::uint32_t& v = seen_[(static_cast<std::size_t>(j) * kMaskW + i) * 2 + (n.d > 0)];
        if (v == generation_) return false;
        v = generation_;
        return true;
    };
    visit(start);
    nodes_.push_back(start);
    for (std::size_t q = 0; q < nodes_.size(); ++q) {
        for (int a : order_) {
            Node m;
            int goal = -1;
            const int r = advance(nodes_[q], a, &m, &goal);
            if (r < 0) continue;
            if (r > 0) {
                const Body& b = bodies_[static_cast<std::size_t>(goal)];
                // the goal is met by move a from node q
                Found f{static_cast<int>(q) * 3 + (a + 1), goal};
                if (b.to < 0) {
                    breakNow_ = f;
                    return;
                }
                Found& sw = switchTo_[static_cast<std::size_t>(b.to)];
                if (sw.node < 0) sw = f;
                continue;
            }
            if (!visit(m)) continue;
            m.parent = static_cast<int>(q);
            nodes_.push_back(m);
        }
    }
}

Autopilot::Path Autopilot::pathTo(const Found& f) const {
    // the moves from the start and where the ball stands after each; the last move meets the
    // goal, so its place (kept as the node it starts from) is never checked
    Path p;
    const int from = f.node / 3;
    for (int q = from; q > 0; q = nodes_[static_cast<std::size_t>(q)].parent) {
        p.moves.push_back(nodes_[static_cast<std::size_t>(q)].act);
        p.expect.push_back(nodes_[static_cast<std::size_t>(q)]);
    }
    std::reverse(p.moves.begin(), p.moves.end());
    std::reverse(p.expect.begin(), p.expect.end());
    p.moves.push_back(f.node % 3 - 1);
    p.expect.push_back(nodes_[static_cast<std::size_t>(from)]);
    return p;
}

void Autopilot::plan(const std::vector<Seen>& field, double bx, double by, double dir) {
    plan_.clear();
    expect_.clear();
    next_ = 0;
    auto& s = InGame::state;
    speed_ = s.mainSpeed > 0 ? s.mainSpeed : 4;
    sideFirst_ = options_.steering == Steering::Keys;
    const int frame = ingamemenuscreens::state.ball_mc->currentFrame();
    // how far the ball is through a shrink: just met something (still full size, shrinking), half
    // way, or shrunk (growing back next)
    const eng::MovieClip* ball = ingamemenuscreens::state.ball_mc.get();
    const double w = ball->width();
    const int squash = w < 16.71 ? 2 : (w < 18.69 ? 1 : (eng::isTweening(ball) ? 0 : 2));
    const Node start{bx, by, dir, -1, 0, squash};
    auto take = [this](const Path& p) {
        plan_ = p.moves;
        expect_ = p.expect;
    };
    setBodies(field, frame, false);
    search(start);
    if (breakNow_.node >= 0) return take(pathTo(breakNow_));
    // the switches met, nearest first
    std::vector<std::pair<int, int>> met;  // (node, frame)
    for (int f = 0; f < 8; ++f)
        if (const int node = switchTo_[static_cast<std::size_t>(f)].node; node >= 0) met.push_back({node, f});
    std::sort(met.begin(), met.end());
    if (met.empty()) return;
    std::vector<std::pair<int, Path>> paths;
    for (auto [node, f] : met) paths.push_back({f, pathTo(switchTo_[static_cast<std::size_t>(f)])});
    bool locksLeft = false;
    std::array<bool, 8> colourLeft{};
    for (const Seen& b : field) {
        for (int f : {BallFrame::Blue, BallFrame::Green, BallFrame::Yellow, BallFrame::Purple})
            if (isColour(b.kind) && kindBrokenBy(f) == b.kind) colourLeft[static_cast<std::size_t>(f)] = true;
        if (b.kind == code(BlockKind::Lock) || b.kind == code(BlockKind::SpecialLock) || b.kind == code(BlockKind::Key))
            locksLeft = true;
    }
    // a colour whose blocks the ball could reach once it shows it
    for (const auto& [f, path] : paths) {
        if (f == BallFrame::Red || !colourLeft[static_cast<std::size_t>(f)]) continue;
        setBodies(field, f, true);
        search(start);
        if (breakNow_.node >= 0) return take(path);
    }
    // the red ball while keys and locks are left
    for (const auto& [f, path] : paths)
        if (f == BallFrame::Red && locksLeft && frame != BallFrame::Red) return take(path);
    // any switch
    take(paths.front().second);
}

}  // namespace orv::test
