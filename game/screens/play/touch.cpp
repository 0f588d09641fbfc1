/*
 * Turns a held finger into steering for the play field's ball. A touch that begins stores its
 * position and puts onButtonHold() on the frame loop, which then calls steerBall() each frame
 * until the touch ends. Listening for touches and the hold itself are switched separately, and the
 * router reaches both by name.
 */
#include "game/screens/play/touch.h"

#include "engine/runtime/Loop.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"

namespace orv {

touch::touch(PlayField& field) : field_(field) {
    setName("touch");
    addEventListener(eng::EventType::AddedToStage, [this](eng::Event&) { build(); });
    auto& r = router();
    auto reg = [&](const char* name, void (touch::*fn)()) {
        // The router's entry holds only a weak reference, so a call after this layer is gone does
        // nothing.
        r.registerMethod("touch", name, [ref = weakRef(), fn] {
            if (auto* self = dynamic_cast<touch*>(ref.get())) (self->*fn)();
        });
    };
    reg("initialize", &touch::initialize);
    reg("disposeTemporarily", &touch::disposeTemporarily);
    reg("addtings", &touch::addtings);
    reg("removetings", &touch::removetings);
    reg("addispressed", &touch::addispressed);
    reg("removeispressed", &touch::removeispressed);
    reg("removebuttonhold", &touch::removebuttonhold);
}

touch::~touch() {
    if (eng::Loop::exists()) eng::Loop::current().removeFrameHandlersOf(this);
}

void touch::build() {
    if (area_) return;
    area_ = std::make_unique<eng::Image>(ingame::texture("firstbackground"));
    area_->setPosition(0, 0);
    area_->setWidth(800);
    area_->setHeight(480);
    area_->setAlpha(0);
    addChild(area_.get());
}

void touch::removetings() {
    // Both are needed: without the listener the touch's end is never seen, and a hold under way
    // would go on steering.
    removebuttonhold();
    removeispressed();
}

void touch::addtings() { addispressed(); }

void touch::initialize() { setVisible(true); }

void touch::disposeTemporarily() { setVisible(false); }

void touch::removebuttonhold() { eng::Loop::current().removeFrameHandler(this, &touch::onButtonHold); }

void touch::removeispressed() { removeEventListener(eng::EventType::Touch, this, &touch::isPressed); }

void touch::addispressed() { addEventListener(eng::EventType::Touch, this, &touch::isPressed); }

bool touch::listening() const { return hasEventListener(eng::EventType::Touch, this, &touch::isPressed); }

bool touch::steering() const {
    return eng::Loop::current().hasFrameHandler(const_cast<touch*>(this), &touch::onButtonHold);
}

void touch::isPressed(eng::TouchEvent& e) {
    if (e.touches().empty()) return;
    const eng::Touch& t = e.touches().front();
    if (t.phase == eng::TouchPhase::Began) {
        touchX = t.globalX;
        touchY = t.globalY;
        eng::Loop::current().addFrameHandler(this, &touch::onButtonHold);
    } else if (t.phase == eng::TouchPhase::Ended) {
        removebuttonhold();
    }
}

void touch::onButtonHold() {
    // Written as a negation so that the initial NaN is turned away as well.
    if (!(touchY > kTopBand)) return;
    // The stage is 800 wide, so 400 is its middle and gives 0. The starting point counts: a finger
    // sliding from 300 to 500 still steers with -1.
    field_.steerBall(touchX > 400 ? 1 : touchX < 400 ? -1 : 0);
}

}  // namespace orv
