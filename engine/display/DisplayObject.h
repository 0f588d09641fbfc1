#pragma once
// The base of everything in the display tree.
//
// Ownership: a display object is owned by whoever created it (a std::unique_ptr or
// std::shared_ptr in the game's own fields, or a plain member); the tree only points at it.
// So a screen can keep its buttons and images in fields and move them between parents freely.
// Destroying an object takes it out of its parent and detaches its children (their parent
// becomes null; they stay alive with their owners). This happens quietly: no "removed" or
// "removedFromStage" event is sent during a destruction. A container may also adopt children
// (Sprite::adopt), which it then owns and destroys with itself.
// Code that must survive an object's destruction holds an ObjectRef (weakRef()), which turns
// null when the object dies; the stage keeps touch targets that way.
//
// Coordinates are stage points, y down; rotation is in radians, clockwise on screen.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Event.h"
#include "engine/display/Geometry.h"
#include "engine/tween/Tweenable.h"

namespace eng {

class Sprite;
class Stage;
class RenderContext;

class DisplayObject : public EventDispatcher, public Tweenable {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double px, double py) { x_ = px, y_ = py; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    void setPivotX(double v) { pivotX_ = v; }
    void setPivotY(double v) { pivotY_ = v; }
    void setPivot(double px, double py) { pivotX_ = px, pivotY_ = py; }
    // Puts the pivot on the centre (or an edge) of the object's own bounds.
    void alignPivot(HAlign h = HAlign::Center, VAlign v = VAlign::Center);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    virtual void setScaleX(double v) { scaleX_ = v; }
    virtual void setScaleY(double v) { scaleY_ = v; }
    // Both scales at once; reads scaleX.
    double scale() const { return scaleX_; }
    void setScale(double v) { setScaleX(v), setScaleY(v); }
    // Radians, kept within -pi..pi.
    double rotation() const { return rotation_; }
    void setRotation(double radians);
    // 0..1 (values outside are clamped).
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // An untouchable object hides itself and its whole subtree from touches.
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }
    // Tint 0xRRGGBB that images, quads and text multiply their colours with (white: none).
    // Containers do not pass it on.
    std::uint32_t color() const { return color_; }
    virtual void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFFu; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Size of the bounds in the parent's space. Setting one sets the scale from the object's
    // bounds (an object with no extent keeps scale 1 on that axis). Text fields override this:
    // their size is their box.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    Sprite* parent() const { return parent_; }
    // The stage this object is on, or null.
    Stage* stage() const;
    // The topmost ancestor (this object when it has no parent).
    const DisplayObject* root() const;
    void removeFromParent();
    bool isAncestorOf(const DisplayObject* other) const;  // true for other == this too

    // The object's own transform into its parent's space (pivot, scale, rotation, position).
    Matrix transformationMatrix() const;
    // From this object's space into target's space; target null: the root's space (the stage).
    Matrix transformationTo(const DisplayObject* target) const;
    // Bounds in target's space (null: the root's space, the stage when on stage).
    Rect getBounds(const DisplayObject* target) const;
    Rect boundsInParent() const;
    Rect boundsInStage() const { return getBounds(nullptr); }
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The deepest visible, touchable object under a point given in this object's space.
    virtual DisplayObject* hitTest(Point local);

    ObjectRef<DisplayObject> weakRef() { return {this, lifeToken()}; }

    // Tween access to the numeric properties.
    double tweenGet(Prop p) const override;
    void tweenSet(Prop p, double v) override;

    // Called when this object joins or leaves a tree that hangs from a stage, just before the
    // "addedToStage" / "removedFromStage" event of the same object.
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}

    // Writes this object's quads (this object only; containers walk their children).
    virtual void render(RenderContext& ctx, const Matrix& toStage, double alpha) const;
    // Whether anything of it can be seen: visible, alpha > 0, both scales non-zero.
    bool hasVisibleArea() const { return visible_ && alpha_ > 0.0 && scaleX_ != 0.0 && scaleY_ != 0.0; }
    // Bounds of this object's content after the transform m (its own space -> target space).
    virtual Rect boundsAfter(const Matrix& m) const;

protected:
    EventDispatcher* bubbleParent() const override;
    // The object's own content rectangle in its space, or none (an empty container).
    virtual std::optional<Rect> localRect() const { return std::nullopt; }

private:
    friend class Sprite;
    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true, touchable_ = true;
    std::uint32_t color_ = 0xFFFFFF;
    std::string name_;
    Sprite* parent_ = nullptr;
};

}  // namespace eng
