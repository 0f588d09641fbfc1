#pragma once
// The 800 x 480 stage stretched over the whole window: each axis scales on its own, so the
// aspect ratio is not kept. Window pixels <-> stage points.

#include "engine/display/Geometry.h"

namespace eng {

struct StageStretch {
    double windowWidth = 800;
    double windowHeight = 480;
    double stageWidth = 800;
    double stageHeight = 480;

    // Window pixels per stage point on each axis (1 for a window of no size, e.g. minimised).
    double scaleX() const { return windowWidth > 0 && stageWidth > 0 ? windowWidth / stageWidth : 1.0; }
    double scaleY() const { return windowHeight > 0 && stageHeight > 0 ? windowHeight / stageHeight : 1.0; }

    Point toStage(double windowX, double windowY) const { return {windowX / scaleX(), windowY / scaleY()}; }
    Point toWindow(double stageX, double stageY) const { return {stageX * scaleX(), stageY * scaleY()}; }
};

}  // namespace eng
