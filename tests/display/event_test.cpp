// Events: bubbling order, stopping, listener identity and changes during a dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Sprite.h"

using namespace eng;

namespace {

// A three-level tree whose listeners write into one journal.
struct Chain {
    Sprite top, mid, leaf;
    std::vector<std::string> journal;
    Chain() {
        top.setName("top");
        mid.setName("mid");
        leaf.setName("leaf");
        top.addChild(&mid);
        mid.addChild(&leaf);
    }
    // Each entry reads tag@current<target, so "m1@mid<leaf" is mid's listener m1 hearing an event
    // sent at leaf. The tag is copied into the lambda because the listener outlives this call. The
    // captured this ties the listener to this very Chain, so a Chain must not be copied or moved
    // once it has one.
    ListenerId note(Sprite& s, const std::string& tag, const std::string& type = "ping") {
        return s.addEventListener(type, [this, tag](Event& e) {
            auto* cur = dynamic_cast<DisplayObject*>(e.currentTarget());
            auto* tgt = dynamic_cast<DisplayObject*>(e.target());
            journal.push_back(tag + "@" + cur->name() + "<" + tgt->name());
        });
    }
};

TEST(Bubbling, RunsFromTheTargetUpInOrderBeforeDispatchReturns) {
    Chain c;
    // Registered from the root down, the reverse of the expected run, so only the tree can put the
    // journal in the right order. m1 and m2 sit on one object and keep their order of
    // registration.
    c.note(c.top, "t");
    c.note(c.mid, "m1");
    c.note(c.mid, "m2");
    c.note(c.leaf, "l");
    c.leaf.dispatchEventWith("ping", true);
    EXPECT_EQ(c.journal, (std::vector<std::string>{"l@leaf<leaf", "m1@mid<leaf", "m2@mid<leaf", "t@top<leaf"}));

    c.journal.clear();
    c.leaf.dispatchEventWith("ping", false);  // not bubbling: the target only
    EXPECT_EQ(c.journal, (std::vector<std::string>{"l@leaf<leaf"}));
}

TEST(Bubbling, StopPropagationEndsAtTheCurrentObject) {
    // Both ways of stopping keep "t" out of the list; they differ in whether mid's second listener
    // still runs.
    struct Case {
        bool immediate;
        std::vector<std::string> expect;
    } cases[] = {
        {false, {"m1", "m2"}},  // the other listeners of mid still run
        {true, {"m1"}},
    };
    for (const auto& cs : cases) {
        Chain c;
        std::vector<std::string> seen;
        c.mid.addEventListener("ping", [&](Event& e) {
            seen.push_back("m1");
            if (cs.immediate) e.stopImmediatePropagation();
            else e.stopPropagation();
        });
        c.mid.addEventListener("ping", [&](Event&) { seen.push_back("m2"); });
        c.top.addEventListener("ping", [&](Event&) { seen.push_back("t"); });
        c.leaf.dispatchEventWith("ping", true);
        EXPECT_EQ(seen, cs.expect) << "immediate " << cs.immediate;
    }
}

TEST(Listeners, ChangesDuringADispatchTakeEffectSafely) {
    Sprite s;
    std::vector<std::string> seen;
    // Captured by reference, because the first listener is registered before this id exists. It
    // must be filled in before the dispatch.
    ListenerId second = 0;
    s.addEventListener("ping", [&](Event&) {
        seen.push_back("first");
        s.removeEventListener("ping", second);                                 // removed: does not run now
        s.addEventListener("ping", [&](Event&) { seen.push_back("added"); });  // added: runs next time
    });
    second = s.addEventListener("ping", [&](Event&) { seen.push_back("second"); });
    s.dispatchEventWith("ping");
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    s.dispatchEventWith("ping");
    // The first listener adds one more on each run, so two exist by now; the newest waits again,
    // which leaves a single "added". Removing the same id a second time changes nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(Listeners, AListenerThatRemovesItselfRunsOnce) {
    Sprite s;
    int runs = 0;
    ListenerId id = 0;
    // The id is assigned only after the lambda is built, so it has to be captured by reference; a
    // copy would hold 0.
    id = s.addEventListener("ping", [&](Event&) {
        ++runs;
        s.removeEventListener("ping", id);
    });
    s.dispatchEventWith("ping");
    s.dispatchEventWith("ping");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(s.hasEventListener("ping"));
}

class Counter : public Sprite {
public:
    void onPing() { ++pings; }
    void onEvent(Event& e) { lastType = e.type(); }
    int pings = 0;
    std::string lastType;
};

TEST(Listeners, TheSameMemberFunctionIsRegisteredOnce) {
    Counter c;
    // Type, object and member function together identify such a listener, so the repeated call
    // adds nothing and one ping counts once.
    c.addEventListener("ping", &c, &Counter::onPing);
    c.addEventListener("ping", &c, &Counter::onPing);
    c.addEventListener("pong", &c, &Counter::onPing);  // another type is another listener
    c.dispatchEventWith("ping");
    EXPECT_EQ(c.pings, 1);
    EXPECT_TRUE(c.hasEventListener("ping", &c, &Counter::onPing));
    c.removeEventListener("ping", &c, &Counter::onPing);
    // This ping finds no listener, since one removal is enough after two registrations; the count
    // reaches 2 through the pong alone.
    c.dispatchEventWith("ping");
    c.dispatchEventWith("pong");
    EXPECT_EQ(c.pings, 2);
    c.removeEventListeners();
    EXPECT_FALSE(c.hasEventListener("pong"));
}

TEST(Listeners, AListeningObjectDestroyedBeforeTheSenderIsNotCalled) {
    Sprite sender;
    auto listener = std::make_unique<Counter>();
    sender.addEventListener("ping", listener.get(), &Counter::onPing);
    // Two functions of one object are two listeners, and both have to go when the object is
    // destroyed.
    sender.addEventListener("ping", listener.get(), &Counter::onEvent);
    sender.dispatchEventWith("ping");
    EXPECT_EQ(listener->pings, 1);
    listener.reset();
    sender.dispatchEventWith("ping");  // must not reach the destroyed counter
    SUCCEED();
}

// A game-style event with its own fields.
class ScreenEvent : public Event {
public:
    // In id(std::move(id)) the inner name is the parameter and the outer one the member. The true
    // makes the event bubble, which is how it gets from screen to root.
    explicit ScreenEvent(std::string id) : Event("changeScreen", true), id(std::move(id)) {}
    std::string id;
};

class Router : public Sprite {
public:
    void onChange(ScreenEvent& e) { ids.push_back(e.id); }
    std::vector<std::string> ids;
};

TEST(Listeners, DerivedEventsReachTypedListenersThroughTheTree) {
    Router root;
    Sprite screen;
    root.addChild(&screen);
    root.addEventListener("changeScreen", &root, &Router::onChange);
    ScreenEvent e("level1");
    screen.dispatchEvent(e);
    Event plain("changeScreen", true);  // not a ScreenEvent: the typed listener skips it
    screen.dispatchEvent(plain);
    EXPECT_EQ(root.ids, (std::vector<std::string>{"level1"}));
    EXPECT_EQ(e.target(), &screen);
}

TEST(Listeners, AnObjectDestroyedByItsOwnListenerEndsTheDispatchSafely) {
    Sprite parent;
    auto child = std::make_unique<Sprite>();
    parent.addChild(child.get());
    int later = 0, parentSaw = 0;
    // Destroys the sprite in the middle of its own dispatch, together with the lambda being run.
    // The dispatch may not touch the sprite after this, yet it still has to reach parent, which
    // the child has left by then.
    child->addEventListener("ping", [&](Event&) { child.reset(); });
    child->addEventListener("ping", [&](Event&) { ++later; });
    parent.addEventListener("ping", [&](Event&) { ++parentSaw; });
    child->dispatchEventWith("ping", true);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(parentSaw, 1);  // the parent still hears the bubbling event
    EXPECT_EQ(parent.numChildren(), 0);
}

}  // namespace
