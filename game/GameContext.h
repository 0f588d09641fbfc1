#pragma once
// The run's shared objects: the router, the outside services and the root Game. Set by the
// application entry (or the test harness) before Game is created, cleared when the run ends.

namespace svc {
struct Services;
}

namespace orv {

class Router;
class Game;

// The router of navigation ids (always present: a default one exists before any run).
Router& router();
// The outside services of the run. Set before Game is created; calling it without services is a
// programming error (logged, then a set of local services in a temporary folder is made).
svc::Services& services();
bool hasServices();
// The root Game, or null before it is created and after it is gone.
Game* game();

// Wiring, for the entry and the harness.
void setServices(svc::Services* s);
void setGame(Game* g);
// A fresh router for a new run (drops every route and method of the previous one).
void resetRouter();

}  // namespace orv

// How screens take part in routing: each screen registers, when it is created (in its
// constructor), every method that the route table (game/Routes.cpp) names for it, under its
// class name and the method's name:
//
//     orv::router().registerMethod("InGame", "menuin", [this] { menuin(); });
//
// `orv::routedMethodsOf("InGame")` lists the names the table expects of a screen. A route whose
// method is not registered is skipped (and logged), never a crash.
