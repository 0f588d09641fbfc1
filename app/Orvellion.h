#pragma once
// The application entry: sets up the stage, the audio mode and every outside-service client the
// platform supports, then builds the root Game on the 800 x 480 stage (with the services' overlay
// above it). Used by the game binary and by the headless test harness alike.

#include <memory>

#include "engine/display/Stage.h"

namespace svc {
struct Services;
class OverlayLayer;
}  // namespace svc

namespace orv {

class Game;

class Orvellion {
public:
    // Runs the set-up of the platform clients (services must outlive this object), in order.
    Orvellion(eng::Stage& stage, svc::Services& services);
    ~Orvellion();
    Orvellion(const Orvellion&) = delete;
    Orvellion& operator=(const Orvellion&) = delete;

    // Builds the root: Game (after the clients' set-up) and the overlay above it, with the art
    // at the scale for an output of that many pixels (1x for 800 x 480 and headless).
    void start(int pixelWidth = 800, int pixelHeight = 480);

    // The window changed size: the 800 x 480 picture is stretched over it.
    void resizeStage(int width, int height);

    Game* game() const { return game_.get(); }
    svc::OverlayLayer* overlay() const { return overlay_.get(); }

private:
    void setUpServices();

    eng::Stage& stage_;
    svc::Services& services_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<svc::OverlayLayer> overlay_;
};

}  // namespace orv
