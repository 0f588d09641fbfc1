#pragma once
// Every asset name the game asks for, in one place: the generator (tools/assetgen) makes exactly
// these, the game (game/Assets*) asks for them, and the asset tests check the generated folder
// against them. Header-only, no dependencies: the target orv_asset_names.
#include <array>
#include <string>
#include <string_view>

namespace assetnames {

// Where each kind lands under the asset folder.
inline constexpr std::string_view kAtlasDir = "atlas";
inline constexpr std::string_view kAtlasPicture = "atlas/mySpritesheet.png";
inline constexpr std::string_view kAtlasXml = "atlas/AtlasXmlGame.xml";
inline constexpr std::string_view kAtlasSheetName = "mySpritesheet";
inline constexpr std::string_view kPictureDir = "pictures";
inline constexpr std::string_view kFontPicture = "font/font.png";
inline constexpr std::string_view kFontXml = "font/FontXML.fnt";
// The font page is also on the atlas sheet, whole, under this name (text then batches with the
// rest of the sheet); so are the particle pictures, under their own names.
inline constexpr std::string_view kFontAtlasPage = "font-page";
inline constexpr std::string_view kParticleDir = "particles";
inline constexpr std::string_view kSoundDir = "sounds";
inline constexpr std::string_view kManifest = "manifest.json";

// Every picture, the sheet and the font page are drawn at 1 and at 2 pixels per point. The 1x
// file has the name given here; its 2x twin has "@2x" before the extension (see scaled).
inline constexpr std::array<int, 2> kScales = {1, 2};
// Next to each PNG lies its fast copy, the same pixels as a QOI file.
inline constexpr std::string_view kFastExtension = ".qoi";

// The file of that path drawn at `scale` pixels per point ("atlas/mySpritesheet.png" at 2:
// "atlas/mySpritesheet@2x.png").
inline std::string scaled(std::string_view path, int scale) {
    std::string out(path);
    if (scale == 1) return out;
    const auto slash = out.find_last_of('/');
    auto dot = out.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = out.size();
    return out.insert(dot, "@" + std::to_string(scale) + "x");
}

// The bitmap font: its face name (the name text fields use) and its size in points (drawn at
// that many pixels per point times this).
inline constexpr std::string_view kFontFace = "Orvellion";
inline constexpr int kFontPointSize = 32;

// Pictures looked up alone by name: assets/pictures/<name>.png (and <name>@2x.png).
inline constexpr std::array<std::string_view, 12> kPictures = {
    "mainmenubackground",
    "firstbackground",
    "firstbackgroundplanets",
    "greenskybackground",
    "greenplanet",
    "orangeskybackground",
    "orangebackgroundplanets",
    "PurplePlanet1",
    "PurplePlanet2",
    "world5",
    "world5planets",
    "box",
};

// Atlas textures asked for by their own name (members of families that are also asked for
// alone, like "ball-blue", are listed under the family).
inline constexpr std::array<std::string_view, 86> kAtlasTextures = {
    "1ball",
    "3balls",
    "In-app-purchase",
    "achievements",
    "arrows2",
    "back",
    "black-stars",
    "blue-planet",
    "boostmenu",
    "close",
    "community",
    "currency",
    "currency-plus",
    "death-ball",
    "death-block",
    "dent2",
    "diamond",
    "facebookimg",
    "fireballbtn",
    "fireballimg",
    "green-planet",
    "greenbtn",
    "heart",
    "heart2",
    "highscore",
    "hold",
    "homebtn",
    "legal",
    "levelcompletetext",
    "loading",
    "loading-1",
    "lockboost",
    "multiballbtn",
    "multiballimg",
    "multiplayer",
    "next-level",
    "next-world",
    "orange",
    "orange-big-box",
    "ovlogo",
    "pausebtn",
    "play",
    "purple-planet",
    "quelmarsh",
    "red-eye",
    "red-key",
    "red-planet",
    "redbtn",
    "restartbtn",
    "resumebtn",
    "ring",
    "rock",
    "rock2",
    "rocket",
    "sharbtn",
    "side-bar-baby",
    "side-bar-blue",
    "side-bar-green",
    "side-bar-purple",
    "side-bar-red",
    "side-bar-silver",
    "side-bar-yellow",
    "split",
    "star1",
    "steelballbtn",
    "steelballimg",
    "store",
    "sunray",
    "time-bonus",
    "time-bonus-1",
    "timestroke",
    "top-bar-baby",
    "top-bar-blue",
    "top-bar-green",
    "top-bar-purple",
    "top-bar-red",
    "top-bar-silver",
    "top-bar-yellow",
    "top-menu",
    "touch",
    "video-ad-play",
    "world1",
    "world2",
    "world3",
    "world4",
    "world5",
};

// Families: asked for by prefix, position in name order = frame number.
// Block pictures in BlockKind order 0-15.
inline constexpr std::array<std::string_view, 16> kBlockFamily = {
    "block-00-blueswitch",   "block-01-greenswitch", "block-02-blue",    "block-03-yellowswitch",
    "block-04-purpleswitch", "block-05-death",       "block-06-diamond", "block-07-redswitch",
    "block-08-green",        "block-09-grey",        "block-10-key",     "block-11-lock",
    "block-12-purple",       "block-13-switch",      "block-14-yellow",  "block-15-slock",
};
// Ball looks in BallFrame order: blue, green, purple, red, silver, yellow, fire, diamond.
inline constexpr std::array<std::string_view, 8> kBallFamily = {
    "ball-blue",   "ball-green",  "ball-purple",  "ball-red",
    "ball-silver", "ball-yellow", "ball-yz-fire", "ball-zz-diamond",
};
// Level cells: closed, then open in the look of worlds 1-5.
inline constexpr std::array<std::string_view, 6> kUnlockFamily = {
    "unlock-0-closed", "unlock-1-world1", "unlock-2-world2", "unlock-3-world3", "unlock-4-world4", "unlock-5-world5",
};
// Star clips: one, two, three stars.
inline constexpr std::array<std::string_view, 3> kTstarsFamily = {"tstars-1", "tstars-2", "tstars-3"};

struct Family {
    std::string_view prefix;
    const std::string_view* names;
    int count;
};
inline constexpr std::array<Family, 4> kFamilies = {{
    {"block-", kBlockFamily.data(), static_cast<int>(kBlockFamily.size())},
    {"ball-", kBallFamily.data(), static_cast<int>(kBallFamily.size())},
    {"unlock-", kUnlockFamily.data(), static_cast<int>(kUnlockFamily.size())},
    {"tstars-", kTstarsFamily.data(), static_cast<int>(kTstarsFamily.size())},
}};

// Sound effects, assets/sounds/<name>.wav.
inline constexpr std::array<std::string_view, 17> kSounds = {
    "hits",        "colourswitchs", "deathhits",       "destroys",     "lockblocks",     "keysounds",
    "star1s",      "menuins",       "menuouts",        "boostboughts", "boostactivates", "heartgaineds",
    "menubuttons", "plusbuttons",   "currencybuttons", "closebuttons", "failsounds",
};
// The looping music of worlds 1-4.
inline constexpr std::array<std::string_view, 4> kTunes = {"world1s", "world2s", "world3s", "world4s"};

// Particle emitter configurations (assets/particles/<config>.pex) and the picture each draws with
// (assets/particles/<texture>.png).
struct ParticlePair {
    std::string_view config;
    std::string_view texture;
};
inline constexpr std::array<ParticlePair, 37> kParticleConfigs = {{
    {"starsXML", "starsTexture"},
    {"starsmainXML", "starsmainTexture"},
    {"ParticleXML", "ParticleTexture"},
    {"con1XML", "con1Texture"},
    {"con2XML", "con2Texture"},
    {"leftstarexplosionXML", "leftstarexplosionTexture"},
    {"middlestarexplosionXML", "middlestarexplosionTexture"},
    {"rightstarexplosionXML", "rightstarexplosionTexture"},
    {"bottomparticleXML", "ParticleTexture2"},
    {"sideparticleXML", "ParticleTexture2"},
    {"bluetrailXML", "ParticleTexture2"},
    {"greentrailXML", "ParticleTexture2"},
    {"yellowtrailXML", "ParticleTexture2"},
    {"purpletrailXML", "ParticleTexture2"},
    {"redtrailXML", "ParticleTexture2"},
    {"silvertrailXML", "ParticleTexture2"},
    {"fireballXML", "ParticleTexture2"},
    {"diamondtrailXML", "DiamondTexture"},
    {"smallbluetrailXML", "ParticleTexture2"},
    {"smallgreentrailXML", "ParticleTexture2"},
    {"smallyellowtrailXML", "ParticleTexture2"},
    {"smallpurpletrailXML", "ParticleTexture2"},
    {"deathtrailXML", "ParticleTexture2"},
    {"GreyHitXML", "ParticleTexture2"},
    {"BlueExplosionXML", "ParticleTexture2"},
    {"GreenExplosionXML", "ParticleTexture2"},
    {"YellowExplosionXML", "ParticleTexture2"},
    {"PurpleExplosionXML", "ParticleTexture2"},
    {"RedExplosionXML", "ParticleTexture2"},
    {"DiamondExplosionXML", "ParticleTexture2"},
    {"BlackExplosionXML", "ParticleTexture2"},
    {"multiballExplosionXML", "ParticleTexture2"},
    {"blueballexplosionXML", "ParticleTexture2"},
    {"greenballexplosionXML", "ParticleTexture2"},
    {"yellowballexplosionXML", "ParticleTexture2"},
    {"purpleballexplosionXML", "ParticleTexture2"},
    {"redballexplosionXML", "ParticleTexture2"},
}};
inline constexpr std::array<std::string_view, 10> kParticleTextures = {
    "starsTexture",
    "starsmainTexture",
    "ParticleTexture",
    "con1Texture",
    "con2Texture",
    "leftstarexplosionTexture",
    "middlestarexplosionTexture",
    "rightstarexplosionTexture",
    "ParticleTexture2",
    "DiamondTexture",
};

// Characters the font holds beyond ASCII 32-126.
inline constexpr std::array<char32_t, 4> kExtraGlyphs = {U'\u2764', U'\u00D7', U'\u00A9', U'\u2605'};

}  // namespace assetnames
