#pragma once
// What a local service shows over the game: the leaderboard and achievement views, the offer
// wall and the rewarded "video" (a countdown). One at a time. The app draws current() with the
// display framework and hands a tap on it to dismiss().

#include <functional>
#include <string>
#include <vector>

namespace svc {

enum class OverlayKind { None, Leaderboards, Achievements, OfferWall, Video };

// Whose look a view has: the game services' lists look like the platform's own sheets, the
// offer wall like the ad network's; the video is a plain box.
enum class OverlayLook { Plain, PlayGames, GameCenter, AdNetwork };

// One row of a game-service list: an achievement, a board, or an entry of one board.
struct OverlayRow {
    std::string badge;  // in the square at the left: a rank; empty: a star
    std::string title;
    std::string detail;   // one line under the title
    std::string value;    // right of the title: a score, "Unlocked", "40%"
    bool marked = false;  // unlocked, or the player's own entry
    bool dimmed = false;  // locked, or a board without scores
    int percent = -1;     // progress, drawn as a bar under the row (0-99); -1: none
    bool operator==(const OverlayRow&) const = default;
};

struct OverlayView {
    OverlayKind kind = OverlayKind::None;
    std::string title;
    std::vector<std::string> lines;  // a plain view's lines
    int secondsLeft = 0;             // the video's countdown; 0 for the lists
    OverlayLook look = OverlayLook::Plain;
    std::string subtitle;          // a list's line under its title
    std::vector<OverlayRow> rows;  // a list's rows, in order
    std::string hint;              // a list's line at its foot; empty: how to close it (and scroll)
    bool operator==(const OverlayView&) const = default;
};

class OverlayBoard {
public:
    // Shows a view; onClosed runs when it is dismissed or replaced. A view already showing is
    // closed first. onRow, when given, takes a tap on a list's row (its index in the list):
    // true keeps the view on show, false lets the tap close it as any other.
    void show(OverlayView view, std::function<void()> onClosed = {}, std::function<bool(int row)> onRow = {});
    // A tap on row `row` of the list on show: true when the view took it (and stays on show).
    bool choose(int row);
    bool takesRowTaps() const { return showing() && static_cast<bool>(onRow_); }
    // Closes the view on show (a tap on it, or a test).
    void dismiss();
    // Closes it without its close callback (the owner ends it itself).
    void clear();
    bool showing() const { return view_.kind != OverlayKind::None; }
    const OverlayView& current() const { return view_; }
    OverlayView& mutableCurrent() { return view_; }

private:
    OverlayView view_;
    std::function<void()> onClosed_;
    std::function<bool(int)> onRow_;
};

}  // namespace svc
