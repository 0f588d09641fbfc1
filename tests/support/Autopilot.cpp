#include "tests/support/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/runtime/Input.h"
#include "engine/tween/Tween.h"
#include "game/levels/LevelDefinition.h"
#include "game/levels/LevelScript.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/Collision.h"
#include "game/screens/play/InGame.h"
#include "tests/support/CellModel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// The ball's left edge at the left wall, and its size.
constexpr double kLeft = ingame::kInnerLeft;
constexpr double kBall = 18.7;
// A ball that meets something shrinks (over the next frame) and grows back (over the one after):
// its size in the collision step by frames since the contact.
constexpr double kSquashed[3] = {16.7556, 16.7, kBall};
// The squares of ball positions (its top-left corner) with the bodies each may touch, from
// (kLeft, kMaskTop).
constexpr double kMaskTop = 85;
constexpr double kNear = 8;
constexpr int kNearW = 100, kNearH = 50;
// The search's grid of visited states, finer (1 point across, half a point down): the ball's
// height through a bounce decides what it can slip past.
constexpr int kSeenW = 800, kSeenH = 800;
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

bool isLockKind(int kind) { return kind == code(BlockKind::Lock) || kind == code(BlockKind::SpecialLock); }

// Whether the switches act for a ball showing this frame (not for Steel Ball, Fire Ball or the
// diamond ball).
bool switchesActFor(int frame) {
    return frame != BallFrame::Silver && frame != BallFrame::Fire && frame != BallFrame::Diamond;
}

// Whether a block worth meeting breaks, is taken or opens for a ball showing this frame (the
// counters and the key were checked when it was made a goal).
bool actsFor(int kind, int frame) {
    if (isColour(kind)) return kindBrokenBy(frame) == kind || kindBrokenBy(frame) == -2;
    if (kind == code(BlockKind::Key) || isLockKind(kind)) return frame == BallFrame::Red;
    return true;
}

// The colour block kind the cell model gives the ball's look (-2: every colour; -1: none).
int modelColourOf(int frame) { return kindBrokenBy(frame); }

std::vector<Autopilot::Seen> look(const InGame* field) {
    std::vector<Autopilot::Seen> out;
    for (block* b : test::run().blocks) {
        if (!inPlay(b)) continue;
        const bool opening =
            field && std::find(field->openingLocks.begin(), field->openingLocks.end(), b) != field->openingLocks.end();
        out.push_back({b->currentFrame, b->boundsInStage(), opening});
    }
    return out;
}

// Frames of play without anything broken, taken or opened before the pilot gives up.
constexpr int kGiveUpFrames = 30 * 45;
// How far ahead the skull balls' paths are replayed, and the room kept round them.
constexpr int kSkullFrames = 30 * 15;
constexpr double kSkullRoom = 2;
// After a block worth meeting is met, the ball must have a way on for this many frames.
constexpr int kAfterGoalFrames = 20;
// Frames with nothing worth meeting in reach before the ball is given up to start again, and
// before (and between) the searches for a way round when skull balls move.
constexpr int kTrappedFrames = 30 * 3;
constexpr int kWaitFrames = 30;

eng::Rect grown(const eng::Rect& r, double m) { return {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m}; }

}  // namespace

Autopilot::Autopilot(GameHarness& h, AutopilotOptions options) : h_(h), options_(options), rng_(options.seed) {
    staleWin_ = h_.game().screenInGame && h_.game().screenInGame->levelWon;
    // the seed decides the order the moves are tried in (ties between equally short plans), how
    // often a plan still followed is renewed anyway, and the margin kept round skulls
    std::shuffle(order_.begin() + 1, order_.end(), rng_);
    if (options_.seed % 3 == 1) std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    replanEvery_ = 40 + 5 * static_cast<int>(options_.seed % 5);
    static constexpr double kMargins[6] = {0, 1, 2, 3, 4, 1.5};
    margin_ = kMargins[(options_.seed + 5) % 6];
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
    ingamemenuscreens* menu = h_.game().ingamemenu.get();
    // a card's Continue, once it has faded in
    if (overlayParts().continueBtn && overlayParts().continueBtn->alpha() > 0.9 &&
        tapObject(overlayParts().continueBtn.get(), "continue"))
        return true;
    // a booster tutorial: the pulsing in-play button
    if (overlayParts().tutorialtext1 && overlayParts().tutorialtext1->alpha() > 0.5 &&
        overlayParts().tutorialtext1->text() == "Tap boost to activate") {
        eng::Button* inplay[3] = {overlayParts().activateboosterBtns[0].get(),
                                  overlayParts().activateboosterBtns[1].get(),
                                  overlayParts().activateboosterBtns[2].get()};
        for (int k = 0; k < 3; ++k)
            if (inplay[k] && inplay[k]->alpha() > 0.9 && tapObject(inplay[k], "boost" + std::to_string(k + 1)))
                return true;
    }
    // a booster unlock card on the level-start panel: "FREE!", else the booster's slot
    for (int k = 1; k <= 3; ++k) {
        if (!menu || !menu->unlockTutorialRuns(k)) continue;
        eng::Button* slots[3] = {overlayParts().boosterBtns[0].get(), overlayParts().boosterBtns[1].get(),
                                 overlayParts().boosterBtns[2].get()};
        if (tapObject(slots[k - 1], "unlock" + std::to_string(k))) return true;
        if (menu && menu->buyboostBtn() && menu->buyboostBtn()->alpha() > 0.9 &&
            tapObject(menu->buyboostBtn(), "free" + std::to_string(k)))
            return true;
    }
    // Play, once the level-start panel has come to rest
    if (test::run().gamerunning != 1 && menu && takesTouches(menu->levelstartBtn())) {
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

void Autopilot::trace(const char* what) const {
    if (trace_) std::fprintf(stderr, "[trace] f%lld %s\n", static_cast<long long>(h_.frame()), what);
}

bool Autopilot::won() {
    InGame* field = h_.game().screenInGame.get();
    if (!field) return false;
    // the last level's win stays flagged until the next start of play
    if (staleWin_ && !field->levelWon) staleWin_ = false;
    return field->levelWon && !staleWin_;
}

void Autopilot::decide() {
    if (won()) {
        hold(0);
        return;
    }
    if (answerPanels()) return;
    auto& s = test::run();
    const bool playing = s.gamerunning == 1 && ingamemenuscreens::state.Gamestopped == 0 && pieces().ball_mc != nullptr;
    int side = playing ? steer() : 0;
    // a finger put down before the field listened moves nothing: lift it and press again
    if (auto* ball = pieces().ball_mc.get(); side != 0 && side == held_) {
        const double x = ball->x();
        const bool atWall = x <= ingame::kInnerLeft + 1 || x + ball->width() >= ingame::kInnerRight - 1;
        if (x == lastBallX_ && !atWall) ++noMove_;
        else noMove_ = 0;
        if (noMove_ >= 3) {
            trace("the held side moves nothing: lifted");
            noMove_ = 0;
            side = 0;
        }
    }
    eng::MovieClip* ball = pieces().ball_mc.get();
    if (ball) {
        if (trace_ && lastAlpha_ > 0.5 && ball->alpha() < 0.5)
            std::fprintf(stderr, "[trace] f%lld ball lost at %g,%g\n", static_cast<long long>(h_.frame()), lastBallX_,
                         lastBallY_);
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
                     "[trace] f%lld run %d stop %g ball %g,%g frame %d plan %zu colour %d key %d steer %d "
                     "cb %g db %d sl %d bar %g%s%s\n",
                     static_cast<long long>(h_.frame()), static_cast<int>(s.gamerunning),
                     ingamemenuscreens::state.Gamestopped, ball ? ball->x() : -1, ball ? ball->y() : -1,
                     ball ? ball->currentFrame() : -1, plan_.size() - next_, static_cast<int>(s.colour),
                     static_cast<int>(s.key), static_cast<int>(s.switchnum), s.colourblocknumber, s.diamondblocknumber,
                     s.slockblocknumber, orv::test::hud().timebonustimer ? orv::test::hud().timebonustimer->x() : 0,
                     idle_.empty() ? "" : "; idle: ", idle_.c_str());
    }
}

PlayOutcome Autopilot::play(int maxFrames) {
    auto& s = test::run();
    bool started = false;
    lastLives_ = s.livesball;
    // progress: blocks left on the field, the key, the diamonds
    auto progress = [&] {
        std::size_t n = 0;
        for (block* b : s.blocks) n += inPlay(b);
        return std::array<double, 3>{static_cast<double>(n), static_cast<double>(s.key),
                                     static_cast<double>(s.diamondblocknumber)};
    };
    auto last = progress();
    int lastProgress = 0;
    for (int f = 0; f < maxFrames; ++f) {
        if (won()) break;
        if (s.gamerunning == 1) {
            started = true;
            ++out_.playFrames;
            if (orv::test::hud().timebonustimer) out_.barAtWin = orv::test::hud().timebonustimer->x();
            if (const auto now = progress(); now != last) last = now, lastProgress = out_.playFrames;
            if (out_.playFrames - lastProgress > kGiveUpFrames) {
                const std::string stuck =
                    "nothing broken, taken or opened in " + std::to_string(kGiveUpFrames / 30) + " s of play";
                const std::string fault = levelFault();
                out_.levelFault = !fault.empty();
                out_.reason = out_.levelFault
                                  ? fault + " (" + stuck + ")"
                                  : stuck + ": " + (idle_.empty() ? "the ball kept missing what it went for" : idle_);
                break;
            }
        }
        if (s.livesball < lastLives_) ++out_.ballsLost;
        lastLives_ = s.livesball;
        if (started && s.livesball < 1 && s.gamerunning != 1) {  // every ball lost
            out_.reason = "every ball lost (" + std::to_string(out_.ballsLost) + " in this play)";
            break;
        }
        step();
        ++out_.frames;
    }
    if (won()) {
        out_.won = true;
        out_.stars = TimeBar::starsAt(out_.barAtWin);
        out_.reason.clear();
    } else if (out_.reason.empty()) {
        out_.reason = "out of time after " + std::to_string(out_.frames / 30) + " s" +
                      (idle_.empty() ? std::string() : ": " + idle_);
    }
    hold(0);
    return out_;
}

std::string Autopilot::levelFault() const {
    auto& s = test::run();
    const std::vector<Seen> field = look(h_.game().screenInGame.get());
    const auto count = [](double v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0; };
    int colour = 0, slock = 0, diamond = 0;
    std::string left;
    int named = 0, more = 0;
    for (const Seen& b : field) {
        if (b.opening) continue;
        colour += isColour(b.kind);
        slock += b.kind == code(BlockKind::SpecialLock);
        diamond += b.kind == code(BlockKind::Diamond);
        if (b.kind == code(BlockKind::Grey) || b.kind == code(BlockKind::Death)) continue;
        const int c = CellModel::columnAt(b.r.x + b.r.width / 2), r = CellModel::rowAt(b.r.y + b.r.height / 2);
        if (named == 8) {
            ++more;
            continue;
        }
        left += std::string(named++ ? ", " : "") + CellModel::kindName(b.kind) +
                (c >= 0 && r >= 0 ? " " + CellModel::cellName(r * CellModel::kColumns + c) : std::string());
    }
    if (more) left += " and " + std::to_string(more) + " more";
    if (left.empty()) left = "nothing but greys and skulls";
    // the game's counters wait for blocks the field no longer has
    std::string why;
    auto wants = [&](double counted, int there, const char* what) {
        if (count(counted) <= there) return;
        why += std::string(why.empty() ? "" : "; ") + "it waits for " + std::to_string(count(counted)) + " more " +
               what + " and the field has " + (there ? std::to_string(there) : std::string("none"));
    };
    wants(s.colourblocknumber, colour, "colour block(s)");
    wants(s.slockblocknumber, slock, "special lock(s)");
    wants(s.diamondblocknumber, diamond, "diamond block(s)");
    // or the level as its file starts it has no way to the win
    if (why.empty())
        if (const LevelDefinition* def = levels().find(static_cast<int>(s.Level) + 1))
            if (const CellModel::Verdict v = CellModel::ofLevel(*def).solve(); !v.winnable)
                why = "as its file starts it, no way leads to the win (" + v.deadEnd + ")";
    if (why.empty()) return "";
    return "the level cannot be won: " + why + "; left on the field: " + left;
}

bool Autopilot::retry() {
    hold(0);
    if (tapDown_) {
        h_.touchEnd(tapX_, tapY_, 0);
        tapDown_ = false;
        h_.step();
    }
    currencyscreens* cs = h_.game().screencurrency.get();
    const std::string id = "level" + std::to_string(static_cast<int>(test::run().Level) + 1);
    const int started = h_.count(id);
    auto tap = [&](eng::DisplayObject* o, const char* what) {
        if (!takesTouches(o) || o->alpha() < 0.9) return false;
        // where it comes to rest: the dialogs slide in
        eng::Rect r = o->boundsInStage();
        for (int still = 0, f = 0; still < 3 && f < 30; ++f) {
            h_.step();
            const eng::Rect now = o->boundsInStage();
            still = now.x == r.x && now.y == r.y ? still + 1 : 0;
            r = now;
        }
        if (!takesTouches(o)) return false;
        h_.tap(r.x + r.width / 2, r.y + r.height / 2);
        out_.panels.push_back(what);
        h_.seconds(0.3);
        return true;
    };
    for (int f = 0; f < 30 * 30; ++f) {
        if (h_.count(id) > started) return true;
        // after the last ball: the continue offers, declined, then FAIL's Retry!
        if (cs && cs->errortitle && cs->errortitle->visible()) {
            if (tap(cs->laterBtn.get(), "miss out")) continue;
            if (cs->errortitle->text() == "FAIL" && tap(cs->continueBtn.get(), "retry")) continue;
        }
        // in play: pause, Restart, Restart
        if (tap(h_.game().ingamemenu->pause().restartBtn1.get(), "restart level") ||
            tap(h_.game().ingamemenu->pause().restartBtn.get(), "restart"))
            continue;
        if (test::run().gamerunning == 1 && tap(overlayParts().pauseBtn.get(), "pause")) continue;
        h_.step();
    }
    return false;
}

namespace {

// What a block is to one plan: met and gone (a control switch), bounced off, never touched (a
// skull, kept at a margin; or a block whose rule would spoil the win), or worth meeting.
enum Role { Pass, Wall, Forbidden, Avoid, Goal };

}  // namespace

std::uint64_t Autopilot::signature() const {
    // what a plan rests on: the blocks in play and where they stand, the ball's look, the key,
    // the steering and the speed
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        h ^= static_cast<std::uint64_t>(std::llround(v * 100));
        h *= 1099511628211ull;
    };
    for (block* b : test::run().blocks)
        if (inPlay(b)) mix(b->x()), mix(b->y()), mix(b->currentFrame);
    const auto& s = test::run();
    auto* ball = pieces().ball_mc.get();
    mix(ball ? ball->currentFrame() : -1);
    mix(s.key), mix(s.switchnum), mix(s.mainSpeed), mix(s.colourblocknumber), mix(s.slockblocknumber);
    return h;
}

// -1, 0 or 1 for this frame, before the steering's reversal.
int Autopilot::steer() {
    auto& s = test::run();
    eng::MovieClip* ball = pieces().ball_mc.get();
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
    ++sinceForesight_;
    const bool changed = sig != lastSignature_;
    bool renew = changed || sincePlan_ >= replanEvery_ || skullsOffPath();
    if (!renew && next_ < plan_.size() && next_ > 0) {
        // the ball is not where the plan put it
        const Node& e = expect_[next_ - 1];
        renew = std::abs(e.x - r.x) > 0.05 || std::abs(e.y - r.y) > 0.05 || (e.d > 0) != (dir > 0);
        if (renew) ++out_.offPlan;
        if (renew && trace_)
            std::fprintf(stderr, "[trace] f%lld off the plan: at %g,%g d %g, planned %g,%g d %g (move %zu of %zu)\n",
                         static_cast<long long>(h_.frame()), r.x, r.y, dir, e.x, e.y, e.d, next_, plan_.size());
    }
    // a plan ran out: renew it, but a search that found nothing waits a little for a change
    if (!renew && next_ >= plan_.size()) renew = !plan_.empty() || sincePlan_ >= 15;
    if (renew) {
        lastSignature_ = sig;
        sincePlan_ = 0;
        const std::vector<Seen> seen = look(field);
        if (changed || allowed_.size() != seen.size()) judge(seen, r);
        foreseeSkulls(seen);
        plan(seen, r.x, r.y, dir);
    }
    int a = 0;
    if (next_ < plan_.size()) a = plan_[next_++];
    return s.switchnum != 0 ? -a : a;
}

void Autopilot::judge(const std::vector<Seen>& field, const eng::Rect& ball) {
    auto& s = test::run();
    const int frame = pieces().ball_mc->currentFrame();
    std::vector<CellModel::Block> blocks;
    std::vector<int> index(field.size(), -1);
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i].opening) continue;  // already on its way out
        const eng::Rect& r = field[i].r;
        index[i] = static_cast<int>(blocks.size());
        blocks.push_back({field[i].kind, CellModel::columnAt(r.x + r.width / 2), CellModel::rowAt(r.y + r.height / 2)});
    }
    CellModel::Ball b;
    for (double x : {ball.x, ball.x + ball.width})
        for (double y : {ball.y, ball.y + ball.height}) {
            const int c = CellModel::columnAt(x), row = CellModel::rowAt(y);
            if (c >= 0 && row >= 0) b.cells.push_back(row * CellModel::kColumns + c);
        }
    b.colourKind = modelColourOf(frame);
    b.red = frame == BallFrame::Red;
    b.key = s.key == 1;
    const auto count = [](double v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0; };
    const CellModel model(std::move(blocks), b,
                          {count(s.colourblocknumber), count(s.slockblocknumber), count(s.diamondblocknumber)});
    const CellModel::Verdict v = model.solve();
    leadsOnKnown_.clear();
    winnable_ = v.winnable;
    deadEnd_ = v.deadEnd;
    allowed_.assign(field.size(), 1);
    if (!winnable_) {
        // the model sees no way on: nothing it says can guide the moves, so every move is allowed
        trace(("no winning order: " + deadEnd_).c_str());
        return;
    }
    const CellModel::Reach reach = model.reachNow();
    if (trace_) {
        std::string order;
        for (int o : v.order) {
            const CellModel::Block& mb = model.blocks()[static_cast<std::size_t>(o)];
            order += " " + CellModel::cellName(mb.row * CellModel::kColumns + mb.column);
        }
        std::string cells;
        for (int c : b.cells) cells += " " + CellModel::cellName(c);
        trace(("judged: ball in" + cells + ", winning order" + order).c_str());
    }
    std::vector<unsigned char> touchable(model.blocks().size(), 0);
    for (int t : reach.touchable) touchable[static_cast<std::size_t>(t)] = 1;
    const bool lastColour = s.colourblocknumber <= 1 && s.slockblocknumber < 1;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const int k = field[i].kind, m = index[i];
        if (m < 0) continue;
        if (k == code(BlockKind::Key) || isLockKind(k)) {
            // a key or lock is used only where the model sees it and a winning order stays
            allowed_[i] = touchable[static_cast<std::size_t>(m)] && model.winnableAfter(m);
        } else if (isColour(k) && lastColour && touchable[static_cast<std::size_t>(m)]) {
            allowed_[i] = model.winnableAfter(m);
        }
    }
}

void Autopilot::foreseeSkulls(const std::vector<Seen>& field) {
    auto& s = test::run();
    eng::Image* sprites[3] = {pieces().deathball.get(), pieces().deathball1.get(), pieces().deathball2.get()};
    const bool flags[3] = {s.deathballnum[0], s.deathballnum[1], s.deathballnum[2]};
    const double dxs[3] = {s.dxDirection[0], s.dxDirection[1], s.dxDirection[2]};
    const double dys[3] = {s.dyDirection[0], s.dyDirection[1], s.dyDirection[2]};
    skullPaths_.clear();
    skullSlots_.clear();
    sinceForesight_ = 0;
    for (int k = 0; k < 3; ++k) {
        eng::Image* o = sprites[k];
        if (flags[k] != 1 || !o || o->width() < 1) continue;
        // the game's step of a skull ball: move, then the side rule against each block met (the
        // last listed first) and the walls' pushes, both tested at the rectangle it moved to
        double x = o->x(), y = o->y(), dx = dxs[k], dy = dys[k];
        const double w = o->width(), hgt = o->height();
        std::vector<eng::Rect> path;
        path.reserve(2 * kSkullFrames);
        for (int t = 0; t < kSkullFrames; ++t) {
            y += dy;
            x -= dx;
            const eng::Rect at{x, y, w, hgt};
            for (std::size_t i = field.size(); i-- > 0;) {
                if (!collide::overlaps(at, field[i].r)) continue;
                const auto bounce = collide::bounceOf(collide::sideOf(x, y, hgt, dy, field[i].r));
                x += bounce.dx;
                y += bounce.dy;
                if (bounce.flipVertical) dy = -dy;
                if (bounce.flipHorizontal) dx = -dx;
            }
            using collide::kWalls;
            if (collide::overlaps(at, kWalls.left)) dx = collide::awayFromLeft(dx), x += collide::kEdgePushX;
            if (collide::overlaps(at, kWalls.right)) dx = collide::awayFromRight(dx), x -= collide::kEdgePushX;
            if (collide::overlaps(at, kWalls.top)) dy = collide::awayFromTop(dy), y += collide::kEdgePushY;
            if (collide::overlaps(at, kWalls.bottom)) dy = collide::awayFromBottom(dy), y -= collide::kEdgePushY;
            // where it meets the ball in frame t + 1, and where it stands after that frame
            path.push_back(at);
            path.push_back({x, y, w, hgt});
        }
        skullPaths_.push_back(std::move(path));
        skullSlots_.push_back(k);
    }
}

bool Autopilot::skullsOffPath() const {
    if (sinceForesight_ < 1) return false;
    eng::Image* sprites[3] = {pieces().deathball.get(), pieces().deathball1.get(), pieces().deathball2.get()};
    const std::size_t t = static_cast<std::size_t>(sinceForesight_ - 1) * 2 + 1;
    for (std::size_t i = 0; i < skullPaths_.size(); ++i) {
        const eng::Image* o = sprites[skullSlots_[i]];
        if (t >= skullPaths_[i].size() || !o) return true;
        const eng::Rect& e = skullPaths_[i][t];
        if (std::abs(o->x() - e.x) > 0.05 || std::abs(o->y() - e.y) > 0.05) return true;
    }
    return false;
}

void Autopilot::setBodies(const std::vector<Seen>& field, int frame, Probe probe) {
    auto& s = test::run();
    const int mine = kindBrokenBy(frame);
    const bool diamondsOpen = s.colourblocknumber < 1 && s.slockblocknumber < 1;
    const bool switchesAct = switchesActFor(frame);
    const bool carrying = s.key == 1;
    bodyFrame_ = frame;
    probe_ = probe;
    bodies_.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        const Seen& b = field[i];
        const int k = b.kind;
        const bool ok = i < allowed_.size() ? allowed_[i] != 0 : true;
        Body body{b.r, k, Wall, -1, 0, ok};
        // the frames for which its rule acts (on the way to a goal past another switch)
        for (int f = 0; f < BallFrame::kCount; ++f) {
            const int kf = kindBrokenBy(f);
            const bool on = (isColour(k) && (kf == k || kf == -2)) ||
                            (k == code(BlockKind::Key) && f == BallFrame::Red && !carrying) ||
                            (isLockKind(k) && f == BallFrame::Red && carrying && !b.opening) ||
                            (k == code(BlockKind::Diamond) && diamondsOpen);
            if (on) body.actsOn = static_cast<std::uint8_t>(body.actsOn | (1u << f));
        }
        // what the block's rule does when this ball touches it
        const bool acts = (isColour(k) && (mine == k || mine == -2)) ||
                          (k == code(BlockKind::Key) && frame == BallFrame::Red && !carrying) ||
                          (isLockKind(k) && frame == BallFrame::Red && carrying && !b.opening);
        if (k == code(BlockKind::Death)) {
            body.role = frame == BallFrame::Fire && probe == Probe::None ? Wall : Forbidden;
        } else if (k == code(BlockKind::ControlSwitch)) {
            body.role = Pass;  // it breaks at the first touch
        } else if (acts && !ok) {
            body.role = Avoid;  // a key, a lock or the last colour block that would spoil the win
        } else if (probe == Probe::Colour) {
            if (isColour(k) && acts) body.role = Goal;
        } else if (probe == Probe::Red) {
            if (acts && !isColour(k)) body.role = Goal;
        } else if (acts) {
            body.role = Goal;
        } else if (k == code(BlockKind::Diamond)) {
            if (diamondsOpen) body.role = Goal;
        } else if (const int to = frameOfSwitch(k); to >= 0 && switchesAct && to != frame) {
            body.role = Goal;
            body.to = to;
        }
        bodies_.push_back(body);
    }
    // the bodies each ball position may touch, by squares of the ball's top-left corner, the last
    // listed first: the rest of the field needs no test
    const std::size_t squares = static_cast<std::size_t>(kNearW) * kNearH;
    nearStart_.assign(squares + 1, 0);
    auto span = [&](const Body& b, int& i0, int& i1, int& j0, int& j1) {
        const double m = b.role == Forbidden ? margin_ + 1 : 1;
        i0 = std::max(0, static_cast<int>(std::floor((b.r.x - m - kBall - kLeft) / kNear)));
        i1 = std::min(kNearW - 1, static_cast<int>(std::floor((b.r.x + b.r.width + m - kLeft) / kNear)));
        j0 = std::max(0, static_cast<int>(std::floor((b.r.y - m - kBall - kMaskTop) / kNear)));
        j1 = std::min(kNearH - 1, static_cast<int>(std::floor((b.r.y + b.r.height + m - kMaskTop) / kNear)));
        // a body off the field (an opened lock flying off to x -300) is near nothing
        return i0 <= i1 && j0 <= j1 && b.r.width > 0 && b.r.height > 0;
    };
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    for (const Body& b : bodies_)
        if (span(b, i0, i1, j0, j1))
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) ++nearStart_[static_cast<std::size_t>(j * kNearW + i) + 1];
    for (std::size_t k = 0; k < squares; ++k) nearStart_[k + 1] += nearStart_[k];
    nearBodies_.resize(static_cast<std::size_t>(nearStart_[squares]));
    std::vector<int>& fill = nearFill_;
    fill.assign(nearStart_.begin(), nearStart_.end() - 1);
    for (std::size_t k = bodies_.size(); k-- > 0;)
        if (span(bodies_[k], i0, i1, j0, j1))
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                    nearBodies_[static_cast<std::size_t>(fill[static_cast<std::size_t>(j * kNearW + i)]++)] =
                        static_cast<int>(k);
    allBodies_.resize(bodies_.size());
    for (std::size_t k = 0; k < bodies_.size(); ++k) allBodies_[k] = static_cast<int>(bodies_.size() - 1 - k);
}

// One frame of the ball from n with side a (before the reversal), as the game steps it.
int Autopilot::advance(const Node& n, int a, Node* out, int* goal) const {
    *goal = -1;
    double x = n.x, y = n.y, d = n.d;
    const double size = kSquashed[std::min<int>(n.squash, 2)];
    auto side = [&] {
        // kept inside the walls by the ball's size of the moment
        x += a * speed_;
        x = std::clamp(x, kLeft, ingame::kInnerRight - size);
    };
    if (sideFirst_) side();
    y += d;
    bool contact = false;
    int f = n.frame;
    const eng::Rect start{x, y, size, size};
    // a skull ball where the ball would be in this frame
    const std::size_t t = static_cast<std::size_t>(n.t) * 2;
    // (sought out, the ball is lost at the first touch: 2)
    const double room = seekSkull_ ? 0 : margin_ + kSkullRoom, skullMargin = seekSkull_ ? 0 : margin_;
    for (const auto& path : skullPaths_)
        if (t < path.size() && collide::overlaps(start, grown(path[t], room))) return seekSkull_ ? 2 : -1;
    // the bodies near (all of them off the grid), the last listed first
    const int* near = allBodies_.data();
    const int* nearEnd = near + allBodies_.size();
    if (x >= kLeft && y >= kMaskTop) {
        const int i = static_cast<int>((x - kLeft) / kNear), j = static_cast<int>((y - kMaskTop) / kNear);
        if (i < kNearW && j < kNearH) {
            const std::size_t k = static_cast<std::size_t>(j * kNearW + i);
            near = nearBodies_.data() + nearStart_[k];
            nearEnd = nearBodies_.data() + nearStart_[k + 1];
        }
    }
    if (near != nearEnd) {
        // a skull anywhere in the rectangle (with the margin) ends the plan
        for (const int* p = near; p != nearEnd; ++p) {
            const int i = *p;
            const Body& b = bodies_[static_cast<std::size_t>(i)];
            if (b.role == Forbidden && collide::overlaps(start, grown(b.r, skullMargin))) return seekSkull_ ? 2 : -1;
            if (b.role == Avoid && i != gone_ && collide::overlaps(start, b.r)) return -1;
        }
        // the contacts in the game's order (the last listed first), each rule seeing the ball's look
        // as the contacts before it left it: a goal must act when its turn comes, and a switch the
        // plan did not choose must not recolour the ball, but on a detour, where the look it
        // gives must act on nothing before the goal
        int met = -1, switchMet = -1;
        bool goalTouched = false, unplanned = false;
        for (const int* p = near; p != nearEnd; ++p) {
            const int i = *p;
            const Body& b = bodies_[static_cast<std::size_t>(i)];
            if (b.role == Forbidden || b.role == Avoid || i == gone_ || !collide::overlaps(start, b.r)) continue;
            contact = true;  // a control switch shrinks the ball too
            if (b.role == Pass) continue;
            goalTouched = goalTouched || b.role == Goal;
            if (const int to = frameOfSwitch(b.kind); to >= 0) {
                if (switchesActFor(f) && to != f) {
                    f = to;
                    if (b.role == Goal) switchMet = i;
                }
            } else if (b.role == Goal && met < 0 && actsFor(b.kind, f)) {
                met = i;
            } else if (f != bodyFrame_ && (b.actsOn >> f & 1u)) {
                // the detour's look breaks, takes or opens it: a goal where it may be used
                if (b.allowed && probe_ == Probe::None && met < 0) met = i;
                else unplanned = true;
            }
        }
        if (met >= 0 || (switchMet >= 0 && bodies_[static_cast<std::size_t>(switchMet)].to == f)) {
            *goal = met >= 0 ? met : switchMet;
        } else if (goalTouched || unplanned || (f != bodyFrame_ && !detours_)) {
            return -1;
        }
        // every block met bounces the ball, whatever its rule does
        for (const int* p = near; p != nearEnd; ++p) {
            const Body& b = bodies_[static_cast<std::size_t>(*p)];
            if ((b.role != Wall && b.role != Goal) || *p == gone_ || !collide::overlaps(start, b.r)) continue;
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
    const auto small = [](int v) { return static_cast<std::int8_t>(v); };
    *out = Node{x, y, d, -1, small(a), small(contact ? 0 : std::min(n.squash + 1, 2)), n.t + 1, small(f)};
    return *goal >= 0 ? 1 : 0;
}

bool Autopilot::survives(const Node& after, int goal) const {
    // the block broken, taken or opened is gone; a switch stays. Breadth first over the moves, as
    // the search itself, until a ball state lasts kAfterGoalFrames frames or meets the next goal.
    gone_ = bodies_[static_cast<std::size_t>(goal)].to < 0 ? goal : -1;
    std::vector<Node>& q = escape_;
    q.assign(1, after);
    q[0].frame = static_cast<std::int8_t>(bodyFrame_);  // a way on is judged with the bodies' look
    escapeSeen_.clear();
    bool ok = false;
    for (std::size_t i = 0; i < q.size() && !ok; ++i) {
        const Node n = q[i];
        if (n.t - after.t >= kAfterGoalFrames) {
            ok = true;
            break;
        }
        for (int a : order_) {
            Node m;
            int g = -1;
            const int r = advance(n, a, &m, &g);
            if (r < 0) continue;
            if (r > 0) {
                ok = true;  // something worth meeting next: fine
                break;
            }
            const std::uint64_t key = (static_cast<std::uint64_t>(std::lround(m.x * 2)) << 24) ^
                                      (static_cast<std::uint64_t>(std::lround(m.y * 2)) << 4) ^ (m.d > 0 ? 1u : 0u) ^
                                      (static_cast<std::uint64_t>(m.squash) << 1);
            if (!escapeSeen_.insert(key).second) continue;
            q.push_back(m);
        }
    }
    gone_ = -1;
    return ok;
}

bool Autopilot::leadsOn(const Node& after, int goal) const {
    if (!winnable_) return true;  // nothing to keep
    const Body& met = bodies_[static_cast<std::size_t>(goal)];
    // one answer per goal, look and cells the ball stands in, for the field as it stands
    std::uint64_t key = static_cast<std::uint64_t>(goal) * 8 + static_cast<std::uint64_t>(after.frame);
    for (double x : {after.x, after.x + kBall})
        for (double y : {after.y, after.y + kBall})
            key = key * 1000003 + static_cast<std::uint64_t>(CellModel::rowAt(y) * 12 + CellModel::columnAt(x) + 13);
    if (const auto it = leadsOnKnown_.find(key); it != leadsOnKnown_.end()) return it->second;
    auto& s = test::run();
    const auto count = [](double v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0; };
    CellModel::Counters counters{count(s.colourblocknumber), count(s.slockblocknumber), count(s.diamondblocknumber)};
    CellModel::Ball ball;
    ball.key = s.key == 1;
    const int frame = after.frame;  // a switch's look, or the look the goal was met in
    if (met.kind == code(BlockKind::Key)) ball.key = true;
    if (isLockKind(met.kind)) ball.key = false;
    if (met.kind == code(BlockKind::SpecialLock)) --counters.slock;
    if (isColour(met.kind)) --counters.colour;
    if (met.kind == code(BlockKind::Diamond)) --counters.diamond;
    ball.colourKind = modelColourOf(frame);
    ball.red = frame == BallFrame::Red;
    for (double x : {after.x, after.x + kBall})
        for (double y : {after.y, after.y + kBall}) {
            const int c = CellModel::columnAt(x), row = CellModel::rowAt(y);
            if (c >= 0 && row >= 0) ball.cells.push_back(row * CellModel::kColumns + c);
        }
    // the field just after the contact: what the goal breaks, takes or opens is gone
    std::vector<CellModel::Block> blocks;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const Body& b = bodies_[i];
        if (static_cast<int>(i) == goal && met.to < 0) continue;
        if (b.r.x < 0 || b.r.width < 1) continue;
        blocks.push_back(
            {b.kind, CellModel::columnAt(b.r.x + b.r.width / 2), CellModel::rowAt(b.r.y + b.r.height / 2)});
    }
    const bool on = CellModel(std::move(blocks), ball, counters).solve().winnable;
    leadsOnKnown_[key] = on;
    return on;
}

namespace {
constexpr std::size_t kSeenLayer = static_cast<std::size_t>(kSeenW) * kSeenH * 2 / 64;  // words per look
// The states a search for a way round (a detour, a skull to give the ball to) may hold, about as
// many as a plain search of a busy field (10 MB).
constexpr std::size_t kWayRoundNodes = std::size_t{1} << 18;
}  // namespace

void Autopilot::startSearch(const Node& start) {
    nodes_.clear();
    if (nodes_.capacity() < kWayRoundNodes) nodes_.reserve(kWayRoundNodes);  // grown, it would be held twice
    if (seen_.size() != kSeenLayer * BallFrame::kCount) seen_.assign(kSeenLayer * BallFrame::kCount, 0);
    for (int f = 0; f < BallFrame::kCount; ++f)
        if (layersUsed_ & (1u << f))
            std::fill_n(seen_.begin() + static_cast<std::ptrdiff_t>(f * kSeenLayer), kSeenLayer, 0);
    layersUsed_ = 0;
    Node first = start;
    first.frame = static_cast<std::int8_t>(bodyFrame_);  // the look the bodies' roles were set for
    visit(first);
    nodes_.push_back(first);
}

bool Autopilot::visit(const Node& n) {
    const int i = std::clamp(static_cast<int>(n.x - kLeft), 0, kSeenW - 1);
    const int j = std::clamp(static_cast<int>((n.y - kMaskTop) * 2), 0, kSeenH - 1);
    const int f = std::clamp<int>(n.frame, 0, BallFrame::kCount - 1);
    const std::size_t bit = (static_cast<std::size_t>(j) * kSeenW + i) * 2 + (n.d > 0);
    std::uint64_t& w = seen_[static_cast<std::size_t>(f) * kSeenLayer + bit / 64];
    const std::uint64_t m = std::uint64_t{1} << (bit % 64);
    if (w & m) return false;
    w |= m;
    layersUsed_ |= 1u << f;
    return true;
}

Autopilot::Found Autopilot::searchSkull(const Node& start) {
    seekSkull_ = true;
    startSearch(start);
    Found found;
    for (std::size_t q = 0; q < nodes_.size() && nodes_.size() < kWayRoundNodes && found.node < 0; ++q) {
        for (int a : order_) {
            Node m;
            int goal = -1;
            const int r = advance(nodes_[q], a, &m, &goal);
            if (r == 2) {
                found = {static_cast<int>(q) * 3 + (a + 1), -1, m};
                break;
            }
            if (r != 0 || !visit(m)) continue;  // nothing else is met on the way
            m.parent = static_cast<int>(q);
            nodes_.push_back(m);
        }
    }
    seekSkull_ = false;
    return found;
}

void Autopilot::search(const Node& start) {
    breakNow_ = {};
    switchTo_.fill({});
    startSearch(start);
    // a detour's search follows every look the ball can take, several times the states of a plain
    // one: it stops at kWayRoundNodes, so that it takes no more room than a plain one of a busy field
    const std::size_t most = detours_ ? kWayRoundNodes : std::numeric_limits<std::size_t>::max();
    for (std::size_t q = 0; q < nodes_.size() && nodes_.size() < most; ++q) {
        for (int a : order_) {
            Node m;
            int goal = -1;
            const int r = advance(nodes_[q], a, &m, &goal);
            if (r < 0) continue;
            if (r > 0) {
                const Body& b = bodies_[static_cast<std::size_t>(goal)];
                // met, but with no way out (a switch already found need not be tested again)
                const bool known = b.to >= 0 && switchTo_[static_cast<std::size_t>(b.to)].node >= 0;
                if (!escape_required_ || known || (survives(m, goal) && leadsOn(m, goal))) {
                    // the goal is met by move a from node q
                    const Found f{static_cast<int>(q) * 3 + (a + 1), goal, m};
                    if (b.to < 0) {
                        breakNow_ = f;
                        return;
                    }
                    Found& sw = switchTo_[static_cast<std::size_t>(b.to)];
                    if (sw.node < 0) sw = f;
                }
                // on a detour the ball goes on past a switch, in its look
                if (b.to < 0 || !detours_) continue;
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
    auto& s = test::run();
    speed_ = s.mainSpeed > 0 ? s.mainSpeed : 4;
    sideFirst_ = options_.steering == Steering::Keys;
    const int frame = pieces().ball_mc->currentFrame();
    // how far the ball is through a shrink: just met something (still full size, shrinking), half
    // way, or shrunk (growing back next)
    const eng::MovieClip* ball = pieces().ball_mc.get();
    const double w = ball->width();
    const int squash = w < 16.71 ? 2 : (w < 18.69 ? 1 : (eng::isTweening(ball) ? 0 : 2));
    const Node start{bx, by, dir, -1, 0, static_cast<std::int8_t>(squash), 0};
    escape_required_ = true;
    if (planTiers(field, frame, start)) return;
    if (idle_.empty()) idleSince_ = out_.playFrames;  // nothing worth meeting since then
    const int idleFor = out_.playFrames - idleSince_;
    // The ways round below are whole searches that mostly find nothing. On a field with no skull
    // ball each is tried once for a state of the field (and ball lost): the ball drifting where it
    // bounces reaches nothing the search did not see. With skull balls moving, they wait a second
    // (the way may open by itself) and are tried once a second.
    const std::uint64_t state =
        lastSignature_ ^ (static_cast<std::uint64_t>(out_.ballsLost + 1) * 0x9e3779b97f4a7c15ull);
    const bool still = skullPaths_.empty();
    auto due = [&](std::uint64_t failed, int tried) {
        return still ? state != failed : idleFor >= kWaitFrames && out_.playFrames - tried >= kWaitFrames;
    };
    if (due(roundFailed_, roundTried_)) {
        roundTried_ = out_.playFrames;
        // no plan keeps the ball's look on its way: one may pass other switches, as a player
        // passes under a switch to get to the one beyond it
        detours_ = true;
        bool around = planTiers(field, frame, start);
        if (around) trace("a plan past switches it did not choose");
        // and where the room kept round the skulls leaves no way, the ball goes as close as it must
        if (!around && margin_ > 0) {
            const double kept = margin_;
            margin_ = 0;
            around = planTiers(field, frame, start);
            margin_ = kept;
            if (around) trace("a plan closer to the skulls");
        }
        detours_ = false;
        if (around) return;
        roundFailed_ = state;
    }
    // Some blocks can only be met from where no way out is left: with a ball to spare, the ball
    // is given for the block, as a player does.
    if (s.livesball > 1) {
        escape_required_ = false;
        const bool taken = planTiers(field, frame, start);
        escape_required_ = true;
        if (taken) {
            trace("no block worth meeting leaves a way out: a ball is given for one");
            return;
        }
    }
    // Trapped where nothing is in reach, while the launch point has something: a player gives a
    // ball to a skull on purpose, and the ball comes back there in its look.
    if (s.livesball > 1 && idleFor >= kTrappedFrames && due(trapFailed_, trapTried_)) {
        trapTried_ = out_.playFrames;
        if (fromLaunch(field, frame)) {
            setBodies(field, frame, Probe::None);
            const Found f = searchSkull(start);
            if (f.node >= 0) {
                const Path p = pathTo(f);
                plan_ = p.moves;
                expect_ = p.expect;
                idle_.clear();
                trace("nothing in reach but from the launch point: the ball is given to a skull");
                return;
            }
        }
        trapFailed_ = state;
    }
    // nothing worth meeting: say why
    if (trace_ && idleFor == 0) {
        // the field as the pilot saw it when nothing came in reach: a letter a block (switches in
        // lower case, blocks in upper case), o the ball
        static const char letters[] = "bgBypXDrG#KLPCYS";
        std::string map(CellModel::kRows * (CellModel::kColumns + 1), '.');
        for (int r = 0; r < CellModel::kRows; ++r) map[static_cast<std::size_t>(r * 13 + 12)] = '\n';
        auto put = [&](double x, double y, char c) {
            const int column = CellModel::columnAt(x), row = CellModel::rowAt(y);
            if (column >= 0 && row >= 0) map[static_cast<std::size_t>(row * 13 + column)] = c;
        };
        for (const Seen& b : field)
            put(b.r.x + b.r.width / 2, b.r.y + b.r.height / 2, b.kind >= 0 && b.kind < 16 ? letters[b.kind] : '?');
        put(bx + kBall / 2, by + kBall / 2, 'o');
        std::fprintf(stderr, "[trace] f%lld nothing in reach, the ball showing frame %d:\n%s",
                     static_cast<long long>(h_.frame()), frame, map.c_str());
    }
    if (!winnable_) {
        idle_ = "no winning order of keys and locks is left (" + deadEnd_ + ")";
    } else {
        idle_ = "nothing worth meeting is in reach of the ball";
        if (!skullPaths_.empty()) idle_ += " past the skull balls";
    }
}

bool Autopilot::fromLaunch(const std::vector<Seen>& field, int frame) {
    const LevelDefinition* def = levels().find(static_cast<int>(test::run().Level) + 1);
    if (!def) return false;
    // the skull balls start again with the ball that comes back: their paths do not hold
    std::vector<std::vector<eng::Rect>> kept;
    kept.swap(skullPaths_);
    const std::vector<int> plan = plan_;
    const std::vector<Node> expect = expect_;
    const std::string idle = idle_;
    const Node launch{def->ball.x, def->ball.y, 3, -1, 0, 2, 0};
    bool on = planTiers(field, frame, launch);
    if (!on) {
        detours_ = true;
        on = planTiers(field, frame, launch);
        detours_ = false;
    }
    kept.swap(skullPaths_);
    plan_ = plan;
    expect_ = expect;
    idle_ = idle;
    return on;
}

bool Autopilot::planTiers(const std::vector<Seen>& field, int frame, const Node& start) {
    auto take = [this](const Path& p) {
        plan_ = p.moves;
        expect_ = p.expect;
        idle_.clear();
        return true;
    };
    setBodies(field, frame, Probe::None);
    search(start);
    const Found now = breakNow_;
    const Path nowPath = now.node >= 0 ? pathTo(now) : Path{};
    // with a way out, what breaks now comes first; when a ball is given, a switch does (its colour
    // stays with the ball that comes back, and opens more than one block)
    if (escape_required_ && now.node >= 0) return take(nowPath);
    // the switches met, nearest first
    std::vector<std::pair<int, int>> met;  // (node, frame)
    for (int f = 0; f < 8; ++f)
        if (const int node = switchTo_[static_cast<std::size_t>(f)].node; node >= 0) met.push_back({node, f});
    std::sort(met.begin(), met.end());
    struct Way {
        int frame;
        Path path;
        Node after;  // the ball just past the switch
    };
    std::vector<Way> ways;
    for (auto [node, f] : met) {
        const Found& sw = switchTo_[static_cast<std::size_t>(f)];
        ways.push_back({f, pathTo(sw), sw.after});
    }
    // where a lost ball comes back (the level's launch point), for a switch met at the cost of a ball
    std::vector<Node> from;
    auto reaches = [&](const Way& way, Probe probe) {
        from.assign(1, way.after);
        if (!escape_required_)
            if (const LevelDefinition* def = levels().find(static_cast<int>(test::run().Level) + 1))
                from.push_back({def->ball.x, def->ball.y, 3, -1, 0, 2, 0});
        setBodies(field, way.frame, probe);
        for (std::size_t i = 0; i < from.size(); ++i) {
            // the skull balls start again with the ball that comes back: their paths do not hold
            std::vector<std::vector<eng::Rect>> kept;
            if (i > 0) kept.swap(skullPaths_);
            search(from[i]);
            if (i > 0) kept.swap(skullPaths_);
            if (breakNow_.node >= 0) return true;
        }
        return false;
    };
    // a colour whose blocks the ball could reach from the switch once it shows it
    for (const Way& way : ways)
        if (way.frame != BallFrame::Red && reaches(way, Probe::Colour)) return take(way.path);
    // the red ball, when a key or lock it may use is in its reach from the red switch
    for (const Way& way : ways)
        if (way.frame == BallFrame::Red && reaches(way, Probe::Red)) return take(way.path);
    if (now.node >= 0) return take(nowPath);
    return false;
}

// ---- a level in a fresh game ----

void progressBefore(int n) {
    auto& so = ingame::so();
    const int done = std::min(3, (n - 1) / 2);  // booster unlocks taken on levels 2, 4, 6
    so.set_thelevel(n - 1);
    so.set_theworld(n <= 1 ? 1 : (n - 2) / 15 + 1);
    so.set_tutorialboostcheck(done);
    so.set_tutorialdone(done);
    so.set_boostertapped(done);
}

LevelPlay playInFreshGame(int n, AutopilotOptions options, int maxFrames) {
    LevelPlay run;
    GameHarness h({.collect = false});  // no draw list: nothing here looks at the picture
    if (!h.runUntilLoaded()) return run;
    progressBefore(n);
    h.clearMessages();
    h.send("level" + std::to_string(n));
    // the level-start panel, or (level 1 of a new player) the movement tutorial straight away
    run.opened = h.stepUntil([&] { return h.sent("levelobjective1") || h.sent("myfunction"); }, 30 * 12);
    if (!run.opened) {
        for (const Message& m : h.messages()) run.out.panels.push_back(m.id);  // what came instead
        run.out.reason = "the level did not open";
        return run;
    }
    Autopilot pilot(h, options);
    run.out = pilot.play(maxFrames);
    return run;
}

}  // namespace orv::test
