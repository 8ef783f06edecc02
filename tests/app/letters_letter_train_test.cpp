// The letter train (learn59): three letters in a row of the alphabet ride in;
// each is tapped once, one name at a time; Replay. The auto-solve and the
// remote, as the other categories play them too: each_once_test.
#include <set>
#include <utility>

#include "fixtures/category_harness.hpp"
#include "lessons/common/train.hpp"
#include "lessons/letters/letter_items.hpp"
#include "platform/display/texture.hpp"

namespace lumeko::fixtures {
namespace {

using LetterTrain = lessons::common::Train;

std::string letterVoice(const std::string& l) {
    return "letter/" + l + ".";
}

TEST(LetterTrain, RunsOfThreeCoverTheAlphabetAndNeverPassZ) {
    Global g;
    g.letter = {};
    for (char c = 'a'; c <= 'z'; ++c) g.letter.push_back(std::string(1, c));
    Random rnd(3);
    std::set<std::string> firsts;
    for (int i = 0; i < 2000; ++i) {
        const auto run = lessons::letters::drawRunOfThree(g, rnd);
        ASSERT_EQ(run.size(), 3u);
        EXPECT_EQ(run[1][0], run[0][0] + 1);
        EXPECT_EQ(run[2][0], run[1][0] + 1);
        firsts.insert(run[0]);
    }
    EXPECT_EQ(firsts.size(), 24u) << "every start from a to x";
    EXPECT_EQ(*firsts.rbegin(), "x");
}

TEST(LetterTrain, TapEachLetterOnceOneNameAtATimeAndTheThirdWins) {
    CategoryHarness h("letters");
    const QuestionEntry before = askEntry(h, 59);
    auto* l = h.open<LetterTrain>(59);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    const auto& items = l->items();
    ASSERT_EQ(items.size(), 3u);
    // A tap during the ride does nothing, and the overlay stays locked.
    h.wait(500);
    EXPECT_TRUE(l->train()->isRunning());
    h.tapOn(*items[0].group);
    EXPECT_EQ(l->count(), 0);
    EXPECT_TRUE(h.control().isTouch);
    ASSERT_TRUE(h.waitReady());
    EXPECT_FALSE(l->train()->isRunning());
    for (const auto& it : items) {
        const lk::Bounds b = it.group->contentBounds();
        EXPECT_GT(b.xMin, 0);
        EXPECT_LT(b.xMax, 800);
    }
    const int wins = h.g().countWin;
    const HeldSounds held = holdKeys(h, {items[0].lt, items[1].lt, items[2].lt});
    h.tapOn(*items[1].group);
    h.wait(100);
    h.tapOn(*items[1].group);  // once only
    h.tapOn(*items[0].group);  // not before the first name has ended
    EXPECT_EQ(l->count(), 1);
    ASSERT_TRUE(h.waitReady(3000));
    h.tapOn(*items[0].group);
    ASSERT_TRUE(h.waitReady(3000));
    EXPECT_EQ(l->count(), 2);
    h.tapOn(*items[2].group);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, scene);
    EXPECT_EQ(l->count(), 3);
    EXPECT_EQ(h.mascotRight(), 1);
    EXPECT_EQ(h.g().countWin, wins + 1);
    for (const auto& it : items) EXPECT_EQ(h.countHeard(letterVoice(it.lt)), 1) << it.lt;
    EXPECT_EQ(askEntry(h, 59), before);
    expectReleased(h, held);
}

TEST(LetterTrain, ReplayAfterATapRunsTheRideAgainWithEveryLetterBack) {
    CategoryHarness h("letters");
    auto* l = h.open<LetterTrain>(59);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const std::string first = l->items()[0].lt;
    h.wait(300);
    h.control().pressReplay();  // locked during the ride
    EXPECT_TRUE(l->train()->isRunning());
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->items()[0].group);
    ASSERT_TRUE(h.waitReady());
    EXPECT_EQ(l->count(), 1);
    h.control().pressReplay();
    EXPECT_TRUE(l->train()->isRunning());
    EXPECT_EQ(l->count(), 0);
    EXPECT_NEAR(l->train()->x, 1200, 60);
    EXPECT_EQ(l->items()[0].lt, first);
    for (const auto& it : l->items()) {
        EXPECT_TRUE(it.chua);
        EXPECT_EQ(it.group->alpha, 1);
    }
    ASSERT_TRUE(h.waitReady());
    // The letter tapped before the Replay counts again.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.waitReady(3000)) << i;
        h.tapOn(*l->items()[i].group);
    }
    expectCleanWin(h, scene);
}

// In every train lesson each thing rides on a car of its own: once the
// train halts, the drawn part of each of the three things lies, left to
// right, over one of the three cars of the train's picture (the locomotive
// is the first run of the picture's body along the cars' row), clear of
// the gaps between the cars.
TEST(LetterTrain, EveryTrainLessonCarriesEachThingOnACarOfItsOwn) {
    const std::pair<const char*, int> kTrainLessons[] = {
        {"letters", 59}, {"numbers", 60}, {"shapes_colors", 4}, {"shapes_colors", 61}};
    for (const auto& [category, number] : kTrainLessons) {
        SCOPED_TRACE(std::string(category) + " " + std::to_string(number));
        CategoryHarness h(category);
        auto* l = h.open<LetterTrain>(number);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady());
        const lk::Image& body = *l->train()->train;
        ASSERT_NE(body.texture(), nullptr);
        const lk::PixelBuffer px = body.texture()->pixels();
        ASSERT_FALSE(px.empty());
        // The runs of the body along the cars' row, in the picture's pixels.
        const int row = int(0.73 * px.height);
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < px.width; ++x) {
            if (px.at(x, row).a <= 64) continue;
            if (runs.empty() || runs.back().second < x - 1) runs.push_back({x, x});
            runs.back().second = x;
        }
        ASSERT_EQ(runs.size(), 4u) << "the locomotive and three cars";
        // A stage x in the picture's pixels.
        auto toPixel = [&](double sx, double sy) {
            double lx, ly;
            body.stageToLocal(sx, sy, lx, ly);
            return (lx + body.anchorX * body.width()) / body.width() * px.width;
        };
        for (std::size_t i = 0; i < l->items().size(); ++i) {
            const auto& thing = *l->items()[i].num;
            const auto* img = dynamic_cast<const lk::Image*>(&thing);
            const lk::Bounds d = img ? img->drawnBounds() : thing.contentBounds();
            const double x0 = toPixel(d.xMin, d.centerY()), x1 = toPixel(d.xMax, d.centerY());
            const auto& car = runs[i + 1];
            EXPECT_GE(x0, car.first) << "thing " << i << " starts before its car";
            EXPECT_LE(x1, car.second) << "thing " << i << " ends past its car";
        }
    }
}

}  // namespace
}  // namespace lumeko::fixtures
