#pragma once
// The particle-emitter configurations (Particle Designer .pex) and the particle pictures, by
// name, from the asset folder's particles/. Class-level only: never instantiated.
//
//     auto stars = orv::AssetsParticles::makeSystem("starsXML");   // with its paired picture
//
// An unknown configuration is logged and gives an emitter that emits nothing; an unknown picture
// the placeholder.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/ParticleSystem.h"
#include "engine/display/Texture.h"

namespace orv {

class AssetsParticles {
public:
    AssetsParticles() = delete;

    struct Pair {
        const char* config;
        const char* texture;
    };
    // Every configuration of the game with the particle picture it draws with.
    static const std::vector<Pair>& pairs();

    // The configuration's XML text (empty when unknown or unreadable).
    static std::string xml(const std::string& configName);
    // The parsed configuration (ok false when unknown or broken).
    static eng::ParticleConfig config(const std::string& configName);
    // The particle picture of that name (one texture per picture, shared by its emitters): its
    // place on the atlas sheet when the sheet carries it, else its own file.
    static std::shared_ptr<eng::Texture> texture(const std::string& textureName);
    // The picture a configuration is paired with ("" when unknown).
    static std::string textureOf(const std::string& configName);
    // An emitter built from the configuration and its paired picture.
    static std::unique_ptr<eng::ParticleSystem> makeSystem(const std::string& configName);
};

}  // namespace orv
