#include "tools/assetgen/Atlas.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace assetgen {

namespace {

// Shelf packing at a given sheet width; returns the height used, or -1 when a picture is wider.
int shelfPack(std::vector<AtlasEntry>& e, const std::vector<size_t>& order, int width) {
    const int border = kAtlasExtrude + kAtlasGap;
    int x = kAtlasGap, y = kAtlasGap, shelfH = 0;
    for (size_t idx : order) {
        AtlasEntry& a = e[idx];
        int w = a.picture->pixelWidth() + 2 * kAtlasExtrude, h = a.picture->pixelHeight() + 2 * kAtlasExtrude;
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
    (void)border;
    return y + shelfH + kAtlasGap;
}

}  // namespace

bool packAtlas(AtlasSheet& sheet) {
    auto& e = sheet.entries;
    std::vector<size_t> order(e.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first, then widest, then by name: the same layout on every run.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ha = e[a].picture->pixelHeight(), hb = e[b].picture->pixelHeight();
        if (ha != hb) return ha > hb;
        int wa = e[a].picture->pixelWidth(), wb = e[b].picture->pixelWidth();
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
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            bestW = width;
            sheet.height = h;
        }
    }
    if (bestArea < 0) return false;
    sheet.width = bestW;
    shelfPack(e, order, bestW);
    return true;
}

std::vector<uint8_t> composeAtlas(const AtlasSheet& sheet) {
    std::vector<uint8_t> out(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (const AtlasEntry& a : sheet.entries) {
        std::vector<uint8_t> src = a.picture->rgba8();
        int w = a.picture->pixelWidth(), h = a.picture->pixelHeight();
        for (int y = -kAtlasExtrude; y < h + kAtlasExtrude; ++y) {
            int sy = std::clamp(y, 0, h - 1);
            for (int x = -kAtlasExtrude; x < w + kAtlasExtrude; ++x) {
                int sx = std::clamp(x, 0, w - 1);
                int dx = a.x + x, dy = a.y + y;
                if (dx < 0 || dy < 0 || dx >= sheet.width || dy >= sheet.height) continue;
                const uint8_t* s = &src[(static_cast<size_t>(sy) * w + sx) * 4];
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
          << a->picture->pixelWidth() << "\" height=\"" << a->picture->pixelHeight() << "\"/>\n";
    }
    o << "</TextureAtlas>\n";
    return o.str();
}

}  // namespace assetgen
