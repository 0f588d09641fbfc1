#pragma once
// Turns elapsed real time into whole loop steps for the window host: call advance() once per
// host frame with the real seconds since the last call and run that many Loop::step()s.
// After a stall (a debugger, a dragged window, a slow frame) at most maxSteps are run and
// the rest of the backlog is dropped, so the game never tries to catch up in a spiral.

namespace eng {

class FixedStepper {
public:
    explicit FixedStepper(int maxSteps = 4);

    // Steps to run now for elapsedSeconds of real time (negative or not finite counts as 0).
    int advance(double elapsedSeconds);
    // Time carried to the next call, in steps (0 up to but not including 1).
    double fraction() const;
    // Real seconds thrown away so far because of the cap.
    double droppedSeconds() const { return dropped_; }
    void reset() { acc_ = 0; }

private:
    int maxSteps_;
    double acc_ = 0;
    double dropped_ = 0;
};

}  // namespace eng
