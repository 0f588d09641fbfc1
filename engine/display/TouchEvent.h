#pragma once
// Touches: one finger (or the mouse) from the moment it goes down until it is lifted. A touch
// keeps the object it began on as its target until it ends; every change of a touch sends a
// bubbling "touch" event to that target.

#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace eng {

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

class Touch {
public:
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    double globalX = 0, globalY = 0;                  // stage points
    double previousGlobalX = 0, previousGlobalY = 0;  // before this change
    ObjectRef<DisplayObject> targetRef;

    DisplayObject* target() const { return targetRef.get(); }
    // The position in the space of an object (null: the stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
};

class TouchEvent : public Event {
public:
    explicit TouchEvent(std::vector<Touch> touches) : Event(EventType::Touch, true), touches_(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return touches_; }
    // Hands the list back (for the stage to reuse its room).
    std::vector<Touch> takeTouches() { return std::move(touches_); }
    // The first touch whose target is `target` or lies inside it (any target when null), in
    // the given phase if one is given, with the given id if one is given (>= 0).
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                          int id = -1) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    // Where the first touch on `target` is, in the space of `space` (null: the stage).
    std::optional<Point> getLocation(const DisplayObject* target, const DisplayObject* space = nullptr) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<Touch> touches_;
};

}  // namespace eng
