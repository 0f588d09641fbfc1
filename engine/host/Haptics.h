#pragma once
// Device vibration through SDL's haptic devices (a game pad's rumble on a desktop).

namespace eng {

// Rumbles the first haptic device for `seconds`; false where there is none.
bool vibrate(double seconds);

// Closes the haptic device (at shutdown).
void closeHaptics();

}  // namespace eng
