/*
 * Turns pointer events into touch events for objects in the tree, and draws the tree into a list.
 * Window pixels are scaled to stage points, then handlePointer keeps one entry per pointer that is
 * down, with the target chosen when it began, and dispatchTouch sends the change to that target.
 * Listeners may call back into the stage, so touches are copied before each dispatch and iterators
 * are not used after one.
 */
#include "engine/display/Stage.h"

#include <algorithm>

#include "engine/display/RenderContext.h"

namespace eng {

Point Touch::getLocation(const DisplayObject* space) const {
    if (space == nullptr) return {globalX, globalY};
    return space->globalToLocal({globalX, globalY});
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    if (space == nullptr) return {previousGlobalX, previousGlobalY};
    return space->globalToLocal({previousGlobalX, previousGlobalY});
}

// The target filter also accepts touches on anything below it. dispatchTouch puts the changed
// touch first, so that one wins when several match. The pointer leads into the event's own list,
// so a listener must copy what it wants to keep.
const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (const Touch& t : touches_) {
        if (phase && t.phase != *phase) continue;
        if (id >= 0 && t.id != id) continue;
        const DisplayObject* tt = t.target();
        if (target != nullptr && (tt == nullptr || !target->isAncestorOf(tt))) continue;
        return &t;
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const Touch& t : touches_) {
        if (phase && t.phase != *phase) continue;
        const DisplayObject* tt = t.target();
        if (target != nullptr && (tt == nullptr || !target->isAncestorOf(tt))) continue;
        out.push_back(&t);
    }
    return out;
}

std::optional<Point> TouchEvent::getLocation(const DisplayObject* target, const DisplayObject* space) const {
    if (const Touch* t = getTouch(target)) return t->getLocation(space);
    return std::nullopt;
}

Stage::Stage(double width, double height)
    : width_(width), height_(height), windowW_(static_cast<int>(width)), windowH_(static_cast<int>(height)) {}

void Stage::setWindowSize(int w, int h) {
    if (w > 0 && h > 0) windowW_ = w, windowH_ = h;
}

void Stage::attachInput(Input& input) {
    auto ref = weakRef();
    input.setPointerSink([ref](const PointerEvent& e) {
        auto* stage = dynamic_cast<Stage*>(ref.get());
        if (stage == nullptr) return;  // the stage is gone: drop the event
        TouchPhase phase = TouchPhase::Hover;
        switch (e.phase) {
            case PointerPhase::Began: phase = TouchPhase::Began; break;
            case PointerPhase::Moved: phase = TouchPhase::Moved; break;
            case PointerPhase::Ended: phase = TouchPhase::Ended; break;
            case PointerPhase::Hover: phase = TouchPhase::Hover; break;
        }
        // The window size is read at each event, so a resize takes effect without attaching again.
        stage->handleWindowPointer(phase, e.windowX, e.windowY, stage->windowW_, stage->windowH_, e.id);
    });
}

Stage::~Stage() = default;

void Stage::collect(DrawList& list) const {
    RenderContext ctx(list, Rect{0, 0, kStageWidth, kStageHeight});  // what the renderers show
    // A hidden stage gives an empty list: the context has already cleared it and finishes it on
    // leaving.
    if (!hasVisibleArea()) return;
    render(ctx, transformationMatrix(), alpha());
    ctx.finish();
}

// The edges count as inside, so x = 800 still hits on an 800-point stage. Beyond them the result
// is null, and handlePointer then starts no touch.
DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (local.x < 0 || local.y < 0 || local.x > width_ || local.y > height_) return nullptr;
    DisplayObject* hit = Sprite::hitTest(local);
    return hit != nullptr ? hit : this;
}

// In a 1600 x 960 window, pixel (400, 240) becomes (200, 120) on the 800 x 480 stage. A window
// without size leaves the point as it is, avoiding a division by zero.
Point Stage::windowToStage(double px, double py, int windowW, int windowH) const {
    if (windowW <= 0 || windowH <= 0) return {px, py};
    return {px * width_ / windowW, py * height_ / windowH};
}

void Stage::handleWindowPointer(TouchPhase phase, double px, double py, int windowW, int windowH, int id) {
    const Point p = windowToStage(px, py, windowW, windowH);
    handlePointer(phase, p.x, p.y, id);
}

void Stage::handlePointer(TouchPhase phase, double sx, double sy, int id) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    switch (phase) {
        case TouchPhase::Began: {
            if (it != touches_.end()) {
                // The end of the last touch with this id never came: end it first.
                handlePointer(TouchPhase::Ended, it->globalX, it->globalY, id);
                // The nested call erased the entry, so the old iterator is dead. A listener may
                // also have begun this id again; that entry goes too, keeping ids unique.
                it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
                if (it != touches_.end()) touches_.erase(it);
            }
            Touch t;
            t.id = id;
            t.phase = TouchPhase::Began;
            t.globalX = t.previousGlobalX = sx;
            t.globalY = t.previousGlobalY = sy;
            DisplayObject* target = hitTest(globalToLocal({sx, sy}));
            // Nothing is stored, so a later Ended for this id is ignored and a Moved counts as
            // hover at most.
            if (target == nullptr) return;  // off the stage
            t.targetRef = target->weakRef();
            touches_.push_back(t);
            dispatchTouch(t);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            if (it == touches_.end()) {
                if (hover_) handlePointer(TouchPhase::Hover, sx, sy, id);
                return;
            }
            it->previousGlobalX = it->globalX;
            it->previousGlobalY = it->globalY;
            it->globalX = sx;
            it->globalY = sy;
            it->phase = phase;
            // A copy, because a listener may add or end touches and so move or erase the stored
            // entry.
            const Touch t = *it;
            dispatchTouch(t);
            break;
        }
        case TouchPhase::Ended: {
            if (it == touches_.end()) return;
            Touch t = *it;
            // Erased before the dispatch, so a listener that calls endAllTouches does not end this
            // touch twice.
            touches_.erase(it);
            t.previousGlobalX = t.globalX;
            t.previousGlobalY = t.globalY;
            t.globalX = sx;
            t.globalY = sy;
            t.phase = TouchPhase::Ended;
            dispatchTouch(t);
            break;
        }
        case TouchPhase::Hover: {
            // Hover touches are not stored: each one is hit-tested afresh, and its previous
            // position equals the current one.
            if (!hover_ || it != touches_.end()) return;
            Touch t;
            t.id = id;
            t.phase = TouchPhase::Hover;
            t.globalX = t.previousGlobalX = sx;
            t.globalY = t.previousGlobalY = sy;
            DisplayObject* target = hitTest(globalToLocal({sx, sy}));
            if (target == nullptr) return;
            t.targetRef = target->weakRef();
            dispatchTouch(t);
            break;
        }
    }
}

void Stage::dispatchTouch(const Touch& changed) {
    DisplayObject* target = changed.target();
    // A target destroyed or taken off this stage since the touch began hears no more of it.
    if (target == nullptr || target->stage() != this) return;
    // While the event is out, the member is left empty, so a nested dispatch from a listener
    // builds its own list and does not disturb this one.
    std::vector<Touch> all = std::move(touchScratch_);  // reused: no allocation per touch
    all.push_back(changed);
    for (const Touch& t : touches_) {
        if (t.id == changed.id) continue;
        Touch other = t;
        other.phase = TouchPhase::Stationary;
        all.push_back(other);
    }
    TouchEvent e(std::move(all));
    target->dispatchEvent(e);
    touchScratch_ = e.takeTouches();
    touchScratch_.clear();
}

void Stage::endAllTouches() {
    while (!touches_.empty()) {
        // The front is read anew each round, as every call erases its entry. The values are passed
        // by copy, so erasing what t refers to does no harm.
        const Touch& t = touches_.front();
        handlePointer(TouchPhase::Ended, t.globalX, t.globalY, t.id);
    }
}

}  // namespace eng
