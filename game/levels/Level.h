#pragma once
// A level class: Levelone … Levelsixtyone, one object per level, created once by Game. It shows
// nothing until its level method `level<N>` places the level's blocks, which become its children.
// One class serves all 61 levels: each object is driven by its level's data (levels()).

#include <string>

#include "engine/display/Sprite.h"
#include "game/screens/PlayField.h"

namespace orv {

// "one" … "sixtyone" (1-99; empty outside).
std::string numberWord(int n);
// The class name of level n: "Level" + its number word ("Levelone", "Leveltwentyone").
std::string levelClassName(int n);
// The method of level n: "level<N>".
std::string levelMethodName(int n);

class Level : public eng::Sprite {
public:
    static constexpr int kLevels = 61;

    // Registers its method level<n> with the router under its class name. The first level made
    // reads the level data, so a broken file is reported at start-up.
    // Its blocks are placed on the play field `field`.
    Level(int number, PlayField& field);
    ~Level() override;

    int number() const { return number_; }
    const std::string& className() const { return className_; }
    PlayField& field() { return field_; }

    // level<N>: starts the level from its data (loadlevel). A level whose file is missing or
    // broken is not offered: logged, nothing changes.
    void start();
    // Sends "finish" (the finish timer calls it).
    void finish();

private:
    int number_;
    std::string className_;
    PlayField& field_;
};

}  // namespace orv
