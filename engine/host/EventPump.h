#pragma once
// Turns SDL events into the loop's input: keys with the game's codes, mouse and fingers as
// pointers in window pixels, focus and the app's trips to the background as deactivate and
// activate (each change once), and the window's close as quit.

#include <cstdint>
#include <vector>

union SDL_Event;

namespace eng {

class Input;

class EventPump {
public:
    explicit EventPump(Input& input, int windowWidth = 800, int windowHeight = 480);

    void handle(const SDL_Event& e);
    // Polls and handles every waiting SDL event.
    void pumpAll();

    bool quitRequested() const { return quit_; }
    bool active() const { return active_; }
    bool minimized() const { return minimized_; }
    int windowWidth() const { return winW_; }
    int windowHeight() const { return winH_; }
    void setWindowSize(int w, int h);
    // True once after the window changed size (or was shown again) and wants a redraw.
    bool takeRedraw();
    // True once after the GPU lost its textures.
    bool takeDeviceReset();
    // Pointers down now (mouse 0, fingers from 1).
    int pointersDown() const { return static_cast<int>(down_.size()); }

private:
    struct Down {
        int id;
        bool mouse;
        std::int64_t finger;
        double x, y;
    };
    void activate();
    void deactivate();
    Down* findMouse();
    Down* findFinger(std::int64_t finger);
    int freeId() const;

    Input& input_;
    int winW_, winH_;
    bool quit_ = false;
    bool active_ = true;
    bool minimized_ = false;
    bool redraw_ = false;
    bool deviceReset_ = false;
    std::vector<Down> down_;
};

}  // namespace eng
