#pragma once
// The tests' way to the screens' private pieces: they build them by hand on a bare screen and
// read them after a step. Game code reaches them through the owners' named steps only.

#include <stdexcept>

#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/FieldObjects.h"
#include "game/screens/play/InGame.h"

namespace orv::test {

struct FieldAccess {
    static FieldObjects& pieces(InGame& field) { return field.pieces_; }
    static InGame::Hud& hud(InGame& field) { return field.hud_; }
};

struct OverlayAccess {
    static ingamemenuscreens::Parts& parts(ingamemenuscreens& overlay) { return overlay.parts_; }
};

// The live play field and its run; a test that reaches for them with none alive fails there.
inline InGame& field() {
    if (InGame* f = InGame::live()) return *f;
    throw std::logic_error("no play field is alive");
}
inline Run& run() { return field().run(); }
// The close button the live play field was handed, and its button (null until on the stage).
inline CloseButton& closer() { return field().closeButton(); }
inline eng::Button* closeButton() { return closer().button(); }

// The pieces of play of the live play field; with none alive, an empty set that stays empty.
inline FieldObjects& pieces() {
    if (InGame* f = InGame::live()) return FieldAccess::pieces(*f);
    static FieldObjects none;
    none = {};
    return none;
}

// The border bars and HUD pieces of the live play field; with none alive, an empty set.
inline InGame::Hud& hud() {
    if (InGame* f = InGame::live()) return FieldAccess::hud(*f);
    static InGame::Hud none;
    none = {};
    return none;
}

// The own pieces of the live overlay; with none alive, an empty set that stays empty.
inline ingamemenuscreens::Parts& overlayParts() {
    if (ingamemenuscreens* o = ingamemenuscreens::live()) return OverlayAccess::parts(*o);
    static ingamemenuscreens::Parts none;
    none = {};
    return none;
}

}  // namespace orv::test
