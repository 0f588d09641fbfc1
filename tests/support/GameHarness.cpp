#include "tests/support/GameHarness.h"

#include <unistd.h>

#include <atomic>

#include "app/Orvellion.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Log.h"
#include "game/GameContext.h"
#include "game/screens/gameLogo.h"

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
    loop_ = std::make_unique<eng::Loop>();
    audio_ = eng::Audio::makeSilent();
    audio_->setRecording(true);
    eng::Audio::install(audio_);
    eng::LocalStore::setDirectory(dataDir_);

    auto so = svc::ServiceOptions::forFamily(options_.family, dataDir_.string());
    so.backendMode = options_.backendMode;
    so.slowFrames = options_.slowFrames;
    so.notificationsOn = options_.notificationsOn;
    so.deviceName = "Test Device";
    if (options_.supported) so.supported = *options_.supported;
    if (options_.tweakServices) options_.tweakServices(so);
    services_ = svc::makeLocalServices(so);

    stage_ = std::make_unique<eng::Stage>();
    stage_->setWindowSize(static_cast<int>(eng::kStageWidth), static_cast<int>(eng::kStageHeight));
    stage_->attachInput(loop_->part<eng::Input>());

    Game::standIns = options_.standIns;
    app_ = std::make_unique<Orvellion>(*stage_, *services_);
    app_->start();
    game().watch = [this](const std::string& id) { messages_.push_back({loop_->frame(), id}); };
}

void GameHarness::shutdown() {
    canvas_.reset();
    if (app_) {
        if (app_->game()) app_->game()->watch = nullptr;
        app_.reset();
    }
    stage_.reset();
    services_.reset();
    loop_.reset();
    eng::Audio::install(nullptr);
    audio_.reset();
    eng::LocalStore::close();
    Game::standIns = {};
}

void GameHarness::restart() {
    shutdown();
    messages_.clear();
    boot();
}

Game& GameHarness::game() const { return *app_->game(); }

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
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

void GameHarness::touchBegin(double x, double y, int id) {
    loop_->part<eng::Input>().pushPointer(eng::PointerPhase::Began, x, y, id);
}
void GameHarness::touchMove(double x, double y, int id) {
    loop_->part<eng::Input>().pushPointer(eng::PointerPhase::Moved, x, y, id);
}
void GameHarness::touchEnd(double x, double y, int id) {
    loop_->part<eng::Input>().pushPointer(eng::PointerPhase::Ended, x, y, id);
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

void GameHarness::keyDown(int keyCode) { loop_->part<eng::Input>().pushKey(true, keyCode); }
void GameHarness::keyUp(int keyCode) { loop_->part<eng::Input>().pushKey(false, keyCode); }
void GameHarness::deactivate() { loop_->part<eng::Input>().pushDeactivate(); }
void GameHarness::activate() { loop_->part<eng::Input>().pushActivate(); }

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
    if (!canvas_) canvas_ = std::make_unique<eng::SoftwareCanvas>();
    if (!canvas_->ok()) return false;
    stage_->collect(list_);
    canvas_->render(list_);
    return true;
}

eng::Color GameHarness::pixel(int x, int y) const { return canvas_ ? canvas_->pixel(x, y) : eng::Color{0, 0, 0, 0}; }

bool GameHarness::screenshot(const std::string& path) { return render() && canvas_->savePng(path); }

std::vector<std::string> GameHarness::drawingOrder() const {
    std::vector<std::string> out;
    for (const eng::DisplayObject* c : game().children()) out.push_back(c->name());
    return out;
}

}  // namespace orv::test
