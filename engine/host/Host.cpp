#include "engine/host/Host.h"

#include "engine/runtime/DeviceClock.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>

#include "engine/display/Stage.h"
#include "engine/host/EventPump.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/FixedStepper.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/StorageWriter.h"
#include "engine/sound/Audio.h"

namespace eng {

namespace {

TouchPhase touchPhase(PointerPhase p) {
    switch (p) {
        case PointerPhase::Began: return TouchPhase::Began;
        case PointerPhase::Moved: return TouchPhase::Moved;
        case PointerPhase::Ended: return TouchPhase::Ended;
        case PointerPhase::Hover: return TouchPhase::Hover;
    }
    return TouchPhase::Hover;
}

// The window's first size: as asked, made smaller (same shape) to fit the desktop.
void fitToDesktop(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double k = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
    w = std::max(1, static_cast<int>(w * k));
    h = std::max(1, static_cast<int>(h * k));
}

// A quit asked for by a signal (SIGTERM, SIGINT) in a headless run; a window hears of them from SDL.
volatile std::sig_atomic_t quitSignalled = 0;
extern "C" void onQuitSignal(int) {
    quitSignalled = 1;
    StorageWriter::noteQuitSignal();  // a frame waiting for the disk stops waiting
}

// Listens for the quit signals while it lives, then puts the old handlers back.
class QuitSignals {
public:
    QuitSignals() {
        quitSignalled = 0;
        struct sigaction sa {};
        sa.sa_handler = onQuitSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, &oldTerm_);
        sigaction(SIGINT, &sa, &oldInt_);
    }
    ~QuitSignals() {
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGINT, &oldInt_, nullptr);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};

}  // namespace

Host::Host(Loop& loop, Stage& stage) : loop_(loop), stage_(stage) {}

// A quit sends the app away first, as a phone does before it ends an app: one more step with
// the deactivation, so that the game stores what it stores whenever it leaves.
void Host::sendAwayBeforeQuit() {
    // The quit's time runs from here, and no frame waits for the disk any more.
    if (StorageWriter::exists()) StorageWriter::instance().beginQuit();
    auto& input = loop_.part<Input>();
    if (!input.active()) return;
    log::info("quitting: the app is sent away first");
    input.pushDeactivate();
    loop_.step();
}

Host::~Host() {
    if (win_) closeWindow();
    if (auto* input = loop_.findPart<Input>()) input->setPointerSink({});
    if (ownAudio_ && Audio::installed() == ownAudio_) Audio::install(nullptr);
}

void Host::connectPointers() {
    loop_.part<Input>().setPointerSink([this](const PointerEvent& e) {
        stage_.handleWindowPointer(touchPhase(e.phase), e.windowX, e.windowY, winW_, winH_, e.id);
    });
}

void Host::setWindowSize(int w, int h, const HostCallbacks& cb) {
    winW_ = w;
    winH_ = h;
    if (cb.resized) cb.resized(w, h);
}

void Host::installAudio(bool openDevice) {
    // Keep what the app (or a test) chose; the silent stand-in made on first use gives way to
    // the device (sounds loaded into it load again on their next play).
    if (Audio::installed() && !(openDevice && Audio::installedByDefault())) return;
    ownAudio_ = openDevice ? Audio::openDevice() : Audio::makeSilent();
    Audio::install(ownAudio_);
}

void Host::renderFrame(Renderer& r, Color clear) {
    stage_.collect(list_);
    r.beginFrame(clear);
    r.draw(list_);
    r.endFrame();
    ++framesRendered_;
}

bool Host::takeScreenshot(const Screenshot& shot, Color clear) {
    if (shot.path.empty() || shotTaken_ || loop_.seconds() + 1e-9 < shot.atSeconds) return false;
    shotTaken_ = true;
    stage_.collect(list_);
    if (!writeScreenshot(list_, shot.path, clear)) shotFailed_ = true;
    return true;
}

int Host::runHeadless(const HeadlessOptions& options, const HostCallbacks& cb) {
    stop_ = false;
    shotTaken_ = shotFailed_ = false;
    installAudio(false);
    connectPointers();
    const QuitSignals signals;
    setWindowSize(options.windowWidth, options.windowHeight, cb);
    HeadlessRenderer headless({options.windowWidth, options.windowHeight});
    renderer_ = &headless;
    if (cb.started) cb.started();

    // A screenshot at 0 s shows the first frame as built.
    if (takeScreenshot(options.screenshot, options.clear) && options.stopAfterScreenshot && options.frames < 0)
        stop_ = true;
    for (std::int64_t f = 0; !stop_ && (options.frames < 0 || f < options.frames); ++f) {
        if (quitSignalled) {
            sendAwayBeforeQuit();
            break;
        }
        loop_.step();
        if (cb.afterStep) cb.afterStep();
        if (cb.keepRunning && !cb.keepRunning()) stop_ = true;
        if (options.render) renderFrame(headless, options.clear);
        if (takeScreenshot(options.screenshot, options.clear) && options.stopAfterScreenshot && options.frames < 0)
            stop_ = true;
    }
    if (cb.stopping) cb.stopping();
    renderer_ = nullptr;
    return shotFailed_ ? 1 : 0;
}

// What a window run holds between its frames.
struct Host::Window {
    WindowOptions options;
    HostCallbacks cb;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<EventPump> pump;
    FixedStepper stepper;
    double freq = 1;
    Uint64 last = 0;
    bool redraw = true;
    bool awake = false;
};

namespace {
void applyKeepAwake(bool awake) {
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}
}  // namespace

bool showMessageBox(const std::string& title, const std::string& message) {
    // These drivers draw nowhere: a box would either fail or wait for a click no one can give.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0)) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

int Host::runWindowed(const WindowOptions& options, const HostCallbacks& cb) {
    if (!openWindow(options, cb)) return 1;
    while (windowFrame()) {}
    return closeWindow();
}

bool Host::openWindow(const WindowOptions& options, const HostCallbacks& cb) {
    if (win_) return false;
    stop_ = false;
    // A window runs on real time: the time the app spent stalled or sent away counts too.
    DeviceClock::current().followRealTime();
    // ... and never waits for the disk: the storage writer's answers come when they come.
    if (StorageWriter::exists()) StorageWriter::instance().setWaitEachFrame(false);
    shotTaken_ = shotFailed_ = false;
    // One pointer per finger or mouse: no touches made up from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log::error("the window system could not start: {}", SDL_GetError());
        return false;
    }
    if (options.openAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) log::warn("no sound system: {}", SDL_GetError());

    int w = std::max(1, options.width), h = std::max(1, options.height);
    if (options.fitToDesktop) fitToDesktop(w, h);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log::error("the window could not open: {}", SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_Renderer* sdl = nullptr;
    if (!options.software)
        sdl =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!sdl) {
        if (!options.software) log::warn("no GPU renderer ({}); drawing in software", SDL_GetError());
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) {
        log::error("no renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) log::info("renderer: {}", info.name);

    win_ = std::make_unique<Window>();
    Window& run = *win_;
    run.options = options;
    run.cb = cb;
    run.window = window;
    run.renderer = std::make_unique<SdlRenderer>(sdl, true);
    renderer_ = run.renderer.get();
    installAudio(options.openAudio);
    connectPointers();
    run.pump = std::make_unique<EventPump>(loop_.part<Input>());
    SDL_GetWindowSize(window, &w, &h);
    run.pump->setWindowSize(w, h);
    run.pump->takeRedraw();
    setWindowSize(w, h, run.cb);

    run.awake = keepAwake();
    applyKeepAwake(run.awake);

    if (run.cb.started) run.cb.started();

    run.freq = static_cast<double>(SDL_GetPerformanceFrequency());
    run.last = SDL_GetPerformanceCounter();
    return true;
}

bool Host::windowFrame(int steps) {
    if (!win_ || stop_) return false;
    Window& run = *win_;
    EventPump& pump = *run.pump;
    pump.pumpAll();
    if (pump.quitRequested()) {
        sendAwayBeforeQuit();
        stop_ = true;
        return false;
    }
    if (pump.windowWidth() != winW_ || pump.windowHeight() != winH_)
        setWindowSize(pump.windowWidth(), pump.windowHeight(), run.cb);
    if (pump.takeDeviceReset()) run.renderer->forgetTextures();
    if (pump.takeRedraw()) run.redraw = true;

    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - run.last) / run.freq;
    run.last = now;
    const int n = steps >= 0 ? steps : run.stepper.advance(elapsed);
    for (int i = 0; i < n && !stop_; ++i) {
        loop_.step();
        if (run.cb.afterStep) run.cb.afterStep();
        if (run.cb.keepRunning && !run.cb.keepRunning()) stop_ = true;
        takeScreenshot(run.options.screenshot, run.options.clear);
    }
    if (keepAwake() != run.awake) {
        run.awake = keepAwake();
        applyKeepAwake(run.awake);
    }
    if ((n > 0 || run.redraw) && !pump.minimized()) {
        renderFrame(*run.renderer, run.options.clear);
        run.redraw = false;
    } else if (steps < 0) {
        // Nothing new to show: sleep until the next step is due or an event comes.
        const double wait = (1.0 - run.stepper.fraction()) * kFrameSeconds;
        SDL_WaitEventTimeout(nullptr, std::clamp(static_cast<int>(wait * 1000.0), 1, 33));
    }
    return !stop_;
}

int Host::closeWindow() {
    if (!win_) return 1;
    Window& run = *win_;
    if (run.cb.stopping) run.cb.stopping();
    if (StorageWriter::exists()) StorageWriter::instance().setWaitEachFrame(true);
    loop_.part<Input>().setPointerSink({});
    if (ownAudio_ && Audio::installed() == ownAudio_) Audio::install(nullptr);
    ownAudio_.reset();
    renderer_ = nullptr;
    run.pump.reset();
    run.renderer.reset();
    SDL_DestroyWindow(run.window);
    win_.reset();
    SDL_EnableScreenSaver();
    SDL_Quit();
    return shotFailed_ ? 1 : 0;
}

SDL_Window* Host::window() const { return win_ ? win_->window : nullptr; }

}  // namespace eng
