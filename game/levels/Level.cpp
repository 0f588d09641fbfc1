/*
 * Turns a level number into the class and method names the router knows it by, and runs that level
 * when the router calls back. The number then picks the definition that is handed to loadlevel,
 * while the end of a level goes out as a navigation event.
 */
#include "game/levels/Level.h"

#include "engine/runtime/Log.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/levels/LevelScript.h"

namespace orv {

std::string numberWord(int n) {
    static const char* const ones[] = {"",         "one",     "two",     "three",     "four",     "five",    "six",
                                       "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                                       "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 1 || n > 99) return {};
    if (n < 20) return ones[n];
    // 42 gives tens[4] + ones[2], "fortytwo"; for 40 the empty ones[0] adds nothing.
    return std::string(tens[n / 10]) + ones[n % 10];
}

std::string levelClassName(int n) { return "Level" + numberWord(n); }

std::string levelMethodName(int n) { return "level" + std::to_string(n); }

Level::Level(int number, PlayField& field) : number_(number), className_(levelClassName(number)), field_(field) {
    setName(className_);
    // The callback holds a bare `this`, so the level must outlive any call the router makes
    // through it.
    router().registerMethod(className_, levelMethodName(number_), [this] { start(); });
    if (number_ == 1) levels();
}

Level::~Level() = default;

void Level::start() {
    const LevelDefinition* def = levels().find(number_);
    if (!def) {
        eng::log::error("{}.{}: level {} is not offered (its file is missing or broken)", className_,
                        levelMethodName(number_), number_);
        return;
    }
    loadlevel(*def, *this);
}

// The event bubbles from this object, so the level must still be in Game's display tree here.
void Level::finish() { navigate(this, "finish"); }

}  // namespace orv
