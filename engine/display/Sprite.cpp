/*
 * Keeps an ordered list of children and carries events, hit tests, drawing and bounds down through
 * it. Adding and removing change the list and the child's parent link first and send events
 * afterwards, so listeners see the tree as it now stands. Those listeners may destroy or move
 * objects, which is why children are followed through weak references across a dispatch.
 */
#include "engine/display/Sprite.h"

#include <algorithm>

#include "engine/display/RenderContext.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Log.h"

namespace eng {

namespace {
void collectSubtree(DisplayObject* obj, std::vector<ObjectRef<DisplayObject>>& out) {
    out.push_back(obj->weakRef());
    if (auto* s = dynamic_cast<Sprite*>(obj))
        for (DisplayObject* c : s->children()) collectSubtree(c, out);
}

// Sends "addedToStage" / "removedFromStage" to every object of a subtree, parents first. The
// list is fixed before the first listener runs; each object is told only while the news still
// holds for it.
void broadcastStage(DisplayObject* top, bool added) {
    std::vector<ObjectRef<DisplayObject>> all;
    collectSubtree(top, all);
    for (auto& ref : all) {
        DisplayObject* o = ref.get();
        // An earlier listener may have destroyed this object or moved it on or off a stage, and
        // then the news no longer applies.
        if (o == nullptr || (o->stage() != nullptr) != added) continue;
        if (added) {
            o->onAddedToStage();
            if ((o = ref.get()) == nullptr) continue;
            o->dispatchEventWith(EventType::AddedToStage);
        } else {
            o->onRemovedFromStage();
            if ((o = ref.get()) == nullptr) continue;
            o->dispatchEventWith(EventType::RemovedFromStage);
        }
    }
}
}  // namespace

Sprite::~Sprite() {
    owned_.clear();  // adopted children leave the list themselves
    // Children still listed here are not owned and live on, so their link to this container must
    // not outlast it.
    for (DisplayObject* c : children_) c->parent_ = nullptr;
    children_.clear();
}

DisplayObject* Sprite::addChild(DisplayObject* child) { return addChildAt(child, numChildren()); }

DisplayObject* Sprite::addChildAt(DisplayObject* child, int index) {
    if (child == nullptr) {
        log::error("addChild: no object given (container '{}')", name());
        return nullptr;
    }
    // A cycle would make the recursive walks over the tree endless. isAncestorOf counts the object
    // itself, so adding a container to itself ends here too.
    if (child->isAncestorOf(this)) {
        log::error("addChild: '{}' cannot be placed inside itself", child->name());
        return child;
    }
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    if (child->parent_ != nullptr) {
        auto ref = child->weakRef();
        child->removeFromParent();
        if (!ref) return nullptr;  // a listener destroyed it
    }
    // Counted only now, since moving the child and its listeners may have changed the list. With 3
    // children, index 9 becomes 3 and -1 becomes 0.
    const int n = numChildren();
    index = std::clamp(index, 0, n);
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    auto ref = child->weakRef();
    child->dispatchEventWith(EventType::Added, true);
    if (ref && stage() != nullptr && child->parent_ == this) broadcastStage(child, true);
    return ref.get();
}

void Sprite::removeChild(DisplayObject* child) {
    const int i = getChildIndex(child);
    if (i >= 0) removeChildAt(i);
}

DisplayObject* Sprite::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObject* child = children_[static_cast<std::size_t>(index)];
    // Noted before the Removed listeners run: they could take this container off the stage too,
    // and the child's subtree must still hear that it left.
    const bool wasOnStage = stage() != nullptr;
    detachAt(static_cast<std::size_t>(index));
    auto ref = child->weakRef();
    child->dispatchEventWith(EventType::Removed, true);
    if (ref && wasOnStage) broadcastStage(child, false);
    return ref.get();
}

void Sprite::detachAt(std::size_t index) {
    DisplayObject* child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
}

// The range is turned into weak references before the first removal, because each removal shifts
// the later indexes and its listeners may destroy or move siblings. With 5 children,
// removeChildren(1) takes indexes 1 to 4.
void Sprite::removeChildren(int begin, int end) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    std::vector<ObjectRef<DisplayObject>> doomed;
    for (int i = std::max(0, begin); i <= end; ++i) doomed.push_back(children_[static_cast<std::size_t>(i)]->weakRef());
    for (auto& ref : doomed)
        if (DisplayObject* c = ref.get(); c != nullptr && c->parent_ == this) removeChild(c);
}

DisplayObject* Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayObject* Sprite::getChildByName(const std::string& n) const {
    for (DisplayObject* c : children_)
        if (c->name() == n) return c;
    return nullptr;
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    const auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) return;
    children_.erase(children_.begin() + old);
    // The index counts places in the list without the child: in A, B, C, moving A to 2 gives B, C,
    // A. Adding A again with addChild passes 3, which is clamped to 2, the top.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
}

void Sprite::swapChildren(DisplayObject* a, DisplayObject* b) {
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
}

// The container itself is not a target: a point that hits no child gives null, so the caller can
// try the sibling below.
DisplayObject* Sprite::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (clipRect_ && !clipRect_->contains(local)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = *it;
        const Matrix m = c->transformationMatrix();
        if (!m.invertible()) continue;  // scaled to nothing: nothing to touch
        if (DisplayObject* hit = c->hitTest(m.inverted().apply(local))) return hit;
    }
    return nullptr;
}

// alpha already includes this container's own; a child at 0.5 in a container at 0.5 is drawn at
// 0.25. The clip is popped even when nothing was drawn, to match the push.
void Sprite::render(RenderContext& ctx, const Matrix& toStage, double alpha) const {
    if (clipRect_) ctx.pushClip(toStage.applyBounds(*clipRect_));
    if (!ctx.clippedAway()) {
        for (const DisplayObject* c : children_) {
            if (!c->hasVisibleArea()) continue;
            c->render(ctx, c->transformationMatrix().then(toStage), alpha * c->alpha());
        }
    }
    if (clipRect_) ctx.popClip();
}

Rect Sprite::boundsAfter(const Matrix& m) const {
    Rect r;
    if (children_.empty()) {
        const Point p = m.apply(0, 0);
        r = {p.x, p.y, 0, 0};
    } else {
        bool first = true;
        for (const DisplayObject* c : children_) {
            const Rect b = c->boundsAfter(c->transformationMatrix().then(m));
            // The first child sets the rectangle; a union with the initial one could pull in a
            // corner no child covers. Spans 10 to 20 and 30 to 50 in x give x 10 and width 40.
            if (first) {
                r = b;
                first = false;
                continue;
            }
            const double l = std::min(r.x, b.x), t = std::min(r.y, b.y);
            const double rr = std::max(r.right(), b.right()), bb = std::max(r.bottom(), b.bottom());
            r = {l, t, rr - l, bb - t};
        }
    }
    if (clipRect_) {
        const Rect c = m.applyBounds(*clipRect_);
        r = r.intersection(c);
    }
    return r;
}

}  // namespace eng
