// A start whose asset folder holds files that are not what their names say: a sheet that is a
// picture of another kind, and FIFOs under the names of every kind of asset. The game reaches
// its menu all the same, each bad file named in the log, without waiting on a FIFO and without
// the memory a guessed-at picture would take.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LogCapture.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

long peakKiB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The build's asset folder again, every file a link to the build's own, for a case to put other
// files in place of some.
class AssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ::alarm(120);  // a start held by a file would be a failure, not a wait
        dir = fs::temp_directory_path() / ("orv-asset-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        const fs::path from(ORV_ASSET_DIR);
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            const fs::path to = dir / fs::relative(e.path(), from);
            if (e.is_directory()) fs::create_directories(to);
            else fs::create_symlink(e.path(), to);
        }
        oldRoot = Assets::root();
        Assets::setRoot(dir.string());
    }
    void TearDown() override {
        Assets::setRoot(oldRoot);
        fs::remove_all(dir);
        ::alarm(0);
    }
    void fifo(const std::string& rel) {
        fs::remove(dir / rel);
        ASSERT_EQ(::mkfifo((dir / rel).c_str(), 0600), 0) << rel;
    }

    fs::path dir;
    std::string oldRoot;
};

// A GIMP picture's header as the 1x sheet, its fast copy gone: refused unread, where guessing at
// its kind made a picture of 30000 x 30000 pixels.
TEST_F(AssetFiles, ASheetOfAnotherKindIsRefusedUnreadAndTheStartGoesOn) {
    fs::remove(dir / "atlas" / "mySpritesheet.qoi");
    fs::remove(dir / "atlas" / "mySpritesheet.png");
    std::vector<unsigned char> xcf = {'g', 'i', 'm', 'p', ' ', 'x', 'c', 'f', ' ', 'f', 'i', 'l', 'e', 0};
    for (std::uint32_t v : {30000u, 30000u, 0u})
        for (int s = 24; s >= 0; s -= 8) xcf.push_back(static_cast<unsigned char>(v >> s));
    xcf.insert(xcf.end(), {0, 0});
    ASSERT_EQ(xcf.size(), 28u);
    std::ofstream(dir / "atlas" / "mySpritesheet.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(xcf.data()), static_cast<std::streamsize>(xcf.size()));

    LogCapture log;
    const long before = peakKiB();
    GameHarness h;
    ASSERT_TRUE(h.runUntilLoaded());
    EXPECT_LT(peakKiB() - before, 64 * 1024) << "KiB more held at the peak of the start";
    EXPECT_TRUE(log.has("mySpritesheet.png: neither a PNG nor a QOI picture")) << log.text();
}

TEST_F(AssetFiles, AFifoUnderAnAssetsNameHoldsNothingUp) {
    const char* names[] = {"atlas/mySpritesheet.qoi",   "atlas/AtlasXmlGame.xml",         "font/FontXML.fnt",
                           "sounds/hits.wav",           "particles/BlueExplosionXML.pex", "pictures/PurplePlanet1.qoi",
                           "pictures/PurplePlanet1.png"};
    for (const char* n : names) fifo(n);
    LogCapture log;
    GameHarness h;
    ASSERT_TRUE(h.runUntilLoaded());
    Assets::getSound("hits");
    Assets::getTexture("PurplePlanet1")->isPlaceholder();
    AssetsParticles::config("BlueExplosionXML");
    const std::string text = log.text();
    // A picture by its name without the kind (both its files are tried).
    for (const char* n : names) {
        const std::string name =
            fs::path(n).parent_path() == "pictures" ? fs::path(n).stem().string() : fs::path(n).filename().string();
        EXPECT_NE(text.find(name), std::string::npos) << name << " is not named in the log:\n" << text;
    }
    EXPECT_NE(text.find("not a file"), std::string::npos) << text;
}

}  // namespace
}  // namespace orv::test
