#include "tests/support/GameHarness.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "app/Orvellion.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/host/Host.h"
#include "engine/host/KeyCodes.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "game/GameContext.h"
#include "game/screens/shell/gameLogo.h"

namespace orv::test {

namespace {
std::filesystem::path freshDataDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("orv-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

// Without a display, SDL's dummy video driver (which SDL only takes when asked for it by name).
void chooseVideoDriver() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) ::setenv("SDL_VIDEODRIVER", "dummy", 0);
}

// The SDL key the game reads as keyCode (0: none).
SDL_Keycode sdlKeyFor(int keyCode) {
    static const SDL_Keycode named[] = {SDLK_LEFT,   SDLK_RIGHT,  SDLK_UP,        SDLK_DOWN, SDLK_SPACE,
                                        SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_TAB};
    for (SDL_Keycode k : named)
        if (eng::gameKeyCode(k) == keyCode) return k;
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k)
        if (eng::gameKeyCode(k) == keyCode) return k;
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k)
        if (eng::gameKeyCode(k) == keyCode) return k;
    return 0;
}

void push(SDL_Event& e) {
    if (SDL_PushEvent(&e) < 0) throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}
}  // namespace

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = freshDataDir();
        ownDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        std::filesystem::create_directories(dataDir_);
    }
    boot();
}

GameHarness::~GameHarness() {
    shutdown();
    if (ownDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void GameHarness::boot() {
    // The storage first: the folder's lock before any of its files is opened, then the writer
    // and the local store on the folder.
    storage_ = std::make_unique<eng::Storage>(
        eng::Storage::Options{.dataDir = dataDir_, .lockFolder = options_.lockDataFolder});
    if (!storage_->made()) {
        storage_.reset();
        throw std::runtime_error(eng::FolderLock::kInUse);
    }
    storage_->writer().setWaitEachFrame(options_.waitForWriter);
    ended_ = false;
    quitLimit_ = std::chrono::milliseconds::max();
    // Each boot is a fresh start of the game, as a new process would be.
    eng::ParticleSystem::setSeedBase();
    loop_ = std::make_unique<eng::Loop>();
    audio_ = eng::Audio::makeSilent();
    audio_->setRecording(true);
    eng::Audio::install(audio_);

    auto so = svc::ServiceOptions::forFamily(options_.family, dataDir_.string());
    so.backendMode = options_.backendMode;
    so.slowFrames = options_.slowFrames;
    so.notificationsOn = options_.notificationsOn;
    so.deviceName = "Test Device";
    if (options_.supported) so.supported = *options_.supported;
    if (options_.tweakServices) options_.tweakServices(so);
    services_ = svc::makeLocalServices(so);

    stage_ = std::make_unique<eng::Stage>();
    auto startApp = [this] {
        app_ = std::make_unique<Orvellion>(*stage_, *services_);
        // The art at the window's pixel size, as the game binary picks it (1x headless).
        const eng::OutputSize out = host_ && host_->renderer()
                                        ? host_->renderer()->outputSize()
                                        : eng::OutputSize{options_.pictureWidth, options_.pictureHeight};
        app_->start(out.width, out.height);
        game().watch = [this](const std::string& id) { messages_.push_back({loop_->frame(), id}); };
    };
    if (!options_.windowed) {
        stage_->setWindowSize(static_cast<int>(eng::kStageWidth), static_cast<int>(eng::kStageHeight));
        stage_->attachInput(loop_->part<eng::Input>());
        startApp();
        return;
    }
    // The window host as the game binary drives it: the app is built once the window stands
    // and the stage follows the window's size.
    chooseVideoDriver();
    host_ = std::make_unique<eng::Host>(*loop_, *stage_);
    eng::WindowOptions wo;
    wo.title = "Orvellion (test)";
    wo.width = options_.windowWidth;
    wo.height = options_.windowHeight;
    wo.vsync = false;
    wo.openAudio = false;
    wo.fitToDesktop = !options_.exactWindowSize;
    wo.software = options_.softwareRenderer;
    eng::HostCallbacks cb;
    cb.started = startApp;
    cb.resized = [this](int w, int h) {
        if (app_) app_->resizeStage(w, h);
    };
    // As the game binary's window ends: what the game handed over is written first, then the
    // game goes before the window does.
    cb.stopping = [this] {
        endRun();
        resetApp();
    };
    if (!host_->openWindow(wo, cb)) {
        shutdown();
        throw std::runtime_error("the game's window could not open");
    }
}

void GameHarness::shutdown() {
    canvas_.reset();
    // What the game handed over is written and answered while the game stands (a window's close
    // does it as it closes), then the game goes, and its storage last.
    if (host_) {
        host_->closeWindow();
        host_.reset();
    } else if (storage_ && !ended_) {
        endRun();
    }
    resetApp();
    stage_.reset();
    services_.reset();
    loop_.reset();
    eng::Audio::install(nullptr);
    audio_.reset();
    storage_.reset();  // the local store closed on the writer, the writer stopped, the lock let go
}

// A quit writes for at most its limit, and closes the files as they are; the end of a test's
// run without one writes all that waits and leaves each file whole (as every test expects of a
// file its game has let go).
void GameHarness::endRun() {
    if (ended_) storage_->quit(quitLimit_);
    else storage_->writer().drain();
}

void GameHarness::resetApp() {
    if (!app_) return;
    if (app_->game()) app_->game()->watch = nullptr;
    app_.reset();
}

bool GameHarness::quit(std::chrono::milliseconds limit) {
    if (ended_) return !storage_->givenUp();
    ended_ = true;
    quitLimit_ = limit;
    if (host_) {
        // The window closed, as a player closes it: the host sends the app away and ends the run.
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
        while (host_->windowFrame(1)) {}
        host_->closeWindow();
    } else {
        // As the headless host does at a quit signal.
        storage_->writer().beginQuit();
        auto& input = loop_->part<eng::Input>();
        if (input.active()) {
            input.pushDeactivate();
            loop_->step();
        }
        endRun();
    }
    return !storage_->givenUp();
}

void GameHarness::restart() {
    shutdown();
    held_.clear();
    messages_.clear();
    boot();
}

void GameHarness::restart(HarnessOptions options) {
    if (options.dataDir.empty()) options.dataDir = dataDir_;
    options_ = std::move(options);
    restart();
}

Game& GameHarness::game() const { return *app_->game(); }

void GameHarness::step(int frames) {
    if (ended_) throw std::logic_error("the game has quit");
    for (int i = 0; i < frames; ++i) {
        if (host_) {
            // events, one step, the picture; a window closed (or a quit signal) ends the run
            if (!host_->windowFrame(1)) throw std::runtime_error("the game's window was closed");
            continue;
        }
        loop_->step();
        if (options_.collect) stage_->collect(list_);
    }
}

void GameHarness::seconds(double s) { step(static_cast<int>(s * eng::kFramesPerSecond + 0.5)); }

bool GameHarness::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (pred()) return true;
    }
    return false;
}

bool GameHarness::runUntilLoaded(int maxFrames) {
    return stepUntil([this] { return sent("loadedgame"); }, maxFrames);
}

void GameHarness::touchBegin(double x, double y, int id) { pointer(eng::PointerPhase::Began, x, y, id); }
void GameHarness::touchMove(double x, double y, int id) { pointer(eng::PointerPhase::Moved, x, y, id); }
void GameHarness::touchEnd(double x, double y, int id) { pointer(eng::PointerPhase::Ended, x, y, id); }

void GameHarness::pointer(eng::PointerPhase phase, double x, double y, int id) {
    if (!host_) {
        loop_->part<eng::Input>().pushPointer(phase, x, y, id);
        return;
    }
    // A mouse or a finger is pressed once until it is lifted: a press while down lifts it first
    // (as the stage ends a touch whose end never came), a lift while up does nothing.
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& d) { return d.id == id; });
    if (phase == eng::PointerPhase::Began && held != held_.end()) {
        const Held last = *held;
        pointer(eng::PointerPhase::Ended, last.x, last.y, id);
    } else if (phase == eng::PointerPhase::Ended && held == held_.end()) {
        return;
    } else if (phase != eng::PointerPhase::Began && held == held_.end() && id != 0) {
        return;  // a finger that is not down neither moves nor hovers
    }
    if (phase == eng::PointerPhase::Began) held_.push_back({id, x, y});
    if (phase == eng::PointerPhase::Ended) std::erase_if(held_, [&](const Held& d) { return d.id == id; });
    if (phase == eng::PointerPhase::Moved)
        for (Held& d : held_)
            if (d.id == id) d.x = x, d.y = y;
    if (id == 0) {
        mouseAt(phase, static_cast<int>(std::lround(x * windowWidth() / eng::kStageWidth)),
                static_cast<int>(std::lround(y * windowHeight() / eng::kStageHeight)));
        return;
    }
    SDL_Event e{};
    e.type = phase == eng::PointerPhase::Began   ? SDL_FINGERDOWN
             : phase == eng::PointerPhase::Ended ? SDL_FINGERUP
                                                 : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = static_cast<float>(x / eng::kStageWidth);
    e.tfinger.y = static_cast<float>(y / eng::kStageHeight);
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(host_->window());
    push(e);
}

void GameHarness::mouseAt(eng::PointerPhase phase, int px, int py) {
    if (!host_) return;
    SDL_Event e{};
    const Uint32 window = SDL_GetWindowID(host_->window());
    if (phase == eng::PointerPhase::Began || phase == eng::PointerPhase::Ended) {
        const bool down = phase == eng::PointerPhase::Began;
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = px;
        e.button.y = py;
    } else {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.which = 0;
        e.motion.state = phase == eng::PointerPhase::Moved ? SDL_BUTTON_LMASK : 0;
        e.motion.x = px;
        e.motion.y = py;
    }
    push(e);
}

void GameHarness::tap(double x, double y) {
    touchBegin(x, y);
    step();
    touchEnd(x, y);
    step();
}

void GameHarness::drag(double fromX, double fromY, double toX, double toY, int frames) {
    touchBegin(fromX, fromY);
    step();
    const int n = frames < 1 ? 1 : frames;
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        touchMove(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
        step();
    }
    touchEnd(toX, toY);
    step();
}

void GameHarness::keyDown(int keyCode) { key(true, keyCode); }
void GameHarness::keyUp(int keyCode) { key(false, keyCode); }

void GameHarness::key(bool down, int keyCode) {
    if (!host_) {
        loop_->part<eng::Input>().pushKey(down, keyCode);
        return;
    }
    const SDL_Keycode k = sdlKeyFor(keyCode);
    if (k == 0) throw std::invalid_argument("no SDL key for the game's key code " + std::to_string(keyCode));
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(host_->window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    push(e);
}

void GameHarness::deactivate() { focus(false); }
void GameHarness::activate() { focus(true); }

// The app sent away and back: the window's focus lost and gained.
void GameHarness::focus(bool gained) {
    if (!host_) {
        if (gained) loop_->part<eng::Input>().pushActivate();
        else loop_->part<eng::Input>().pushDeactivate();
        return;
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(host_->window());
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
}

bool GameHarness::windowAvailable() {
    chooseVideoDriver();
    auto opens = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return w != nullptr;
    };
    if (opens()) return true;
    // a display that cannot be reached: the dummy driver, unless a driver was asked for by name
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) return false;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    return opens();
}

int GameHarness::windowWidth() const {
    int w = static_cast<int>(eng::kStageWidth), h = 0;
    if (host_ && host_->window()) SDL_GetWindowSize(host_->window(), &w, &h);
    return w;
}

int GameHarness::windowHeight() const {
    int w = 0, h = static_cast<int>(eng::kStageHeight);
    if (host_ && host_->window()) SDL_GetWindowSize(host_->window(), &w, &h);
    return h;
}

void GameHarness::resizeWindow(int width, int height) {
    if (host_ && host_->window()) SDL_SetWindowSize(host_->window(), width, height);
}

void GameHarness::send(const std::string& id) { navigate(&game(), id); }

int GameHarness::count(const std::string& id) const {
    int n = 0;
    for (const Message& m : messages_) n += m.id == id;
    return n;
}

std::int64_t GameHarness::firstFrame(const std::string& id) const {
    for (const Message& m : messages_)
        if (m.id == id) return m.frame;
    return -1;
}

std::int64_t GameHarness::lastFrame(const std::string& id) const {
    std::int64_t f = -1;
    for (const Message& m : messages_)
        if (m.id == id) f = m.frame;
    return f;
}

std::vector<std::string> GameHarness::idsAt(std::int64_t frame) const {
    std::vector<std::string> out;
    for (const Message& m : messages_)
        if (m.frame == frame) out.push_back(m.id);
    return out;
}

bool GameHarness::render() {
    if (!canvas_) canvas_ = std::make_unique<eng::SoftwareCanvas>(options_.pictureWidth, options_.pictureHeight);
    if (!canvas_->ok()) return false;
    stage_->collect(list_);
    canvas_->render(list_);
    return true;
}

eng::Color GameHarness::pixel(int x, int y) const { return canvas_ ? canvas_->pixel(x, y) : eng::Color{0, 0, 0, 0}; }

bool GameHarness::screenshot(const std::string& path) { return render() && canvas_->savePng(path); }

std::vector<ShownThing> GameHarness::shownOnStage(double minAlpha) const {
    std::vector<ShownThing> out;
    const eng::Rect stageRect{0, 0, eng::kStageWidth, eng::kStageHeight};
    auto meets = [&](const eng::Rect& r) { return !stageRect.intersection(r).empty(); };
    // The button a thing rides on, and whether it is that button's own picture.
    auto buttonOf = [](const eng::DisplayObject* o, bool& face) -> const eng::Button* {
        for (const eng::DisplayObject* p = o->parent(); p; p = p->parent())
            if (auto* b = dynamic_cast<const eng::Button*>(p)) {
                face = !const_cast<eng::Button*>(b)->overlay().isAncestorOf(o) && dynamic_cast<const eng::Image*>(o);
                return b;
            }
        return nullptr;
    };
    // Every picture and plain rectangle drawn, faces included, for what it hides of the texts drawn before it.
    struct Cover {
        eng::Rect rect;
        std::size_t before;  // the things listed before it was drawn
    };
    std::vector<Cover> covers;
    std::function<void(const eng::DisplayObject*, double)> walk = [&](const eng::DisplayObject* o, double alpha) {
        if (!o->hasVisibleArea()) return;
        alpha *= o->alpha();
        if (alpha < minAlpha) return;
        if (auto* s = dynamic_cast<const eng::Sprite*>(o)) {
            for (const eng::DisplayObject* c : s->children()) walk(c, alpha);
            return;
        }
        ShownThing t;
        t.object = o;
        t.alpha = alpha;
        bool face = false;
        t.button = buttonOf(o, face);
        if (dynamic_cast<const eng::Quad*>(o) && alpha >= 0.99) covers.push_back({o->boundsInStage(), out.size()});
        if (face) return;
        if (t.button) {
            const auto& up = t.button->upState();
            t.face = t.button->transformationTo(nullptr).applyBounds({0, 0, up->width(), up->height()});
        }
        const eng::Matrix toStage = o->transformationTo(nullptr);
        if (auto* f = dynamic_cast<const eng::TextField*>(o)) {
            const eng::Rect ink = f->textBounds();
            t.isText = true;
            t.text = f->text();
            t.box = toStage.applyBounds({0, 0, f->boxWidth(), f->boxHeight()});
            t.complete = f->layout().complete;
            if (ink.empty()) {
                // a text folded away shows nothing; one with a box that holds none of it is cut off
                if (t.text.empty() || t.complete || f->boxWidth() <= 0 || f->boxHeight() <= 0 || !meets(t.box)) return;
                t.rect = {t.box.x, t.box.y, 0, 0};
                out.push_back(std::move(t));
                return;
            }
            t.rect = toStage.applyBounds(ink);
            const eng::TextLayout& lay = f->layout();
            t.lines.assign(static_cast<std::size_t>(std::max(lay.numLines, 0)), eng::Rect{});
            for (const eng::GlyphPlacement& g : lay.glyphs) {
                if (g.line < 0 || g.line >= lay.numLines) continue;
                eng::Rect& l = t.lines[static_cast<std::size_t>(g.line)];
                const eng::Rect r = toStage.applyBounds({g.x, g.y, g.width, g.height});
                if (l.empty()) {
                    l = r;
                } else {
                    const double x0 = std::min(l.x, r.x), y0 = std::min(l.y, r.y);
                    l = {x0, y0, std::max(l.right(), r.right()) - x0, std::max(l.bottom(), r.bottom()) - y0};
                }
            }
            t.wrapped = lay.numLines > 1 + static_cast<int>(std::count(t.text.begin(), t.text.end(), '\n'));
        } else if (dynamic_cast<const eng::Image*>(o)) {
            t.rect = t.box = o->boundsInStage();
        } else {
            return;
        }
        if (meets(t.rect)) out.push_back(std::move(t));
    };
    walk(stage_.get(), 1.0);
    // A text wholly under an opaque picture drawn after it cannot be seen; a dimmer over the
    // whole stage lets what lies under it show through.
    std::vector<bool> hidden(out.size(), false);
    for (const Cover& c : covers) {
        if (c.rect.x <= 0 && c.rect.y <= 0 && c.rect.right() >= eng::kStageWidth &&
            c.rect.bottom() >= eng::kStageHeight)
            continue;
        for (std::size_t i = 0; i < c.before; ++i) {
            const eng::Rect& r = out[i].rect;
            if (out[i].isText && r.x >= c.rect.x && r.y >= c.rect.y && r.right() <= c.rect.right() &&
                r.bottom() <= c.rect.bottom())
                hidden[i] = true;
        }
    }
    std::vector<ShownThing> seen;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!hidden[i]) seen.push_back(std::move(out[i]));
    return seen;
}

std::vector<std::string> GameHarness::drawingOrder() const {
    std::vector<std::string> out;
    for (const eng::DisplayObject* c : game().children()) out.push_back(c->name());
    return out;
}

}  // namespace orv::test
