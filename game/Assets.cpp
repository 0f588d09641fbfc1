/*
 * Turns the names of pictures, sounds, the atlas and the font into loaded objects, and keeps what
 * it has read in one shared set of caches. File paths are built from the current root and scale,
 * so a change of either empties those caches. An ordinary picture is handed out with its size
 * alone and queued; its pixels follow when it is drawn or when loadAhead() reaches it. The atlas
 * fetches its sheet through getTexture(), and the font looks for its page on the atlas first, so
 * asking for the font can load all three.
 */
#include "game/Assets.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "assetnames/AssetNames.h"
#include "engine/runtime/AssetFile.h"
#include "engine/runtime/Log.h"

#ifndef ORV_DEFAULT_ASSET_DIR
#define ORV_DEFAULT_ASSET_DIR "assets"
#endif

namespace orv {

namespace {

constexpr std::string_view kSheet = "mySpritesheet";

// A name is also its file's name in sounds/, without ".wav". getSound() looks here before it
// touches the disk, so a new sound needs an entry here and a higher array size.
constexpr std::array<std::string_view, 21> kSounds = {
    "hits",        "colourswitchs", "deathhits",       "destroys",     "lockblocks",     "keysounds",
    "star1s",      "menuins",       "menuouts",        "boostboughts", "boostactivates", "heartgaineds",
    "menubuttons", "plusbuttons",   "currencybuttons", "closebuttons", "failsounds",     "world1s",
    "world2s",     "world3s",       "world4s",
};

// All but root and scale depends on those two, so a cache added here must also be emptied in
// clear().
struct Caches {
    std::string root = ORV_DEFAULT_ASSET_DIR;
    int scale = 1;
    std::map<std::string, std::shared_ptr<eng::Texture>> gameTextures;
    std::map<std::string, eng::Sound> gamesounds;
    std::shared_ptr<eng::TextureAtlas> gameTextureAtlas;
    // Pictures handed out but not read yet, in the order they were asked for.
    std::vector<std::shared_ptr<eng::Texture>> unread;
    // The font's picture and descriptor, read once for every font built from them.
    std::shared_ptr<eng::Texture> fontTexture;
    std::string fontXml;
};

Caches& caches() {
    static Caches c;
    return c;
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string path(const std::string& rel) { return caches().root + "/" + rel; }

// The picture at `base` (its path without the extension, at the current scale): the
// generator's fast copy (.qoi), a part at a time; when it is missing or broken (logged), the PNG.
std::unique_ptr<eng::PictureReader> pictureReader(const std::string& base) {
    return eng::pictureFileReader(base + std::string(assetnames::kFastExtension), base + ".png");
}

// Reads the picture to its end in one call, where a deferred texture gets its pixels in parts.
std::shared_ptr<eng::TextureSource> readPicture(const std::string& base) { return pictureReader(base)->finish(); }

// The size in pixels that readPicture will give, from the file's header alone.
bool pictureSize(const std::string& base, int& w, int& h) {
    // The same order as pictureReader, so the size given to a deferred texture comes from the file
    // its pixels are first sought in.
    return eng::readPictureSize(base + std::string(assetnames::kFastExtension), w, h) ||
           eng::readPictureSize(base + ".png", w, h);
}

// A path of the asset folder at the current scale, without the extension.
std::string scaledPath(const std::string& rel) { return path(assetnames::scaled(rel, caches().scale)); }

}  // namespace

void Assets::setRoot(const std::string& dir) {
    // The comparison is by text: "assets" and "assets/" count as different folders and empty the
    // caches.
    if (dir == caches().root) return;
    caches().root = dir;
    clear();
}

const std::string& Assets::root() { return caches().root; }

void Assets::setScale(int pixelsPerPoint) {
    // Rounded to a scale that has art before it is compared: 0 gives 1 and 3 gives 2, so
    // setScale(3) at scale 2 keeps the caches.
    const int s = pixelsPerPoint >= 2 ? 2 : 1;
    if (s == caches().scale) return;
    eng::log::info("Assets: art at {}x", s);
    caches().scale = s;
    clear();
}

int Assets::scale() { return caches().scale; }

// One side over its limit is enough: 800 x 480 gives 1, while 801 x 300 and 640 x 481 give 2.
// Nothing is set here; the result is meant for setScale().
int Assets::scaleForOutput(int pixelWidth, int pixelHeight) { return pixelWidth > 800 || pixelHeight > 480 ? 2 : 1; }

bool Assets::knowsTexture(const std::string& name) { return name == kSheet || listed(assetnames::kPictures, name); }

bool Assets::knowsSound(const std::string& name) { return listed(kSounds, name); }

std::shared_ptr<eng::Texture> Assets::getTexture(const std::string& name) {
    auto& c = caches();
    if (auto it = c.gameTextures.find(name); it != c.gameTextures.end()) return it->second;
    if (!knowsTexture(name)) {
        eng::log::error("Assets: no picture named \"{}\"; drawing the placeholder", name);
        return eng::Texture::placeholder();
    }
    std::shared_ptr<eng::Texture> tex;
    if (name == kSheet) {
        // The atlas is cut into pictures at once: read now.
        tex = eng::Texture::fromSource(readPicture(scaledPath("atlas/mySpritesheet")), c.scale);
    } else {
        // Only its size now; the pixels when first drawn or by loadAhead().
        const std::string base = scaledPath("pictures/" + name);
        // Only the header is read here, so the caller can lay the picture out at once. The size is
        // in pixels: at scale 2, a file 260 wide stands for 130 points.
        int w = 0, h = 0;
        if (pictureSize(base, w, h)) {
            tex = eng::Texture::deferred(w, h, c.scale, base, pictureReader(base));
            c.unread.push_back(tex);
        } else {
            eng::log::error("Assets: cannot read picture {}.png; drawing the placeholder", base);
            tex = eng::Texture::placeholder();
        }
    }
    // A known picture that cannot be read has its placeholder stored too, so its error is logged
    // once and the file is not tried again until clear().
    c.gameTextures[name] = tex;
    return tex;
}

bool Assets::loadAhead(std::size_t pixels) {
    // Meant to be called again and again with a small budget. Each call works on one picture at
    // most, and budget left over when it ends is not spent on the next. The call that finishes the
    // last picture still returns true; the one after it returns false.
    auto& unread = caches().unread;
    while (!unread.empty() && unread.front()->loaded()) unread.erase(unread.begin());  // drawn already
    if (unread.empty()) return false;
    if (unread.front()->readSome(pixels)) unread.erase(unread.begin());
    return true;
}

const eng::Sound& Assets::getSound(const std::string& name) {
    auto& c = caches();
    if (auto it = c.gamesounds.find(name); it != c.gamesounds.end()) return it->second;
    if (!knowsSound(name)) {
        eng::log::error("Assets: no sound named \"{}\"; it stays silent", name);
        // Static because a reference is returned: it must outlive the call.
        static const eng::Sound silence;
        return silence;
    }
    // Entries of a std::map stay in place when others are added, so the reference handed out holds
    // until clear() destroys the entry.
    return c.gamesounds[name] = eng::Audio::current().load(name, path("sounds/" + name + ".wav"));
}

std::shared_ptr<eng::TextureAtlas> Assets::getAtlas() {
    auto& c = caches();
    if (c.gameTextureAtlas) return c.gameTextureAtlas;
    auto sheet = getTexture(std::string(kSheet));
    std::string xml, error;
    const std::string xmlPath = path(assetnames::scaled(assetnames::kAtlasXml, c.scale));
    // A failed read is only logged: the atlas is still built and cached, so callers get an object
    // rather than null, and the descriptor is not read again until clear().
    if (!eng::readAssetFile(xmlPath, xml, error))
        eng::log::error("Assets: cannot read the atlas descriptor {}: {}", xmlPath, error);
    c.gameTextureAtlas = std::make_shared<eng::TextureAtlas>(sheet, xml, xmlPath);
    return c.gameTextureAtlas;
}

std::shared_ptr<eng::Texture> Assets::atlasTexture(const std::string& name) {
    return getAtlas()->getTextureOrPlaceholder(name);
}

std::shared_ptr<eng::Texture> Assets::findTexture(const std::string& name) {
    // The registry wins when both have the name, and the atlas is loaded only for names the
    // registry lacks.
    if (knowsTexture(name)) return getTexture(name);
    auto atlas = getAtlas();
    return atlas ? atlas->getTexture(name) : nullptr;
}

std::shared_ptr<eng::BitmapFont> Assets::getFont() {
    auto& c = caches();
    const std::string xmlPath = path(assetnames::scaled(assetnames::kFontXml, c.scale));
    // The texture also marks the descriptor as read, since both are filled in this branch. A
    // descriptor that failed is therefore not tried again until clear().
    if (!c.fontTexture) {
        // The page on the atlas sheet when it is there (text batches with the art), else its own file.
        auto atlas = getAtlas();
        c.fontTexture = atlas && atlas->has(std::string(assetnames::kFontAtlasPage))
                            ? atlas->getTexture(std::string(assetnames::kFontAtlasPage))
                            : eng::Texture::fromSource(readPicture(scaledPath("font/font")), c.scale);
        if (std::string error; !eng::readAssetFile(xmlPath, c.fontXml, error)) {
            eng::log::error("bitmap font {}: {}", xmlPath, error);
            c.fontXml.clear();
        }
    }
    auto font = std::make_shared<eng::BitmapFont>(c.fontTexture, c.fontXml, xmlPath);
    // A font that is broken or has no face name is returned but not registered, because text
    // fields find a font by that name.
    if (!font->ok() || font->name().empty()) {
        eng::log::error("Assets: the font could not be read; text stays blank");
        return font;
    }
    eng::BitmapFont::registerFont(font);
    return font;
}

std::size_t Assets::cachedTextures() { return caches().gameTextures.size(); }

std::size_t Assets::cachedSounds() { return caches().gamesounds.size(); }

// Textures and atlases already handed out live on with their holders, at the old scale, but
// references from getSound() end here. The unread queue must go as well, or loadAhead() would keep
// reading pictures of the old folder or scale. AssetsParticles has caches of its own that this
// does not touch.
void Assets::clear() {
    auto& c = caches();
    c.gameTextures.clear();
    c.gamesounds.clear();
    c.gameTextureAtlas.reset();
    c.unread.clear();
    c.fontTexture.reset();
    c.fontXml.clear();
}

}  // namespace orv
