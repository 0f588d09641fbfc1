/*
 * Parses an XML descriptor into a sorted map of named textures that all share the sheet's source.
 * The constructor settles the scale first, then checks each SubTexture and stores the good ones
 * through addRegion(). A bad entry is logged, skipped and clears ok_, while the others stay
 * usable, so ok() being false does not mean the atlas is empty. Lookups only read the map, apart
 * from remembering which missing names were already logged.
 */
#include "engine/display/TextureAtlas.h"
#include "engine/runtime/AssetFile.h"

#include <pugixml.hpp>

#include <cmath>

#include "engine/runtime/Log.h"

namespace eng {

namespace {
// A number attribute; false when present but not a number.
bool numberAttr(const pugi::xml_node& n, const char* name, double& out, bool& present) {
    const pugi::xml_attribute a = n.attribute(name);
    // An absent attribute is a success with out left as it was, so callers keep their default and
    // look at present when the value is required. Text such as "abc", an empty value, "inf" or
    // "nan" gives false.
    present = !a.empty();
    if (!present) return true;
    const char* s = a.value();
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end != s && std::isfinite(out);
}
}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> sheet, const std::string& xml, const std::string& sourceName)
    : sheet_(sheet ? std::move(sheet) : Texture::placeholder()), sourceName_(sourceName), scale_(sheet_->scale()) {
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        log::error("texture atlas {}: not readable XML ({} at byte {})", sourceName_, res.description(),
                   static_cast<long long>(res.offset));
        ok_ = false;
        return;
    }
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        log::error("texture atlas {}: no <TextureAtlas> root", sourceName_);
        ok_ = false;
        return;
    }
    double s = 0;
    bool present = false;
    // A bad scale is logged but does not stop the parsing: the sheet's own scale stays in force.
    // With scale="2", a region 40 pixels wide measures 20 points.
    if (!numberAttr(root, "scale", s, present) || (present && s <= 0)) {
        log::error("texture atlas {}: bad scale '{}'", sourceName_, root.attribute("scale").value());
        ok_ = false;
    } else if (present) {
        scale_ = s;
    }
    const double sw = sheet_->nativeWidth(), sh = sheet_->nativeHeight();
    for (const pugi::xml_node sub : root.children("SubTexture")) {
        const std::string name = sub.attribute("name").value();
        if (name.empty()) {
            log::error("texture atlas {}: a SubTexture without a name", sourceName_);
            ok_ = false;
            continue;
        }
        TexRegion r, f;
        bool px = false, py = false, pw = false, ph = false;
        if (!numberAttr(sub, "x", r.x, px) || !numberAttr(sub, "y", r.y, py) ||
            !numberAttr(sub, "width", r.width, pw) || !numberAttr(sub, "height", r.height, ph) || !px || !py || !pw ||
            !ph || r.width < 0 || r.height < 0) {
            log::error("texture atlas {}: SubTexture '{}' has a bad or missing rectangle", sourceName_, name);
            ok_ = false;
            continue;
        }
        // Must come before the bounds check: the shared placeholder is only 16 x 16, so most
        // rectangles would be reported as lying outside it. For a deferred sheet this call reads
        // the picture.
        if (sheet_->isPlaceholder()) {
            // The sheet itself is missing (already logged): every name shows the checker.
            textures_[name] = Texture::placeholder();
            continue;
        }
        // fromRegion() takes the rectangle as given, so its bounds are checked here. Touching the
        // edge is allowed: on a sheet 1024 wide, x = 984 with width 40 passes and x = 985 does
        // not.
        if (r.x < 0 || r.y < 0 || r.x + r.width > sw || r.y + r.height > sh) {
            log::error("texture atlas {}: SubTexture '{}' lies outside the {} x {} sheet", sourceName_, name, sw, sh);
            ok_ = false;
            continue;
        }
        bool fx = false, fy = false, fw = false, fh = false;
        if (!numberAttr(sub, "frameX", f.x, fx) || !numberAttr(sub, "frameY", f.y, fy) ||
            !numberAttr(sub, "frameWidth", f.width, fw) || !numberAttr(sub, "frameHeight", f.height, fh)) {
            log::error("texture atlas {}: SubTexture '{}' has a bad frame", sourceName_, name);
            ok_ = false;
            continue;
        }
        std::optional<TexRegion> frame;
        // A frame counts only with both sizes given and positive; frameX and frameY may be left
        // out and are then 0. A 40 pixel wide region with frameX -2 and frameWidth 44 has a margin
        // of 2 pixels on each side and measures 44.
        if (fw && fh && f.width > 0 && f.height > 0) frame = f;
        if (sub.attribute("rotated").as_bool())
            log::warn("texture atlas {}: SubTexture '{}' is rotated, which is not supported", sourceName_, name);
        // Only a warning, and ok_ stays as it is: the later entry replaces the earlier one.
        if (textures_.count(name) != 0) log::warn("texture atlas {}: SubTexture '{}' given twice", sourceName_, name);
        addRegion(name, r, frame);
    }
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromFiles(const std::string& picturePath, const std::string& xmlPath) {
    std::string xml, error;
    if (!readAssetFile(xmlPath, xml, error)) {
        log::error("texture atlas {}: {}", xmlPath, error);
        // An empty but valid root lets the constructor run without logging a second error. The
        // sheet is still loaded, and ok_ has to be cleared by hand.
        auto a = std::make_shared<TextureAtlas>(Texture::fromFile(picturePath), "<TextureAtlas/>", xmlPath);
        a->ok_ = false;
        return a;
    }
    return std::make_shared<TextureAtlas>(Texture::fromFile(picturePath), xml, xmlPath);
}

void TextureAtlas::addRegion(const std::string& name, TexRegion region, std::optional<TexRegion> frame) {
    // Replaces an entry of the same name; textures handed out before stay alive through their own
    // pointers. The region is relative to the sheet's region, and the atlas scale is used instead
    // of the sheet's.
    textures_[name] = Texture::fromRegion(sheet_, region, frame, scale_);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    const auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // insert() reports true only the first time a name is added, so asking for it every frame logs
    // one line.
    if (missingTold_.insert(name).second) log::warn("texture atlas {}: no picture named '{}'", sourceName_, name);
    return nullptr;
}

std::shared_ptr<Texture> TextureAtlas::getTextureOrPlaceholder(const std::string& name) const {
    if (auto t = getTexture(name)) return t;
    return Texture::placeholder();
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    // Names sharing a prefix lie next to each other in the sorted map. For "ball" the walk starts
    // at "ball-blue", goes on to "ball-red" and stops at "bat". An empty prefix matches every
    // name.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        out.push_back(it->first);
    }
    return out;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // The names come from this same map, so at() finds each of them.
    for (const auto& n : getNames(prefix)) out.push_back(textures_.at(n));
    return out;
}

}  // namespace eng
