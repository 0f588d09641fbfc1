/*
 * Packs pictures into one sheet and writes the sheet's pixels and an XML index of where each
 * picture lies. The functions share an AtlasSheet: trimAtlas sets the rectangle kept of each
 * picture, packAtlas turns the kept sizes into positions and a sheet size, and composeAtlas and
 * atlasXml only read the result. Trimming therefore has to come before packing, and packing before
 * the other two.
 */
#include "tools/assetgen/Atlas.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace assetgen {

namespace {

// Shelf packing at a given sheet width; returns the height used, or -1 when a picture is wider.
int shelfPack(std::vector<AtlasEntry>& e, const std::vector<size_t>& order, int width) {
    int x = kAtlasGap, y = kAtlasGap, shelfH = 0;
    for (size_t idx : order) {
        AtlasEntry& a = e[idx];
        // The cell includes the repeated border, while a.x and a.y mark the picture inside it.
        // With a gap of 2 and a border of 1, a picture 10 wide gets x 3 and the next cell starts
        // at 16.
        int w = a.keptWidth() + 2 * kAtlasExtrude, h = a.keptHeight() + 2 * kAtlasExtrude;
        if (w + 2 * kAtlasGap > width) return -1;
        if (x + w + kAtlasGap > width) {
            x = kAtlasGap;
            y += shelfH + kAtlasGap;
            shelfH = 0;
        }
        a.x = x + kAtlasExtrude;
        a.y = y + kAtlasExtrude;
        x += w + kAtlasGap;
        shelfH = std::max(shelfH, h);
    }
    return y + shelfH + kAtlasGap;
}

}  // namespace

void trimAtlas(AtlasSheet& sheet, int align) {
    align = std::max(1, align);
    for (AtlasEntry& a : sheet.entries) {
        if (!a.trim) continue;
        const int w = a.width, h = a.height;
        const std::vector<uint8_t>& px = a.rgba;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;  // drawn pixels, inclusive
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        // With align 4 this keeps a 4 by 4 corner, less if the picture is smaller, so the kept
        // size does not drop to zero.
        if (x1 < 0) x0 = x1 = y0 = y1 = 1;  // nothing drawn: one clear cell is kept
        const auto down = [align](int v) { return std::max(0, v / align * align); };
        const auto up = [align](int v, int limit) { return std::min(limit, (v + align - 1) / align * align); };
        // One clear pixel is kept round the drawing before rounding outwards. With align 4, drawn
        // columns 9 to 20 of 64 give down(8) = 8 and up(22) = 24, so keepW is 16.
        a.keepX = down(x0 - 1);
        a.keepY = down(y0 - 1);
        a.keepW = up(x1 + 2, w) - a.keepX;
        a.keepH = up(y1 + 2, h) - a.keepY;
    }
}

bool packAtlas(AtlasSheet& sheet) {
    auto& e = sheet.entries;
    std::vector<size_t> order(e.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first, then widest, then by name: the same layout on every run.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ha = e[a].keptHeight(), hb = e[b].keptHeight();
        if (ha != hb) return ha > hb;
        int wa = e[a].keptWidth(), wb = e[b].keptWidth();
        if (wa != wb) return wa > wb;
        return e[a].name < e[b].name;
    });
    long bestArea = -1;
    int bestW = 0;
    for (int width : {1024, 2048, 4096}) {
        int used = shelfPack(e, order, width);
        if (used < 0) continue;
        // Width a power of two; height rounded up to 256 rows (no need for a power of two).
        int h = std::max(256, (used + 255) / 256 * 256);
        if (h > kAtlasMaxSide) continue;
        long area = static_cast<long>(width) * h;
        // On equal areas the narrower sheet, tried first, stays.
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestW = width;
            sheet.height = h;
        }
    }
    if (bestArea < 0) return false;
    sheet.width = bestW;
    // Each trial overwrote the positions, so the best width is packed again.
    shelfPack(e, order, bestW);
    return true;
}

std::vector<uint8_t> composeAtlas(const AtlasSheet& sheet) {
    std::vector<uint8_t> out(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (const AtlasEntry& a : sheet.entries) {
        const std::vector<uint8_t>& src = a.rgba;
        const int pw = a.width;
        const int w = a.keptWidth(), h = a.keptHeight();
        for (int y = -kAtlasExtrude; y < h + kAtlasExtrude; ++y) {
            // Clamping repeats the edge pixels into the border, so smooth sampling at the edge
            // meets the picture's own colour. The kept size must be at least 1.
            int sy = a.keepY + std::clamp(y, 0, h - 1);
            for (int x = -kAtlasExtrude; x < w + kAtlasExtrude; ++x) {
                int sx = a.keepX + std::clamp(x, 0, w - 1);
                int dx = a.x + x, dy = a.y + y;
                if (dx < 0 || dy < 0 || dx >= sheet.width || dy >= sheet.height) continue;
                // Rows are pw apart, the full width, even when less is kept.
                const uint8_t* s = &src[(static_cast<size_t>(sy) * pw + sx) * 4];
                uint8_t* d = &out[(static_cast<size_t>(dy) * sheet.width + dx) * 4];
                std::copy(s, s + 4, d);
            }
        }
    }
    return out;
}

std::string atlasXml(const AtlasSheet& sheet, const std::string& imagePath, int scale) {
    std::vector<const AtlasEntry*> byName;
    for (const auto& a : sheet.entries) byName.push_back(&a);
    std::sort(byName.begin(), byName.end(), [](auto* a, auto* b) { return a->name < b->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    o << "<TextureAtlas imagePath=\"" << imagePath << "\" scale=\"" << scale << "\">\n";
    for (const AtlasEntry* a : byName) {
        o << "  <SubTexture name=\"" << a->name << "\" x=\"" << a->x << "\" y=\"" << a->y << "\" width=\""
          << a->keptWidth() << "\" height=\"" << a->keptHeight() << "\"";
        // The negative offset places the kept part in its full frame: keepX 8 is written as frameX
        // -8.
        if (a->framed())
            o << " frameX=\"" << -a->keepX << "\" frameY=\"" << -a->keepY << "\" frameWidth=\"" << a->fullWidth()
              << "\" frameHeight=\"" << a->fullHeight() << "\"";
        o << "/>\n";
    }
    o << "</TextureAtlas>\n";
    return o.str();
}

}  // namespace assetgen
