#include "engine/runtime/FixedStepper.h"

#include <cmath>

#include "engine/runtime/Loop.h"

namespace eng {

FixedStepper::FixedStepper(int maxSteps) : maxSteps_(maxSteps < 1 ? 1 : maxSteps) {}

int FixedStepper::advance(double elapsedSeconds) {
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds < 0) elapsedSeconds = 0;
    acc_ += elapsedSeconds;
    // A hair under a whole step counts as the step (real timers jitter around 1/30 s).
    const double steps = std::floor(acc_ / kFrameSeconds + 1e-6);
    if (steps <= 0) return 0;
    if (steps > maxSteps_) {
        dropped_ += acc_ - maxSteps_ * kFrameSeconds;
        acc_ = 0;
        return maxSteps_;
    }
    acc_ -= steps * kFrameSeconds;
    if (acc_ < 0) acc_ = 0;
    return static_cast<int>(steps);
}

double FixedStepper::fraction() const { return acc_ / kFrameSeconds; }

}  // namespace eng
