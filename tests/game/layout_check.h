#pragma once
// The layout rules every screen keeps, over what the player sees at one moment:
// - each text's glyphs lie inside its own box, and a caption's inside the picture of the button
//   it rides on (a few points in from the button's sides, where its plate is rounded);
// - no text is cut off: every laid-out line found room in its box;
// - no two texts overlap;
// - a picture on a button's top layer (an icon) does not cover the button's texts, unless the
//   text sits wholly on the picture (a figure on its icon);
// - a text broken into lines leaves no short last line (a word or two alone under a long line);
// - a line across the stage (wider than half of it) keeps a margin from the stage's sides;
// - a text on a panel (a dialog's box, the pause menu's, the booster panel, the heart screen)
//   lies within the panel's frame, and a text on an inset lies within the inset's rim: neither
//   runs across the edge of the panel or the inset it stands on (only a line across the stage
//   may run through a box from side to side, never through an inset);
// - a label beside its button (its box off the button's picture) stays off the picture.
// Each fault names the screen, the two things and their rectangles.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "game/Assets.h"
#include "tests/support/GameHarness.h"

namespace orv::test::layout {

// Rounding slack: glyph outlines meet their box edge to the hundredth of a point.
inline constexpr double kSlack = 0.5;
// A text's last line, where the text was broken into lines, is at least this share of its
// longest line.
inline constexpr double kShortestLastLine = 0.34;
// How far a line across the stage keeps from the stage's left and right sides.
inline constexpr double kStageMargin = 16;
// How far a caption keeps in from its button's edges.
inline constexpr double kButtonPadX = 3, kButtonPadY = 0;

inline std::string rectText(const eng::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f %.1f x %.1f)", r.x, r.y, r.width, r.height);
    return buf;
}

inline std::string nameOf(const ShownThing& t) {
    if (t.isText) return "text \"" + t.text + "\"";
    std::string n = t.object ? t.object->name() : std::string();
    return n.empty() ? std::string("a picture") : "picture " + n;
}

inline bool inside(const eng::Rect& inner, const eng::Rect& outer, double slackX = kSlack, double slackY = kSlack) {
    return inner.x >= outer.x - slackX && inner.y >= outer.y - slackY && inner.right() <= outer.right() + slackX &&
           inner.bottom() <= outer.bottom() + slackY;
}

inline bool overlap(const eng::Rect& a, const eng::Rect& b) {
    const eng::Rect i = a.intersection(b);
    return i.width > kSlack && i.height > kSlack;
}

inline eng::Rect inset(const eng::Rect& r, double dx, double dy) {
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// A text on a button whose letters stand off the button's picture is a label beside it (the
// pause menu's names under its round buttons, the heart screen's price left of its button).
inline bool caption(const ShownThing& t) {
    const eng::Rect& r = t.rect.empty() ? t.box : t.rect;
    return t.face.contains(r.x + r.width / 2, r.y + r.height / 2);
}

// The panels texts stand on, by their pictures: boxes with a frame, and insets with a thin rim.
// The frame and the rim as the art draws them, in points from the picture's edge.
enum class Panel { None, Box, Inset };
inline constexpr double kBoxFrame = 13, kInsetRim = 3;
inline Panel panelOf(const ShownThing& t) {
    if (t.isText || t.button) return Panel::None;
    const auto* image = dynamic_cast<const eng::Image*>(t.object);
    if (!image || !image->texture()) return Panel::None;
    for (const char* box : {"orange-big-box", "boostmenu"})
        if (image->texture() == Assets::findTexture(box)) return Panel::Box;
    if (image->texture() == Assets::findTexture("dent2")) return Panel::Inset;
    return Panel::None;
}

// The faults of one screen, each a line naming the screen.
inline std::vector<std::string> faults(const std::string& screen, const std::vector<ShownThing>& shown) {
    std::vector<std::string> out;
    auto fault = [&](const std::string& what) { out.push_back(screen + ": " + what); };
    std::vector<const ShownThing*> texts;
    for (const ShownThing& t : shown)
        if (t.isText) texts.push_back(&t);
    for (const ShownThing* t : texts) {
        if (!t->complete) fault(nameOf(*t) + " is cut off: its lines do not fit its box " + rectText(t->box));
        if (!inside(t->rect, t->box))
            fault(nameOf(*t) + " " + rectText(t->rect) + " runs out of its box " + rectText(t->box));
        if (t->button && caption(*t) && !inside(t->rect, inset(t->face, kButtonPadX, kButtonPadY)))
            fault(nameOf(*t) + " " + rectText(t->rect) + " runs out of its button " + t->button->name() + " " +
                  rectText(t->face));
    }
    for (const ShownThing* t : texts)
        if (t->rect.width > eng::kStageWidth / 2 &&
            (t->rect.x < kStageMargin || t->rect.right() > eng::kStageWidth - kStageMargin))
            fault(nameOf(*t) + " " + rectText(t->rect) + " runs within " + std::to_string(int(kStageMargin)) +
                  " points of the stage's side");
    for (const ShownThing* t : texts) {
        if (!t->wrapped || t->lines.size() < 2) continue;
        double longest = 0;
        for (const eng::Rect& l : t->lines) longest = std::max(longest, l.width);
        if (t->lines.back().width < kShortestLastLine * longest)
            fault(
                nameOf(*t) + " leaves a short last line " + rectText(t->lines.back()) + " under a line " +
                rectText(*std::max_element(t->lines.begin(), t->lines.end(),
                                           [](const eng::Rect& a, const eng::Rect& b) { return a.width < b.width; })));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (overlap(texts[i]->rect, texts[j]->rect))
                fault(nameOf(*texts[i]) + " " + rectText(texts[i]->rect) + " overlaps " + nameOf(*texts[j]) + " " +
                      rectText(texts[j]->rect));
    // The panel a text stands on: the last box drawn under it that holds its middle, and the
    // insets drawn on that box under it (a box drawn over another hides what the first one
    // holds). A caption stands on its button instead.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ShownThing& t = shown[i];
        if (!t.isText || t.rect.empty() || (t.button && caption(t))) continue;
        const double midX = t.rect.x + t.rect.width / 2, midY = t.rect.y + t.rect.height / 2;
        std::size_t box = shown.size();
        for (std::size_t j = 0; j < i; ++j)
            if (panelOf(shown[j]) == Panel::Box && shown[j].rect.contains(midX, midY)) box = j;
        if (box < shown.size()) {
            const eng::Rect& b = shown[box].rect;
            const bool across = t.box.width > eng::kStageWidth / 2 && t.rect.x < b.x && t.rect.right() > b.right();
            if (!across && !inside(t.rect, inset(b, kBoxFrame, kBoxFrame)))
                fault(nameOf(t) + " " + rectText(t.rect) + " runs across the frame of its panel " + rectText(b));
        }
        for (std::size_t j = box < shown.size() ? box + 1 : 0; j < i; ++j)
            if (panelOf(shown[j]) == Panel::Inset && overlap(shown[j].rect, t.rect) &&
                !inside(t.rect, inset(shown[j].rect, kInsetRim, kInsetRim)))
                fault(nameOf(t) + " " + rectText(t.rect) + " runs across the rim of the inset " +
                      rectText(shown[j].rect));
    }
    for (const ShownThing* t : texts)
        if (t->button && !caption(*t) && overlap(t->rect, t->face))
            fault(nameOf(*t) + " " + rectText(t->rect) + " is a label beside its button " + t->button->name() +
                  " but runs over its picture " + rectText(t->face));
    for (const ShownThing& p : shown) {
        if (p.isText || !p.button) continue;
        for (const ShownThing* t : texts)
            if (t->button == p.button && overlap(p.rect, t->rect) && !inside(t->rect, p.rect, 0, 0))
                fault(nameOf(p) + " " + rectText(p.rect) + " covers " + nameOf(*t) + " " + rectText(t->rect) +
                      " on button " + p.button->name());
    }
    return out;
}

inline std::vector<std::string> faults(const std::string& screen, const GameHarness& h) {
    return faults(screen, h.shownOnStage());
}

// For a test's message: the faults one to a line.
inline std::string listed(const std::vector<std::string>& f) {
    std::string s;
    for (const std::string& line : f) s += "\n  " + line;
    return s;
}

}  // namespace orv::test::layout
