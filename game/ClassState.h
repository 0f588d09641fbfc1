#pragma once

namespace orv {

// Puts the class-level fields of every screen class back to their initial values.
void resetClassState();

}  // namespace orv
