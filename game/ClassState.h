#pragma once
// The class-level fields of the screen classes (each class's `static Fields state`) are put back
// to their initial values when a run starts, so one process can run the game many times. A class
// registers its own reset where it defines its state:
//
//   inline mainMenu::Fields mainMenu::state;
//   inline const ClassStateReset kMainMenuStateReset{[] { mainMenu::state = {}; }};

namespace orv {

struct ClassStateReset {
    // Adds `reset` to the resets resetClassState runs (in the order the classes registered).
    explicit ClassStateReset(void (*reset)());
};

// Puts the class-level fields of every registered class back to their initial values.
void resetClassState();

}  // namespace orv
