// The overlay drawn over the game follows the services' overlay board, and a tap closes it.

#include <gtest/gtest.h>

#include "engine/runtime/Loop.h"
#include "services/view/OverlayLayer.h"

namespace {

class OverlayLayerTest : public ::testing::Test {
protected:
    eng::Loop loop;
    svc::OverlayBoard board;
    svc::OverlayLayer layer{board, "DejaVu"};
};

TEST_F(OverlayLayerTest, ShowsTheBoardsViewOnTheNextFrameAndHidesWhenItCloses) {
    EXPECT_FALSE(layer.visible());
    board.show({svc::OverlayKind::Leaderboards, "Leaderboards", {"world 1  1200", "world 2  300"}, 0});
    loop.step();
    ASSERT_TRUE(layer.visible());
    EXPECT_EQ(layer.title()->text(), "Leaderboards");
    EXPECT_EQ(layer.lines()[0]->text(), "world 1  1200");
    EXPECT_EQ(layer.lines()[1]->text(), "world 2  300");
    EXPECT_EQ(layer.lines()[2]->text(), "");
    EXPECT_EQ(layer.countdown()->text(), "");
    board.dismiss();
    loop.step();
    EXPECT_FALSE(layer.visible());
}

TEST_F(OverlayLayerTest, ATapClosesTheView) {
    int closed = 0;
    board.show({svc::OverlayKind::Achievements, "Achievements", {"stargate"}, 0}, [&] { ++closed; });
    loop.step();
    eng::Touch t;
    t.phase = eng::TouchPhase::Began;
    t.targetRef = layer.weakRef();
    eng::TouchEvent began({t});
    layer.dispatchEvent(began);
    EXPECT_EQ(closed, 0);  // closes when the finger lifts
    t.phase = eng::TouchPhase::Ended;
    eng::TouchEvent ended({t});
    layer.dispatchEvent(ended);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(board.showing());
    EXPECT_FALSE(layer.visible());
}

TEST_F(OverlayLayerTest, TheVideoCountsDownAndLongListsAreCut) {
    board.show({svc::OverlayKind::Video, "Video", {"Your reward is on its way"}, 3});
    loop.step();
    EXPECT_EQ(layer.countdown()->text(), "3");
    board.mutableCurrent().secondsLeft = 2;
    loop.step();
    EXPECT_EQ(layer.countdown()->text(), "2");

    std::vector<std::string> many;
    for (int i = 1; i <= 14; ++i) many.push_back("achievement " + std::to_string(i));
    board.show({svc::OverlayKind::Achievements, "Achievements", many, 0});
    loop.step();
    EXPECT_EQ(layer.countdown()->text(), "");
    EXPECT_EQ(layer.lines()[7]->text(), "achievement 8");
    EXPECT_EQ(layer.lines()[8]->text(), "... and 6 more");
}

}  // namespace
