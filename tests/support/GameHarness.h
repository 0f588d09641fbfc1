#pragma once
// Boots the whole game headless, the way the game binary does (the application entry, the local
// services, Game on the 800 x 480 stage), in a fresh data folder of its own, and lets a test
// drive it: step frames or seconds, tap, touch and drag at stage points through the real input
// path (eng::Input -> Stage), press keys, send the app away and back, send navigation ids, and
// read the screens, the class-level state and the services' call logs.
//
//     orv::test::GameHarness h;                 // Android family, backend reachable
//     h.runUntilLoaded();                       // splash, loading bar, every screen
//     h.send("bg2");
//     h.seconds(0.2);
//     EXPECT_TRUE(h.sent("bgoff"));
//
// Each boot owns its storage as the game binary does (eng::Storage: the folder's lock, the
// storage writer, the local store), made first and let go last, in reverse.
//
// Windowed (HarnessOptions::windowed): the game runs in a real window through the window host
// (eng::Host, as the game binary runs it) on SDL's current video driver, one loop step per
// frame. Taps, touches and keys become SDL events (the mouse for touch 0, fingers for the
// others) pushed into SDL's queue, so they go through the host's event pump and the window's
// stretch of the stage.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DrawList.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/Storage.h"
#include "engine/sound/Audio.h"
#include "game/Game.h"
#include "services/Services.h"

namespace eng {
class Button;
class Host;
class SoftwareCanvas;
}  // namespace eng

namespace orv {
class Orvellion;
}

namespace orv::test {

struct HarnessOptions {
    svc::PlatformFamily family = svc::PlatformFamily::Android;
    svc::BackendMode backendMode = svc::BackendMode::Reachable;
    int slowFrames = 90;
    // Which clients the platform offers; none given: the family's.
    std::optional<svc::Supported> supported;
    bool notificationsOn = true;
    // The data folder; empty: a fresh temporary one, removed with the harness.
    std::filesystem::path dataDir;
    // Each boot takes the data folder's lock first, as the game binary does (a second harness
    // on a folder in use throws FolderLock::kInUse); false boots without it.
    bool lockDataFolder = true;
    // Headless, the loop waits for the storage writer at the end of every frame, so that a run
    // repeats frame for frame; false runs the writer beside the frames as a window does.
    bool waitForWriter = true;
    // Changes to the service options before the services are made.
    std::function<void(svc::ServiceOptions&)> tweakServices;
    // Collect the display tree into a draw list every frame (as the headless renderer does).
    bool collect = true;
    // In a real window of this size (see above).
    bool windowed = false;
    int windowWidth = 800;
    int windowHeight = 480;
    // The window at exactly that size (not made smaller to fit the desktop), and drawn by SDL's
    // software renderer even where a GPU one exists.
    bool exactWindowSize = false;
    bool softwareRenderer = false;
    // Headless: the size in pixels that render() and screenshot() draw the stage at, and the art
    // picked for it as the game binary picks it for a window of that size (2x beyond 800 x 480).
    int pictureWidth = 800;
    int pictureHeight = 480;
};

// A text or a picture the player can see now, in stage points.
struct ShownThing {
    const eng::DisplayObject* object = nullptr;
    bool isText = false;
    std::string text;                     // a text's characters
    eng::Rect rect;                       // a text's laid-out glyphs; a picture's bounds
    eng::Rect box;                        // a text's box; a picture's bounds
    bool complete = true;                 // every line of a text found room in its box
    std::vector<eng::Rect> lines;         // a text's laid-out lines, each its glyphs' rectangle
    bool wrapped = false;                 // a text broken into more lines than its own
    double alpha = 1;                     // with its parents'
    const eng::Button* button = nullptr;  // the button it rides on, if any
    eng::Rect face;                       // that button's picture
};

// One navigation id as it reached Game.
struct Message {
    std::int64_t frame;
    std::string id;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // ---- time ----
    void step(int frames = 1);
    void seconds(double s);
    // Steps until pred holds (checked after every frame); false when maxFrames ran out.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 30 * 120);
    // Steps until the loading screen has ended (the main menu's hand-over has run).
    bool runUntilLoaded(int maxFrames = 30 * 120);
    std::int64_t frame() const { return loop_->frame(); }
    double now() const { return loop_->seconds(); }

    // ---- input (stage points; delivered at the next step) ----
    void touchBegin(double x, double y, int id = 0);
    void touchMove(double x, double y, int id = 0);
    void touchEnd(double x, double y, int id = 0);
    // Down, one frame, up, one frame.
    void tap(double x, double y);
    // Down at from, moved in `frames` steps to to, up there.
    void drag(double fromX, double fromY, double toX, double toY, int frames = 10);
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    void deactivate();
    void activate();

    // ---- messages ----
    // Sends a navigation id from Game (as any screen would) and returns when it is delivered.
    void send(const std::string& id);
    const std::vector<Message>& messages() const { return messages_; }
    bool sent(const std::string& id) const { return count(id) > 0; }
    int count(const std::string& id) const;
    // The frame of the first (or last) time an id reached Game; -1 when never.
    std::int64_t firstFrame(const std::string& id) const;
    std::int64_t lastFrame(const std::string& id) const;
    std::vector<std::string> idsAt(std::int64_t frame) const;
    void clearMessages() { messages_.clear(); }

    // ---- what there is ----
    Game& game() const;
    eng::Stage& stage() const { return *stage_; }
    eng::Loop& loop() const { return *loop_; }
    svc::Services& services() const { return *services_; }
    const std::vector<svc::Call>& calls() const { return services_->calls(); }
    std::size_t callCount(const std::string& service, const std::string& op) const {
        return services_->callLog.count(service, op);
    }
    eng::Audio& audio() const { return *audio_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Draws the stage as the window would (SDL's software renderer) and keeps the picture.
    bool render();
    // A pixel of the last render() (transparent black outside or before one).
    eng::Color pixel(int x, int y) const;
    // Renders and writes the picture as a PNG.
    bool screenshot(const std::string& path);

    // The texts with glyphs and the pictures now on the stage (shown, at least minAlpha with
    // their parents, meeting the stage), in drawing order; a button's own picture is its face,
    // not a picture of its own. A text wholly under an opaque picture drawn later (not a dimmer
    // over the whole stage) is left out; one whose box holds none of its lines is listed cut
    // off, with no glyphs.
    std::vector<ShownThing> shownOnStage(double minAlpha = 0.05) const;

    // Names of Game's children, in drawing order.
    std::vector<std::string> drawingOrder() const;

    // The player quits, as the game binary quits (the window closed, or a quit signal headless):
    // the app is sent away for one more step, then what the game handed over is written and
    // answered for at most `limit` from the quit. false when that ran out (the writer still
    // works: the rest waits for the harness's end). The run is over: a restart or the harness's
    // end follows, and neither waits for the disk again where the quit gave up.
    bool quit(std::chrono::milliseconds limit = eng::Storage::kQuitLimit);
    bool ended() const { return ended_; }

    // Ends this run and boots the game again on the same data folder (a restart of the app).
    void restart();
    // The same with other options (another platform, another picture size); the data folder
    // stays unless the options name one.
    void restart(HarnessOptions options);

    // ---- the window (windowed harness only) ----
    // Whether a window can open on SDL's current video driver (one is opened and closed).
    static bool windowAvailable();
    bool windowed() const { return host_ != nullptr; }
    eng::Host* host() const { return host_.get(); }
    // The window's size in pixels now (the stage's size headless).
    int windowWidth() const;
    int windowHeight() const;
    // Asks the window for a new size (the host sees it at the next step).
    void resizeWindow(int width, int height);
    // The mouse at a window pixel: pressed (phase Began), moved while held (Moved), released
    // (Ended); delivered at the next step.
    void mouseAt(eng::PointerPhase phase, int px, int py);

private:
    void boot();
    void shutdown();
    void endRun();
    void resetApp();
    void pointer(eng::PointerPhase phase, double x, double y, int id);
    void key(bool down, int keyCode);
    void focus(bool gained);

    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownDataDir_ = false;
    std::unique_ptr<eng::Storage> storage_;  // made first, let go last
    bool ended_ = false;                     // quit
    std::chrono::milliseconds quitLimit_ = std::chrono::milliseconds::max();
    std::unique_ptr<eng::Loop> loop_;
    std::unique_ptr<eng::Stage> stage_;
    std::shared_ptr<eng::Audio> audio_;
    std::unique_ptr<svc::Services> services_;
    std::unique_ptr<Orvellion> app_;
    std::unique_ptr<eng::Host> host_;
    // Pointers held down in the window, by touch id, where they were last.
    struct Held {
        int id;
        double x, y;
    };
    std::vector<Held> held_;
    std::vector<Message> messages_;
    eng::DrawList list_;
    std::unique_ptr<eng::SoftwareCanvas> canvas_;
};

}  // namespace orv::test
