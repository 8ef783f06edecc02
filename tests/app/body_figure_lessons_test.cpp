// The body parts lessons on a drawn figure: find the asked part among five
// highlights, and tap the part that blinks; each played to its win by touch,
// by the auto-solve and by the remote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/body_parts_kit.hpp"
#include "fixtures/shots_dir.hpp"
#include "framework/global.hpp"
#include "lessons/body_parts/blinking_parts.hpp"
#include "lessons/body_parts/find_on_body.hpp"
#include "lessons/body_parts/label_cards.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::body_parts::BlinkingParts;
using lessons::body_parts::FindOnBody;
using lessons::body_parts::LabelCards;
using lessons::body_parts::partNames;

class FindOnBodyTest : public ::testing::TestWithParam<int> {};

// A wrong highlight first (its word and the try-again reaction), then the
// asked part: the head once, an arm or a leg both of the pair.
TEST_P(FindOnBodyTest, PlayedByTouchToACountedWin) {
    const int n = GetParam();
    for (std::uint32_t seed : {1u, 2u, 5u}) {
        CategoryHarness h("body_parts", "linux", seed);
        auto* l = h.open<FindOnBody>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(10000));
        const std::string part = l->askedPart();
        const auto caps = h.captions();
        ASSERT_FALSE(caps.empty());
        EXPECT_EQ(caps.back(),
                  part == "head" ? "Where is the head ?" : "Where are the " + part + "s ?");
        EXPECT_TRUE(h.heard(part == "head" ? "title/where_is_the" : "title/where_are_the"));
        EXPECT_TRUE(h.heard(part == "head" ? "body/head" : "body/" + part + "s"))
            << "the part's word follows the question";
        const int wins = h.g().countWin;
        const auto& hl = l->highlights();
        for (const auto& x : hl) {
            if (x.isOk) continue;
            const int before = h.mascotWrong();
            h.tapOn(*x.pic);
            ASSERT_TRUE(h.waitReady(8000));
            EXPECT_EQ(h.mascotWrong(), before + 1);
            break;
        }
        int right = 0;
        for (const auto& x : hl) {
            if (!x.isOk) continue;
            h.tapOn(*x.pic);
            ++right;
            if (right == 1 && part != "head") {
                ASSERT_TRUE(h.waitReady(8000));
                EXPECT_EQ(l->count(), 1);
            }
        }
        EXPECT_EQ(right, part == "head" ? 1 : 2);
        expectCleanWin(h, h.sceneOf(n));
        EXPECT_EQ(h.g().countWin, wins + 1);
        // The page may have turned to the other lesson that asks with this
        // entry; once that is left too, the entry is as it was.
        h.app().goToScene("script.menu");
        ASSERT_TRUE(h.screens().waitScene("script.menu", 3000));
        EXPECT_EQ(askEntry(h, 3).caption, "Where is the") << "the edit is put back";
        EXPECT_EQ(askEntry(h, 3).voice, "where_is_the");
    }
}

TEST_P(FindOnBodyTest, AutoSolveTurnsThePageWithoutCounting) {
    CategoryHarness h("body_parts");
    ASSERT_NE(h.open<FindOnBody>(GetParam()), nullptr);
    expectAutoSolveWin(h, h.sceneOf(GetParam()));
}

TEST_P(FindOnBodyTest, OnTheTvTheRemoteAloneWins) {
    const int n = GetParam();
    CategoryHarness h("body_parts", "tvos");
    auto* l = h.open<FindOnBody>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(10000));
    h.wait(100);
    pressUntilDecided(h, *l, 10);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(n));
}

INSTANTIATE_TEST_SUITE_P(Lessons, FindOnBodyTest, ::testing::Values(3, 4),
                         [](const auto& info) { return "learn" + std::to_string(info.param); });

class BlinkingPartsTest : public ::testing::TestWithParam<int> {};

// Only the blinking part listens: head, arm, leg in turn.
TEST_P(BlinkingPartsTest, PlayedByTouchToACountedWin) {
    const int n = GetParam();
    CategoryHarness h("body_parts");
    auto* l = h.open<BlinkingParts>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    expectQuestion(h, "Tap the part that blinks", askEntry(h, 28).voice);
    const int wins = h.g().countWin;
    for (int k = 1; k <= 3; ++k) {
        // Its turn has come and it shows (a blink starts from hidden).
        for (int i = 0; i < 40 && (l->listening() != k || l->highlight(k)->alpha < 0.5); ++i)
            h.wait(50);
        ASSERT_EQ(l->listening(), k);
        if (k < 3) {
            // A part whose turn has not come does nothing.
            h.tapOn(*l->highlight(k + 1));
            EXPECT_EQ(l->turn(), k);
        }
        h.tapOn(*l->highlight(k));
        EXPECT_EQ(l->turn(), k + 1);
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(n));
    EXPECT_EQ(h.g().countWin, wins + 1);
    for (const char* w : {"body/head", "body/arm", "body/leg"}) EXPECT_TRUE(h.heard(w)) << w;
}

TEST_P(BlinkingPartsTest, AutoSolveTurnsThePageWithoutCounting) {
    CategoryHarness h("body_parts");
    ASSERT_NE(h.open<BlinkingParts>(GetParam()), nullptr);
    expectAutoSolveWin(h, h.sceneOf(GetParam()));
}

TEST_P(BlinkingPartsTest, OnTheTvTheRemoteAloneWins) {
    const int n = GetParam();
    CategoryHarness h("body_parts", "tvos");
    auto* l = h.open<BlinkingParts>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(8000));
    pressUntilDecided(h, *l, 10);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(n));
}

INSTANTIATE_TEST_SUITE_P(Lessons, BlinkingPartsTest, ::testing::Values(28, 9),
                         [](const auto& info) { return "learn" + std::to_string(info.param); });

struct CardCase {
    int n;
    bool drag;
    std::string caption;
};
const CardCase kCardCases[] = {{1, false, "Tap each card to put it on the body"},
                               {2, false, "Tap each card to put it on the body"},
                               {11, true, "Drag each card onto the body"},
                               {12, true, "Drag the cards onto the body"}};

class LabelCardsTest : public ::testing::TestWithParam<CardCase> {};

// Every card goes to its own part wherever it is let go; the part shows lit,
// and after the third the figure lights up and the cards are called back.
TEST_P(LabelCardsTest, PlayedByTouchToACountedWin) {
    const CardCase& c = GetParam();
    CategoryHarness h("body_parts");
    auto* l = h.open<LabelCards>(c.n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(10000));
    ASSERT_FALSE(h.captions().empty());
    EXPECT_EQ(h.captions().back(), c.caption);
    EXPECT_EQ(l->figure()->tint.r, 0.3) << "the figure starts dark";
    const int wins = h.g().countWin;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& card = l->cards()[i];
        const lk::Bounds b = card.pic->contentBounds();
        if (c.drag) {
            h.screens().touch(lk::TouchPhase::Began, b.centerX(), b.centerY());
            h.wait(40);
            h.screens().touch(lk::TouchPhase::Moved, 700, 60);
            h.wait(40);
            h.screens().touch(lk::TouchPhase::Ended, 700, 60);
        } else {
            h.tapOn(*card.pic);
        }
        if (i < 2) {
            ASSERT_TRUE(h.waitReady(8000)) << "card " << i;
            EXPECT_GT(l->overlays()[std::size_t(card.ind - 1)]->alpha, 0.9) << "its part shows lit";
        }
    }
    h.wait(2500);
    EXPECT_TRUE(l->decided());
    EXPECT_EQ(l->figure()->tint.r, 1) << "lit for the roll call";
    expectCleanWin(h, h.sceneOf(c.n));
    EXPECT_EQ(h.g().countWin, wins + 1);
    for (const char* w : {"body/head", "body/arm", "body/leg"}) EXPECT_TRUE(h.heard(w)) << w;
}

TEST_P(LabelCardsTest, AutoSolveTurnsThePageWithoutCounting) {
    CategoryHarness h("body_parts");
    ASSERT_NE(h.open<LabelCards>(GetParam().n), nullptr);
    expectAutoSolveWin(h, h.sceneOf(GetParam().n));
}

TEST_P(LabelCardsTest, OnTheTvTheRemoteAloneWins) {
    const int n = GetParam().n;
    CategoryHarness h("body_parts", "tvos");
    auto* l = h.open<LabelCards>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(10000));
    h.wait(100);
    pressUntilDecided(h, *l, 10);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(n));
}

INSTANTIATE_TEST_SUITE_P(Lessons, LabelCardsTest, ::testing::ValuesIn(kCardCases),
                         [](const auto& info) { return "learn" + std::to_string(info.param.n); });

// Every highlight lies on the stage and on the figure's part that it names:
// most of the part's own pixels (its glow aside) fall on pixels of the same
// colour of the figure, so a leg's highlight covers that leg and not the
// other one, the shoes below it or the floor.
TEST(BodyFigureHighlights, EachLiesOnItsPartAndOnTheStage) {
    struct Shown {
        std::string what;
        lk::ImagePtr pic;
    };
    for (int n : {3, 4, 28, 9}) {
        CategoryHarness h("body_parts");
        auto* l = h.open<Lesson>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(10000));
        std::vector<Shown> shown;
        lk::ImagePtr figure;
        if (auto* f = dynamic_cast<FindOnBody*>(l)) {
            const char* names[] = {"head", "arm", "leg", "other leg", "other arm"};
            for (std::size_t i = 0; i < f->highlights().size(); ++i)
                shown.push_back({names[i], f->highlights()[i].pic});
            figure = f->figure();
        } else if (auto* b = dynamic_cast<BlinkingParts*>(l)) {
            for (int k = 1; k <= 3; ++k) shown.push_back({partNames()[std::size_t(k - 1)], b->highlight(k)});
            figure = b->figure();
        }
        ASSERT_TRUE(figure) << n;
        const PictureProbe body(*figure);
        for (const Shown& s : shown) {
            const PictureProbe pic(*s.pic);
            const lk::Bounds& b = pic.bounds();
            EXPECT_TRUE(onStage(b)) << "learn" << n << " " << s.what << " [" << b.xMin << ","
                                    << b.yMin << "," << b.xMax << "," << b.yMax << "]";
            int own = 0, same = 0;
            for (int i = 0; i < 40; ++i) {
                for (int j = 0; j < 40; ++j) {
                    const double x = b.xMin + (i + 0.5) * b.width() / 40;
                    const double y = b.yMin + (j + 0.5) * b.height() / 40;
                    const lk::Rgba p = pic.at(x, y);
                    const bool glow = p.r > 240 && p.g > 195 && p.g < 225 && p.b < 90;
                    if (p.a < 250 || glow) continue;
                    ++own;
                    const lk::Rgba f = body.at(x, y);
                    if (f.a > 200 && std::abs(f.r - p.r) < 40 && std::abs(f.g - p.g) < 40 &&
                        std::abs(f.b - p.b) < 40)
                        ++same;
                }
            }
            ASSERT_GT(own, 0) << s.what;
            EXPECT_GE(double(same) / own, 0.7) << "learn" << n << " " << s.what << ": " << same
                                               << " of " << own;
        }
    }
}

// A picture of each lesson mid-task, rendered headless.
TEST(BodyFigureShots, EachLessonMidTask) {
    const std::string out = shotsDir("body_parts");
    for (int n : {1, 2, 11, 12, 3, 4, 28, 9}) {
        CategoryHarness h("body_parts", "linux", 7, lk::BackendMode::Headless);
        if (!h.screens().engine().backend()) GTEST_SKIP() << "no renderer";
        ASSERT_NE(h.open<Lesson>(n), nullptr);
        h.waitReady(10000);
        h.wait(700);
        const std::string file = out + "/learn" + std::to_string(n) + ".png";
        EXPECT_TRUE(h.screens().engine().screenshot(file)) << file;
        EXPECT_EQ(h.problems(), "");
    }
}

}  // namespace
}  // namespace lumeko::fixtures
