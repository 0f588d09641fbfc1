/*
 * Sorts SDL events into calls on the loop's Input and into flags read between frames. pumpAll
 * empties SDL's queue through handle, which pushes keys, pointers and activation changes at once,
 * while size, redraw, device reset and quit wait until asked for. The list of held pointers ties
 * presses to what follows: a press adds an entry, a release counts only while that entry is there,
 * and going inactive ends and removes them all.
 */
#include "engine/host/EventPump.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/host/KeyCodes.h"
#include "engine/runtime/Input.h"

namespace eng {

EventPump::EventPump(Input& input, int windowWidth, int windowHeight)
    : input_(input), winW_(windowWidth), winH_(windowHeight) {}

void EventPump::setWindowSize(int w, int h) {
    // SDL can report one resize as both SIZE_CHANGED and RESIZED; the second brings the same size
    // and stops here, without a second redraw.
    if (w == winW_ && h == winH_) return;
    winW_ = w;
    winH_ = h;
    redraw_ = true;
}

// Reads and clears in one step, so several causes between two calls give a single redraw.
bool EventPump::takeRedraw() { return std::exchange(redraw_, false); }
bool EventPump::takeDeviceReset() { return std::exchange(deviceReset_, false); }

void EventPump::pumpAll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void EventPump::activate() {
    if (active_) return;
    active_ = true;
    input_.pushActivate();
}

void EventPump::deactivate() {
    // Losing focus and then entering the background both lead here; only the first pushes
    // anything.
    if (!active_) return;
    active_ = false;
    // A button or finger held while the app goes away never sees its release: end it here.
    for (const Down& d : down_) input_.pushPointer(PointerPhase::Ended, d.x, d.y, d.id);
    // With the list empty, a release that still arrives later finds no entry and is not pushed a
    // second time. The Ended events go in ahead of the deactivation.
    down_.clear();
    input_.pushDeactivate();
}

// The pointer returned leads into down_, so it holds only until the next push_back or erase.
EventPump::Down* EventPump::findMouse() {
    auto it = std::find_if(down_.begin(), down_.end(), [](const Down& d) { return d.mouse; });
    return it == down_.end() ? nullptr : &*it;
}

EventPump::Down* EventPump::findFinger(std::int64_t finger) {
    auto it = std::find_if(down_.begin(), down_.end(), [&](const Down& d) { return !d.mouse && d.finger == finger; });
    return it == down_.end() ? nullptr : &*it;
}

// Gives the lowest id from 1 up that no held pointer has: with 1 and 3 down it gives 2. Starting
// at 1 keeps 0 for the mouse, and an id is used again once its finger lifts.
int EventPump::freeId() const {
    for (int id = 1;; ++id)
        if (std::none_of(down_.begin(), down_.end(), [&](const Down& d) { return d.id == id; })) return id;
}

void EventPump::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: deactivate(); break;
        case SDL_APP_DIDENTERFOREGROUND: activate(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: activate(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: deactivate(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: setWindowSize(e.window.data1, e.window.data2); break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimized_ = false;
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                default: break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            deviceReset_ = true;
            redraw_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = gameKeyCode(e.key.keysym.sym);
            // Code 0 means the game has no use for the key, so it goes no further.
            if (code != 0) input_.pushKey(e.type == SDL_KEYDOWN, code);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from a touch are skipped, since the finger events below
            // already report that touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (findMouse()) break;
            down_.push_back({0, true, 0, double(e.button.x), double(e.button.y)});
            input_.pushPointer(PointerPhase::Began, e.button.x, e.button.y, 0);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (Down* d = findMouse()) {
                d->x = e.motion.x;
                d->y = e.motion.y;
                input_.pushPointer(PointerPhase::Moved, e.motion.x, e.motion.y, 0);
            } else {
                input_.pushPointer(PointerPhase::Hover, e.motion.x, e.motion.y, 0);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (findMouse()) {
                std::erase_if(down_, [](const Down& q) { return q.mouse; });
                input_.pushPointer(PointerPhase::Ended, e.button.x, e.button.y, 0);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse, which counts already
            const std::int64_t finger = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so they are scaled to the
            // pixels the mouse uses: 0.25 across a window 800 wide is 200.
            const double x = static_cast<double>(e.tfinger.x) * winW_;
            const double y = static_cast<double>(e.tfinger.y) * winH_;
            Down* d = findFinger(finger);
            if (e.type == SDL_FINGERDOWN) {
                if (d) break;
                const int id = freeId();
                down_.push_back({id, false, finger, x, y});
                input_.pushPointer(PointerPhase::Began, x, y, id);
            } else if (!d) {
                break;
            } else if (e.type == SDL_FINGERMOTION) {
                d->x = x;
                d->y = y;
                input_.pushPointer(PointerPhase::Moved, x, y, d->id);
            } else {
                // The id is copied first because the erase leaves d pointing at a removed entry.
                const int id = d->id;
                std::erase_if(down_, [&](const Down& q) { return !q.mouse && q.finger == finger; });
                input_.pushPointer(PointerPhase::Ended, x, y, id);
            }
            break;
        }
        default: break;
    }
}

}  // namespace eng
