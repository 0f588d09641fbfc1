/*
 * Builds two fixed sets of quads and text fields once, a plain box and a list sheet, and then only
 * refills them from a copy of the board's view. The sync step compares that copy with the board,
 * stores the new view first and then draws, because the row filling and scroll limits read the
 * stored copy. Scrolling moves no sprites: it changes the index of the top row and fills the same
 * six row groups again. Touches and keys either scroll this way or go to the board, followed by a
 * sync at once so the drawing doesn't wait for the next frame.
 */
#include "services/view/OverlayLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Loop.h"

namespace svc {

namespace {
constexpr double kStageW = 800, kStageH = 480;

// The plain box.
constexpr double kPanelX = 150, kPanelY = 50, kPanelW = 500, kPanelH = 380;

// The list sheet, its header, its rows and the scroll bar.
constexpr double kSheetX = 60, kSheetY = 16, kSheetW = 680, kSheetH = 448;
constexpr double kHeaderH = 68;
// Rows start at y 92 (16 + 68 + 8) and repeat every 56 units, but a row's back is only 52 high,
// which leaves a gap of 4. Six rows end at 92 + 5 * 56 + 52 = 424, just above the hint at 434.
constexpr double kRowsTop = kSheetY + kHeaderH + 8, kRowH = 56;
constexpr double kRowX = kSheetX + 12, kRowW = kSheetW - 32, kRowBackH = 52;
constexpr double kBadgeX = kSheetX + 24, kBadgeDy = 10, kBadgeSize = 36;
constexpr double kTextX = kSheetX + 72, kTextW = kSheetW - 100;
// The value column is cut from the right end of the text column: text runs from 132 to 712, the
// value from 536 to 712, and the title stops at 528, 8 units short of it. The detail line has the
// full width.
constexpr double kValueW = 176, kValueX = kTextX + kTextW - kValueW, kTitleW = kTextW - kValueW - 8;
constexpr double kTitleDy = 7, kDetailDy = 31, kBarDy = 51, kBarH = 3;
constexpr double kTrackX = kSheetX + kSheetW - 12, kTrackW = 4;
// A finger that moves this far is scrolling, not tapping.
constexpr double kDragSlop = 10;

const char* const kStar = "\u2605";

// The colours of a platform's sheet.
struct Look {
    // The constants below fill these fields by position, and all the colours share one type, so a
    // field added or moved here must be moved in each constant too; the compiler won't notice a
    // swap.
    std::uint32_t sheet, header, rule, row, ownRow;
    std::uint32_t text, secondary, dimText, dimSecondary;
    std::uint32_t accent, badgeOn, badgeOff, badgeTextOn, badgeTextOff, barBack;
    const char* close;
    double closeSize;
};
// Google Play Games: a dark sheet with green marks.
constexpr Look kPlayGames{0x202124, 0x2D2E31, 0x3C4043, 0x292A2D, 0x1E3A2A, 0xFFFFFF, 0xBDC1C6, 0x80868B, 0x6F747A,
                          0x34A853, 0x34A853, 0x3C4043, 0xFFFFFF, 0x80868B, 0x3C4043, "\u00D7", 30};
// Game Center, in its dark appearance: blue marks, gold badges and a Done at the top right.
constexpr Look kGameCenter{0x1C1C1E, 0x242426, 0x38383A, 0x2C2C2E, 0x15304F, 0xFFFFFF, 0xAEAEB2, 0x8E8E93, 0x76767C,
                           0x0A84FF, 0xFF9F0A, 0x3A3A3C, 0xFFFFFF, 0x8E8E93, 0x3A3A3C, "Done",   18};

// The ad network's offer wall: a navy sheet with gold marks.
constexpr Look kAdNetwork{0x16203A, 0x1D2A4C, 0x2E3F6B, 0x1F2D52, 0x1F2D52, 0xFFFFFF, 0xB8C3DC, 0x7E8AA6, 0x6E7996,
                          0xFFC83D, 0xFFC83D, 0x2E3F6B, 0x16203A, 0xB8C3DC, 0x2E3F6B, "\u00D7", 30};

// Any look without a case, Plain included, gets the Play Games colours, so callers have a valid
// reference whatever the view.
const Look& lookOf(OverlayLook l) {
    switch (l) {
        case OverlayLook::GameCenter: return kGameCenter;
        case OverlayLook::AdNetwork: return kAdNetwork;
        default: return kPlayGames;
    }
}

// The parent sprite owns the new field; the pointer returned is for later updates and must not be
// deleted. Text starts out white and empty.
eng::TextField* text(eng::Sprite* into, double x, double y, double w, double h, const std::string& font, double size,
                     eng::HAlign align = eng::HAlign::Left) {
    auto t = std::make_unique<eng::TextField>(w, h, "", font, size, 0xFFFFFF);
    t->setPosition(x, y);
    t->setHAlign(align);
    t->setTouchable(false);
    return into->adopt(std::move(t));
}

eng::Quad* quad(eng::Sprite* into, double x, double y, double w, double h) {
    auto q = std::make_unique<eng::Quad>(w, h, 0xFFFFFF);
    q->setPosition(x, y);
    q->setTouchable(false);
    return into->adopt(std::move(q));
}
}  // namespace

OverlayLayer::OverlayLayer(OverlayBoard& board, std::string fontName) : board_(board), font_(std::move(fontName)) {
    // The dim quad covers the whole stage and is the one child not set untouchable, so it's what a
    // finger hits wherever it lands; what lies under the finger is worked out from coordinates.
    dim_ = adopt(std::make_unique<eng::Quad>(kStageW, kStageH, 0x000000));
    dim_->setAlpha(0.6);
    buildPlain();
    buildList();
    // Needed here because sync returns early while the board's view equals the default one, and
    // would then never hide the layer.
    setVisible(false);
    addEventListener(eng::EventType::Touch, this, &OverlayLayer::onTouch);
    // Without a loop nothing is hooked up, and sync has to be called by hand. The flag records
    // this for the destructor.
    if (eng::Loop::exists()) {
        eng::Loop::current().addFrameHandler(this, &OverlayLayer::sync);
        eng::Input::current().addKeyListener(eng::KEY_DOWN, this, &OverlayLayer::onKey);
        hooked_ = true;
    }
}

OverlayLayer::~OverlayLayer() {
    // The handlers were registered with this object's pointer, so they must go before it does. The
    // loop may have ended first, hence the second check.
    if (hooked_ && eng::Loop::exists()) {
        eng::Loop::current().removeFrameHandlersOf(this);
        eng::Input::current().removeKeyListener(eng::KEY_DOWN, this, &OverlayLayer::onKey);
    }
}

void OverlayLayer::buildPlain() {
    plain_ = adopt(std::make_unique<eng::Sprite>());
    plain_->setTouchable(false);
    auto* panel = quad(plain_, kPanelX, kPanelY, kPanelW, kPanelH);
    panel->setColor(0x1E2640);
    title_ = text(plain_, kPanelX + 20, kPanelY + 14, kPanelW - 40, 44, font_, 28, eng::HAlign::Center);
    for (int i = 0; i < kMaxLines; ++i)
        lines_.push_back(text(plain_, kPanelX + 20, kPanelY + 70 + 28.0 * i, kPanelW - 40, 28, font_, 18));
    // Shares its space with the plain lines from the fourth down (y 204), so it's left empty for
    // views other than a video.
    countdown_ = text(plain_, kPanelX + 20, kPanelY + 150, kPanelW - 40, 120, font_, 96, eng::HAlign::Center);
    hint_ = text(plain_, kPanelX + 20, kPanelY + kPanelH - 40, kPanelW - 40, 28, font_, 16, eng::HAlign::Center);
    hint_->setColor(0xAAB4CC);
}

void OverlayLayer::buildList() {
    list_ = adopt(std::make_unique<eng::Sprite>());
    list_->setTouchable(false);
    sheet_ = quad(list_, kSheetX, kSheetY, kSheetW, kSheetH);
    header_ = quad(list_, kSheetX, kSheetY, kSheetW, kHeaderH);
    rule_ = quad(list_, kSheetX, kSheetY + kHeaderH, kSheetW, 1);
    listTitle_ = text(list_, kSheetX + 24, kSheetY + 10, kSheetW - 180, 32, font_, 24);
    subtitle_ = text(list_, kSheetX + 24, kSheetY + 42, kSheetW - 180, 20, font_, 14);
    // Just a label with no hit test of its own: it lies above the rows, so a tap on it closes the
    // view as a tap outside the rows does.
    close_ = text(list_, kSheetX + kSheetW - 132, kSheetY + 12, 108, 40, font_, 18, eng::HAlign::Right);
    for (int i = 0; i < kRowsShown; ++i) {
        Row r;
        r.group = list_->adopt(std::make_unique<eng::Sprite>());
        r.group->setTouchable(false);
        // The group carries the row's y, so its children use y offsets from the row's top, while
        // their x values are still those of the sheet.
        r.group->setY(kRowsTop + kRowH * i);
        r.back = quad(r.group, kRowX, 0, kRowW, kRowBackH);
        r.badge = quad(r.group, kBadgeX, kBadgeDy, kBadgeSize, kBadgeSize);
        r.badgeText = text(r.group, kBadgeX, kBadgeDy, kBadgeSize, kBadgeSize, font_, 20, eng::HAlign::Center);
        r.title = text(r.group, kTextX, kTitleDy, kTitleW, 24, font_, 18);
        r.value = text(r.group, kValueX, kTitleDy, kValueW, 24, font_, 16, eng::HAlign::Right);
        r.detail = text(r.group, kTextX, kDetailDy, kTextW, 20, font_, 14);
        r.barBack = quad(r.group, kTextX, kBarDy, kTextW, kBarH);
        r.bar = quad(r.group, kTextX, kBarDy, 0, kBarH);
        rows_.push_back(r);
    }
    // The last row's gap is taken off, so the track ends level with the last row's back: 6 * 56 -
    // 4 = 332 high.
    track_ = quad(list_, kTrackX, kRowsTop, kTrackW, kRowH * kRowsShown - (kRowH - kRowBackH));
    thumb_ = quad(list_, kTrackX, kRowsTop, kTrackW, 0);
    listHint_ = text(list_, kSheetX + 24, kSheetY + kSheetH - 30, kSheetW - 48, 22, font_, 13, eng::HAlign::Center);
}

const eng::TextField* OverlayLayer::title() const { return shown_.look == OverlayLook::Plain ? title_ : listTitle_; }

void OverlayLayer::sync() {
    const OverlayView& v = board_.current();
    if (v == shown_) return;
    // A view that changes only in its rows, subtitle or hint counts as the same list and keeps its
    // scroll position; a new kind, title or look starts at the top.
    const bool sameList = v.kind == shown_.kind && v.title == shown_.title && v.look == shown_.look;
    shown_ = v;
    if (!sameList) first_ = 0;
    setVisible(v.kind != OverlayKind::None);
    const bool list = v.look != OverlayLook::Plain;
    plain_->setVisible(!list);
    list_->setVisible(list);
    if (list) showList(v);
    else showPlain(v);
}

void OverlayLayer::showPlain(const OverlayView& v) {
    title_->setText(v.title);
    const bool video = v.kind == OverlayKind::Video;
    for (int i = 0; i < kMaxLines; ++i) {
        const auto n = static_cast<std::size_t>(i);
        std::string line = n < v.lines.size() ? v.lines[n] : std::string();
        // With too many lines the last slot tells how many are left out, itself included: 12 lines
        // show 8 and then "... and 4 more" (12 - 9 + 1). Exactly 9 lines all fit.
        if (i == kMaxLines - 1 && v.lines.size() > static_cast<std::size_t>(kMaxLines))
            line = "... and " + std::to_string(v.lines.size() - kMaxLines + 1) + " more";
        lines_[n]->setText(line);
    }
    countdown_->setText(video ? std::to_string(v.secondsLeft) : std::string());
    hint_->setText(video ? "Tap to close the video" : "Tap to close");
}

void OverlayLayer::showList(const OverlayView& v) {
    const Look& k = lookOf(v.look);
    sheet_->setColor(k.sheet);
    header_->setColor(k.header);
    rule_->setColor(k.rule);
    track_->setColor(k.rule);
    thumb_->setColor(k.secondary);
    listTitle_->setText(v.title);
    listTitle_->setColor(k.text);
    subtitle_->setText(v.subtitle);
    subtitle_->setColor(k.secondary);
    close_->setText(k.close);
    close_->setFontSize(k.closeSize);
    close_->setColor(v.look == OverlayLook::GameCenter ? k.accent : k.text);
    const bool scrolls = static_cast<int>(v.rows.size()) > kRowsShown;
    listHint_->setText(!v.hint.empty() ? v.hint
                       : scrolls       ? "Drag or use the arrow keys to see more. Tap to close."
                                       : "Tap to close");
    listHint_->setColor(k.secondary);
    track_->setVisible(scrolls);
    thumb_->setVisible(scrolls);
    // The same list may have come back shorter: at row 4 of 10, a refresh to 7 rows pulls the top
    // back to row 1.
    first_ = std::clamp(first_, 0, lastFirstRow());
    fillRows();
}

// The highest index the top row may have: 4 for 10 rows, and 0 when they all fit or there are
// none.
int OverlayLayer::lastFirstRow() const { return std::max(0, static_cast<int>(shown_.rows.size()) - kRowsShown); }

void OverlayLayer::scrollBy(int rows) {
    const int to = std::clamp(first_ + rows, 0, lastFirstRow());
    if (to == first_) return;
    first_ = to;
    fillRows();
}

void OverlayLayer::fillRows() {
    const Look& k = lookOf(shown_.look);
    for (int i = 0; i < kRowsShown; ++i) {
        const Row& r = rows_[static_cast<std::size_t>(i)];
        const auto n = static_cast<std::size_t>(first_ + i);
        // Slots past the end of a short list are hidden and keep their old contents, which are
        // filled anew before they show again.
        r.group->setVisible(n < shown_.rows.size());
        if (n >= shown_.rows.size()) continue;
        const OverlayRow& row = shown_.rows[n];
        const bool own = row.marked && !row.badge.empty();  // the player's own entry on a board
        r.back->setColor(own ? k.ownRow : k.row);
        r.badge->setColor(row.marked ? k.badgeOn : k.badgeOff);
        r.badgeText->setText(row.badge.empty() ? kStar : row.badge);
        r.badgeText->setColor(row.marked ? k.badgeTextOn : k.badgeTextOff);
        r.title->setText(row.title);
        r.title->setColor(row.dimmed ? k.dimText : k.text);
        r.detail->setText(row.detail);
        r.detail->setColor(row.dimmed ? k.dimSecondary : k.secondary);
        r.value->setText(row.value);
        r.value->setColor(row.marked || row.percent >= 0 ? k.accent : (row.dimmed ? k.dimSecondary : k.text));
        // A negative percent means no bar at all; 0 shows the empty back alone. Values over 100
        // are drawn as full, and 25 gives 145 of the 580 units.
        const bool bar = row.percent >= 0;
        r.barBack->setVisible(bar);
        r.bar->setVisible(bar && row.percent > 0);
        r.barBack->setColor(k.barBack);
        r.bar->setColor(k.accent);
        r.bar->setQuadSize(kTextW * std::clamp(row.percent, 0, 100) / 100.0, kBarH);
    }
    // the thumb: the share of the list in view, where the view stands
    const double trackH = track_->height(), total = static_cast<double>(std::max<std::size_t>(shown_.rows.size(), 1));
    // For 10 rows the thumb is 332 * 6 / 10 = 199.2 high. The minimum of 12 keeps it visible on
    // very long lists.
    const double h = std::max(12.0, trackH * std::min(1.0, kRowsShown / total));
    const int last = lastFirstRow();
    thumb_->setQuadSize(kTrackW, h);
    // The thumb travels over what the track has left, so it meets the track's end at the last
    // position: with 10 rows and the top at 2 of 4, it moves 132.8 * 2 / 4 = 66.4 down. The check
    // avoids dividing by zero when nothing scrolls.
    thumb_->setY(kRowsTop + (last > 0 ? (trackH - h) * first_ / last : 0));
}

void OverlayLayer::onTouch(eng::TouchEvent& e) {
    if (!visible()) return;
    const bool list = shown_.look != OverlayLook::Plain;
    if (const eng::Touch* t = e.getTouch(this, eng::TouchPhase::Began)) {
        dragFromY_ = t->globalY;
        dragFromRow_ = first_;
        dragged_ = false;
    }
    if (const eng::Touch* t = e.getTouch(this, eng::TouchPhase::Moved); t && list) {
        const double dy = dragFromY_ - t->globalY;
        if (std::abs(dy) > kDragSlop) dragged_ = true;
        // The target is counted from where the finger went down, not from the last move, so
        // rounding doesn't add up and moving back restores the row. A finger 100 units up from row
        // 3 gives lround(1.79) = 2, so row 5; subtracting the current top turns that into the step
        // scrollBy takes.
        if (dragged_) scrollBy(dragFromRow_ + static_cast<int>(std::lround(dy / kRowH)) - first_);
    }
    if (const eng::Touch* t = e.getTouch(this, eng::TouchPhase::Ended)) {
        // The end of a drag must not count as a tap, even if the finger came back to where it
        // started.
        if (dragged_ && list) {
            dragged_ = false;
            return;
        }
        // A view that takes row taps keeps on show for a tap on a row it takes.
        if (const int row = list ? rowAt(t->globalX, t->globalY) : -1; row >= 0 && board_.choose(row)) {
            sync();
            return;
        }
        board_.dismiss();
        sync();
    }
}

int OverlayLayer::rowAt(double x, double y) const {
    // Points above the rows must be turned away before the cast below, which cuts toward zero and
    // would take a point just above for the first row.
    if (x < kRowX || x > kRowX + kRowW || y < kRowsTop) return -1;
    const int i = static_cast<int>((y - kRowsTop) / kRowH);
    // The gap under a row's back belongs to no row: y 146 is 54 into the first slot, past 52, so
    // it gives -1. With the top at 3, y 150 is in the second slot and gives row 4.
    if (i >= kRowsShown || y - kRowsTop - kRowH * i > kRowBackH) return -1;
    const int row = first_ + i;
    return static_cast<std::size_t>(row) < shown_.rows.size() ? row : -1;
}

void OverlayLayer::onKey(const eng::KeyEvent& e) {
    if (!visible() || shown_.kind == OverlayKind::None) return;
    namespace key = eng::key;
    switch (e.keyCode) {
        case key::Escape:
        case key::Enter:
        case key::Back:
            board_.dismiss();
            sync();
            return;
        default: break;
    }
    // The closing keys above work for both kinds of view; from here on the keys only make sense
    // for a list.
    if (shown_.look == OverlayLook::Plain) return;
    switch (e.keyCode) {
        case key::Up: scrollBy(-1); break;
        case key::Down: scrollBy(1); break;
        case key::PageUp: scrollBy(-kRowsShown); break;
        case key::PageDown: scrollBy(kRowsShown); break;
        // Home and End are given as steps from the current top because scrollBy is relative; the
        // paging keys can overshoot, as it clamps them.
        case key::Home: scrollBy(-first_); break;
        case key::End: scrollBy(lastFirstRow() - first_); break;
        default: break;
    }
}

}  // namespace svc
