/*
 * Holds the geometry that display objects share: it builds each object's matrix, chains matrices
 * along parent_ and derives bounds, sizes and point conversions from them. Nothing is cached, so a
 * changed position, scale or parent shows in the next query, at the cost of a walk up the tree.
 * Bounds queries end in boundsAfter(), which asks the virtual localRect() for the content. Tweens
 * read and write the same values by property, writing through the setters so that their limits and
 * overrides apply.
 */
#include "engine/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace eng {

DisplayObject::~DisplayObject() {
    if (parent_ != nullptr) {
        auto& kids = parent_->children_;
        // Erased straight from the parent's list rather than through removeChild(), so the parent
        // keeps no dangling pointer.
        std::erase(kids, this);
        parent_ = nullptr;
    }
}

void DisplayObject::setRotation(double radians) {
    if (!std::isfinite(radians)) return;
    constexpr double pi = std::numbers::pi;
    // fmod leaves a value strictly between -2pi and 2pi, so one correction by a full turn is
    // enough: 3pi/2 becomes -pi/2. NaN and infinity were turned away above and leave the old
    // angle.
    double r = std::fmod(radians, 2 * pi);
    if (r < -pi) r += 2 * pi;
    if (r > pi) r -= 2 * pi;
    rotation_ = r;
}

void DisplayObject::setAlpha(double v) {
    // NaN would fail both comparisons below and be stored as it is.
    if (std::isnan(v)) return;
    alpha_ = v < 0 ? 0 : (v > 1 ? 1 : v);
}

void DisplayObject::alignPivot(HAlign h, VAlign v) {
    // Measured in the object's own space, so its position, scale and rotation play no part. Moving
    // the pivot leaves x_ and y_ alone, so the picture can shift on screen.
    const Rect b = getBounds(this);
    pivotX_ = h == HAlign::Left ? b.x : (h == HAlign::Center ? b.x + b.width / 2 : b.right());
    pivotY_ = v == VAlign::Top ? b.y : (v == VAlign::Center ? b.y + b.height / 2 : b.bottom());
}

double DisplayObject::width() const { return boundsInParent().width; }
double DisplayObject::height() const { return boundsInParent().height; }

void DisplayObject::setWidth(double w) {
    // The scale goes back to 1 first so that width() gives the unscaled size: unrotated content 50
    // wide asked to be 100 gets scale 2. If the size is zero or w is not finite, the scale stays
    // at 1.
    setScaleX(1.0);
    const double actual = width();
    if (actual != 0.0 && std::isfinite(w)) setScaleX(w / actual);
}

void DisplayObject::setHeight(double h) {
    setScaleY(1.0);
    const double actual = height();
    if (actual != 0.0 && std::isfinite(h)) setScaleY(h / actual);
}

Stage* DisplayObject::stage() const {
    const DisplayObject* r = root();
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(r));
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

void DisplayObject::removeFromParent() {
    if (parent_ != nullptr) parent_->removeChild(this);
}

bool DisplayObject::isAncestorOf(const DisplayObject* other) const {
    for (const DisplayObject* o = other; o != nullptr; o = o->parent_)
        if (o == this) return true;
    return false;
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    if (rotation_ == 0.0) {
        m.a = scaleX_;
        m.d = scaleY_;
        m.b = m.c = 0;
    } else {
        const double cs = std::cos(rotation_), sn = std::sin(rotation_);
        m.a = scaleX_ * cs;
        m.b = scaleX_ * sn;
        m.c = -scaleY_ * sn;
        m.d = scaleY_ * cs;
    }
    // Chosen so that the pivot lands on (x_, y_): with pivot (50, 20), scale 2 and position (100,
    // 100) the offset is (0, 60), and the pivot maps to (2*50 + 0, 2*20 + 60) = (100, 100).
    m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
    m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
    return m;
}

Matrix DisplayObject::transformationTo(const DisplayObject* target) const {
    if (target == this) return Matrix{};
    if (target == parent_ && parent_ != nullptr) return transformationMatrix();
    Matrix toRoot;
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        // Tested before the object's own matrix is added, so an ancestor's space leaves out that
        // ancestor's transform. With a null target the loop runs to the end and takes in the
        // root's matrix too.
        if (o == target) return toRoot;
        toRoot = toRoot.then(o->transformationMatrix());
    }
    if (target == nullptr) return toRoot;
    // The target is no ancestor, so the path goes up to the root and back down through the
    // inverse. Both objects need the same root for the result to mean anything.
    return toRoot.then(target->transformationTo(nullptr).inverted());
}

Rect DisplayObject::boundsAfter(const Matrix& m) const {
    if (auto r = localRect()) return m.applyBounds(*r);
    // Without content the bounds are a zero-sized rectangle at the transformed origin, which is
    // why setWidth() and setHeight() check for zero.
    const Point p = m.apply(0, 0);
    return {p.x, p.y, 0, 0};
}

Rect DisplayObject::getBounds(const DisplayObject* target) const { return boundsAfter(transformationTo(target)); }

Rect DisplayObject::boundsInParent() const { return boundsAfter(transformationMatrix()); }

Point DisplayObject::localToGlobal(Point local) const { return transformationTo(nullptr).apply(local); }

Point DisplayObject::globalToLocal(Point global) const { return transformationTo(nullptr).inverted().apply(global); }

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_) return nullptr;
    if (auto r = localRect(); r && r->contains(local)) return this;
    return nullptr;
}

void DisplayObject::render(RenderContext&, const Matrix&, double) const {}

double DisplayObject::tweenGet(Prop p) const {
    switch (p) {
        case Prop::X: return x_;
        case Prop::Y: return y_;
        case Prop::PivotX: return pivotX_;
        case Prop::PivotY: return pivotY_;
        case Prop::ScaleX: return scaleX_;
        case Prop::ScaleY: return scaleY_;
        // One number stands for both axes, so a Scale tween starts from the x scale and its first
        // write makes y equal to it.
        case Prop::Scale: return scaleX_;
        case Prop::Width: return width();
        case Prop::Height: return height();
        case Prop::Rotation: return rotation_;
        case Prop::Alpha: return alpha_;
        default: return 0.0;
    }
}

void DisplayObject::tweenSet(Prop p, double v) {
    switch (p) {
        case Prop::X: setX(v); break;
        case Prop::Y: setY(v); break;
        case Prop::PivotX: setPivotX(v); break;
        case Prop::PivotY: setPivotY(v); break;
        case Prop::ScaleX: setScaleX(v); break;
        case Prop::ScaleY: setScaleY(v); break;
        case Prop::Scale: setScale(v); break;
        case Prop::Width: setWidth(v); break;
        case Prop::Height: setHeight(v); break;
        case Prop::Rotation: setRotation(v); break;
        case Prop::Alpha: setAlpha(v); break;
        default: break;
    }
}

}  // namespace eng
