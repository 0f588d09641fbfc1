/*
 * Builds particle emitters from a configuration's name: the table of pairs gives the picture's
 * name, the .pex text is read and parsed, and makeSystem() joins the two. Parsed configurations
 * and textures are kept in statics inside their functions. Those compare the asset root, and for
 * textures the scale, with the values of the last call, and empty themselves when these differ.
 */
#include "game/AssetsParticles.h"

#include <map>

#include "assetnames/AssetNames.h"
#include "engine/runtime/AssetFile.h"
#include "engine/runtime/Log.h"
#include "game/Assets.h"

namespace orv {

namespace {

// The result points into the static table, so it stays valid while the program runs.
const AssetsParticles::Pair* find(const std::string& configName) {
    for (const auto& p : AssetsParticles::pairs())
        if (configName == p.config) return &p;
    return nullptr;
}

std::string particlePath(const std::string& file) { return Assets::root() + "/particles/" + file; }

}  // namespace

const std::vector<AssetsParticles::Pair>& AssetsParticles::pairs() {
    // The one list of configurations and their pictures, shared with the asset generator.
    static const std::vector<Pair> table = [] {
        std::vector<Pair> t;
        // Pair keeps bare pointers and drops the lengths, so each name in kParticleConfigs must be
        // a view of a whole, null-terminated literal.
        for (const auto& p : assetnames::kParticleConfigs) t.push_back({p.config.data(), p.texture.data()});
        return t;
    }();
    return table;
}

std::string AssetsParticles::xml(const std::string& configName) {
    // Checked first, so an unknown name never becomes a file path.
    if (!find(configName)) {
        eng::log::error("AssetsParticles: no configuration named \"{}\"", configName);
        return {};
    }
    std::string text, error;
    if (!eng::readAssetFile(particlePath(configName + ".pex"), text, error)) {
        eng::log::error("AssetsParticles: cannot read {}: {}", particlePath(configName + ".pex"), error);
        return {};
    }
    return text;
}

eng::ParticleConfig AssetsParticles::config(const std::string& configName) {
    static std::map<std::string, eng::ParticleConfig> parsed;
    static std::string parsedRoot;
    // Only the root matters here: the .pex path has no scale in it, so both scales share one
    // parsed configuration.
    if (parsedRoot != Assets::root()) parsed.clear(), parsedRoot = Assets::root();
    if (auto it = parsed.find(configName); it != parsed.end()) return it->second;
    const std::string text = xml(configName);
    eng::ParticleConfig cfg;
    if (!text.empty()) cfg = eng::ParticleConfig::parse(text, configName + ".pex");
    cfg.sourceName = configName + ".pex";
    // A known configuration that failed is stored as well, so its error is logged once per root.
    // Unknown names are not stored and are logged on each call.
    if (find(configName)) parsed[configName] = cfg;
    return cfg;
}

std::shared_ptr<eng::Texture> AssetsParticles::texture(const std::string& textureName) {
    static std::map<std::string, std::shared_ptr<eng::Texture>> textures;
    static std::string texRoot;
    // Assets::scale() is 1 or 2, so 0 makes the first call record the current root and scale.
    static int texScale = 0;
    if (texRoot != Assets::root() || texScale != Assets::scale())
        textures.clear(), texRoot = Assets::root(), texScale = Assets::scale();
    if (auto it = textures.find(textureName); it != textures.end()) return it->second;
    bool known = false;
    for (const auto& p : pairs()) known = known || textureName == p.texture;
    if (!known) {
        eng::log::error("AssetsParticles: no particle picture named \"{}\"; drawing the placeholder", textureName);
        return eng::Texture::placeholder();
    }
    // On the atlas sheet when it is there (particles batch with the art), else its own file.
    auto atlas = Assets::getAtlas();
    // Asking has() first lets a picture that is not on the sheet fall through to its own file
    // instead of coming back empty.
    auto tex = atlas && atlas->has(textureName)
                   ? atlas->getTexture(textureName)
                   : eng::Texture::fromFile(particlePath(assetnames::scaled(textureName + ".png", Assets::scale())),
                                            Assets::scale());
    textures[textureName] = tex;
    return tex;
}

std::string AssetsParticles::textureOf(const std::string& configName) {
    const Pair* p = find(configName);
    return p ? p->texture : "";
}

std::unique_ptr<eng::ParticleSystem> AssetsParticles::makeSystem(const std::string& configName) {
    const std::string tex = textureOf(configName);
    // An unknown configuration takes the placeholder directly; going through texture() would log a
    // second error, for a picture without a name.
    return std::make_unique<eng::ParticleSystem>(config(configName),
                                                 tex.empty() ? eng::Texture::placeholder() : texture(tex));
}

}  // namespace orv
