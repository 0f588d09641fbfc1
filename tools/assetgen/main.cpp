// assetgen: draws every picture, packs the texture atlas, renders the bitmap font, writes the
// particle configurations and synthesises every sound, into one output folder.
//   assetgen --out build/assets --fonts /usr/share/fonts/truetype/dejavu
#include "engine/runtime/Log.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Font.h"
#include "tools/assetgen/Names.h"
#include "tools/assetgen/Particles.h"
#include "tools/assetgen/Sound.h"
#include "tools/assetgen/Text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Runs the jobs on n threads; returns false if any job failed.
bool runAll(std::vector<std::function<bool()>>& jobs, unsigned n) {
    // Workers claim jobs by bumping a shared counter, so each index is run once and by one thread.
    // A failed job does not stop the others. Jobs must not throw, since an exception leaving a
    // thread function ends the process.
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> pool;
    // At least one worker starts, even when n is 0.
    for (unsigned t = 0; t < std::max(1u, n); ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
                if (!jobs[i]()) ok = false;
        });
    // The join makes all results written by the jobs visible to the caller, and ok is final only
    // after it.
    for (auto& th : pool) th.join();
    return ok;
}

bool writeText(const fs::path& p, const std::string& text) {
    // Binary mode keeps line ends the same on every platform.
    std::ofstream f(p, std::ios::binary);
    f << text;
    // One test covers both a failed open and a failed write, as either leaves the stream in a
    // failed state.
    if (!f) {
        eng::log::error("assetgen: cannot write {}", p.string());
        return false;
    }
    return true;
}

}  // namespace

// Runs in stages: folders and libraries, font, picture lists and name checks, parallel drawing and
// sound, atlas sheets, particle files, manifest. Setup failures and an atlas that does not fit
// return 1 at once. Other failures are gathered in ok, so one run reports as many problems as it
// can, and ok decides at the end whether the manifest is written and what the exit code is.
int main(int argc, char** argv) {
    CLI::App app{"Draws the game's art, font and particles and synthesises its sounds"};
    std::string outDir, fontDirArg = "/usr/share/fonts/truetype/dejavu";
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--out", outDir, "output folder")->required();
    app.add_option("--fonts", fontDirArg, "folder with the DejaVu TrueType faces");
    app.add_option("--jobs", jobs, "threads");
    CLI11_PARSE(app, argc, argv);

    auto t0 = std::chrono::steady_clock::now();
    const fs::path out(outDir);
    std::error_code ec;
    for (auto sub :
         {names::kAtlasDir, names::kPictureDir, std::string_view("font"), names::kParticleDir, names::kSoundDir}) {
        // Creates the output folder itself too when it is missing; a folder that already exists is
        // not an error.
        fs::create_directories(out / std::string(sub), ec);
        if (ec) {
            eng::log::error("assetgen: cannot create {}: {}", (out / std::string(sub)).string(), ec.message());
            return 1;
        }
    }
    // IMG_Init returns the set of formats that are ready, so the PNG bit is tested rather than the
    // whole value.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        eng::log::error("assetgen: PNG support missing: {}", IMG_GetError());
        return 1;
    }
    if (!initText(fontDirArg)) {
        eng::log::error("assetgen: the DejaVu faces are needed in {} (Debian package fonts-dejavu-core)", fontDirArg);
        return 1;
    }

    bool ok = true;
    // The font first, alone: it talks to SDL2_ttf directly.
    int glyphs = 0;
    std::vector<FontPage> fontPages;
    // The call stands before && so that it runs whatever ok holds; the same order is used for the
    // later steps. With the operands swapped, an earlier failure would skip the work.
    ok = makeFont(fontDirArg, (out / "font").string(), glyphs, &fontPages) && ok;

    std::vector<ArtItem> atlasArt, pictures;
    addFieldArt(atlasArt);
    addUiArt(atlasArt);
    addMenuArt(atlasArt);
    addBackdrops(pictures);

    // Every atlas name must be unique and every name the game asks for drawn.
    std::set<std::string> drawn;
    for (const auto& a : atlasArt)
        if (!drawn.insert(a.name).second) {
            eng::log::error("assetgen: atlas picture {} is drawn twice", a.name);
            ok = false;
        }
    // Reports a missing name and goes on, so a single run lists them all.
    auto need = [&](std::string_view n) {
        if (!drawn.count(std::string(n))) {
            eng::log::error("assetgen: no drawing for atlas picture {}", n);
            ok = false;
        }
    };
    for (auto n : names::kAtlasTextures) need(n);
    for (const auto& fam : names::kFamilies)
        for (int i = 0; i < fam.count; ++i) need(fam.names[i]);

    // Everything is drawn at each scale: by code, so both are exact.
    const std::size_t nScales = names::kScales.size();
    std::vector<std::vector<std::unique_ptr<Canvas>>> canvases(nScales);
    std::vector<std::function<bool()>> work;
    for (std::size_t k = 0; k < nScales; ++k) {
        const int scale = names::kScales[k];
        // Sized before any job runs. Each job then fills its own slot and the vector does not
        // move, so the slots need no lock. The jobs refer to atlasArt and pictures, so those lists
        // must not change until runAll returns.
        canvases[k].resize(atlasArt.size());
        for (size_t i = 0; i < atlasArt.size(); ++i)
            work.push_back([&, i, k, scale] {
                canvases[k][i] = std::make_unique<Canvas>(atlasArt[i].w, atlasArt[i].h, static_cast<float>(scale));
                atlasArt[i].draw(*canvases[k][i]);
                return true;
            });
        for (const auto& p : pictures)
            work.push_back([&out, &p, scale] {
                // This canvas lives only as long as the job, as the picture goes straight to a
                // file. Atlas canvases are kept for the packing stage instead.
                Canvas c(p.w, p.h, static_cast<float>(scale));
                p.draw(c);
                return savePng(
                    c, (out / std::string(names::kPictureDir) / names::scaled(p.name + ".png", scale)).string());
            });
        for (auto tex : names::kParticleTextures)
            work.push_back([&out, tex, scale] {
                // Saved here as separate files; the atlas stage draws the same pictures again for
                // its sheets.
                Canvas c = particlePicture(std::string(tex), scale);
                return savePng(
                    c, (out / std::string(names::kParticleDir) / names::scaled(std::string(tex) + ".png", scale))
                           .string());
            });
    }
    for (auto s : names::kSounds)
        work.push_back([&out, s] {
            return writeWav((out / std::string(names::kSoundDir) / (std::string(s) + ".wav")).string(),
                            makeEffect(std::string(s)));
        });
    for (size_t w = 0; w < names::kTunes.size(); ++w)
        work.push_back([&out, w] {
            return writeWav((out / std::string(names::kSoundDir) / (std::string(names::kTunes[w]) + ".wav")).string(),
                            makeTune(static_cast<int>(w) + 1));
        });
    // Longest jobs (the tunes and the full-stage pictures) go first.
    std::reverse(work.begin(), work.end());
    ok = runAll(work, jobs) && ok;

    // The atlas, one sheet per scale.
    nlohmann::json sheetSizes;
    std::vector<std::string> atlasNames;
    // Runs on one thread after all the drawing is done, since it reads the canvases the jobs
    // filled.
    for (std::size_t k = 0; k < nScales; ++k) {
        const int scale = names::kScales[k];
        AtlasSheet sheet;
        for (size_t i = 0; i < atlasArt.size(); ++i) {
            AtlasEntry e = AtlasEntry::of(atlasArt[i].name, *canvases[k][i]);
            // The picture keeps its size in points at every scale: that of its 2x pixels.
            const double w2 = std::lround(atlasArt[i].w * 2) / 2.0 * scale,
                         h2 = std::lround(atlasArt[i].h * 2) / 2.0 * scale;
            if (w2 != e.width || h2 != e.height) e.frameW = w2, e.frameH = h2;
            sheet.entries.push_back(std::move(e));
        }
        // The pixels are no longer needed once the entries are made; freeing them here keeps the
        // peak memory down before packing.
        canvases[k].clear();
        // The font page and the particle pictures ride along, so text and particles batch with the art.
        if (k < fontPages.size() && fontPages[k].width > 0)
            sheet.entries.push_back({std::string(names::kFontAtlasPage), fontPages[k].width, fontPages[k].height,
                                     std::move(fontPages[k].rgba), false});
        for (auto tex : names::kParticleTextures)
            sheet.entries.push_back(AtlasEntry::of(std::string(tex), particlePicture(std::string(tex), scale)));
        // Trimming comes before packing because packing needs the final sizes, and the picture and
        // descriptor are made only from the packed sheet.
        trimAtlas(sheet, scale);
        if (!packAtlas(sheet)) {
            eng::log::error("assetgen: the atlas pictures do not fit a {} x {} sheet", kAtlasMaxSide, kAtlasMaxSide);
            // Nothing below can be written without a packed layout, so this ends the run instead
            // of clearing ok.
            return 1;
        }
        const std::string picture = names::scaled(names::kAtlasPicture, scale);
        ok = savePngRaw(composeAtlas(sheet), sheet.width, sheet.height, (out / picture).string()) && ok;
        ok = writeText(out / names::scaled(names::kAtlasXml, scale),
                       atlasXml(sheet, fs::path(picture).filename().string(), scale)) &&
             ok;
        // The scale becomes a string because JSON object keys must be strings.
        sheetSizes[std::to_string(scale)] = {sheet.width, sheet.height};
        // Names are taken from the first sheet only and sorted, so the manifest does not depend on
        // packing order. They include the font page and the particle pictures.
        if (atlasNames.empty()) {
            for (const auto& e : sheet.entries) atlasNames.push_back(e.name);
            std::sort(atlasNames.begin(), atlasNames.end());
        }
        eng::log::info("assetgen: {} atlas pictures on a {} x {} sheet at {}x", sheet.entries.size(), sheet.width,
                       sheet.height, scale);
    }

    // Particle configurations.
    for (const auto& pc : names::kParticleConfigs) {
        std::string text = particleConfig(std::string(pc.config), std::string(pc.texture));
        // An empty text means there are no settings for that name; skipping it avoids writing an
        // empty file.
        if (text.empty()) {
            eng::log::error("assetgen: no settings for particle configuration {}", pc.config);
            ok = false;
            continue;
        }
        ok = writeText(out / std::string(names::kParticleDir) / (std::string(pc.config) + ".pex"), text) && ok;
    }

    // The manifest: what was made, for the tests and the game's start-up check.
    nlohmann::json m;
    m["scales"] = names::kScales;
    m["fast"] = names::kFastExtension;
    m["atlas"] = {{"picture", names::kAtlasPicture}, {"descriptor", names::kAtlasXml}, {"sizes", sheetSizes}};
    m["atlas"]["textures"] = atlasNames;
    for (const auto& fam : names::kFamilies) {
        std::vector<std::string> members(fam.names, fam.names + fam.count);
        m["families"][std::string(fam.prefix)] = {{"count", fam.count}, {"names", members}};
    }
    std::vector<std::string> pics;
    // Each picture is listed once under its base name, not once per scale; the scales entry above
    // covers the variants.
    for (const auto& p : pictures) pics.push_back(std::string(names::kPictureDir) + "/" + p.name + ".png");
    m["pictures"] = pics;
    m["font"] = {{"face", names::kFontFace},
                 {"size", names::kFontPointSize},
                 {"picture", names::kFontPicture},
                 {"descriptor", names::kFontXml},
                 {"glyphs", glyphs}};
    std::vector<std::string> sounds(names::kSounds.begin(), names::kSounds.end()),
        tunes(names::kTunes.begin(), names::kTunes.end());
    m["sounds"] = {{"effects", sounds}, {"tunes", tunes}, {"sampleRate", kSampleRate}, {"folder", names::kSoundDir}};
    // Starts as an explicit array, so that an empty list would be written as [] and not null.
    nlohmann::json pcs = nlohmann::json::array();
    for (const auto& pc : names::kParticleConfigs) pcs.push_back({{"config", pc.config}, {"texture", pc.texture}});
    std::vector<std::string> ptex(names::kParticleTextures.begin(), names::kParticleTextures.end());
    m["particles"] = {{"folder", names::kParticleDir}, {"configs", pcs}, {"textures", ptex}};
    // Written last and only on success: its date tells the build the whole folder is done, so a
    // failed run leaves no manifest and the next build runs the generator again.
    fs::remove(out / std::string(names::kManifest), ec);
    if (ok) ok = writeText(out / std::string(names::kManifest), m.dump(2) + "\n");

    // Closes the cached fonts, so it must come after the last drawing; the worker threads have
    // ended by now.
    shutdownText();
    IMG_Quit();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    // The non-zero exit code lets a calling build step see the failure, even though many output
    // files may have been written.
    if (!ok) {
        eng::log::error("assetgen: finished with errors ({} ms)", ms);
        return 1;
    }
    eng::log::info(
        "assetgen: {} atlas pictures, {} pictures, {} glyphs at {} scales, {} sounds, {} particle configs in {} ms",
        atlasNames.size(), pictures.size(), glyphs, nScales, sounds.size() + tunes.size(),
        names::kParticleConfigs.size(), ms);
    return 0;
}
