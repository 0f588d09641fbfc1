#pragma once
// The steering layer: a transparent touch area over the whole stage. A finger held on the
// right half moves the ball right by the run's mainSpeed each frame, on the left half left
// (the other way round while the control switch is on); the top band of the HUD does nothing.
// Game creates it at the loading stage "addothers5", hidden.

#include <limits>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "game/screens/PlayField.h"

namespace orv {

class touch : public eng::Sprite {
public:
    static constexpr double kTopBand = 91.4;

    // Steers the ball of `field`.
    explicit touch(PlayField& field);
    ~touch() override;

    void removetings();
    void addtings();
    void initialize();
    void disposeTemporarily();
    void removebuttonhold();
    void removeispressed();
    void addispressed();

    // Where the touch now steering began (stage points).
    double touchX = std::numeric_limits<double>::quiet_NaN();
    double touchY = std::numeric_limits<double>::quiet_NaN();

    bool listening() const;
    bool steering() const;

private:
    PlayField& field_;
    void build();
    void isPressed(eng::TouchEvent& e);
    void onButtonHold();
    std::unique_ptr<eng::Image> area_;
};

}  // namespace orv
