// The asset registries over the generated asset folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assetnames/AssetNames.h"
#include "engine/display/BitmapFont.h"
#include "engine/image/QoiReader.h"
#include "engine/runtime/Loop.h"
#include "engine/sound/Audio.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "tests/display/QoiBytes.h"
#include "tests/display/Support.h"

namespace orv {
namespace {

// The tests ask the asset registries for pictures, sounds, fonts and particles, then check the QOI
// and PNG readers beneath them. The registries are reached through static calls and outlive a
// test, so this fixture empties them and installs a silent, recording audio object before each
// test, and undoes both afterwards. Tests on this fixture alone read the generated folder; the
// derived picture-folder fixture points the same registries at a temporary folder whose files each
// case writes. The plain file tests need neither and compare the decoder with a reference one. A
// test that changes files on disk has to clear the registries before asking again, or it gets the
// cached object.
class ShellAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept in a member as well as installed, because tests read back what was played through
        // it.
        audio = eng::Audio::makeSilent();
        audio->setRecording(true);
        eng::Audio::install(audio);
        Assets::clear();
    }
    void TearDown() override {
        // Goes before the audio object is uninstalled, so cached sounds are dropped while it is
        // still in place.
        Assets::clear();
        eng::Audio::install(nullptr);
    }
    eng::Loop loop;
    std::shared_ptr<eng::Audio> audio;
};

TEST_F(ShellAssets, APictureOrSoundIsMadeOnceAndSharedByEveryCaller) {
    auto box1 = Assets::getTexture("box");
    auto box2 = Assets::getTexture("box");
    EXPECT_EQ(box1.get(), box2.get());
    EXPECT_FALSE(box1->isPlaceholder());
    auto hits1 = Assets::getSound("hits");
    auto hits2 = Assets::getSound("hits");
    EXPECT_TRUE(hits1.loaded());
    // Two requests for one name leave one entry, so the second was answered from the registry.
    EXPECT_EQ(Assets::cachedSounds(), 1u);
    // Played through the second handle, to show that a shared sound works from whichever handle a
    // caller holds.
    hits2.play(0.1f, -1);
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->played()[0].name, "hits");
    EXPECT_FALSE(audio->played()[0].missing);
}

TEST_F(ShellAssets, EveryPictureAndSoundOfTheGameIsThere) {
    for (const char* name : {"mainmenubackground", "firstbackground", "firstbackgroundplanets", "greenskybackground",
                             "greenplanet", "orangeskybackground", "orangebackgroundplanets", "PurplePlanet1",
                             "PurplePlanet2", "world5", "world5planets", "box", "mySpritesheet"}) {
        auto t = Assets::getTexture(name);
        // A missing picture gives a placeholder rather than null or an exception, so this flag is
        // what tells a real picture from a lost one.
        EXPECT_FALSE(t->isPlaceholder()) << name;
    }
    // The full-stage pictures cover the 800 x 480 stage.
    EXPECT_NEAR(Assets::getTexture("firstbackground")->width(), 800, 1e-9);
    EXPECT_NEAR(Assets::getTexture("firstbackground")->height(), 480, 1e-9);
    for (const char* name :
         {"hits",        "colourswitchs", "deathhits",       "destroys",     "lockblocks",     "keysounds",
          "star1s",      "menuins",       "menuouts",        "boostboughts", "boostactivates", "heartgaineds",
          "menubuttons", "plusbuttons",   "currencybuttons", "closebuttons", "failsounds",     "world1s",
          "world2s",     "world3s",       "world4s"})
        EXPECT_TRUE(Assets::getSound(name).loaded()) << name;
}

TEST_F(ShellAssets, AnUnknownNameGivesThePlaceholderOrSilenceAndIsNotCached) {
    auto t = Assets::getTexture("no-such-picture");
    // Asserted rather than expected, as the lines below dereference the pointer.
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    // The placeholder is not stored under the name, so a later request goes through the lookup
    // again instead of finding a cached failure.
    EXPECT_EQ(Assets::cachedTextures(), 0u);
    EXPECT_TRUE(Assets::getTexture("no-such-picture")->isPlaceholder());
    // An atlas-only name is not a picture of its own.
    EXPECT_TRUE(Assets::getTexture("ovlogo")->isPlaceholder());

    auto s = Assets::getSound("no-such-sound");
    EXPECT_FALSE(s.loaded());
    // Playing a handle that never loaded is allowed: it makes no sound and leaves no entry in the
    // record.
    s.play();
    EXPECT_TRUE(audio->played().empty());
    EXPECT_EQ(Assets::cachedSounds(), 0u);
    // Picture and sound names are separate: "box" is no sound.
    EXPECT_FALSE(Assets::getSound("box").loaded());
}

TEST_F(ShellAssets, TheAtlasHoldsTheShellsPicturesAndTheFamiliesInFrameOrder) {
    // The fixture has just emptied the registries, so the count of one below comes from this call
    // alone.
    auto atlas = Assets::getAtlas();
    EXPECT_EQ(Assets::cachedTextures(), 1u);  // the sheet, under its own name
    EXPECT_EQ(Assets::getTexture("mySpritesheet").get(), atlas->sheet().get());
    EXPECT_EQ(Assets::getAtlas().get(), atlas.get());
    for (const char* name : {"quelmarsh", "legal", "ovlogo", "time-bonus", "loading-1", "loading", "world5"})
        EXPECT_NE(atlas->getTexture(name), nullptr) << name;
    // The name "world5" exists twice, as a sub-picture of the atlas and as a picture file of its
    // own. The two lookups must not answer for each other.
    EXPECT_NE(atlas->getTexture("world5").get(), Assets::getTexture("world5").get());
    // The argument is a name prefix, and the result holds every sub-picture whose name starts with
    // it. An added or lost frame in the sheet shows up here as a changed count.
    EXPECT_EQ(atlas->getTextures("block-").size(), 16u);
    EXPECT_EQ(atlas->getTextures("unlock-").size(), 6u);
    EXPECT_EQ(atlas->getTextures("tstars-").size(), 3u);
    const auto balls = atlas->getNames("ball-");
    // Stops the test if the family has another size, which keeps the indexes below in range.
    ASSERT_EQ(balls.size(), 8u);
    // A frame number is a position in this list, and the names checked stand in alphabetical
    // order: 0 is blue, 3 is red, 5 is yellow. A new "ball-" picture whose name sorts earlier
    // would shift the frames after it.
    EXPECT_EQ(balls[0], "ball-blue");  // BallFrame 0 is also asked for alone
    EXPECT_EQ(balls[1], "ball-green");
    EXPECT_EQ(balls[2], "ball-purple");
    EXPECT_EQ(balls[3], "ball-red");
    EXPECT_EQ(balls[4], "ball-silver");
    EXPECT_EQ(balls[5], "ball-yellow");
    EXPECT_TRUE(Assets::atlasTexture("no-such-sub-picture")->isPlaceholder());
}

TEST_F(ShellAssets, TheFontIsBuiltOnEveryCallAndRegisteredUnderItsFace) {
    auto a = Assets::getFont();
    auto b = Assets::getFont();
    ASSERT_TRUE(a->ok());
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->name(), Assets::kFontName);
    EXPECT_EQ(b->name(), a->name());
    // Both fonts carry the same name, so the later registration replaces the earlier one and the
    // lookup finds b, not a.
    EXPECT_EQ(eng::BitmapFont::getFont(Assets::kFontName).get(), b.get());
    EXPECT_NE(a->glyph('%'), nullptr);
}

TEST_F(ShellAssets, EveryParticleConfigurationParsesAndHasItsPicture) {
    ASSERT_EQ(AssetsParticles::pairs().size(), 37u);
    int common = 0;
    for (const auto& p : AssetsParticles::pairs()) {
        EXPECT_TRUE(AssetsParticles::config(p.config).ok) << p.config;
        EXPECT_FALSE(AssetsParticles::texture(p.texture)->isPlaceholder()) << p.texture;
        // The comparison gives a bool, which adds 1 for each pair that uses this texture.
        common += std::string(p.texture) == "ParticleTexture2";
    }
    // 28 of the 37 pairs share one texture, which leaves nine that name another.
    EXPECT_EQ(common, 28);
    EXPECT_EQ(AssetsParticles::textureOf("starsXML"), "starsTexture");
    EXPECT_EQ(AssetsParticles::textureOf("diamondtrailXML"), "DiamondTexture");
    auto stars = AssetsParticles::makeSystem("starsXML");
    stars->start();
    // Particles come into being as time advances, not at start(), so the system is moved on one
    // second before they are counted.
    stars->advanceTime(1.0);
    EXPECT_GT(stars->numParticles(), 0);
}

TEST_F(ShellAssets, AnUnknownParticleConfigurationEmitsNothing) {
    EXPECT_FALSE(AssetsParticles::config("noSuchXML").ok);
    EXPECT_TRUE(AssetsParticles::xml("noSuchXML").empty());
    EXPECT_TRUE(AssetsParticles::texture("noSuchTexture")->isPlaceholder());
    auto ps = AssetsParticles::makeSystem("noSuchXML");
    // The same start and one-second step that give the stars particles, so the zero below is due
    // to the unknown configuration and not to a system that never ran.
    ps->start();
    ps->advanceTime(1.0);
    EXPECT_EQ(ps->numParticles(), 0);
}

TEST_F(ShellAssets, TheFontsPictureIsReadOnceForEveryFontBuiltFromIt) {
    auto a = Assets::getFont();
    auto b = Assets::getFont();
    // Checked first because two null sources would also compare equal below.
    ASSERT_NE(a->texture()->source(), nullptr);
    // The font objects and their textures are built anew for each call, but they point at one
    // source, so the picture's pixels are held once.
    EXPECT_EQ(a->texture()->source(), b->texture()->source());
    EXPECT_FALSE(a->texture()->isPlaceholder());
}

// ---- the picture files ----

namespace fs = std::filesystem;

// Packs each four bytes into one word in the machine's byte order, to match what the decoder
// returns. On a little-endian machine the bytes 11 00 FF 80 become 0x80FF0011, with red in the
// lowest byte. Copying with memcpy avoids reading bytes through a pointer of another type. A tail
// of fewer than four bytes would be dropped by the division.
std::vector<std::uint32_t> words(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint32_t> out(rgba.size() / 4);
    std::memcpy(out.data(), rgba.data(), out.size() * 4);
    return out;
}

// Files of the reference encoder come back as its decoder reads them: whole, a part at a time,
// in bands that split its runs, and only checked.
TEST(ShellPictureFile, PicturesComeBackPixelForPixelWholeAndInParts) {
    struct Case {
        const char* what;
        int w, h;
        // Gives the colour at column x and row y as a word with red in the lowest byte and alpha
        // in the highest.
        std::function<std::uint32_t(int x, int y)> px;
    };
    // Each picture leans on another kind of QOI chunk. The one-colour picture has 600 pixels,
    // while a run chunk holds at most 62, so its run needs several chunks. The picture of 17 x 3
    // cycles through three colours, which calls on the table of colours already seen. Alpha
    // changing alone cannot be written as a difference chunk, as those carry no alpha. In the last
    // picture rows 2 to 4 form one stretch of 12 equal pixels that crosses two row ends.
    const Case cases[] = {
        {"one pixel", 1, 1, [](int, int) { return 0x80FF0011u; }},
        {"one colour, runs longer than a chunk tells", 200, 3, [](int, int) { return 0u; }},
        {"no two alike", 5, 3,
         [](int x, int y) { return static_cast<std::uint32_t>(x * 0x9E3779B1u + y * 7919u + 1u); }},
        {"small and middling steps", 40, 4,
         [](int x, int y) {
             // The channels stay below 256 and so never spill into each other: red reaches 39 * 4
             // = 156, green 39 * 3 = 117 and blue 3 * 5 + 39 = 54.
             return 0xFF000000u | static_cast<std::uint32_t>(x * (y + 1)) | static_cast<std::uint32_t>(x * 3) << 8 |
                    static_cast<std::uint32_t>(y * 5 + x) << 16;
         }},
        {"colours seen before", 17, 3,
         [](int x, int y) { return std::uint32_t{0x10203040u} * static_cast<std::uint32_t>((x + y) % 3 + 1); }},
        {"alpha that changes alone", 9, 2,
         [](int x, int) { return 0x00FFFFFFu | static_cast<std::uint32_t>(x * 28) << 24; }},
        {"a run across the rows", 4, 6,
         [](int x, int y) { return y >= 2 && y <= 4 ? 0xFF000007u : 0xFF000000u + static_cast<std::uint32_t>(x); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba;
        // Lays the pixels out row by row with red first, the order in which the encoder takes
        // them: 0x80FF0011 is pushed as 11 00 FF 80.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<std::uint8_t>(c.px(x, y) >> (8 * k)));
        const auto file = disptest::qoiBytes(rgba, c.w, c.h);
        int rw = 0, rh = 0;
        // Makes sure the encoder and the reference decoder agree on this picture first, so that a
        // failure further down points at the engine's decoder.
        ASSERT_EQ(disptest::qoiReferencePixels(file, rw, rh), rgba) << c.what << ": the reference itself";
        int w = 0, h = 0;
        std::vector<std::uint32_t> whole;
        std::string error;
        ASSERT_TRUE(eng::qoi::decode(file.data(), file.size(), w, h, whole, error)) << c.what << ": " << error;
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
        EXPECT_EQ(whole, words(rgba)) << c.what;
        // The sizes run from a single pixel to 100, which is more than five of the seven pictures
        // hold, so a budget larger than what is left is covered too.
        for (std::size_t budget : {1u, 2u, 7u, 100u}) {
            eng::qoi::Decoder d(file.data(), file.size());
            ASSERT_TRUE(d.start(error)) << c.what;
            // Bounds the loops, so a decoder that never reports done fails the test instead of
            // hanging it. The largest picture has 600 pixels, so even one pixel a call stays under
            // 1000.
            int steps = 0;
            while (!d.done() && steps++ < 1000) ASSERT_TRUE(d.advance(budget, error)) << c.what << ": " << error;
            EXPECT_EQ(d.takePixels(), whole) << c.what << " read " << budget << " at a time";
            // Exactly that many at a time, runs split between the reads.
            eng::qoi::Decoder banded(file.data(), file.size());
            ASSERT_TRUE(banded.start(error)) << c.what;
            // The fill makes a pixel that was never written visible in the comparison. A fill of
            // zero would hide it in the one-colour picture, whose pixels are all 0.
            std::vector<std::uint32_t> out(whole.size(), 0xDEADBEEFu);
            // The last read is cut to what remains, so nothing is written past the end of out: 15
            // pixels at 7 a time are read as 7, 7 and 1.
            for (std::size_t at = 0; at < out.size(); at += budget)
                ASSERT_TRUE(banded.next(out.data() + at, std::min(budget, out.size() - at), error))
                    << c.what << ": " << error;
            EXPECT_TRUE(banded.done()) << c.what;
            EXPECT_EQ(out, whole) << c.what << " split " << budget << " at a time";
            // Only checked: the same chunks walked, nothing kept.
            eng::qoi::Decoder checked(file.data(), file.size());
            ASSERT_TRUE(checked.start(error)) << c.what;
            // The counter carries on from the advance loop above, hence the higher limit.
            while (!checked.done() && steps++ < 2000)
                ASSERT_TRUE(checked.check(budget, error)) << c.what << ": " << error;
            EXPECT_TRUE(checked.takePixels().empty()) << c.what;
        }
    }
}

TEST(ShellPictureFile, EveryGeneratedPictureReadsTheSameFromItsFastFileAndItsPng) {
    const std::string root = Assets::root();
    for (int scale : assetnames::kScales) {
        // Built again for each scale, because the loop below rewrites the names in place and a
        // second scale has to start from the plain ones.
        std::vector<std::string> bases = {root + "/atlas/mySpritesheet", root + "/font/font"};
        for (auto p : assetnames::kPictures) bases.push_back(root + "/pictures/" + std::string(p));
        for (auto p : assetnames::kParticleTextures) bases.push_back(root + "/particles/" + std::string(p));
        for (auto& base : bases) base = assetnames::scaled(base, scale);
        for (const auto& base : bases) {
            ASSERT_TRUE(fs::exists(base + ".png")) << base;
            auto fast = eng::loadTextureSource(base + ".qoi");
            auto png = eng::loadTextureSource(base + ".png");
            ASSERT_NE(fast, nullptr) << base;
            ASSERT_NE(png, nullptr) << base;
            EXPECT_EQ(fast->width(), png->width()) << base;
            EXPECT_EQ(fast->height(), png->height()) << base;
            // Compared inside EXPECT_TRUE so that a mismatch reports the picture's name and not a
            // listing of pixel values.
            EXPECT_TRUE(fast->pixels() == png->pixels()) << base;
            int w = 0, h = 0;
            // A texture takes its size from here before its pixels are read, so this size has to
            // agree with the decoded picture.
            ASSERT_TRUE(eng::readPictureSize(base + ".qoi", w, h)) << base;
            EXPECT_EQ(w, png->width()) << base;
            EXPECT_EQ(h, png->height()) << base;
        }
    }
}

// An asset folder of its own holding the picture "box", 6 x 4 pixels, as the cases write it.
class ShellPictureFolder : public ShellAssets {
protected:
    // The base runs first, as it empties the registries before the root is changed. The process id
    // in the folder's name keeps test processes running side by side apart, and removing the
    // folder first clears what an earlier process with the same id may have left.
    void SetUp() override {
        ShellAssets::SetUp();
        dir = fs::temp_directory_path() / ("orv-shell-pictures-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        // Has to be read before the root is replaced, as TearDown puts this value back for the
        // tests that use the generated folder.
        oldRoot = Assets::root();
        Assets::setRoot(dir.string());
        // Runs of four pixels: a colour and a run of three each.
        for (int i = 0; i < 6 * 4; ++i)
            for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<std::uint8_t>(i / 4 * 10 + k));
    }
    void TearDown() override {
        // The root is restored before the folder is deleted, so the registries do not point at a
        // folder that is gone.
        Assets::setRoot(oldRoot);
        fs::remove_all(dir);
        ShellAssets::TearDown();
    }
    // Writes the bytes as they are, valid picture or not, over any earlier file. The stream is a
    // temporary that closes at the end of the statement, so the whole file is on disk when this
    // returns.
    void writeFast(const std::vector<unsigned char>& bytes) {
        std::ofstream(dir / "pictures" / "box.qoi", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A failed ASSERT here returns from this helper only; the calling test is marked as failed but
    // runs on.
    void writePng() { ASSERT_TRUE(disptest::writePng((dir / "pictures" / "box.png").string(), 6, 4, rgba)); }
    std::vector<unsigned char> goodFast() const { return disptest::qoiBytes(rgba, 6, 4); }

    fs::path dir;
    std::string oldRoot;
    // The expected picture: 24 pixels of four bytes each, six colours in stretches of four. Pixels
    // 0 to 3 are 0 1 2 3 and pixels 20 to 23 are 50 51 52 53. With six pixels to a row, some
    // stretches cross a row end.
    std::vector<std::uint8_t> rgba;
};

TEST_F(ShellPictureFolder, APictureIsSizedAtOnceAndReadWhenDrawnOrAheadOfIt) {
    writeFast(goodFast());
    auto box = Assets::getTexture("box");
    // The size is known from the header alone at this point; the chunks have not been read yet.
    EXPECT_FALSE(box->loaded());
    EXPECT_DOUBLE_EQ(box->width(), 6);  // 6 pixels at 1 a point
    EXPECT_DOUBLE_EQ(box->height(), 4);
    EXPECT_TRUE(Assets::loadAhead(10));  // three colours and their runs: 12 of 24 pixels
    EXPECT_FALSE(box->loaded());
    // The first call passed its budget of 10 because it finishes a run it has begun: 4, 8, then 12
    // pixels. This one takes the other 12 and completes the picture.
    EXPECT_TRUE(Assets::loadAhead(10));
    EXPECT_TRUE(box->loaded());
    EXPECT_FALSE(Assets::loadAhead(10));  // nothing left
    ASSERT_NE(box->source(), nullptr);
    // Read ahead is checked ahead: its pixels are made when first asked for.
    EXPECT_FALSE(box->source()->holdsPixels());
    EXPECT_EQ(box->source()->pixels(), words(rgba));
    EXPECT_FALSE(box->isPlaceholder());

    // Drawn before its turn: read whole then, and skipped by the reading ahead.
    Assets::clear();
    auto again = Assets::getTexture("box");
    // The first texture is still held by box, so its address cannot have been reused, and a
    // different pointer proves a new object after the clear.
    ASSERT_NE(again.get(), box.get());
    EXPECT_EQ(again->source()->pixels(), words(rgba));
    EXPECT_FALSE(Assets::loadAhead(10));
}

// A fast file that is broken, or whose header promises what no texture or file can hold, is
// refused (before its pixels are allocated), logged with its name, and the PNG read instead.
TEST_F(ShellPictureFolder, ABrokenFastFileIsLoggedAndThePngReadInstead) {
    using Bytes = std::vector<unsigned char>;
    // QOI ends a file with seven zero bytes and a 1.
    const Bytes end = {0, 0, 0, 0, 0, 0, 0, 1};
    // Builds the 14 bytes of a QOI header: the four letters, width and height with the highest
    // byte first, channels and colour space. A width of 6 becomes 0 0 0 6. Nothing is checked, so
    // cases can ask for impossible values.
    auto header = [&](std::uint32_t w, std::uint32_t h, unsigned char channels = 4, unsigned char space = 0) {
        Bytes b = {'q', 'o', 'i', 'f'};
        for (std::uint32_t v : {w, h})
            for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
        b.push_back(channels);
        b.push_back(space);
        return b;
    };
    // Chunks, then the end marker.
    auto file = [&](Bytes head, const Bytes& chunks) {
        head.insert(head.end(), chunks.begin(), chunks.end());
        head.insert(head.end(), end.begin(), end.end());
        return head;
    };
    // A run chunk holds its length minus one in the low six bits: kRun | 22 repeats 23 pixels,
    // kRun | 23 fills the 24 of a 6 x 4 picture, and kRun | 61 is the longest at 62. kRgba is
    // followed by four colour bytes.
    const unsigned char kRun = 0xC0, kRgba = 0xFF;
    struct Case {
        const char* what;
        std::function<Bytes()> bytes;
        bool sizeKnown;  // the header can be trusted
        // A piece of text the log must contain, so each file has to be refused for its own reason
        // and not just for any.
        const char* logged;
    };
    const Case cases[] = {
        {"the end marker cut off",
         [&] {
             Bytes b = goodFast();
             // Takes three of the marker's eight bytes and leaves the chunks whole, so only the
             // marker is wrong.
             b.resize(b.size() - 3);
             return b;
         },
         true, "end marker"},
        {"a pixel short", [&] { return file(header(6, 4), {kRun | 22}); }, true, "23 of 24"},
        {"a run past the picture", [&] { return file(header(6, 4), {kRun | 24}); }, true, "past the last"},
        {"a chunk running into the end marker",
         [&] {
             // After 23 pixels the last one starts as a full colour but brings two of its four
             // bytes, so the other two would be taken from the end marker.
             return file(header(6, 4), {kRun | 22, kRgba, 1, 2});
         },
         true, "runs into"},
        {"bytes after the last pixel",
         [&] {
             // The first run completes all 24 pixels, so the second chunk is left over before the
             // marker.
             return file(header(6, 4), {kRun | 23, kRun});
         },
         true, "between the last pixel"},
        {"an impossible size", [&] { return file(header(0, 4), {kRun}); }, false, "0 x 4"},
        {"five channels", [&] { return file(header(6, 4, 5), {kRun | 23}); }, false, "5 channels"},
        {"colour space 2", [&] { return file(header(6, 4, 4, 2), {kRun | 23}); }, false, "colour space 2"},
        {"a size over the largest texture",
         [&] { return file(header(eng::qoi::kMaxSide + 1, 1), Bytes(200, kRun | 61)); }, false, "largest texture"},
        {"more pixels than the file holds",
         [&] { return file(header(eng::qoi::kMaxSide, eng::qoi::kMaxSide), Bytes(64, kRun | 61)); }, false,
         "more than its"},
        {"the header cut short",
         [&] {
             Bytes b = header(6, 4);
             b.resize(12);
             return b;
         },
         false, "cut short"},
    };
    for (const Case& c : cases) {
        // With the PNG beside it: the picture as the PNG has it.
        Assets::clear();
        // The previous case ended with its PNG removed and its broken file in place, so each case
        // starts from an empty folder.
        fs::remove_all(dir / "pictures");
        fs::create_directories(dir / "pictures");
        writeFast(c.bytes());
        writePng();
        // Read when first drawn, or checked ahead of that a part at a time.
        for (bool ahead : {false, true}) {
            // Without this the second pass would get the texture cached by the first, and nothing
            // would be read or logged.
            Assets::clear();
            disptest::LogCatcher log;
            auto box = Assets::getTexture("box");
            // Works through the file five at a time until nothing is left to read. In the first
            // pass ahead is false, so the loop is skipped and the file is first read by source()
            // below.
            while (ahead && Assets::loadAhead(5)) {}
            ASSERT_NE(box->source(), nullptr) << c.what;
            EXPECT_FALSE(box->isPlaceholder()) << c.what;
            EXPECT_EQ(box->source()->pixels(), words(rgba)) << c.what << (ahead ? ", read ahead" : "");
            EXPECT_TRUE(log.contains("box.qoi")) << c.what;
            EXPECT_TRUE(log.contains(c.logged)) << c.what << (ahead ? ", read ahead" : "");
            EXPECT_TRUE(log.contains("box.png instead")) << c.what;
        }
        // Alone: the placeholder's checker, over the picture's size when the header told it.
        Assets::clear();
        // Leaves the broken fast file as the only one, with the registries already cleared, so
        // there is nothing to fall back on.
        fs::remove(dir / "pictures" / "box.png");
        disptest::LogCatcher log;
        auto box = Assets::getTexture("box");
        ASSERT_NE(box->source(), nullptr) << c.what;
        const auto& src = *box->source();
        EXPECT_EQ(src.pixels().size(), static_cast<std::size_t>(src.width()) * static_cast<std::size_t>(src.height()));
        // The checker has two colours, opaque magenta and opaque black, with red in the lowest
        // byte. Another value would mean that pixels of the broken file had come through.
        EXPECT_TRUE(std::all_of(src.pixels().begin(), src.pixels().end(), [](std::uint32_t p) {
            return p == 0xFFFF00FFu || p == 0xFF000000u;
        })) << c.what;
        EXPECT_TRUE(log.contains("box")) << c.what;
        // A region larger than its source would make drawing reach past the placeholder's pixels.
        EXPECT_GE(src.width(), box->region().width) << c.what;
        EXPECT_GE(src.height(), box->region().height) << c.what;
        // Where the header was sound the placeholder keeps the picture's width, so a layout built
        // on it does not shift. For the other cases no width is fixed here.
        if (c.sizeKnown) {
            EXPECT_DOUBLE_EQ(box->width(), 6) << c.what;
        }
    }
}

TEST_F(ShellPictureFolder, WithoutAFastFileThePngIsRead) {
    writePng();
    // Sized and read from the PNG as it would be from a fast file, so callers need not know which
    // of the two is present.
    auto box = Assets::getTexture("box");
    EXPECT_DOUBLE_EQ(box->width(), 6);
    EXPECT_EQ(box->source()->pixels(), words(rgba));
    // Neither file: the placeholder at once, logged with the picture's name.
    Assets::clear();
    fs::remove(dir / "pictures" / "box.png");
    disptest::LogCatcher log;
    EXPECT_TRUE(Assets::getTexture("box")->isPlaceholder());
    EXPECT_TRUE(log.contains("pictures/box"));
}

// A PNG whose header promises a size over the largest texture, or more pixels than its bytes
// could unpack to, is refused before it is decoded: logged with its name, the placeholder drawn.
TEST_F(ShellPictureFolder, APngPromisingTooMuchIsRefusedBeforeItIsDecoded) {
    struct Case {
        const char* what;
        std::uint32_t w, h;
        const char* logged;
    };
    const Case cases[] = {
        {"a side over the largest texture", eng::qoi::kMaxSide + 1, 4, "largest texture"},
        {"more pixels than its bytes hold", eng::qoi::kMaxSide, eng::qoi::kMaxSide, "more than its"},
    };
    for (const Case& c : cases) {
        Assets::clear();
        // Puts a good 6 x 4 picture back in place of the one patched in the round before.
        writePng();
        const fs::path png = dir / "pictures" / "box.png";
        // Opened for both reading and writing, because opening for writing alone would empty the
        // file.
        std::fstream f(png, std::ios::binary | std::ios::in | std::ios::out);
        unsigned char size[8];
        // PNG stores numbers with the highest byte first: 4 becomes 0 0 0 4.
        for (int i = 0; i < 4; ++i) {
            size[i] = static_cast<unsigned char>(c.w >> (24 - 8 * i));
            size[4 + i] = static_cast<unsigned char>(c.h >> (24 - 8 * i));
        }
        // Width and height start at byte 16, after the 8-byte signature and the 4-byte length and
        // 4-byte type of the first chunk. That chunk's checksum is left as it was, so the logged
        // text is what shows that the size led to the refusal.
        f.seekp(16);
        f.write(reinterpret_cast<const char*>(size), sizeof size);
        // Flushes the patched bytes to disk before the loader opens the file by its path.
        f.close();
        disptest::LogCatcher log;
        EXPECT_EQ(eng::loadTextureSource(png.string()), nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_TRUE(log.contains("box.png")) << c.what;
        int w = 0, h = 0;
        // Reading only the size has to refuse as well, or a texture would be laid out at the
        // promised size.
        EXPECT_FALSE(eng::readPictureSize(png.string(), w, h)) << c.what;
        EXPECT_TRUE(Assets::getTexture("box")->isPlaceholder()) << c.what;
    }
}

}  // namespace
}  // namespace orv
