#include "game/Assets.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/runtime/Log.h"

#ifndef ORV_DEFAULT_ASSET_DIR
#define ORV_DEFAULT_ASSET_DIR "assets"
#endif

namespace orv {

namespace {

constexpr std::array<std::string_view, 12> kPictures = {
    "mainmenubackground", "firstbackground",  "firstbackgroundplanets", "greenskybackground",
    "greenplanet",        "orangeskybackground", "orangebackgroundplanets", "PurplePlanet1",
    "PurplePlanet2",      "world5",           "world5planets",          "box",
};
constexpr std::string_view kSheet = "mySpritesheet";

constexpr std::array<std::string_view, 21> kSounds = {
    "hits",        "colourswitchs", "deathhits",      "destroys",    "lockblocks",   "keysounds",
    "star1s",      "menuins",       "menuouts",       "boostboughts", "boostactivates", "heartgaineds",
    "menubuttons", "plusbuttons",   "currencybuttons", "closebuttons", "failsounds",  "world1s",
    "world2s",     "world3s",       "world4s",
};

struct Caches {
    std::string root = ORV_DEFAULT_ASSET_DIR;
    std::map<std::string, std::shared_ptr<eng::Texture>> gameTextures;
    std::map<std::string, eng::Sound> gamesounds;
    std::shared_ptr<eng::TextureAtlas> gameTextureAtlas;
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

bool readFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

void Assets::setRoot(const std::string& dir) {
    if (dir == caches().root) return;
    caches().root = dir;
    clear();
}

const std::string& Assets::root() { return caches().root; }

bool Assets::knowsTexture(const std::string& name) { return name == kSheet || listed(kPictures, name); }

bool Assets::knowsSound(const std::string& name) { return listed(kSounds, name); }

std::shared_ptr<eng::Texture> Assets::getTexture(const std::string& name) {
    auto& c = caches();
    if (auto it = c.gameTextures.find(name); it != c.gameTextures.end()) return it->second;
    if (!knowsTexture(name)) {
        eng::log::error("Assets: no picture named \"{}\"; drawing the placeholder", name);
        return eng::Texture::placeholder();
    }
    const std::string file = name == kSheet ? path("atlas/mySpritesheet.png") : path("pictures/" + name + ".png");
    auto tex = eng::Texture::fromFile(file, kScale);
    c.gameTextures[name] = tex;
    return tex;
}

eng::Sound Assets::getSound(const std::string& name) {
    auto& c = caches();
    if (auto it = c.gamesounds.find(name); it != c.gamesounds.end()) return it->second;
    if (!knowsSound(name)) {
        eng::log::error("Assets: no sound named \"{}\"; it stays silent", name);
        return eng::Sound{};
    }
    eng::Sound s = eng::Audio::current().load(name, path("sounds/" + name + ".wav"));
    c.gamesounds[name] = s;
    return s;
}

std::shared_ptr<eng::TextureAtlas> Assets::getAtlas() {
    auto& c = caches();
    if (c.gameTextureAtlas) return c.gameTextureAtlas;
    auto sheet = getTexture(std::string(kSheet));
    std::string xml;
    const std::string xmlPath = path("atlas/AtlasXmlGame.xml");
    if (!readFile(xmlPath, xml)) eng::log::error("Assets: cannot read the atlas descriptor {}", xmlPath);
    c.gameTextureAtlas = std::make_shared<eng::TextureAtlas>(sheet, xml, xmlPath);
    return c.gameTextureAtlas;
}

std::shared_ptr<eng::Texture> Assets::atlasTexture(const std::string& name) {
    return getAtlas()->getTextureOrPlaceholder(name);
}

std::shared_ptr<eng::BitmapFont> Assets::getFont() {
    auto font = eng::BitmapFont::fromFiles(path("font/font.png"), path("font/FontXML.fnt"), kScale);
    if (!font->ok() || font->name().empty()) {
        eng::log::error("Assets: the font could not be read; text stays blank");
        return font;
    }
    eng::BitmapFont::registerFont(font);
    return font;
}

std::size_t Assets::cachedTextures() { return caches().gameTextures.size(); }

std::size_t Assets::cachedSounds() { return caches().gamesounds.size(); }

void Assets::clear() {
    auto& c = caches();
    c.gameTextures.clear();
    c.gamesounds.clear();
    c.gameTextureAtlas.reset();
}

}  // namespace orv
