#pragma once
// The window host: runs the loop, the stage and the renderer in a window (or headless). It
// knows nothing about the game: the app hands it the loop, the stage and a few callbacks.
//
// Each window frame: pump the input, run as many fixed steps as real time asks for, collect
// the stage into a DrawList, render and present. Headless: one step per frame as fast as the
// machine goes, the headless renderer and silent sound.
//
// The host is the receiver of the input's pointer events: it passes them to the stage with the
// window's current size (Stage::handleWindowPointer). It installs an Audio when none was chosen
// (the device in a window, a silent one headless). A Host must not outlive its loop or stage.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DrawList.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace eng {

class Loop;
class Stage;
class Audio;

struct HostCallbacks {
    // The platform is up (window, renderer, sound): build the game here.
    std::function<void()> started;
    // After every loop step.
    std::function<void()> afterStep;
    // Asked after every step; false ends the run.
    std::function<bool()> keepRunning;
    // The window's size in pixels, at the start and after every change.
    std::function<void(int width, int height)> resized;
    // The run is about to end (the window still stands).
    std::function<void()> stopping;
};

struct Screenshot {
    std::string path;      // empty: none
    double atSeconds = 0;  // game time
};

struct WindowOptions {
    std::string title = "Orvellion";
    int width = 1200;
    int height = 720;
    bool software = false;     // SDL's software renderer even when a GPU one exists
    bool fitToDesktop = true;  // made smaller (same shape) when larger than the desktop
    bool vsync = true;
    bool openAudio = true;  // the sound device, unless an Audio is installed already
    Color clear{0, 0, 0, 255};
    Screenshot screenshot;
};

struct HeadlessOptions {
    std::int64_t frames = -1;  // below 0: until stopped
    int windowWidth = 800;     // the size pointer positions refer to
    int windowHeight = 480;
    bool render = true;  // collect and count every frame with the headless renderer
    Color clear{0, 0, 0, 255};
    Screenshot screenshot;
    bool stopAfterScreenshot = true;
};

// A short message in a box of the system's (a game that cannot start says why before it ends).
// False when the video driver has none to offer (SDL's dummy and offscreen drivers, no display):
// the caller has written the message elsewhere too.
bool showMessageBox(const std::string& title, const std::string& message);

class Host {
public:
    Host(Loop& loop, Stage& stage);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Both return the process exit code: 0, or 1 when the platform could not start (or a
    // screenshot asked for could not be written). A quit (the window closed, SIGTERM or SIGINT)
    // first sends the app away: one more step with a deactivation, where the app is in front.
    int runWindowed(const WindowOptions& options, const HostCallbacks& callbacks = {});
    int runHeadless(const HeadlessOptions& options, const HostCallbacks& callbacks = {});

    // The window run in three parts, for a driver that runs each frame itself (runWindowed is
    // openWindow, windowFrame until false, closeWindow). openWindow starts the platform and calls
    // `started`; false when it could not start (nothing is left open). windowFrame pumps the
    // events, runs the steps real time asks for (exactly `steps` when 0 or more) and draws; false
    // once the run has ended (stopped, or the window was closed). closeWindow ends the run and
    // returns the exit code as runWindowed does.
    bool openWindow(const WindowOptions& options, const HostCallbacks& callbacks = {});
    bool windowFrame(int steps = -1);
    int closeWindow();
    // The open window (null when none).
    SDL_Window* window() const;

    // Ends the run after the current frame (safe from any callback or frame handler).
    void requestStop() { stop_ = true; }
    bool stopRequested() const { return stop_; }

    int windowWidth() const { return winW_; }
    int windowHeight() const { return winH_; }
    // The renderer of the run in progress (null between runs).
    const Renderer* renderer() const { return renderer_; }
    std::int64_t framesRendered() const { return framesRendered_; }

private:
    void sendAwayBeforeQuit();
    void connectPointers();
    void setWindowSize(int w, int h, const HostCallbacks& cb);
    void renderFrame(Renderer& r, Color clear);
    bool takeScreenshot(const Screenshot& shot, Color clear);
    void installAudio(bool openDevice);

    Loop& loop_;
    Stage& stage_;
    DrawList list_;
    Renderer* renderer_ = nullptr;
    int winW_ = 800, winH_ = 480;
    bool stop_ = false;
    bool shotTaken_ = false;
    bool shotFailed_ = false;
    std::int64_t framesRendered_ = 0;
    std::shared_ptr<Audio> ownAudio_;
    struct Window;
    std::unique_ptr<Window> win_;
};

}  // namespace eng
