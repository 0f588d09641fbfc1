#pragma once

#include <array>
#include <functional>
#include <string>

namespace orv {

class ingamemenuscreens {
public:
    struct Fields {
        double _booster1activated = 0;
        double _booster2activated = 0;
        double _booster3activated = 0;
        double _boostertapped = 0;
        double _boosteron = 0;

        // Set the texts of the booster count labels, booster N at N - 1: the in-play button's
        // `activatebooster1quantity` … and the level-start panel's `booster1quantity` ….
        std::array<std::function<void(const std::string&)>, 3> setActivateboosterquantityText;
        std::array<std::function<void(const std::string&)>, 3> setBoosterquantityText;
    };
    static Fields state;
};

inline ingamemenuscreens::Fields ingamemenuscreens::state;

}  // namespace orv
