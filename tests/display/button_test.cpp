// The button's triggered rule, its pressed look and the disabled state.
#include <gtest/gtest.h>

#include "engine/display/Button.h"
#include "engine/display/Stage.h"
#include "tests/display/Support.h"

using namespace eng;

namespace {

// A 100 x 50 button at (200, 100) on a stage, with a counting "triggered" listener on its parent.
struct ButtonOnStage : ::testing::Test {
    // The tree is given plain pointers to these members. They are destroyed in reverse order, so
    // the button goes first, then the panel and last the stage.
    Stage stage;
    Sprite panel;
    Button button{disptest::texture(100, 50)};
    int triggered = 0;
    void SetUp() override {
        button.setPosition(200, 100);
        stage.addChild(&panel);
        panel.addChild(&button);
        // Listening on the parent works only because the event bubbles up from the button, and its
        // target must still be the button.
        panel.addEventListener(EventType::Triggered, [this](Event& e) {
            EXPECT_EQ(e.target(), &button);
            ++triggered;
        });
    }
    // Plays one whole touch in stage coordinates. The end point is sent without a move before it,
    // so a case that needs the button to notice the way there lists that move itself.
    void tap(Point down, Point up, std::vector<Point> moves = {}) {
        stage.handlePointer(TouchPhase::Began, down.x, down.y);
        for (Point m : moves) stage.handlePointer(TouchPhase::Moved, m.x, m.y);
        stage.handlePointer(TouchPhase::Ended, up.x, up.y);
    }
};

TEST_F(ButtonOnStage, TriggersOnlyForATouchThatBeganAndEndedOnIt) {
    // The button covers x 200 to 300 and y 100 to 150, which holds the first two points and not
    // the third.
    const Point inside{250, 125}, inside2{290, 140}, outside{400, 300};
    struct Case {
        const char* what;
        Point down, up;
        std::vector<Point> moves;
        int expect;
    } cases[] = {
        {"began inside, ended inside", inside, inside2, {}, 1},
        {"began inside, ended outside", inside, outside, {outside}, 0},
        {"began outside, ended inside", outside, inside, {inside}, 0},
        {"out and back in before the end", inside, inside2, {outside, inside2}, 1},
    };
    for (const auto& c : cases) {
        // The cases share one button, so the count starts again for each, and the last check makes
        // sure no pressed state leaks into the next.
        triggered = 0;
        tap(c.down, c.up, c.moves);
        EXPECT_EQ(triggered, c.expect) << c.what;
        EXPECT_FALSE(button.isDown()) << c.what;
    }
}

TEST_F(ButtonOnStage, PressedLookShrinksAboutTheCentreWithoutADownPicture) {
    stage.handlePointer(TouchPhase::Began, 250, 125);
    EXPECT_TRUE(button.isDown());
    const Rect b = button.boundsInStage();
    // The pressed button is drawn at 0.9 of its size about the centre: 90 x 45, which leaves 5
    // points at the left and 2.5 at the top.
    EXPECT_NEAR(b.x, 205, 1e-9);
    EXPECT_NEAR(b.y, 102.5, 1e-9);
    EXPECT_NEAR(b.width, 90, 1e-9);
    // The finger is still down here, so leaving the button must release the look before the touch
    // ends.
    stage.handlePointer(TouchPhase::Moved, 400, 300);
    EXPECT_FALSE(button.isDown());
    stage.handlePointer(TouchPhase::Ended, 400, 300);
    EXPECT_NEAR(button.boundsInStage().width, 100, 1e-9);
}

TEST_F(ButtonOnStage, ADownPictureIsShownInsteadOfShrinking) {
    auto down = disptest::texture(100, 50);
    button.setDownState(down);
    stage.handlePointer(TouchPhase::Began, 250, 125);
    // With a picture for the pressed state the full width of 100 stays, so isDown() is what shows
    // the press.
    EXPECT_NEAR(button.boundsInStage().width, 100, 1e-9);
    EXPECT_TRUE(button.isDown());
    stage.handlePointer(TouchPhase::Ended, 250, 125);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonOnStage, DisabledZeroWidthOrUntouchableButtonsIgnoreTouches) {
    // Each obstacle is removed before the next one is set, so every refusal has a single cause.
    button.setEnabled(false);
    tap({250, 125}, {250, 125});
    EXPECT_EQ(triggered, 0);
    button.setEnabled(true);

    button.setTouchable(false);
    tap({250, 125}, {250, 125});
    EXPECT_EQ(triggered, 0);
    button.setTouchable(true);

    button.setWidth(0);  // collapsed: nothing to tap
    // Taps x = 200, the one column where the collapsed button still lies.
    tap({200, 125}, {200, 125});
    EXPECT_EQ(triggered, 0);
    // The width must be able to return from zero, which fails if the new scale is found by
    // dividing by the current width.
    button.setWidth(100);
    tap({250, 125}, {250, 125});
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonOnStage, TouchesOnTheTopLayerCountAsTouchesOnTheButton) {
    Quad badge(20, 20);
    // On the stage the badge covers x 290 to 310 and y 90 to 110. The touch begins at y = 95,
    // above the button's top edge at 100, so at that moment the badge alone is under it.
    badge.setPosition(90, -10);  // sticks out above the right edge
    button.overlay().addChild(&badge);
    tap({295, 95}, {295, 105});  // begins on the badge, ends on the button
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonOnStage, AListenerMayDestroyTheButtonItWasTriggeredBy) {
    auto owned = std::make_unique<Button>(disptest::texture(50, 50));
    owned->setPosition(600, 300);
    stage.addChild(owned.get());
    // The button is deleted while its own event is still being sent, so neither the dispatch nor
    // the touch handling may use it after the listener returns. The touch must still be forgotten,
    // as the last check shows.
    owned->addEventListener(EventType::Triggered, [&](Event&) { owned.reset(); });
    tap({610, 310}, {610, 310});
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(stage.numTouches(), 0);
}

TEST(ButtonLabel, CaptionFollowsTheFormatAndTheTextBounds) {
    Button b(disptest::texture(120, 40), "Play!");
    // The font name is not registered, and the label must still exist and keep the requested size
    // and colour.
    b.setTextFormat("NoSuchFont", 35, 0xFFFFFF);
    ASSERT_NE(b.label(), nullptr);
    EXPECT_EQ(b.text(), "Play!");
    EXPECT_EQ(b.label()->fontSize(), 35);
    EXPECT_EQ(b.label()->color(), 0xFFFFFFu);
    // Until text bounds are set, the caption's box is as wide as the button's picture.
    EXPECT_EQ(b.label()->boxWidth(), 120);
    b.setTextBounds(Rect{50, 0, 60, 40});
    EXPECT_EQ(b.label()->x(), 50);
    EXPECT_EQ(b.label()->boxWidth(), 60);
    // A label that took touches would come between the pointer and the button.
    EXPECT_FALSE(b.label()->touchable());
    b.tweenSet(Prop::FontSize, 20);
    EXPECT_EQ(b.label()->fontSize(), 20);
}

}  // namespace
