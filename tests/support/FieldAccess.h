#pragma once
// The tests' way to the play field's pieces of play: they build them by hand on a bare field and
// read them after a step. Game code reaches them through the play field's named steps only.

#include "game/screens/FieldPieces.h"
#include "game/screens/InGame.h"

namespace orv::test {

struct FieldAccess {
    static FieldPieces& pieces(InGame& field) { return field.pieces_; }
};

// The pieces of the live play field; with none alive, an empty set that stays empty.
inline FieldPieces& pieces() {
    if (InGame* f = InGame::live()) return FieldAccess::pieces(*f);
    static FieldPieces none;
    none = {};
    return none;
}

}  // namespace orv::test
