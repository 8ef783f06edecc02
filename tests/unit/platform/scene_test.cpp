/*
 * Checks how a scene manager creates, shows, hides and destroys scenes, by recording each callback
 * as a string and comparing the exact sequence. Every test starts with scenes "a" and "b"
 * registered but not yet created. A goTo without an effect finishes inside the call. One with an
 * effect stays in transition until the test steps the motion object frame by frame, so timing does
 * not depend on the wall clock.
 */
#include "platform/scene/scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/stage.hpp"
#include "platform/system/log.hpp"

namespace {

using lk::ScenePhase;

// Records every scene event as "name:event[:phase]".
class SceneTest : public ::testing::Test {
  protected:
    // Declared first so they outlive the scene manager, whose destructor
    // still reports destroy events into them.
    std::vector<std::string> events;
    // Counts create callbacks of scenes registered through add() over the whole test;
    // events.clear() does not reset it.
    int made = 0;
    // Members are built in this order and destroyed in reverse. The clock must come before motion,
    // and motion and stage before scenes, because each is passed to the constructor of a later
    // one.
    lk::Clock clock;
    lk::Motion motion{clock};
    lk::Stage stage;
    lk::SceneManager scenes{stage.sceneLayer(), motion};

    // The callbacks run long after this function returns, so they capture name and phase by value.
    void add(const std::string& name) {
        auto phase = [](const lk::SceneEvent& e) {
            return std::string(e.phase == ScenePhase::Will ? "will" : "did");
        };
        scenes.registerScene(name,
                             lk::SceneCallbacks{
                                 .create =
                                     [this, name](lk::Scene& s, const lk::SceneEvent&) {
                                         ++made;
                                         events.push_back(name + ":create");
                                         s.view().insert(lk::Group::create());
                                     },
                                 .show =
                                     [this, name, phase](lk::Scene&, const lk::SceneEvent& e) {
                                         events.push_back(name + ":show:" + phase(e));
                                     },
                                 .hide =
                                     [this, name, phase](lk::Scene&, const lk::SceneEvent& e) {
                                         events.push_back(name + ":hide:" + phase(e));
                                     },
                                 .destroy =
                                     [this, name](lk::Scene&, const lk::SceneEvent&) {
                                         events.push_back(name + ":destroy");
                                     },
                             });
    }
    void SetUp() override {
        add("a");
        add("b");
    }
    // Steps whole frames until at least ms is covered, so it may overshoot by part of a frame.
    // Callers leave a margin past the transition time, such as 700 for a 600 ms effect.
    void run(double ms) {
        for (double t = 0; t < ms; t += lk::Clock::kFrameMs) motion.advanceFrame();
    }
};

TEST_F(SceneTest, GoToRunsTheEventsInOrderAcrossTheTransition) {
    // With no scene to leave there are no hide events, and without an effect both show phases run
    // within the call.
    scenes.goTo("a");
    EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:show:will", "a:show:did"}));
    events.clear();

    // The new scene is created before the old one hears that it will hide. The did events wait for
    // the end of the slide.
    scenes.goTo("b", {.effect = "slideLeft", .time = 400});
    EXPECT_EQ(events, (std::vector<std::string>{"b:create", "a:hide:will", "b:show:will"}));
    EXPECT_EQ(scenes.current(), "b");
    EXPECT_EQ(scenes.previous(), "a");
    EXPECT_TRUE(scenes.isTransitioning());
    run(200);
    EXPECT_GT(scenes.scene("b")->view().x, 0);  // sliding in from the right
    EXPECT_LT(scenes.scene("a")->view().x, 0);
    EXPECT_EQ(events.size(), 3u);
    // 200 + 250 = 450 ms, past the 400 ms slide, so the did events have now run, hide before show.
    run(250);
    EXPECT_EQ(events, (std::vector<std::string>{"b:create", "a:hide:will", "b:show:will",
                                                "a:hide:did", "b:show:did"}));
    EXPECT_FALSE(scenes.isTransitioning());
    EXPECT_EQ(scenes.scene("b")->view().x, 0);
    // The scene left behind is only made invisible; it stays alive and can still be looked up.
    EXPECT_FALSE(scenes.scene("a")->view().isVisible);
    EXPECT_TRUE(scenes.scene("b")->view().isVisible);
}

TEST_F(SceneTest, EveryEffectEndsWithTheNewSceneInPlace) {
    for (std::string effect :
         {"", "none", "fade", "crossFade", "slideLeft", "slideRight", "slideUp", "slideDown",
          "fromTop", "fromBottom", "fromLeft", "fromRight", "noSuchEffect"}) {
        // On the first pass nothing is current, so "a" is entered; after that the two swap. Each
        // scene therefore comes back after an earlier effect has moved or faded it out, and must
        // still end at its resting place.
        scenes.goTo(scenes.current() == "a" ? "b" : "a", {.effect = effect, .time = 600});
        run(700);
        auto& in = scenes.currentScene()->view();
        EXPECT_EQ(in.x, 0) << effect;
        EXPECT_EQ(in.y, 0) << effect;
        EXPECT_EQ(in.alpha, 1) << effect;
        EXPECT_TRUE(in.isVisible) << effect;
        EXPECT_FALSE(scenes.isTransitioning()) << effect;
    }
}

TEST_F(SceneTest, FadeShowsTheOldSceneGoingFirst) {
    scenes.goTo("a");
    scenes.goTo("b", {.effect = "fade", .time = 400});
    // At 100 of 400 ms the old scene is partly faded and the new one has not begun. By 300 ms the
    // new one is appearing, so the two halves run one after the other.
    run(100);
    EXPECT_LT(scenes.scene("a")->view().alpha, 1);
    EXPECT_EQ(scenes.scene("b")->view().alpha, 0);
    run(200);
    EXPECT_GT(scenes.scene("b")->view().alpha, 0);
}

TEST_F(SceneTest, PreloadRunsCreateOnlyAndTheEntryDoesNotCreateAgain) {
    scenes.goTo("a");
    events.clear();
    EXPECT_TRUE(scenes.preload("b"));
    EXPECT_EQ(events, (std::vector<std::string>{"b:create"}));
    EXPECT_FALSE(scenes.scene("b")->view().isVisible);
    scenes.goTo("b");
    EXPECT_EQ(events, (std::vector<std::string>{"b:create", "a:hide:will", "b:show:will",
                                                "a:hide:did", "b:show:did"}));
    EXPECT_FALSE(scenes.preload("nope"));
}

TEST_F(SceneTest, RemovedSceneIsBuiltAfreshOnTheNextEntry) {
    scenes.goTo("a");
    scenes.goTo("b");
    auto* oldA = scenes.scene("a");
    // A weak handle taken before the removal, because oldA must not be used once the scene is
    // destroyed.
    lk::DisplayRef oldView = oldA->viewPtr();
    events.clear();
    scenes.remove("a");
    EXPECT_EQ(events, (std::vector<std::string>{"a:destroy"}));
    EXPECT_EQ(scenes.scene("a"), nullptr);
    // The view may be freed or merely marked as removed. Testing expired() first keeps lock() from
    // giving a null pointer to dereference.
    EXPECT_TRUE(oldView.expired() || oldView.lock()->isRemoved());
    scenes.goTo("a");
    EXPECT_EQ(events[1], "a:create");
    // One create each for "a" and "b", plus one for the rebuilt "a".
    EXPECT_EQ(made, 3);
    scenes.remove("nope");  // harmless
}

TEST_F(SceneTest, SceneWaitingForRemovalIsDestroyedWhenHiddenAndPreloadGivesAFreshOne) {
    scenes.goTo("a");
    scenes.goTo("b", {.effect = "crossFade", .time = 300});
    // The lesson asks for its own removal while it is still fading out.
    scenes.remove("a");
    // The name stops resolving at once, although the destroy event has to wait for the fade to
    // end.
    EXPECT_EQ(scenes.scene("a"), nullptr);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:destroy"), 0);
    // A preload now must not hand back the scene that is about to go.
    events.clear();
    EXPECT_TRUE(scenes.preload("a"));
    EXPECT_EQ(events, (std::vector<std::string>{"a:create"}));
    run(400);
    // The old "a" is destroyed right after its hide finishes and before "b" reports that it is
    // shown.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a:create", "a:hide:did", "a:destroy", "b:show:did"}));
    ASSERT_NE(scenes.scene("a"), nullptr);  // the fresh one is still there
    EXPECT_EQ(scenes.liveScenes(), 2);
    scenes.goTo("a");
    // Entering "a" uses the preloaded scene, so the preload's create is still the only one since
    // the clear.
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:create"), 1);
}

TEST_F(SceneTest, RemovingTheSceneOnScreenWaitsUntilItIsHidden) {
    scenes.goTo("a");
    scenes.remove("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:destroy"), 0);
    EXPECT_EQ(scenes.current(), "a");
    scenes.goTo("b");
    // This goTo has no effect, so the hide completes and the delayed destroy runs before the call
    // returns.
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:destroy"), 1);
}

TEST_F(SceneTest, GoToFromInsideAWillEventRunsAfterTheCurrentOne) {
    scenes.registerScene("hop", lk::SceneCallbacks{
                                    .show =
                                        [this](lk::Scene&, const lk::SceneEvent& e) {
                                            events.push_back("hop:show");
                                            // Only the will phase asks for the next scene. The
                                            // request is held until the move to "hop" is complete,
                                            // which is why previous() is "hop" and not "a".
                                            if (e.phase == ScenePhase::Will) scenes.goTo("b");
                                        },
                                });
    scenes.goTo("a");
    scenes.goTo("hop");
    EXPECT_EQ(scenes.current(), "b");
    EXPECT_EQ(scenes.previous(), "hop");
}

TEST_F(SceneTest, ParamsVariablesUnknownNamesAndSceneLog) {
    std::vector<std::string> logged;
    // The sink refers to a local vector and must be reset before the test body ends, so no ASSERT
    // that could return early belongs between here and the reset.
    lk::Log::setSink([&](const nlohmann::json& j) {
        if (j["ev"] == "scene") logged.push_back(j["name"]);
    });
    int seen = 0;
    scenes.registerScene("p", lk::SceneCallbacks{
                                  .create =
                                      [&](lk::Scene&, const lk::SceneEvent& e) {
                                          if (auto* n = e.param<int>()) seen = *n;
                                      },
                              });
    scenes.goTo("p", {.params = 42});
    EXPECT_EQ(seen, 42);
    scenes.goTo("missing");
    EXPECT_EQ(scenes.current(), "p");
    scenes.goTo("p");  // already there: nothing
    scenes.goTo("a");
    lk::Log::setSink(nullptr);
    // Of the four goTo calls only two changed the scene, and only those are logged.
    EXPECT_EQ(logged, (std::vector<std::string>{"p", "a"}));

    scenes.setVariable("platformName", std::string("tvos"));
    // ASSERT rather than EXPECT, since the next line dereferences the pointer.
    ASSERT_NE(scenes.variable<std::string>("platformName"), nullptr);
    EXPECT_EQ(*scenes.variable<std::string>("platformName"), "tvos");
    EXPECT_EQ(scenes.variable<int>("platformName"), nullptr);  // wrong type
    EXPECT_EQ(scenes.variable<int>("nothing"), nullptr);
}

TEST_F(SceneTest, ThrowingSceneEventDoesNotStopTheGoTo) {
    scenes.registerScene("bad", lk::SceneCallbacks{
                                    .create =
                                        [](lk::Scene&, const lk::SceneEvent&) {
                                            throw std::runtime_error("create failed");
                                        },
                                });
    // The exception from create does not escape goTo; "bad" still becomes current and can be left
    // normally.
    scenes.goTo("bad");
    EXPECT_EQ(scenes.current(), "bad");
    scenes.goTo("a");
    EXPECT_EQ(scenes.current(), "a");
}

TEST_F(SceneTest, SceneViewsLieUnderTheOverlayLayer) {
    scenes.goTo("a");
    auto& root = stage.root();
    EXPECT_EQ(root.indexOf(stage.sceneLayer()), 0);
    EXPECT_LT(root.indexOf(stage.sceneLayer()), root.indexOf(stage.overlayLayer()));
    EXPECT_LT(root.indexOf(stage.overlayLayer()), root.indexOf(stage.alertLayer()));
    // Scene views are direct children of the scene layer, so the layer order checked above holds
    // for them too.
    EXPECT_EQ(scenes.currentScene()->view().parent(), &stage.sceneLayer());
}

}  // namespace
