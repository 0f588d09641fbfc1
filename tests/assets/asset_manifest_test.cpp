// Checks the generated asset folder against the names the game asks for: every picture, atlas
// texture, family, sound, particle configuration and glyph is there and well formed.
#include "assetnames/AssetNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace names = assetnames;

namespace {

// Reads the asset folder from disk and holds it against the name lists in assetnames, once for
// each scale where a file is drawn at several. Small readers for PNG headers, the atlas descriptor
// and WAV files turn files into plain structs, and the tests compare those with the lists and with
// each other. The GeneratedAssets tests share one manifest, loaded before the first of them runs.
// The AssetNames tests open no file: they check the lists that the other tests take as the truth.
const fs::path kRoot = ORV_ASSET_DIR;

// std::string does not convert from a string_view by itself, so map lookups and joining with + go
// through this.
std::string str(std::string_view s) { return std::string(s); }

// A file that cannot be opened comes back as an empty vector, not as an error; the size checks in
// pngSize and readWav then leave their result invalid.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// PNG stores its numbers high byte first: 00 00 03 20 gives 800. The caller makes sure four bytes
// are there. Each byte is widened before the shift, because a high byte moved up 24 places does
// not fit a signed int.
uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// WAV stores its numbers low byte first: 44 AC 00 00 gives 44100.
uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
// Unsigned here; readWav casts samples to signed, so FF FF becomes 65535 and then -1.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct PngSize {
    bool valid = false;
    uint32_t w = 0, h = 0;
};

// Width and height from the PNG header; invalid when the signature or IHDR is wrong.
PngSize pngSize(const fs::path& p) {
    std::vector<uint8_t> d = readFile(p);
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    PngSize s;
    // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk (length 4, type 4, data 13,
    // checksum 4). That puts the type at 12, the width at 16 and the height at 20. The size test
    // must stay first, as the others read those bytes.
    if (d.size() < 33 || !std::equal(sig, sig + 8, d.begin()) || std::string(d.begin() + 12, d.begin() + 16) != "IHDR")
        return s;
    s.w = be32(&d[16]);
    s.h = be32(&d[20]);
    s.valid = s.w > 0 && s.h > 0;
    return s;
}

// A picture on the sheet: the part kept there (x, y, w, h) and, when its clear margins were
// trimmed off, the frame of its full size (fx, fy: where the frame's corner lies, zero or negative).
struct Rect {
    std::string name;
    // Whole pixels of the sheet at its own scale, not points.
    int x, y, w, h;
    bool framed = false;
    // With fx -4, four pixels of clear margin were cut off at the left.
    int fx = 0, fy = 0;
    double fw = 0, fh = 0;  // at 1x a half pixel where the 2x picture's size is odd
    // The size to lay out by: a part 20 wide kept from a frame 30.5 wide answers 30.5. Sizes are
    // compared across scales through this, since w tells only what was left after trimming.
    double fullW() const { return framed ? fw : w; }
    double fullH() const { return framed ? fh : h; }
};

// A file of the folder drawn at that scale.
fs::path at(std::string_view path, int scale) { return kRoot / names::scaled(path, scale); }

// The atlas descriptor at a scale, by name.
std::map<std::string, struct Rect> atlasByName(int scale);

// Keeps the order of the descriptor and any repeated name, which the tests need to count them. A
// document without the root element gives an empty list.
std::vector<Rect> atlasRects(pugi::xml_document& doc) {
    std::vector<Rect> r;
    for (auto t : doc.child("TextureAtlas").children("SubTexture")) {
        // The fallbacks are values the rectangle test refuses: a missing x or y reads as -1 where
        // at least 1 is asked, a missing width or height as 0.
        Rect e{t.attribute("name").as_string(), t.attribute("x").as_int(-1), t.attribute("y").as_int(-1),
               t.attribute("width").as_int(0), t.attribute("height").as_int(0)};
        // An attribute that is absent counts as false, so frameWidth alone decides whether the
        // picture was trimmed.
        if (t.attribute("frameWidth")) {
            e.framed = true;
            // The fallback 1 is out of range on purpose: a frame's corner must be zero or
            // negative, so a missing frameX or frameY fails the rectangle test.
            e.fx = t.attribute("frameX").as_int(1);
            e.fy = t.attribute("frameY").as_int(1);
            e.fw = t.attribute("frameWidth").as_double(0);
            e.fh = t.attribute("frameHeight").as_double(0);
        }
        r.push_back(e);
    }
    return r;
}

// The first of two pictures with the same name wins here; repeats are caught on the plain list
// instead. A descriptor that does not load gives an empty map, and at() on it throws, which fails
// the test that asked.
std::map<std::string, Rect> atlasByName(int scale) {
    pugi::xml_document doc;
    std::map<std::string, Rect> by;
    if (!doc.load_file(at(names::kAtlasXml, scale).c_str())) return by;
    for (const auto& r : atlasRects(doc)) by.emplace(r.name, r);
    return by;
}

// Every name the game asks for of the atlas.
std::vector<std::string> allAtlasNames() {
    // Repeated names are kept, because the list test below has to see them.
    std::vector<std::string> v;
    for (auto n : names::kAtlasTextures) v.push_back(str(n));
    for (const auto& f : names::kFamilies)
        for (int i = 0; i < f.count; ++i) v.push_back(str(f.names[i]));
    return v;
}

}  // namespace

// The shared name lists themselves: an array declared one longer than its initialisers holds an
// empty name, and a name listed twice hides a missing one.
TEST(AssetNames, ListsHoldNoEmptyOrRepeatedNames) {
    std::vector<std::vector<std::string>> lists;
    lists.push_back(allAtlasNames());
    lists.push_back({names::kPictures.begin(), names::kPictures.end()});
    std::vector<std::string> sounds(names::kSounds.begin(), names::kSounds.end());
    // Effects and tunes are checked as one list since both become .wav files in the same folder,
    // where an equal name would mean one file for two sounds.
    sounds.insert(sounds.end(), names::kTunes.begin(), names::kTunes.end());
    lists.push_back(sounds);
    std::vector<std::string> configs, textures;
    // Only the configuration names must be unique; two configurations may draw with the same
    // picture.
    for (const auto& p : names::kParticleConfigs) configs.push_back(str(p.config));
    lists.push_back(configs);
    lists.push_back({names::kParticleTextures.begin(), names::kParticleTextures.end()});
    for (const auto& list : lists) {
        std::set<std::string> seen;
        for (const auto& n : list) {
            EXPECT_FALSE(n.empty());
            // insert reports false in second when the name was already in the set.
            EXPECT_TRUE(seen.insert(n).second) << n << " is listed twice";
        }
    }
    // Every particle configuration draws with one of the listed particle pictures.
    std::set<std::string> tex(names::kParticleTextures.begin(), names::kParticleTextures.end());
    for (const auto& p : names::kParticleConfigs) EXPECT_TRUE(tex.count(str(p.texture))) << p.config;
}

TEST(AssetNames, FamiliesSortInFrameOrderAndHoldTheirCounts) {
    // The counts are written out here so that a changed list shows up. at() throws for a prefix
    // that is not in this table, so a new family needs a row too.
    const std::map<std::string, int> expected = {{"block-", 16}, {"ball-", 8}, {"unlock-", 6}, {"tstars-", 3}};
    for (const auto& f : names::kFamilies) {
        std::vector<std::string> members(f.names, f.names + f.count);
        EXPECT_EQ(f.count, expected.at(str(f.prefix))) << f.prefix;
        // The order is plain character order, the same as std::sort uses on the sheet's names
        // below. Numbers in names therefore need leading zeros: "-10" sorts before "-2".
        EXPECT_TRUE(std::is_sorted(members.begin(), members.end())) << f.prefix << " does not sort in frame order";
        // rfind with position 0 tries only the start of the name, so 0 means it begins with the
        // prefix.
        for (const auto& m : members) EXPECT_EQ(m.rfind(str(f.prefix), 0), 0u) << m;
    }
    // The four balls that are also asked for alone sit at their frames: blue 0, green 1, purple 2, yellow 5.
    EXPECT_EQ(names::kBallFamily[0], "ball-blue");
    EXPECT_EQ(names::kBallFamily[1], "ball-green");
    EXPECT_EQ(names::kBallFamily[2], "ball-purple");
    EXPECT_EQ(names::kBallFamily[5], "ball-yellow");
}

class GeneratedAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream f(kRoot / str(names::kManifest));
        ASSERT_TRUE(f) << "no manifest in " << kRoot << ": build the target `assets`";
        // With exceptions turned off, broken JSON gives a discarded value, which the first test
        // below asserts against.
        manifest = nlohmann::json::parse(f, nullptr, false);
    }
    // Static because gtest makes a new fixture object for each test while the file is read only
    // once. The tests share it, so none may change it.
    static nlohmann::json manifest;
};
nlohmann::json GeneratedAssets::manifest;

TEST_F(GeneratedAssets, ManifestNamesEverythingTheGameAsksFor) {
    ASSERT_FALSE(manifest.is_discarded());
    std::set<std::string> atlas(manifest["atlas"]["textures"].begin(), manifest["atlas"]["textures"].end());
    for (const auto& n : allAtlasNames()) EXPECT_TRUE(atlas.count(n)) << n;
    for (const auto& f : names::kFamilies) EXPECT_EQ(manifest["families"][str(f.prefix)]["count"], f.count) << f.prefix;
    std::set<std::string> pics(manifest["pictures"].begin(), manifest["pictures"].end());
    // The manifest lists pictures by path, with folder and extension, so the bare name is built up
    // to that form.
    for (auto p : names::kPictures) EXPECT_TRUE(pics.count(str(names::kPictureDir) + "/" + str(p) + ".png")) << p;
    EXPECT_EQ(manifest["font"]["face"], str(names::kFontFace));
    // Only the numbers are compared here; later tests open each configuration and sound by name.
    EXPECT_EQ(manifest["particles"]["configs"].size(), names::kParticleConfigs.size());
    EXPECT_EQ(manifest["sounds"]["effects"].size(), names::kSounds.size());
    EXPECT_EQ(manifest["sounds"]["tunes"].size(), names::kTunes.size());
}

TEST_F(GeneratedAssets, AtlasHoldsEveryNameAndFamiliesComeInFrameOrder) {
    for (int scale : names::kScales) {
        SCOPED_TRACE("at " + std::to_string(scale) + "x");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(at(names::kAtlasXml, scale).c_str()));
        auto root = doc.child("TextureAtlas");
        // The descriptor names its sheet without a folder, so only the last part of the path is
        // compared.
        EXPECT_EQ(str(root.attribute("imagePath").as_string()), at(names::kAtlasPicture, scale).filename().string());
        EXPECT_EQ(root.attribute("scale").as_int(), scale);
        std::vector<Rect> rects = atlasRects(doc);
        std::map<std::string, int> count;
        for (const auto& r : rects) ++count[r.name];
        // A missing name is put into the map with count 0 by this lookup, so the loop below
        // reports it as well.
        for (const auto& n : allAtlasNames()) EXPECT_EQ(count[n], 1) << n;
        // This also covers pictures outside the name lists, for which a repeat would be just as
        // ambiguous.
        for (const auto& [n, c] : count) EXPECT_EQ(c, 1) << n << " appears " << c << " times";
        // A prefix lookup returns every name that begins with it, sorted: that list must be the family.
        std::vector<std::string> all;
        for (const auto& r : rects) all.push_back(r.name);
        std::sort(all.begin(), all.end());
        for (const auto& f : names::kFamilies) {
            std::vector<std::string> got;
            for (const auto& n : all)
                if (n.rfind(str(f.prefix), 0) == 0) got.push_back(n);
            // The lists must match exactly, so extra pictures fail too: a stray "ball-x" on the
            // sheet would stretch that family from 8 frames to 9.
            std::vector<std::string> want(f.names, f.names + f.count);
            EXPECT_EQ(got, want) << "family " << f.prefix;
        }
    }
}

TEST_F(GeneratedAssets, AtlasRectanglesLieInsideTheSheetAndKeepApart) {
    for (int scale : names::kScales) {
        SCOPED_TRACE("at " + std::to_string(scale) + "x");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(at(names::kAtlasXml, scale).c_str()));
        PngSize sheet = pngSize(at(names::kAtlasPicture, scale));
        ASSERT_TRUE(sheet.valid);
        EXPECT_LE(sheet.w, 4096u);
        EXPECT_LE(sheet.h, 4096u);
        // The manifest keys the sizes by the scale as text, each a pair of width and height.
        EXPECT_EQ(manifest["atlas"]["sizes"][std::to_string(scale)][0], sheet.w);
        EXPECT_EQ(manifest["atlas"]["sizes"][std::to_string(scale)][1], sheet.h);
        std::vector<Rect> rects = atlasRects(doc);
        for (const auto& r : rects) {
            EXPECT_GT(r.w, 0) << r.name;
            EXPECT_GT(r.h, 0) << r.name;
            if (r.framed) {
                // the kept part lies inside the full picture, cut on whole points
                EXPECT_LE(r.fx, 0) << r.name;
                EXPECT_LE(r.fy, 0) << r.name;
                // (at 1x the frame may end half a pixel inside the last kept pixel)
                EXPECT_LE(-r.fx + r.w, r.fw + 0.5) << r.name;
                // With fy -4, h 20 and fh 23.5 the kept part ends at 24, just within the half
                // pixel allowed.
                EXPECT_LE(-r.fy + r.h, r.fh + 0.5) << r.name;
                // At 2x the cut must be an even number of pixels to be whole points: -6 passes, -5
                // leaves -1 and fails.
                EXPECT_EQ(r.fx % scale, 0) << r.name;
                EXPECT_EQ(r.fy % scale, 0) << r.name;
            }
            // Leaves room for the extruded pixel to the left and above; the checks below do the
            // same on the other sides. On a sheet 1024 wide, x 900 with w 123 just fits and w 124
            // does not.
            EXPECT_GE(r.x, 1) << r.name;
            EXPECT_GE(r.y, 1) << r.name;
            EXPECT_LE(static_cast<uint32_t>(r.x + r.w + 1), sheet.w) << r.name;
            EXPECT_LE(static_cast<uint32_t>(r.y + r.h + 1), sheet.h) << r.name;
        }
        // Grown by one pixel (the extruded edge) no two pictures may touch, or filtering bleeds.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect &a = rects[i], &b = rects[j];
                // Being apart along one axis is enough. With a.x 10 and a.w 20 the grown picture
                // ends at 31, so b.x must be 32 or more: two pixels lie between neighbours, one
                // for each edge.
                bool apart = a.x + a.w + 1 <= b.x - 1 || b.x + b.w + 1 <= a.x - 1 || a.y + a.h + 1 <= b.y - 1 ||
                             b.y + b.h + 1 <= a.y - 1;
                EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap";
            }
    }
}

// The 1x and 2x sheets give every picture the same size in points, and the 1x and 2x fonts every
// character the same metrics: the game lays out alike at both scales.
TEST_F(GeneratedAssets, BothScalesGiveTheSameSizesInPoints) {
    const auto one = atlasByName(1), two = atlasByName(2);
    // Equal sizes, with each 1x name found at 2x below, mean that both sheets hold the same names.
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, r] : one) {
        ASSERT_TRUE(two.count(name)) << name;
        const Rect& d = two.at(name);
        // A picture 61 pixels wide at 2x must be 30.5 at 1x, which only the frame can say, as w is
        // a whole number.
        EXPECT_DOUBLE_EQ(r.fullW(), d.fullW() / 2) << name;
        EXPECT_DOUBLE_EQ(r.fullH(), d.fullH() / 2) << name;
    }
    pugi::xml_document f1, f2;
    ASSERT_TRUE(f1.load_file(at(names::kFontXml, 1).c_str()));
    ASSERT_TRUE(f2.load_file(at(names::kFontXml, 2).c_str()));
    const auto c1 = f1.child("font").child("common"), c2 = f2.child("font").child("common");
    EXPECT_DOUBLE_EQ(c1.attribute("lineHeight").as_double() * 2, c2.attribute("lineHeight").as_double());
    EXPECT_DOUBLE_EQ(c1.attribute("base").as_double() * 2, c2.attribute("base").as_double());
    std::map<unsigned, pugi::xml_node> chars2;
    // Characters are matched by id, so the two descriptors may list them in different orders.
    for (auto c : f2.child("font").child("chars").children("char")) chars2[c.attribute("id").as_uint()] = c;
    int compared = 0;
    for (auto c : f1.child("font").child("chars").children("char")) {
        const unsigned id = c.attribute("id").as_uint();
        ASSERT_TRUE(chars2.count(id)) << id;
        for (const char* a : {"width", "height", "xoffset", "yoffset", "xadvance"})
            EXPECT_DOUBLE_EQ(c.attribute(a).as_double() * 2, chars2[id].attribute(a).as_double()) << id << " " << a;
        ++compared;
    }
    // Each 1x character was found at 2x, so an equal count shows that 2x has no extra ones.
    EXPECT_EQ(compared, static_cast<int>(chars2.size()));
}

TEST_F(GeneratedAssets, BorderAndBlockPicturesFitTheGrid) {
    for (int scale : names::kScales) {
        SCOPED_TRACE("at " + std::to_string(scale) + "x");
        const std::map<std::string, Rect> by = atlasByName(scale);
        const double s = scale;
        for (const char* look : {"baby", "blue", "green", "purple", "red", "silver", "yellow"}) {
            const Rect& side = by.at(std::string("side-bar-") + look);
            // The height must come within 0.6 of 29 points, which is 95.3 - 43.3 - 23.
            const Rect& top = by.at(std::string("top-bar-") + look);
            // The left wall ends at or before the first column (x 6); the mirrored right wall, whose right
            // edge is at x 801, starts at or after the last column's end (6 + 12 x 65.7 = 794.4).
            EXPECT_LE(side.fullW() / s, 6.f) << look;
            EXPECT_GE(801.f - side.fullW() / s, 794.4f) << look;
            // From y 63 down to 480 the bar needs at least 417 points.
            EXPECT_GE(63.f + side.fullH() / s, 480.f) << look;  // reaches the bottom of the stage
            // The top bar, shown 23 points taller from y 43.3, ends on the first row (y 95.3).
            EXPECT_NEAR(43.3f + top.fullH() / s + 23.f, 95.3f, 0.6f) << look;
            EXPECT_GE(top.fullW() / s, 800.f) << look;
        }
        for (auto n : names::kBlockFamily) {
            // The wanted ratio is about 2.079, give or take 0.06: a block of 132 x 64 (2.0625)
            // passes, one of 128 x 64 (2.0) does not. The scale cancels out, so pixels will do.
            const Rect& b = by.at(str(n));
            // Near the cell's 65.7 x 31.6 shape, so the picture is not distorted when it fills a cell.
            EXPECT_NEAR(b.fullW() / b.fullH(), 65.7 / 31.6, 0.06) << n;
        }
    }
}

// The font page and the particle pictures are on the sheet too, so text and particles batch with
// the art: the page whole (its descriptor points into it), each particle picture at its own size.
TEST_F(GeneratedAssets, FontPageAndParticlePicturesRideOnTheSheet) {
    for (int scale : names::kScales) {
        SCOPED_TRACE("at " + std::to_string(scale) + "x");
        const std::map<std::string, Rect> by = atlasByName(scale);
        // Asserted first because at() on a missing name would throw without saying which picture
        // is absent.
        ASSERT_TRUE(by.count(str(names::kFontAtlasPage)));
        const Rect& page = by.at(str(names::kFontAtlasPage));
        const PngSize file = pngSize(at(names::kFontPicture, scale));
        ASSERT_TRUE(file.valid);
        // Character positions count from the page's corner, so a trimmed margin would shift them
        // all.
        EXPECT_FALSE(page.framed) << "the page is kept whole";
        EXPECT_EQ(static_cast<uint32_t>(page.w), file.w);
        EXPECT_EQ(static_cast<uint32_t>(page.h), file.h);
        for (auto t : names::kParticleTextures) {
            ASSERT_TRUE(by.count(str(t))) << t;
            const PngSize own = pngSize(at(str(names::kParticleDir) + "/" + str(t) + ".png", scale));
            ASSERT_TRUE(own.valid) << t;
            // The full size is compared, since a particle picture, unlike the font page, may have
            // been trimmed on the sheet.
            EXPECT_EQ(by.at(str(t)).fullW(), own.w) << t;
            EXPECT_EQ(by.at(str(t)).fullH(), own.h) << t;
            EXPECT_EQ(own.w, 32u * static_cast<unsigned>(scale)) << t;
        }
    }
}

TEST_F(GeneratedAssets, PicturesAreFullStagePngs) {
    for (int scale : names::kScales)
        for (auto p : names::kPictures) {
            PngSize sz = pngSize(at(str(names::kPictureDir) + "/" + str(p) + ".png", scale));
            ASSERT_TRUE(sz.valid) << p << " at " << scale;
            EXPECT_TRUE(fs::exists(at(str(names::kPictureDir) + "/" + str(p) + str(names::kFastExtension), scale)))
                << p;
            // The "box" picture is not the size of the stage; it still has to be a valid PNG and
            // have its second file, which is why the skip comes after those checks.
            if (p == "box") continue;
            // The stage is 800 x 480 points, so 1600 x 960 pixels are asked for at 2x.
            EXPECT_EQ(sz.w, 800u * static_cast<unsigned>(scale)) << p;
            EXPECT_EQ(sz.h, 480u * static_cast<unsigned>(scale)) << p;
        }
}

TEST_F(GeneratedAssets, FontHoldsTheGameCharactersInsideItsPage) {
    for (int scale : names::kScales) {
        SCOPED_TRACE("at " + std::to_string(scale) + "x");
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(at(names::kFontXml, scale).c_str()));
        auto font = doc.child("font");
        EXPECT_EQ(str(font.child("info").attribute("face").as_string()), str(names::kFontFace));
        EXPECT_EQ(font.child("info").attribute("size").as_int(), names::kFontPointSize * scale);
        auto common = font.child("common");
        EXPECT_GT(common.attribute("lineHeight").as_double(), 0);
        EXPECT_GT(common.attribute("base").as_int(), 0);
        // The test reads only the first page element, so more pages would go unchecked.
        EXPECT_EQ(common.attribute("pages").as_int(), 1);
        // The name comes from the descriptor and not from the name lists, so a descriptor that
        // points at a wrong file is found out.
        std::string file = font.child("pages").child("page").attribute("file").as_string();
        PngSize page = pngSize(kRoot / "font" / file);
        ASSERT_TRUE(page.valid) << file;
        EXPECT_EQ(common.attribute("scaleW").as_uint(), page.w);
        EXPECT_EQ(common.attribute("scaleH").as_uint(), page.h);
        std::set<uint32_t> ids;
        for (auto c : font.child("chars").children("char")) {
            uint32_t id = c.attribute("id").as_uint();
            ids.insert(id);
            int x = c.attribute("x").as_int(), y = c.attribute("y").as_int(), w = c.attribute("width").as_int(),
                h = c.attribute("height").as_int();
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_LE(static_cast<uint32_t>(x + w), page.w) << id;
            EXPECT_LE(static_cast<uint32_t>(y + h), page.h) << id;
            EXPECT_GT(c.attribute("xadvance").as_double(), 0) << id;
            // The space has nothing to draw but must still move the pen on, so it is excused from
            // this check only. A width or height that is missing reads as 0 and fails here.
            if (id != 32) {
                EXPECT_GT(w * h, 0) << "glyph " << id << " is empty";
            }
        }
        // The printable ASCII characters, from space to tilde.
        for (uint32_t c = 32; c <= 126; ++c) EXPECT_TRUE(ids.count(c)) << "missing character " << c;
        EXPECT_TRUE(ids.count(0x2764)) << "missing the heart";
    }
}

TEST_F(GeneratedAssets, ParticleConfigsParseAndNameTheirPicture) {
    const char* valued[] = {"speed",
                            "speedVariance",
                            "particleLifeSpan",
                            "particleLifespanVariance",
                            "angle",
                            "angleVariance",
                            "radialAcceleration",
                            "tangentialAcceleration",
                            "radialAccelVariance",
                            "tangentialAccelVariance",
                            "maxParticles",
                            "startParticleSize",
                            "startParticleSizeVariance",
                            "finishParticleSize",
                            "finishParticleSizeVariance",
                            "duration",
                            "emitterType",
                            "maxRadius",
                            "maxRadiusVariance",
                            "minRadius",
                            "minRadiusVariance",
                            "rotatePerSecond",
                            "rotatePerSecondVariance",
                            "blendFuncSource",
                            "blendFuncDestination",
                            "rotationStart",
                            "rotationStartVariance",
                            "rotationEnd",
                            "rotationEndVariance"};
    const char* colours[] = {"startColor", "startColorVariance", "finishColor", "finishColorVariance"};
    const char* vectors[] = {"sourcePosition", "sourcePositionVariance", "gravity"};
    for (const auto& pc : names::kParticleConfigs) {
        SCOPED_TRACE(str(pc.config));
        pugi::xml_document doc;
        // Configurations are not drawn at scales, so the path goes straight from the root and not
        // through at().
        ASSERT_TRUE(doc.load_file((kRoot / str(names::kParticleDir) / (str(pc.config) + ".pex")).c_str()));
        auto cfg = doc.child("particleEmitterConfig");
        ASSERT_TRUE(cfg);
        // Asks only that the value is present, whatever it is. A missing element gives an empty
        // node, whose attribute counts as false, so no separate check for the element is needed.
        for (const char* v : valued) EXPECT_TRUE(cfg.child(v).attribute("value")) << v;
        for (const char* c : colours)
            for (const char* ch : {"red", "green", "blue", "alpha"})
                EXPECT_TRUE(cfg.child(c).attribute(ch)) << c << "." << ch;
        for (const char* v : vectors) EXPECT_TRUE(cfg.child(v).attribute("x") && cfg.child(v).attribute("y")) << v;
        EXPECT_GT(cfg.child("maxParticles").attribute("value").as_int(), 0);
        EXPECT_GT(cfg.child("particleLifeSpan").attribute("value").as_float(), 0.f);
        float duration = cfg.child("duration").attribute("value").as_float();
        // -1 means an emitter that runs without end. A missing duration reads as 0 and is refused.
        EXPECT_TRUE(duration == -1.f || duration > 0.f) << duration;
        std::string tex = cfg.child("texture").attribute("name").as_string();
        EXPECT_EQ(tex, str(pc.texture) + ".png");
        // The picture named must also lie beside its configuration as a readable PNG.
        EXPECT_TRUE(pngSize(kRoot / str(names::kParticleDir) / tex).valid) << tex;
    }
}

namespace {
struct Wav {
    // Set only once 16-bit samples were read; the other fields may be filled while this is still
    // false.
    bool valid = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Walks the chunks in file order and takes the format and the samples from them, stepping over
// kinds it does not know.
Wav readWav(const fs::path& p) {
    Wav w;
    std::vector<uint8_t> d = readFile(p);
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
        std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
        return w;
    // The RIFF length leaves out its own 8-byte header: a file of 1044 bytes must say 1036. This
    // catches files that were cut short.
    if (le32(&d[4]) + 8 != d.size()) return w;
    bool fmt = false;
    for (size_t pos = 12; pos + 8 <= d.size();) {
        std::string id(d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(pos) + 4);
        uint32_t len = le32(&d[pos + 4]);
        // A chunk that claims more bytes than the file has left ends the walk before they are
        // read.
        if (pos + 8 + len > d.size()) return w;
        // Chunk names are four characters, so the space belongs to "fmt ". The fields follow the 8
        // bytes of name and length. This chunk has to come before the data, which cannot be read
        // without knowing the bits.
        if (id == "fmt " && len >= 16) {
            w.format = le16(&d[pos + 8]);
            w.channels = le16(&d[pos + 10]);
            w.rate = le32(&d[pos + 12]);
            w.bits = le16(&d[pos + 22]);
            fmt = true;
        } else if (id == "data" && fmt && w.bits == 16) {
            // Two bytes a sample, counted over all channels together.
            w.samples.resize(len / 2);
            for (size_t i = 0; i < w.samples.size(); ++i)
                w.samples[i] = static_cast<int16_t>(le16(&d[pos + 8 + 2 * i]));
            w.valid = true;
        }
        // Chunks start at even places, so an odd length is followed by a filler byte: a length of
        // 5 moves on by 14.
        pos += 8 + len + (len & 1);
    }
    return w;
}
}  // namespace

TEST_F(GeneratedAssets, SoundEffectsAreShortAudibleWavs) {
    for (auto s : names::kSounds) {
        SCOPED_TRACE(str(s));
        Wav w = readWav(kRoot / str(names::kSoundDir) / (str(s) + ".wav"));
        ASSERT_TRUE(w.valid);
        // Format 1 is plain uncompressed PCM.
        EXPECT_EQ(w.format, 1);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
        ASSERT_GT(w.samples.size(), 0u);
        // The samples of all channels lie in one list, so the count is divided by the channels
        // first: 44100 samples in two channels at 22050 last one second.
        double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 3.0);
        int peak = 0;
        // Widened to int because -32768 has no positive counterpart in 16 bits.
        for (int16_t v : w.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // About a tenth of the full range of 32768.
        EXPECT_GT(peak, 3000) << "too quiet";
    }
}

TEST_F(GeneratedAssets, WorldTunesLoopWithoutASeam) {
    for (auto t : names::kTunes) {
        SCOPED_TRACE(str(t));
        Wav w = readWav(kRoot / str(names::kSoundDir) / (str(t) + ".wav"));
        ASSERT_TRUE(w.valid);
        // With one channel, neighbours in the list are neighbours in time, which the step check
        // below depends on.
        ASSERT_EQ(w.channels, 1);
        double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 40.0);
        // Wrapping from the last sample to the first is no bigger a step than the music makes itself.
        int maxStep = 0;
        for (size_t i = 1; i < w.samples.size(); ++i)
            maxStep = std::max(maxStep, std::abs(w.samples[i] - w.samples[i - 1]));
        // If the largest step inside the tune is 900, an end at 400 and a start at -300 pass with
        // a step of 700.
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), maxStep);
        // A silent tune has no steps at all and would pass the seam check, so it is refused here.
        EXPECT_GT(maxStep, 0);
    }
    // Each world sounds different: no two tunes are the same length and data.
    std::set<size_t> lengths;
    for (auto t : names::kTunes)
        lengths.insert(readWav(kRoot / str(names::kSoundDir) / (str(t) + ".wav")).samples.size());
    // Only the lengths are compared, so each tune needs a number of samples of its own, even when
    // the music differs.
    EXPECT_EQ(lengths.size(), names::kTunes.size());
}
