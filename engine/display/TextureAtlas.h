#pragma once
// A sheet picture and its XML descriptor:
//   <TextureAtlas imagePath="sheet.png" scale="2">
//     <SubTexture name="ball-blue" x="0" y="0" width="40" height="40"
//                 frameX="-2" frameY="-2" frameWidth="44" frameHeight="44"/>
//   </TextureAtlas>
// Rectangles are in pixels of the sheet; the frame attributes are optional (a trimmed picture).
// `scale` (pixels per point) on the root overrides the sheet texture's own scale.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Texture.h"

namespace eng {

class TextureAtlas {
public:
    // A broken descriptor is logged with sourceName and leaves the atlas empty (ok() false).
    TextureAtlas(std::shared_ptr<Texture> sheet, const std::string& xml, const std::string& sourceName);
    // Reads the sheet picture and the descriptor from files.
    static std::shared_ptr<TextureAtlas> fromFiles(const std::string& picturePath, const std::string& xmlPath);

    bool has(const std::string& name) const { return textures_.count(name) != 0; }
    // The named sub-picture, or null when the atlas has none of that name (logged once per name).
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // As getTexture, but a missing name gives the placeholder checker.
    std::shared_ptr<Texture> getTextureOrPlaceholder(const std::string& name) const;
    // Every sub-picture whose name begins with prefix, in alphabetical order of the names.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getNames(const std::string& prefix = {}) const;

    void addRegion(const std::string& name, TexRegion region, std::optional<TexRegion> frame = std::nullopt);
    bool ok() const { return ok_; }
    const std::shared_ptr<Texture>& sheet() const { return sheet_; }
    std::size_t size() const { return textures_.size(); }

private:
    std::shared_ptr<Texture> sheet_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::string sourceName_;
    double scale_ = 1.0;
    bool ok_ = true;
    mutable std::set<std::string> missingTold_;
};

}  // namespace eng
