#pragma once
// The one message of the game: "changeScreen" with a navigation id. It bubbles from the sender
// up to `Game`, whose router calls the methods the id names before the sender goes on.

#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Event.h"

namespace orv {

class NavigationEvent : public eng::Event {
public:
    static constexpr const char* CHANGE_SCREEN = "changeScreen";

    struct Params {
        std::string id;
    };

    explicit NavigationEvent(std::string type, std::optional<Params> params = std::nullopt, bool bubbles = false)
        : eng::Event(std::move(type), bubbles), params(std::move(params)) {}

    std::optional<Params> params;
};

// Sends navigation id `id` from `sender` (any object in Game's display tree).
inline void navigate(eng::DisplayObject* sender, const std::string& id) {
    NavigationEvent e(NavigationEvent::CHANGE_SCREEN, NavigationEvent::Params{id}, true);
    sender->dispatchEvent(e);
}

}  // namespace orv
