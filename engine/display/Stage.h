#pragma once
// The root of the display tree: a logical stage of 800 x 480 points, stretched over the window
// (the aspect ratio is not kept). It turns pointer input into touch events and hands the whole
// tree to the renderer as a DrawList.

#include <vector>

#include "engine/display/DrawList.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/runtime/Input.h"

namespace eng {

inline constexpr double kStageWidth = 800.0;
inline constexpr double kStageHeight = 480.0;

class Stage : public Sprite {
public:
    explicit Stage(double width = kStageWidth, double height = kStageHeight);
    ~Stage() override;

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }

    // Clears the list and writes every visible object into it, in drawing order.
    void collect(DrawList& list) const;

    // A pointer change in stage points. Began hit-tests the tree (visible, touchable, last
    // child first; the stage itself when nothing else is hit); Moved and Ended go to the
    // touch's target. Hover (a mouse moving with no button down) is passed on only when
    // hover is enabled.
    void handlePointer(TouchPhase phase, double stageX, double stageY, int id = 0);
    // The same in window pixels, for a window of the given size.
    void handleWindowPointer(TouchPhase phase, double px, double py, int windowW, int windowH, int id = 0);
    Point windowToStage(double px, double py, int windowW, int windowH) const;
    // The window's size in pixels, for pointer events that come without one (the host sets it
    // on every resize; until then the window is taken as the stage's size).
    void setWindowSize(int w, int h);
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    // Takes the pointer events of the loop's input from now on (in window pixels).
    void attachInput(Input& input);
    void setHoverEnabled(bool on) { hover_ = on; }
    // Ends every touch that is down (sending "ended" to its target), e.g. when the app goes away.
    void endAllTouches();
    int numTouches() const { return static_cast<int>(touches_.size()); }

    DisplayObject* hitTest(Point local) override;

private:
    void dispatchTouch(const Touch& changed);
    double width_, height_;
    int windowW_, windowH_;
    std::vector<Touch> touches_;
    std::vector<Touch> touchScratch_;
    bool hover_ = false;
};

}  // namespace eng
