/*
 * Keeps one shared record of menu and progress values, reachable without a menu object; its
 * numbers start at 0 apart from _theworld, and its two strings start absent.
 */
#pragma once

#include <array>
#include <optional>
#include <string>

namespace orv {

class mainMenu {
public:
    struct Fields {
        double _thelevel = 0;
        int _tutorialboostcheck = 0;
        std::optional<std::string> _alias;
        std::optional<std::string> _GameID;
        double _Deathblocktut = 0;
        double _Speciallockblocktut = 0;
        int _tutorialboostcheck1 = 0;
        double _tutorialdone = 0;
        double _lockppop = 0;
        double _keyppop = 0;
        double _diamondppop = 0;
        double _ppop = 0;
        double _bouncetime = 0;
        std::array<double, 75> _levelstarsnum{};  // level N at N - 1
        double _theworld = 1;
        // Covers levels 1 to 60 only, fewer than the star array above.
        std::array<double, 60> _levelscore{};     // level N at N - 1
        std::array<double, 15> _WWorldscore{};    // world N at N - 1
    };
    static Fields state;
};

// Inline lets several source files include this header and share one object.
inline mainMenu::Fields mainMenu::state;

}  // namespace orv
