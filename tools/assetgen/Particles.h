#pragma once
// Particle emitter configurations (Particle Designer format) and the particle pictures.
#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

// The .pex text of a configuration by its name; empty when the name is unknown.
std::string particleConfig(const std::string& configName, const std::string& textureName);
// The picture of a particle texture by its name (32 x 32 points, white, tinted by the emitter).
Canvas particlePicture(const std::string& textureName, int scale);

}  // namespace assetgen
