#pragma once
// Small helpers the screens share: asset look-ups, the save record, the outside services, the
// field's walls and the shared close button. (The record and the close button are defined where
// they live, in shell/.)

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Texture.h"
#include "game/Savegame.h"

namespace orv::ingame {

// Sizes of the border pictures when the art is not there (side bar, top bar).
inline constexpr double kSideBarW = 6;
inline constexpr double kSideBarH = 420;
inline constexpr double kTopBarW = 800;
inline constexpr double kTopBarH = 29;
// The inner edges of the side walls: the ball is kept between them.
inline constexpr double kInnerLeft = 6;
inline constexpr double kInnerRight = 795;

// Asset look-ups; null (or empty) while the registry is not there or has no such name.
std::shared_ptr<eng::Texture> texture(const std::string& name);
std::vector<std::shared_ptr<eng::Texture>> textureFamily(const std::string& prefix);
std::unique_ptr<eng::ParticleSystem> particles(const std::string& config, const std::string& picture);
std::string fontName();
// Plays an effect by its sound name (volume, pan).
void playSound(const std::string& name, float volume, float pan);

// The live save record.
Savegame& so();

// Achievements: Google Play Games where supported, else Game Center at 100. True when reported.
bool reportAchievement(const std::string& gameCenterId);
// A world's score to its leaderboard (the same choice of service).
void submitWorldScore(int world, double score);
void analyticsEvent(const std::string& category, const std::string& action, const std::string& label);

// Keeps a ball between the inner edges of the side walls.
void clampToField(eng::DisplayObject* ball);
// The code name of a block kind ("blueswitch" … "slock"), as the dim ids carry it; empty for a
// code that names no kind.
std::string kindName(int code);
// The pictures of the block kinds, code N at N (null where the atlas has none; logged).
std::vector<std::shared_ptr<eng::Texture>> blockPictures();

// A completion that calls fn(field) while the play field `self` is alive and does nothing once
// it is gone. Small enough for a tween to keep without allocating.
template <class Field, class F>
auto guarded(Field* self, F fn) {
    return [ref = self->weakRef(), fn] {
        if (auto* s = dynamic_cast<Field*>(ref.get())) fn(s);
    };
}

}  // namespace orv::ingame
