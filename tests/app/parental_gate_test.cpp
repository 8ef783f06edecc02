// The parental gate on the whole app: only on "ios"; three different numbers
// named in words; a wrong entry starts over and keeps the album closed; the
// right three open it; the back button; the gate takes every touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixtures/screens_harness.hpp"
#include "platform/display/image.hpp"
#include "platform/display/texture.hpp"
#include "framework/loading.hpp"
#include "screens/menu.hpp"
#include "screens/parental_gate.hpp"

namespace lumeko::fixtures {
namespace {

ParentalGatePtr openGate(ScreensHarness& h) {
    h.tapOn(*h.current<MenuScene>()->btGift);
    h.wait(50);
    return parentalGates(h.app()).current();
}

void press(ScreensHarness& h, const ParentalGate& gate, int n) {
    h.tapOn(*gate.btNumber[std::size_t(n - 1)]);
}

TEST(ParentalGate, OffIosTheActionHappensAtOnceAndNoGateShows) {
    for (const char* platform : {"linux", "android", "tvos", "WinPhone"}) {
        SCOPED_TRACE(platform);
        ScreensHarness h({.platform = platform});
        int passed = 0;
        auto gate = parentalGates(h.app()).createParentalGates([&] { ++passed; });
        EXPECT_EQ(gate, nullptr);
        EXPECT_EQ(passed, 1);
        // The album button opens the album straight away.
        EXPECT_EQ(openGate(h), nullptr);
        EXPECT_TRUE(h.waitScene(kStickerScene, 2000));
    }
}

TEST(ParentalGate, OnIosTheGateNamesThreeDifferentNumbersInWords) {
    ScreensHarness h({.platform = "ios"});
    auto gate = openGate(h);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(h.scene(), kMenuScene);
    // Above the scene and the overlay, at half scale.
    EXPECT_EQ(gate->parent(), &h.engine().stage().overlayLayer());
    EXPECT_EQ(h.engine().stage().overlayLayer().children().back(), gate);
    EXPECT_DOUBLE_EQ(gate->xScale, 0.5);
    ASSERT_EQ(gate->code.size(), 3u);
    EXPECT_EQ(std::set<int>(gate->code.begin(), gate->code.end()).size(), 3u);
    EXPECT_EQ(gate->viewCode->text(), ParentalGates::codeText(gate->code));
    EXPECT_NEAR(gate->btNumber[0]->contentBounds().centerX(), 400, 1e-6);
    EXPECT_NEAR(gate->btNumber[5]->contentBounds().centerY(), 320.5, 1e-6);
    EXPECT_EQ(gate->btNumber[2]->id(), "btNumber3");
    EXPECT_EQ(gate->btBack->id(), "btBack");
}

TEST(ParentalGate, TheCodeReadsAsWords) {
    EXPECT_EQ(ParentalGates::codeText({4, 1, 6}), "Four, One, Six");
    EXPECT_EQ(ParentalGates::codeText({2, 3, 5}), "Two, Three, Five");
}

TEST(ParentalGate, EveryCodeHoldsThreeDifferentNumbersFromOneToSix) {
    ScreensHarness h({.platform = "ios"});
    auto& gates = parentalGates(h.app());
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 60; ++i) {
        auto gate = gates.createParentalGates([] {});
        ASSERT_NE(gate, nullptr);
        std::set<int> numbers(gate->code.begin(), gate->code.end());
        EXPECT_EQ(numbers.size(), 3u);
        EXPECT_GE(*numbers.begin(), 1);
        EXPECT_LE(*numbers.rbegin(), 6);
        seen.insert(gate->code);
    }
    // A new gate, a new code.
    EXPECT_GT(seen.size(), 20u);
    // Only one gate is ever up.
    int gatesUp = 0;
    for (const auto& c : h.engine().stage().overlayLayer().children())
        gatesUp += dynamic_cast<ParentalGate*>(c.get()) != nullptr;
    EXPECT_EQ(gatesUp, 1);
}

TEST(ParentalGate, AWrongEntryStartsOverAndKeepsTheAlbumClosed) {
    ScreensHarness h({.platform = "ios"});
    auto gate = openGate(h);
    ASSERT_NE(gate, nullptr);
    const std::vector<int> code = gate->code;
    // The right numbers in another order.
    const std::vector<int> wrong = {code[1], code[0], code[2]};
    press(h, *gate, wrong[0]);
    EXPECT_FALSE(gate->btNumber[std::size_t(wrong[0] - 1)]->isVisible);
    // A pressed number cannot be pressed again for the same code.
    press(h, *gate, wrong[0]);
    EXPECT_EQ(gate->value.size(), 1u);
    press(h, *gate, wrong[1]);
    h.clearLog();
    press(h, *gate, wrong[2]);
    EXPECT_EQ(h.playedOn(32).size(), 1u);
    EXPECT_EQ(parentalGates(h.app()).current(), gate);
    EXPECT_TRUE(gate->value.empty());
    EXPECT_EQ(gate->viewCode->text(), ParentalGates::codeText(gate->code));
    for (const auto& b : gate->btNumber) EXPECT_TRUE(b->isVisible);
    h.wait(1500);
    EXPECT_EQ(h.scene(), kMenuScene);
}

TEST(ParentalGate, TheRightThreeRemoveTheGateAndOpenTheAlbum) {
    ScreensHarness h({.platform = "ios"});
    auto gate = openGate(h);
    ASSERT_NE(gate, nullptr);
    for (int n : std::vector<int>(gate->code)) press(h, *gate, n);
    EXPECT_EQ(parentalGates(h.app()).current(), nullptr);
    EXPECT_EQ(gate->parent(), nullptr);
    EXPECT_TRUE(h.waitScene(kStickerScene, 2000));
}

TEST(ParentalGate, TheGateTakesEveryTouchWhileItIsUp) {
    ScreensHarness h({.platform = "ios"});
    auto gate = openGate(h);
    ASSERT_NE(gate, nullptr);
    // The menu's play button lies under the gate's background.
    h.tapOn(*h.current<MenuScene>()->btnlearn);
    h.wait(500);
    EXPECT_EQ(h.scene(), kMenuScene);
}

TEST(ParentalGate, TheBackButtonClosesTheGateAndLeavesTheScreenAsItWas) {
    ScreensHarness h({.platform = "ios"});
    auto gate = openGate(h);
    ASSERT_NE(gate, nullptr);
    h.clearLog();
    h.tapOn(*gate->btBack);
    EXPECT_EQ(h.playedOn(32).size(), 1u);
    EXPECT_EQ(parentalGates(h.app()).current(), nullptr);
    h.wait(1000);
    EXPECT_EQ(h.scene(), kMenuScene);
    // The menu takes touches again.
    h.tapOn(*h.current<MenuScene>()->btnlearn);
    h.wait(100);
    EXPECT_EQ(h.scene(), kSelectGradeScene);

    // With a back action, it runs after the gate is gone.
    bool backed = false, goneFirst = false;
    auto& gates = parentalGates(h.app());
    auto g2 = gates.createParentalGates([] {},
                                        [&] {
                                            backed = true;
                                            goneFirst = gates.current() == nullptr;
                                        });
    ASSERT_NE(g2, nullptr);
    gates.pressBack();
    EXPECT_TRUE(backed);
    EXPECT_TRUE(goneFirst);
}


// Whether the gate's card (not the dimmed screen round it, nor its rim) lies
// under a stage point: the card is the light face of the gate's picture.
bool onCard(const lk::Image& bg, double sx, double sy) {
    const lk::PixelBuffer px = bg.texture()->pixels();
    if (px.empty()) return false;
    double lx, ly;
    bg.stageToLocal(sx, sy, lx, ly);
    const double u = (lx + bg.anchorX * bg.width()) / bg.width();
    const double v = (ly + bg.anchorY * bg.height()) / bg.height();
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return false;
    const lk::Rgba& p = px.at(std::min(px.width - 1, int(u * px.width)),
                              std::min(px.height - 1, int(v * px.height)));
    return p.a > 200 && 0.3 * p.r + 0.59 * p.g + 0.11 * p.b > 200;
}

// The number buttons, the instruction and the code lie on the gate's card on
// every screen shape: the instruction began left of the card, on the dimmed
// screen, and the right-hand buttons reached over the card's rim.
TEST(ParentalGate, WhatTheGateShowsLiesOnItsCard) {
    const struct {
        const char* model;
        int w, h;
    } screens[] = {{"Linux", 800, 480}, {"iPad", 1024, 768}, {"iPhone", 1040, 480}};
    for (const auto& sc : screens) {
        SCOPED_TRACE(sc.model);
        ScreensHarness h({.platform = "ios",
                          .model = sc.model,
                          .backend = lk::BackendMode::Headless,
                          .windowWidth = sc.w,
                          .windowHeight = sc.h});
        auto gate = openGate(h);
        ASSERT_NE(gate, nullptr);
        std::vector<std::pair<std::string, lk::Bounds>> parts;
        for (const auto& b : gate->btNumber) {
            // The button's picture: its drawn part, not its clear margin.
            for (const auto& c : b->children())
                if (auto* img = dynamic_cast<const lk::Image*>(c.get()); img && c->isVisible)
                    parts.push_back({img->fileImage, img->drawnBounds()});
        }
        parts.push_back({"the instruction", gate->text->drawnBounds()});
        parts.push_back({"the code", gate->viewCode->contentBounds()});
        for (const auto& [what, b] : parts) {
            const double ix = 0.02 * b.width(), iy = 0.02 * b.height();
            for (double x : {b.xMin + ix, b.xMax - ix})
                for (double y : {b.yMin + iy, b.yMax - iy})
                    EXPECT_TRUE(onCard(*gate->bg, x, y)) << what << " at " << x << "," << y;
        }
    }
}
}  // namespace
}  // namespace lumeko::fixtures
