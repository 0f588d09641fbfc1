#pragma once
// SDL key codes -> the game's key codes (Flash-style: arrows 37-40, letters 65-90 ...).

namespace eng {

// The game's code for an SDL_Keycode; 0 for keys the game has no code for.
int gameKeyCode(int sdlKeycode);

}  // namespace eng
