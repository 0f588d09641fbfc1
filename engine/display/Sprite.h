#pragma once
// A container: its children are drawn in order (the last on top) and hit-tested last first.
// Adding a child that already has a parent moves it. The container does not own its children
// (see DisplayObject.h) unless it adopted them.

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace eng {

class Sprite : public DisplayObject {
public:
    Sprite() = default;
    ~Sprite() override;

    DisplayObject* addChild(DisplayObject* child);
    // index 0 is the bottom; an index past the end is clamped to the end.
    DisplayObject* addChildAt(DisplayObject* child, int index);
    // Adds and keeps ownership: the child is destroyed with this container.
    template <class T>
    T* adopt(std::unique_ptr<T> child) {
        T* raw = child.get();
        owned_.push_back(std::move(child));
        addChild(raw);
        return raw;
    }
    void removeChild(DisplayObject* child);
    DisplayObject* removeChildAt(int index);
    // Removes the children from begin to end (inclusive; -1: the last).
    void removeChildren(int begin = 0, int end = -1);
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    int numChildren() const { return static_cast<int>(children_.size()); }
    // True for the container itself and anything below it.
    bool contains(const DisplayObject* obj) const { return isAncestorOf(obj); }
    const std::vector<DisplayObject*>& children() const { return children_; }

    // Children are drawn and touched only inside this rectangle (in this container's space).
    const std::optional<Rect>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rect> r) { clipRect_ = r; }

    DisplayObject* hitTest(Point local) override;
    void render(RenderContext& ctx, const Matrix& toStage, double alpha) const override;
    Rect boundsAfter(const Matrix& m) const override;

private:
    friend class DisplayObject;
    void detachAt(std::size_t index);
    std::vector<DisplayObject*> children_;
    std::vector<std::unique_ptr<DisplayObject>> owned_;
    std::optional<Rect> clipRect_;
};

}  // namespace eng
