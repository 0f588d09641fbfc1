#pragma once
// Draws what the local services show over the game, from the services' overlay board: the game
// services' leaderboard and achievement lists as sheets in the look of their platform (a title,
// a line under it and rows that scroll), the offer wall and the video countdown as plain boxes.
// Add it on top of the display tree; it follows the board every frame. A tap closes the view on
// show, but for a tap on a row that the view takes (an offer on the offer wall); a drag, the
// arrow keys, Page Up / Page Down, Home and End scroll a list; Escape, Enter and the device's
// back button close it too.

#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "engine/runtime/Input.h"
#include "services/Overlay.h"

namespace svc {

class OverlayLayer : public eng::Sprite {
public:
    // fontName: a registered bitmap font's face name.
    OverlayLayer(OverlayBoard& board, std::string fontName);
    ~OverlayLayer() override;

    // Brings the drawing up to the board (run every frame; a test may call it).
    void sync();

    // The title of the view on show (a plain box's or a list's).
    const eng::TextField* title() const;
    // A plain box's lines.
    const std::vector<eng::TextField*>& lines() const { return lines_; }
    const eng::TextField* countdown() const { return countdown_; }

    // A list's row on the sheet, top first.
    struct Row {
        eng::Sprite* group = nullptr;
        eng::Quad* back = nullptr;
        eng::Quad* badge = nullptr;
        eng::TextField* badgeText = nullptr;
        eng::TextField* title = nullptr;
        eng::TextField* detail = nullptr;
        eng::TextField* value = nullptr;
        eng::Quad* barBack = nullptr;
        eng::Quad* bar = nullptr;
    };
    const std::vector<Row>& rows() const { return rows_; }
    const eng::TextField* subtitle() const { return subtitle_; }
    const eng::TextField* hint() const { return listHint_; }
    // The list's row shown at the top, and how far it can go.
    int firstRow() const { return first_; }
    int lastFirstRow() const;
    // Scrolls the list by rows (clamped to its ends).
    void scrollBy(int rows);
    // The list's row under a stage point, -1 for none.
    int rowAt(double x, double y) const;

    static constexpr int kMaxLines = 9;
    static constexpr int kRowsShown = 6;

private:
    void onTouch(eng::TouchEvent& e);
    void onKey(const eng::KeyEvent& e);
    void buildPlain();
    void buildList();
    void showPlain(const OverlayView& v);
    void showList(const OverlayView& v);
    void fillRows();

    OverlayBoard& board_;
    std::string font_;
    OverlayView shown_;
    eng::Quad* dim_ = nullptr;
    // the plain box
    eng::Sprite* plain_ = nullptr;
    eng::TextField* title_ = nullptr;
    eng::TextField* countdown_ = nullptr;
    eng::TextField* hint_ = nullptr;
    std::vector<eng::TextField*> lines_;
    // the list sheet
    eng::Sprite* list_ = nullptr;
    eng::Quad* sheet_ = nullptr;
    eng::Quad* header_ = nullptr;
    eng::Quad* rule_ = nullptr;
    eng::TextField* listTitle_ = nullptr;
    eng::TextField* subtitle_ = nullptr;
    eng::TextField* close_ = nullptr;
    eng::TextField* listHint_ = nullptr;
    eng::Quad* track_ = nullptr;
    eng::Quad* thumb_ = nullptr;
    std::vector<Row> rows_;
    int first_ = 0;
    // a finger on a list: where it went down, the row at the top then, whether it has dragged
    double dragFromY_ = 0;
    int dragFromRow_ = 0;
    bool dragged_ = false;
    bool hooked_ = false;
};

}  // namespace svc
