/*
 * Keeps one program-wide set of numbers, every one of them zero at start, in a static member that
 * any source file including the header reads and writes directly.
 */
#pragma once

#include <array>

namespace orv {

class InGame {
public:
    struct Fields {
        double _stargate1 = 0;
        double _stargate2 = 0;
        double _stargate3 = 0;
        double _Rainbow = 0;
        double _Pop = 0;
        double _Diamonds = 0;
        double _KeySuccess = 0;
        double _threeX3 = 0;
        double _AccessGranted1 = 0;
        double _Gravity = 0;
        double _Marksman1 = 0;
        double _Marksman2 = 0;
        double _Marksman3 = 0;
        double _Marksman4 = 0;
        double _Marksman1ball = 0;
        double _Marksman2ball = 0;
        double _Marksman3ball = 0;
        double _Marksman4ball = 0;
        double _Kaboom = 0;
        double _Kaboomball = 0;
        std::array<double, 4> _worldcomplete{};  // world N at N - 1
    };
    static Fields state;
};

// An inline variable may be defined in a header: several source files can include it and still
// share one object, with no duplicate definition at link.
inline InGame::Fields InGame::state;

}  // namespace orv
