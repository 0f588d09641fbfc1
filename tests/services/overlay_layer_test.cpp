// The overlay drawn over the game follows the services' overlay board, and a tap closes it.

#include <gtest/gtest.h>

#include "engine/runtime/Input.h"
#include "engine/runtime/Loop.h"
#include "services/view/OverlayLayer.h"

namespace {

class OverlayLayerTest : public ::testing::Test {
protected:
    // A finger on the layer at a stage height.
    void touch(eng::TouchPhase phase, double y) {
        eng::Touch t;
        t.phase = phase;
        t.globalX = 400;
        t.globalY = y;
        t.targetRef = layer.weakRef();
        eng::TouchEvent e({t});
        layer.dispatchEvent(e);
    }
    void press(int key) {
        eng::Input::current().pushKey(true, key);
        loop.step();
    }
    // A list of n achievements in the look of a platform: the first unlocked, the second under
    // way, the rest locked.
    svc::OverlayView achievements(int n, svc::OverlayLook look = svc::OverlayLook::PlayGames) {
        svc::OverlayView v{svc::OverlayKind::Achievements, "Achievements", {}, 0, look};
        v.subtitle = "1 of " + std::to_string(n) + " unlocked";
        for (int i = 0; i < n; ++i) {
            svc::OverlayRow r{.title = "Achievement " + std::to_string(i + 1),
                              .detail = "Line " + std::to_string(i + 1)};
            if (i == 0) r.marked = true, r.value = "Unlocked";
            else if (i == 1) r.percent = 40, r.value = "40%";
            else r.dimmed = true;
            v.rows.push_back(r);
        }
        return v;
    }
    std::string shownTitle(int row) const { return layer.rows()[static_cast<std::size_t>(row)].title->text(); }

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

// A list: its title and the line under it, a row for each of the first rows with its title,
// line and mark; the unlocked, the one under way and the locked ones look different, and only
// the one under way has a bar, as long as its share.
TEST_F(OverlayLayerTest, AListShowsItsRowsWithTheirMarks) {
    board.show(achievements(3));
    loop.step();
    ASSERT_TRUE(layer.visible());
    EXPECT_EQ(layer.title()->text(), "Achievements");
    EXPECT_EQ(layer.subtitle()->text(), "1 of 3 unlocked");
    EXPECT_EQ(layer.hint()->text(), "Tap to close");  // all of it in view
    const auto& rows = layer.rows();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rows[static_cast<std::size_t>(i)].group->visible());
        EXPECT_EQ(shownTitle(i), "Achievement " + std::to_string(i + 1));
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].detail->text(), "Line " + std::to_string(i + 1));
    }
    for (std::size_t i = 3; i < rows.size(); ++i) EXPECT_FALSE(rows[i].group->visible()) << i;
    EXPECT_EQ(rows[0].value->text(), "Unlocked");
    EXPECT_NE(rows[0].badge->color(), rows[2].badge->color());  // unlocked against locked
    EXPECT_NE(rows[0].title->color(), rows[2].title->color());  // locked ones dimmed
    EXPECT_EQ(rows[0].title->color(), rows[1].title->color());
    EXPECT_FALSE(rows[0].barBack->visible());
    ASSERT_TRUE(rows[1].barBack->visible() && rows[1].bar->visible());
    EXPECT_NEAR(rows[1].bar->width(), 0.4 * rows[1].barBack->width(), 0.01);
    EXPECT_FALSE(rows[2].barBack->visible());

    // the other platform's sheet is another colour, with the same rows
    const std::uint32_t playGames = rows[0].back->color();
    board.show(achievements(3, svc::OverlayLook::GameCenter));
    loop.step();
    EXPECT_NE(rows[0].back->color(), playGames);
    EXPECT_EQ(shownTitle(2), "Achievement 3");
}

// A long list scrolls a row at a time by the arrow keys, a page by Page Up and Down, to its ends
// by Home and End, never past them; a drag moves it by the rows the finger passed, and the
// finger's lift after a drag leaves the list open; a tap then closes it, and so does Escape.
TEST_F(OverlayLayerTest, ALongListScrollsByKeysAndDragsAndATapClosesIt) {
    board.show(achievements(20));
    loop.step();
    EXPECT_EQ(layer.lastFirstRow(), 20 - svc::OverlayLayer::kRowsShown);
    EXPECT_NE(layer.hint()->text(), "Tap to close");  // tells how to see more
    const struct {
        int key;
        int first;
    } keys[] = {{eng::key::Down, 1},      {eng::key::Down, 2},      {eng::key::Up, 1},    {eng::key::PageDown, 7},
                {eng::key::PageDown, 13}, {eng::key::PageDown, 14}, {eng::key::Down, 14}, {eng::key::Home, 0},
                {eng::key::Up, 0},        {eng::key::End, 14},      {eng::key::PageUp, 8}};
    for (const auto& k : keys) {
        press(k.key);
        EXPECT_EQ(layer.firstRow(), k.first) << "key " << k.key;
        EXPECT_EQ(shownTitle(0), "Achievement " + std::to_string(k.first + 1)) << "key " << k.key;
    }
    press(eng::key::Home);

    // a drag up by two rows and a bit, then the lift
    touch(eng::TouchPhase::Began, 400);
    touch(eng::TouchPhase::Moved, 400 - 2.3 * 56);
    EXPECT_EQ(layer.firstRow(), 2);
    touch(eng::TouchPhase::Moved, 400 - 1.4 * 56);
    EXPECT_EQ(layer.firstRow(), 1);
    touch(eng::TouchPhase::Ended, 400 - 1.4 * 56);
    EXPECT_TRUE(board.showing());
    // a shake of the finger is still a tap
    touch(eng::TouchPhase::Began, 300);
    touch(eng::TouchPhase::Moved, 304);
    touch(eng::TouchPhase::Ended, 304);
    EXPECT_FALSE(board.showing());

    // a new list starts at its top; Escape closes it
    press(eng::key::Down);  // nothing on show: nothing happens
    board.show(achievements(20));
    loop.step();
    EXPECT_EQ(layer.firstRow(), 0);
    press(eng::key::Escape);
    EXPECT_FALSE(board.showing());
    EXPECT_FALSE(layer.visible());
}

// A view that takes row taps (the offer wall): a tap on a row goes to its handler and the view
// stays, with what the handler changed on show; a tap on a row the handler refuses, or off the
// rows, closes it as any other. Its own line at the foot says so.
TEST_F(OverlayLayerTest, ARowTapGoesToAViewThatTakesIt) {
    std::vector<int> chosen;
    int closed = 0;
    svc::OverlayView wall = achievements(3, svc::OverlayLook::AdNetwork);
    wall.hint = "Tap an offer to complete it. Tap anywhere else to close.";
    board.show(
        wall, [&] { ++closed; },
        [&](int row) {
            chosen.push_back(row);
            if (row == 2) return false;
            board.mutableCurrent().rows[static_cast<std::size_t>(row)].value = "Completed";
            return true;
        });
    loop.step();
    EXPECT_EQ(layer.hint()->text(), wall.hint);
    const double rowY[3] = {118, 174, 230};  // the middle of each row on the sheet
    touch(eng::TouchPhase::Began, rowY[1]);
    touch(eng::TouchPhase::Ended, rowY[1]);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_TRUE(board.showing());
    EXPECT_EQ(layer.rows()[1].value->text(), "Completed");
    // between two rows, and below the last one: not a row
    for (double y : {146.0, 300.0}) {
        board.show(
            wall, [&] { ++closed; }, [&](int row) { return chosen.push_back(row), true; });
        loop.step();
        touch(eng::TouchPhase::Began, y);
        touch(eng::TouchPhase::Ended, y);
        EXPECT_FALSE(board.showing()) << y;
    }
    EXPECT_EQ(chosen, std::vector<int>{1});
    board.show(
        wall, [&] { ++closed; }, [&](int row) { return chosen.push_back(row), row != 2; });
    loop.step();
    touch(eng::TouchPhase::Began, rowY[2]);
    touch(eng::TouchPhase::Ended, rowY[2]);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
    EXPECT_FALSE(board.showing());
    EXPECT_EQ(closed, 4);  // the first view replaced, the two off the rows, the refused row
    // a view without a handler takes no row taps: the board says so, and a tap closes it
    board.show(achievements(3));
    EXPECT_FALSE(board.takesRowTaps());
    EXPECT_FALSE(board.choose(0));
}

}  // namespace
