// The window host: SDL events into the loop's input, and whole runs headless and in a
// (dummy-driver) window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/host/EventPump.h"
#include "engine/host/Host.h"
#include "engine/host/KeyCodes.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Loop.h"
#include "engine/sound/Audio.h"
#include "tests/render/Wav.h"

#include <unistd.h>
#include <csignal>

namespace {

// Tests the host from the bottom up: the key code table, then EventPump fed with hand-made SDL
// events, then Host running a Loop and a Stage to the end. In the pump tests an event goes through
// handle() into the loop's Input, whose listeners write short words to a log that flush() takes.
// In the whole runs, callbacks count steps, push input or end the run, and the checks compare
// frame numbers, touches and pixels. Tests that need a window or a sound device skip themselves
// where there is none.
struct Seen {
    std::vector<std::string> log;
};

// A loop whose input writes everything it hands out into a log of short words.
class PumpTest : public ::testing::Test {
protected:
    // The number in each HandlerKey keeps the four listeners of this one fixture apart.
    void SetUp() override {
        eng::Input& in = loop_.part<eng::Input>();
        in.addKeyListener(eng::KEY_DOWN, eng::HandlerKey::of(this, 1),
                          [this](const eng::KeyEvent& e) { log_.push_back("down " + std::to_string(e.keyCode)); });
        in.addKeyListener(eng::KEY_UP, eng::HandlerKey::of(this, 2),
                          [this](const eng::KeyEvent& e) { log_.push_back("up " + std::to_string(e.keyCode)); });
        in.addActivateListener(eng::HandlerKey::of(this, 3), [this] { log_.push_back("activate"); });
        in.addDeactivateListener(eng::HandlerKey::of(this, 4), [this] { log_.push_back("deactivate"); });
        in.setPointerSink([this](const eng::PointerEvent& e) {
            // Indexed by the numeric value of the phase, so the words must stay in the order of
            // eng::PointerPhase, and a new phase needs a word here.
            static const char* names[] = {"began", "moved", "ended", "hover"};
            log_.push_back(std::string(names[static_cast<int>(e.phase)]) + " " + std::to_string(e.id) + " " +
                           std::to_string(int(e.windowX)) + "," + std::to_string(int(e.windowY)));
        });
    }
    // The exchange leaves the log empty, so a second flush() returns just what came after the
    // first.
    std::vector<std::string> flush() {
        loop_.part<eng::Input>().dispatch();
        return std::exchange(log_, {});
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
    // For a size change, a and b are the new width and height; the focus and close events leave
    // them at 0.
    static SDL_Event window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }
    // A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL derived from a touch; the default
    // 0 passes for a real mouse.
    static SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, where mouse events carry
    // pixels. The pump has to multiply by the window's size.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    eng::Loop loop_;
    std::vector<std::string> log_;
};

TEST(KeyCodes, StandardKeysGetTheGamesCodes) {
    // Letters take the code of their capital: SDLK_a is 97 in SDL and 65 here. Keypad digits count
    // up from 96, apart from the top row's 48 to 57, and both Enter keys share 13. Caps Lock
    // stands for the keys without a code, which give 0.
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_LEFT, 37},   {SDLK_UP, 38},       {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},   {SDLK_SPACE, 32},
        {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},   {SDLK_a, 65},      {SDLK_z, 90},
        {SDLK_m, 77},      {SDLK_0, 48},        {SDLK_9, 57},        {SDLK_KP_0, 96},   {SDLK_KP_2, 98},
        {SDLK_KP_9, 105},  {SDLK_F1, 112},      {SDLK_BACKSPACE, 8}, {SDLK_LSHIFT, 16}, {SDLK_CAPSLOCK, 0},
    };
    for (auto [sdl, code] : cases) EXPECT_EQ(eng::gameKeyCode(sdl), code) << SDL_GetKeyName(sdl);
}

TEST_F(PumpTest, KeysArriveWithTheirCodesAndUnknownKeysNot) {
    eng::EventPump pump(loop_.part<eng::Input>());
    pump.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    // Its code is 0, and the pump drops it instead of passing on a "down 0": four events, three
    // words.
    pump.handle(key(SDL_KEYDOWN, SDLK_CAPSLOCK));
    pump.handle(key(SDL_KEYUP, SDLK_LEFT));
    pump.handle(key(SDL_KEYDOWN, SDLK_KP_2));
    EXPECT_EQ(flush(), (std::vector<std::string>{"down 37", "up 37", "down 98"}));
}

// The mouse is pointer 0 and fingers are numbered from 1 as they go down, whatever id SDL gives
// them: 77 becomes 1 and 78 becomes 2. With a window of 1600 x 480, finger 77 at (0.5, 0.25) lands
// on 800,120 and is lifted at (0.75, 0.5), which is 1200,240.
TEST_F(PumpTest, MouseAndFingersBecomePointersInWindowPixels) {
    eng::EventPump pump(loop_.part<eng::Input>(), 1600, 480);
    pump.handle(motion(10, 20));
    pump.handle(button(SDL_MOUSEBUTTONDOWN, 100, 200));
    pump.handle(motion(110, 210));
    pump.handle(button(SDL_MOUSEBUTTONUP, 120, 220));
    // The mouse events SDL makes up from fingers are not a second pointer.
    pump.handle(button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    pump.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    pump.handle(finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f));
    pump.handle(finger(SDL_FINGERMOTION, 77, 0.75f, 0.25f));
    pump.handle(finger(SDL_FINGERUP, 77, 0.75f, 0.5f));
    pump.handle(finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f));  // never went down
    // The reverse of the made-up mouse event: a touch that SDL derives from the mouse. Taken as a
    // finger, it would make one click two pointers.
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    pump.handle(fromMouse);
    EXPECT_EQ(flush(),
              (std::vector<std::string>{"hover 0 10,20", "began 0 100,200", "moved 0 110,210", "ended 0 120,220",
                                        "began 1 800,120", "began 2 400,240", "moved 1 1200,120", "ended 1 1200,240"}));
    // Finger 78 is still down; the mouse button and finger 77 were released.
    EXPECT_EQ(pump.pointersDown(), 1);
}

// Losing the focus first ends the pointers still held, each at its last position, and then
// deactivates, so nothing stays pressed while the app is away. The pump has no size given here,
// and the finger at (0.5, 0.5) shows its default of 800 x 480.
TEST_F(PumpTest, FocusAndBackgroundChangeActivityOnce) {
    eng::EventPump pump(loop_.part<eng::Input>());
    pump.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // starts active: nothing new
    pump.handle(button(SDL_MOUSEBUTTONDOWN, 30, 40));
    pump.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    pump.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // Going to the background after the focus is lost must not deactivate a second time; likewise
    // the two events of the return give a single "activate".
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    pump.handle(bg);
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    pump.handle(fg);
    pump.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(flush(), (std::vector<std::string>{"began 0 30,40", "began 1 400,240", "ended 0 30,40", "ended 1 400,240",
                                                 "deactivate", "activate"}));
    EXPECT_EQ(pump.pointersDown(), 0);
}

TEST_F(PumpTest, ResizeCloseAndDeviceReset) {
    eng::EventPump pump(loop_.part<eng::Input>());
    // takeRedraw() clears the request as it reads it: false before the resize, true once after it,
    // then false again.
    EXPECT_FALSE(pump.takeRedraw());
    pump.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 480));
    EXPECT_EQ(pump.windowWidth(), 1600);
    EXPECT_TRUE(pump.takeRedraw());
    EXPECT_FALSE(pump.takeRedraw());
    // The finger is placed by the new width: 0.5 of 1600 is 800, where the default width would
    // give 400.
    pump.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_EQ(flush().back(), "began 1 800,240");
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    pump.handle(reset);
    EXPECT_TRUE(pump.takeDeviceReset());
    EXPECT_FALSE(pump.quitRequested());
    // Closing the window is enough to ask for the end; no SDL_QUIT is sent here.
    pump.handle(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(pump.quitRequested());
}

// ---- whole runs ----

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the silent audio back, so that a device opened by one test isn't still current in
        // the next.
        eng::Audio::install(nullptr);
        // Covers the left half of the 800 x 480 stage. The stage is handed a plain pointer; the
        // fixture owns the quad.
        red_ = std::make_unique<eng::Quad>(400, 480, 0xFF0000);
        stage_.addChild(red_.get());
        stage_.addEventListener(eng::EventType::Touch, [this](eng::Event& e) {
            for (const eng::Touch& t : static_cast<eng::TouchEvent&>(e).touches())
                touches_.push_back({t.globalX, t.globalY});
        });
    }
    void TearDown() override { eng::Audio::install(nullptr); }
    eng::Loop loop_;
    eng::Stage stage_;
    std::unique_ptr<eng::Quad> red_;
    std::vector<eng::Point> touches_;
};

TEST_F(HostRun, HeadlessStepsRendersAndStops) {
    eng::Host host(loop_, stage_);
    int started = 0, steps = 0;
    eng::HostCallbacks cb;
    cb.started = [&] { ++started; };
    cb.afterStep = [&] { ++steps; };
    ASSERT_EQ(host.runHeadless({.frames = 12}, cb), 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(loop_.frame(), 12);
    EXPECT_EQ(host.framesRendered(), 12);
    EXPECT_TRUE(eng::Audio::current().silent());

    // With no frame count given, keepRunning alone ends the second run. The loop goes on from
    // frame 12, so this run makes three more steps.
    cb.keepRunning = [&] { return loop_.frame() < 15; };
    host.runHeadless({}, cb);
    EXPECT_EQ(loop_.frame(), 15);
}

TEST_F(HostRun, HeadlessPointerInWindowPixelsReachesTheStage) {
    eng::Host host(loop_, stage_);
    eng::HostCallbacks cb;
    // Pushed before the first step, so that the steps of the run hand it to the stage.
    cb.started = [&] { loop_.part<eng::Input>().pushPointer(eng::PointerPhase::Began, 1200, 240, 0); };
    host.runHeadless({.frames = 2, .windowWidth = 1600, .windowHeight = 480}, cb);
    ASSERT_EQ(touches_.size(), 1u);
    // The stage is stretched over the window, each axis by itself: 1200 * 800 / 1600 is 600, and y
    // stays 240. Bars at the sides would have given 800.
    EXPECT_DOUBLE_EQ(touches_[0].x, 600);
    EXPECT_DOUBLE_EQ(touches_[0].y, 240);
}

TEST_F(HostRun, HeadlessScreenshotAtAGivenSecond) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orv_host_shot_" + std::to_string(::getpid()) + ".png")).string();
    eng::Host host(loop_, stage_);
    eng::HostCallbacks cb;
    // The loop makes 30 steps a second, so second 1.0 is frame 30. The quad moves in that very
    // step's callback, so the picture has to be taken after afterStep to show it on the right.
    cb.afterStep = [&] { red_->setX(loop_.frame() >= 30 ? 400 : 0); };  // moves right at 1 s
    eng::HeadlessOptions o;
    o.screenshot = {path, 1.0};
    ASSERT_EQ(host.runHeadless(o, cb), 0);
    EXPECT_EQ(loop_.frame(), 30) << "stops after the picture";
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    // RGBA32 means the bytes R, G, B, A in memory on any machine, so index 0 below is red.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // Rows are pitch bytes apart, which may be more than width * 4.
    const auto at = [&](int x, int y) { return static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    EXPECT_EQ(at(100, 100)[0], 0);
    EXPECT_EQ(at(600, 100)[0], 255);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);

    eng::HeadlessOptions bad;
    // A picture that can't be written makes the run return 1.
    bad.screenshot = {"/nonexistent-folder/x.png", 0};
    EXPECT_EQ(host.runHeadless(bad), 1);
}

TEST_F(HostRun, WindowedRunOnTheDummyDriver) {
    eng::Host host(loop_, stage_);
    eng::HostCallbacks cb;
    int w = 0, h = 0;
    // Must be called with a real size even though nothing resizes the window during the run.
    cb.resized = [&](int ww, int hh) { w = ww, h = hh; };
    cb.keepRunning = [&] { return loop_.frame() < 4; };
    eng::WindowOptions o;
    o.width = 800;
    o.height = 480;
    const int rc = host.runWindowed(o, cb);
    if (rc != 0) GTEST_SKIP() << "no window here";
    EXPECT_EQ(loop_.frame(), 4);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // At least one picture, not four: this test ties the number of steps, not of pictures, to the
    // run.
    EXPECT_GE(host.framesRendered(), 1);
    // The renderer is gone once runWindowed() returns.
    EXPECT_EQ(host.renderer(), nullptr);
}

// A quit sends the app away first, so that it stores what it stores whenever it leaves: a
// signal in a headless run, the window closed; an app already sent away is not sent again.
TEST_F(HostRun, AQuitSendsTheAppAwayBeforeTheRunEnds) {
    struct Case {
        const char* how;
        bool windowed;
        bool awayAlready;
    };
    for (const Case c : {Case{"SIGTERM, headless", false, false}, Case{"window closed", true, false},
                         Case{"window closed, sent away before", true, true}}) {
        SCOPED_TRACE(c.how);
        // A loop for each case, so that frames count from 0 and no listener of an earlier case is
        // left on it.
        eng::Loop loop;
        eng::Host host(loop, stage_);
        std::vector<std::int64_t> away;  // the frames of the deactivations
        auto& input = loop.part<eng::Input>();
        input.addDeactivateListener(eng::HandlerKey::of(this, 9), [&] { away.push_back(loop.frame()); });
        eng::HostCallbacks cb;
        std::int64_t quitAt = -1, stoppedAt = -1;
        cb.afterStep = [&] {
            // Pushed after step 3, it is handed out in step 4, hence the single 4 expected below.
            // The quit at frame 5 must add nothing to it.
            if (loop.frame() == 3 && c.awayAlready) input.pushDeactivate();
            if (loop.frame() != 5) return;
            quitAt = loop.frame();
            // raise() runs the signal's handler before it returns, so the host must have its own
            // in place during a headless run; the default action of SIGTERM would end the whole
            // test program.
            if (c.windowed) {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
            } else {
                ::raise(SIGTERM);
            }
        };
        // Just a cap: a quit that is ignored runs on to frame 60 and fails the check against 10
        // instead of hanging.
        cb.keepRunning = [&] { return loop.frame() < 60; };
        cb.stopping = [&] { stoppedAt = loop.frame(); };
        if (c.windowed) {
            eng::WindowOptions o;
            o.openAudio = false;
            if (!host.openWindow(o, cb)) GTEST_SKIP() << "no window here";
            while (host.windowFrame(1)) {}
            host.closeWindow();
        } else {
            ASSERT_EQ(host.runHeadless({}, cb), 0);
        }
        ASSERT_EQ(quitAt, 5);
        EXPECT_LT(stoppedAt, 10) << "the quit ended the run";
        if (c.awayAlready) {
            EXPECT_EQ(away, (std::vector<std::int64_t>{4}));
        } else {
            ASSERT_EQ(away.size(), 1u);
            // The deactivation is queued input and needs a step to be handed out, so it comes
            // after frame 5 and in the same frame in which stopping is called.
            EXPECT_GT(away[0], quitAt);
            EXPECT_EQ(away[0], stoppedAt) << "sent away in the run's last step";
        }
    }
}

// What is measured of the software path is what a window shows: a software window draws its
// pictures straight into the window's surface, pixel for pixel as a canvas draws them.
TEST_F(HostRun, ASoftwareWindowDrawsStraightIntoItsSurfaceAsACanvasDoes) {
    // a clear left half, the rest at alpha 200 in stripes
    std::vector<std::uint32_t> px(96 * 48);
    // The lowest byte is red and the next green. Row 47 gives a red of 235, so y * 5 never spills
    // into green; column 48 gives a green of 1920 % 256 = 128.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 96; ++x)
            px[static_cast<std::size_t>(y * 96 + x)] =
                x < 48
                    ? 0u
                    : 0xC8000000u | static_cast<std::uint32_t>(x * 40 % 256) << 8 | static_cast<std::uint32_t>(y * 5);
    auto pic = eng::Texture::fromSource(std::make_shared<eng::TextureSource>("stripes", 96, 48, std::move(px)));
    // Three ways of drawing: at its own size on whole pixels, scaled at a fractional position, and
    // tinted with an alpha.
    eng::Image atSize(pic), scaled(pic), tinted(pic);
    atSize.setPosition(300, 40);
    scaled.setPosition(420.5, 150.25);
    scaled.setScale(1.7);
    tinted.setPosition(100, 300);
    tinted.setColor(0x40C0FF);
    tinted.setAlpha(0.6);
    for (eng::Image* i : {&atSize, &scaled, &tinted}) stage_.addChild(i);
    eng::Host host(loop_, stage_);
    eng::WindowOptions o;
    o.width = 800;
    o.height = 480;
    o.software = true;
    o.fitToDesktop = false;
    o.vsync = false;
    o.openAudio = false;
    if (!host.openWindow(o)) GTEST_SKIP() << "no window here";
    for (int f = 0; f < 3; ++f) host.windowFrame(1);  // the scaled one is copied at its size from the second
    const auto* renderer = dynamic_cast<const eng::SdlRenderer*>(host.renderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->drawsStraight());
    // The surface belongs to the window: it isn't freed here, and it must be compared before
    // closeWindow().
    SDL_Surface* surface = SDL_GetWindowSurface(host.window());
    ASSERT_NE(surface, nullptr);
    eng::DrawList list;
    stage_.collect(list);
    eng::SoftwareCanvas canvas(surface->w, surface->h);
    // As many frames as the window drew, so that the canvas too has gone over to its copy of the
    // scaled picture before the two are compared.
    for (int f = 0; f < 3; ++f) canvas.render(list, o.clear);
    int differ = 0;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint32 p = 0;
            std::memcpy(&p, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
            Uint8 r = 0, g = 0, b = 0;
            // Reads the channels by the surface's own format, whose byte order may differ from the
            // canvas's. Alpha isn't compared.
            SDL_GetRGB(p, surface->format, &r, &g, &b);
            const eng::Color c = canvas.pixel(x, y);
            // Adds 1 for a pixel that differs in one channel or more.
            differ += r != c.r || g != c.g || b != c.b;
        }
    EXPECT_EQ(differ, 0);
    // Two empty pictures would match as well. The red quad behind has no green, and x 320 falls in
    // the clear half, but x 380 is column 80 of the picture, with a green of 3200 % 256 = 128
    // before blending.
    EXPECT_GT(canvas.pixel(320, 60).g + canvas.pixel(380, 60).g, 0) << "the pictures were drawn";
    host.closeWindow();
    // The images are locals and the stage outlives them, so they have to leave it before they are
    // destroyed.
    for (eng::Image* i : {&atSize, &scaled, &tinted}) stage_.removeChild(i);
}

// A Sound loaded while the audio is silent must still play once the window's run has installed a
// device. Both facts are recorded in started, while the run is up.
TEST_F(HostRun, SoundLoadedBeforeTheWindowPlaysOnTheDevice) {
    const auto wav = std::filesystem::temp_directory_path() / ("orv_host_" + std::to_string(::getpid()) + ".wav");
    rendertest::writeWav(wav, 2.0);
    eng::Sound early = eng::Audio::current().load(wav.string());  // the silent stand-in
    ASSERT_TRUE(eng::Audio::current().silent());
    eng::Host host(loop_, stage_);
    bool deviceSilent = true, played = false;
    eng::HostCallbacks cb;
    cb.started = [&] {
        deviceSilent = eng::Audio::current().silent();
        played = early.play(0.1f, -1).playing();
    };
    // Ends the run at once; all that is checked happens in started.
    cb.keepRunning = [] { return false; };
    const int rc = host.runWindowed({}, cb);
    // Removed before the skips below, which would otherwise leave the file behind.
    std::filesystem::remove(wav);
    if (rc != 0) GTEST_SKIP() << "no window here";
    if (deviceSilent) GTEST_SKIP() << "no sound device here";
    EXPECT_TRUE(played);
}

}  // namespace
