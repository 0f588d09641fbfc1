#pragma once
// The game's pictures, sounds, texture atlas and bitmap font, by name, from the asset folder
// (pictures/, atlas/, font/, sounds/), drawn at the scale picked for the window (1x, or the @2x
// files): pictures from the generator's fast copies (.qoi), else from the PNGs. Class-level
// only: never instantiated.
//
// A name the game does not know is logged and gives the placeholder picture (or a silent sound),
// and nothing is cached for it.

#include <map>
#include <memory>
#include <string>

#include "engine/display/BitmapFont.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureAtlas.h"
#include "engine/sound/Audio.h"

namespace orv {

class Assets {
public:
    Assets() = delete;

    // The face name of the game's one font.
    static constexpr const char* kFontName = "Orvellion";
    // Pixels per point of the art read from now on: 1 or 2 (the @2x files). Changing it empties
    // the caches. 1 until set.
    static void setScale(int pixelsPerPoint);
    static int scale();
    // The scale for a window of that many pixels: 1x up to 800 x 480 pixels of stage, 2x above.
    static int scaleForOutput(int pixelWidth, int pixelHeight);

    // The asset folder (the build's by default). Changing it empties the caches.
    static void setRoot(const std::string& dir);
    static const std::string& root();

    // The picture of that name as a texture, the same object on every call. Its pixels are read
    // when it is first drawn, or earlier by loadAhead(); the sheet's at once.
    static std::shared_ptr<eng::Texture> getTexture(const std::string& name);
    // Reads about that many pixels of the pictures handed out but not read yet (the first one
    // asked for first); false when none is left.
    static bool loadAhead(std::size_t pixels);
    // The sound of that name, the same object on every call (until the caches are emptied);
    // callers start it themselves. Playing the cached object itself keeps it bound to the
    // current Audio, so a play looks nothing up.
    static const eng::Sound& getSound(const std::string& name);
    // The one texture atlas (its sheet is the picture "mySpritesheet").
    static std::shared_ptr<eng::TextureAtlas> getAtlas();
    // An atlas texture by name; a name the atlas lacks gives the placeholder (logged).
    static std::shared_ptr<eng::Texture> atlasTexture(const std::string& name);
    // The registry's picture of that name, else the atlas's; null when neither has it.
    static std::shared_ptr<eng::Texture> findTexture(const std::string& name);
    // The game's bitmap font, built and registered with the text fields under its face name on
    // every call (not cached); its picture and descriptor are read once.
    static std::shared_ptr<eng::BitmapFont> getFont();

    // Whether the registry knows the name (pictures and sounds).
    static bool knowsTexture(const std::string& name);
    static bool knowsSound(const std::string& name);
    // Entries in the caches (for tests).
    static std::size_t cachedTextures();
    static std::size_t cachedSounds();
    // Empties the caches.
    static void clear();
};

}  // namespace orv
