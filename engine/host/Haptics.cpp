/*
 * Keeps one haptic device for the whole process, opened by the first vibrate and held until
 * closeHaptics.
 */
#include "engine/host/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/runtime/Log.h"

namespace eng {

namespace {
SDL_Haptic* g_haptic = nullptr;
bool g_tried = false;

SDL_Haptic* open() {
    if (g_tried) return g_haptic;
    // Set before trying, so a failure is remembered too and later calls return null at once.
    g_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    if (SDL_NumHaptics() < 1) return nullptr;
    g_haptic = SDL_HapticOpen(0);
    if (g_haptic && SDL_HapticRumbleInit(g_haptic) != 0) {
        log::info("haptic device without rumble: {}", SDL_GetError());
        SDL_HapticClose(g_haptic);
        g_haptic = nullptr;
    }
    return g_haptic;
}
}  // namespace

bool vibrate(double seconds) {
    SDL_Haptic* h = open();
    if (!h) return false;
    // Limits the time to 0 to 5 seconds: 7 becomes 5000 ms.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0, 5.0) * 1000.0);
    return SDL_HapticRumblePlay(h, 0.75f, ms) == 0;
}

void closeHaptics() {
    if (g_haptic) SDL_HapticClose(g_haptic);
    g_haptic = nullptr;
    g_tried = false;
}

}  // namespace eng
