#include "game/screens/shell/closebtn.h"

#include <algorithm>

#include "engine/display/Event.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/ScreenSupport.h"

namespace orv {

closebtn::closebtn() {
    setName("closebtn");
    router().registerMethod("closebtn", "initialize", [this] { initialize(); });
}

closebtn::~closebtn() = default;

void closebtn::onAddedToStage() {
    if (built_) return;
    built_ = true;
    auto b = std::make_unique<eng::Button>(Assets::atlasTexture("close"));
    b->setWidth(59.85);
    b->setHeight(65.6);
    b->setPosition(kParkX, kParkY);
    b->setVisible(false);
    b->setAlpha(0);
    b->addEventListener(eng::EventType::Triggered, this, &closebtn::buttons);
    closeBtn_ = std::move(b);
    addChild(closeBtn_.get());
    timerText_ = std::make_unique<eng::TextField>(1, 1, "", Assets::kFontName, 1, 0xFFFFFF);
    timerText_->setVisible(false);
    timerText_->setTouchable(false);
    addChild(timerText_.get());
}

void closebtn::initialize() {
    setVisible(true);
    if (auto* b = closeBtn_.get()) {
        b->setVisible(true);
        b->setPosition(kParkX, kParkY);
    }
}

void closebtn::send(const std::string& id) { navigate(this, id); }

void closebtn::setBase(Action tap) { base_ = std::move(tap); }

void closebtn::open(ClosePanel panel, Action tap) {
    if (!open_.empty() && open_.back().panel == panel) {
        open_.back().tap = std::move(tap);
        return;
    }
    open_.push_back({panel, std::move(tap)});
}

void closebtn::closeNow(ClosePanel panel) {
    auto it = std::find_if(open_.begin(), open_.end(), [panel](const Open& o) { return o.panel == panel; });
    open_.erase(it, open_.end());
}

void closebtn::closeAfter(ClosePanel panel, double seconds, bool shown) {
    if (!timerText_) return;
    eng::tweenTo(timerText_.get(), seconds, {}, {.onComplete = [this, panel, shown] {
                     closeNow(panel);
                     if (shown && closeBtn_) closeBtn_->setVisible(true);
                 }});
}

void closebtn::toBase() { open_.clear(); }

bool closebtn::onTop(ClosePanel panel) const { return !open_.empty() && open_.back().panel == panel; }

bool closebtn::atBase() const { return open_.empty(); }

void closebtn::buttons() { tap(); }

void closebtn::tap() {
    send("closebutton");
    // A copy: the meaning may open or close panels.
    const Action meaning = open_.empty() ? base_ : open_.back().tap;
    if (meaning) meaning();
}

void closebtn::slideTo(double x, double y) {
    auto* b = closeBtn_.get();
    if (!b) {
        eng::log::warn("close button asked to ({}, {}) before it exists", x, y);
        return;
    }
    eng::tweenTo(b, 0.5, {{eng::Prop::X, x}, {eng::Prop::Y, y}, {eng::Prop::Alpha, 1}}, {.ease = eng::ease::backInOut});
}

}  // namespace orv
