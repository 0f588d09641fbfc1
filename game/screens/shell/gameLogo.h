#pragma once
// The loading screen: the product logo and the loading bar. The bar grows in one-second steps;
// on every frame until loading ends the screen sends each stage id whose threshold the bar's
// width is above, lowest first, and Game builds the screens stage by stage as they arrive.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/ClassState.h"

namespace orv {

class gameLogo : public eng::Sprite {
public:
    struct Fields {
        // The bar; its width (0 to 250) is the measure of loading. Made with the screen.
        std::unique_ptr<eng::Image> loadingbar;
    };
    static Fields state;

    struct Stage {
        const char* id;
        double threshold;
    };
    // The stage ids and the widths the bar must be above for each, in sending order.
    static constexpr std::array<Stage, 7> kStages = {{{"addothers1", 10},
                                                      {"addothers3", 40},
                                                      {"addothersg", 80},
                                                      {"addothers4", 110},
                                                      {"addothers5", 170},
                                                      {"addothers6", 220},
                                                      {"addothers7", 240}}};
    // The widths at the ends of the bar's steps; the last step waits 1 s first.
    static constexpr std::array<double, 7> kSteps = {11, 41, 81, 111, 171, 221, 250};
    static constexpr double kFadeIn = 2.0;
    static constexpr double kWaitBeforeBar = 0.5;
    static constexpr double kStepSeconds = 1.0;
    static constexpr double kLastPause = 1.0;
    static constexpr double kEmptyAfter = 7.0;
    // "Loading" stands above the bar: its box ends a point above the bar's top edge (the text
    // shrinks to fit it).
    static constexpr double kBarTop = 427.45;
    static constexpr double kLoadingTextX = 362.4, kLoadingTextY = 412.65, kLoadingTextW = 71.35;
    static constexpr double kLoadingTextH = kBarTop - 1 - kLoadingTextY;

    // `onLoaded` runs when the loading ends, before the menu is asked for.
    explicit gameLogo(std::function<void()> onLoaded);
    ~gameLogo() override;

    void onAddedToStage() override;
    // Starts the loading screen (on the first "MainMenu").
    void initialize();
    // Ends it (on "loaded").
    void loaded();
    void disposeTemporarily();

    // The per-frame handler while loading.
    void loading();

    double loadingperc = 0;

    const eng::Image* gamelogo() const { return gamelogo_.get(); }
    const eng::TextField* loadedpercentage() const { return loadedpercentage_.get(); }
    const eng::TextField* loadingtext() const { return loadingtext_.get(); }
    bool isLoading() const;

private:
    std::function<void()> onLoaded_;
    void drawScreen();
    void growBar(std::size_t step);
    void emptied();

    std::unique_ptr<eng::Image> gamelogo_;
    std::unique_ptr<eng::Image> loadingbarback_;
    std::unique_ptr<eng::Image> loadingbarshine_;
    std::unique_ptr<eng::TextField> loadingtext_;
    std::unique_ptr<eng::TextField> loadedpercentage_;
};

inline gameLogo::Fields gameLogo::state;
inline const ClassStateReset kGameLogoStateReset{[] { gameLogo::state = {}; }};

}  // namespace orv
