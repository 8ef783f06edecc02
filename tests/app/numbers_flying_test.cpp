// The number lessons whose numbers move: balloons that rise and drops that
// fall (learn2, learn5), and the bubble box under the physics world (learn23).
// What these games do in the other categories too: rising_items_test and
// each_once_test.
#include <algorithm>
#include <optional>
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/common/bubble_box.hpp"
#include "lessons/common/rising_items.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::fixtures {
namespace {

using NumberBubbleBox = lessons::common::BubbleBox;
using RisingNumbers = lessons::common::RisingItems;

// ---- rising balloons and falling drops ----------------------------------------------

class RisingNumbersLesson : public ::testing::TestWithParam<int> {};

// The first start waits for the question voice; it is under way once the
// spawn pool has been filled with the asked number and input is free.
bool waitPlaying(CategoryHarness& h, RisingNumbers& l) {
    const double end = h.now() + 10000;
    while (h.now() < end && l.pool().size() != 36) h.wait(lk::Clock::kFrameMs);
    return l.pool().size() == 36 && h.waitReady();
}

// The index of the first balloon (of the asked number, or of another) on
// the stage and taking taps. (The list grows as balloons spawn: hold indices.)
std::optional<std::size_t> inFlight(RisingNumbers& l, bool ok = true) {
    const auto& bb = l.items();
    for (std::size_t i = 0; i < bb.size(); ++i) {
        const auto& b = bb[i];
        if (b->live() && b->listening && b->isOk == ok && b->group->y > 0 && b->group->y < 480)
            return i;
    }
    return std::nullopt;
}

// Taps right balloons until `pops` of them were popped (or time runs out).
void popRight(CategoryHarness& h, RisingNumbers& l, int pops) {
    const double end = h.now() + 120000;
    while (l.count() < pops && h.now() < end) {
        if (!h.g().isTouch) {
            if (auto i = inFlight(l)) h.tapOn(*l.items()[*i]->group);
        }
        h.wait(100);
    }
}

TEST_P(RisingNumbersLesson, PoppingThePopGoalWinsWithTheBigNumberInTheMiddle) {
    const int n = GetParam();
    CategoryHarness h("numbers");
    const QuestionEntry before = askEntry(h, 2);
    auto* l = h.open<RisingNumbers>(n);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const int asked = std::stoi(l->target());
    // Both ask with learn2's entry, followed by the number.
    expectQuestion(h, before.caption + " " + std::to_string(asked), before.voice);
    EXPECT_GE(l->need(), 5);
    EXPECT_LE(l->need(), 10);
    // The first four carry four different values, the asked one first.
    std::set<int> first;
    for (std::size_t i = 0; i < 4; ++i) first.insert(std::stoi(l->items()[i]->name));
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(l->items()[0]->name, std::to_string(asked));
    ASSERT_TRUE(waitPlaying(h, *l));
    // The spawn pool: the 21 numbers and 15 more of the asked one.
    const auto& pool = l->pool();
    EXPECT_EQ(pool.size(), 36u);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), std::to_string(asked)), 16);
    // A wrong balloon gets the try-again and keeps flying.
    if (auto wrong = inFlight(*l, false)) {
        const double y = l->items()[*wrong]->group->y;
        h.tapOn(*l->items()[*wrong]->group);
        ASSERT_TRUE(h.waitReady());
        EXPECT_EQ(h.mascotWrong(), 1);
        EXPECT_NE(l->items()[*wrong]->group->y, y);
        EXPECT_TRUE(l->items()[*wrong]->live());
    }
    const int wins = h.g().countWin;
    popRight(h, *l, l->need());
    ASSERT_EQ(l->count(), l->need());
    EXPECT_TRUE(l->decided());
    // Every other balloon is cleared; the big number stands in the middle.
    const double end = h.now() + 3000;
    std::optional<std::size_t> big;
    while (h.now() < end && !big) {
        h.wait(lk::Clock::kFrameMs);
        for (std::size_t i = 0; i < l->items().size(); ++i)
            if (l->items()[i]->live() && l->items()[i]->group->x == 400) big = i;
    }
    ASSERT_TRUE(big.has_value());
    h.wait(300);
    for (std::size_t i = 0; i < l->items().size(); ++i)
        if (i != *big) {
            EXPECT_FALSE(l->items()[i]->live()) << i;
        }
    EXPECT_GT(l->items()[*big]->group->y, 240);
    // Big, and it stays big after its squash.
    h.wait(1000);
    ASSERT_EQ(h.scene(), scene);
    const auto& obj = *l->items()[*big]->obj;
    EXPECT_NEAR(std::max(obj.xScale, obj.yScale), 0.8, 1e-6);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
    // (unless the page turned to learn2, which asks with the same entry)
    if (h.scene() != h.sceneOf(2)) {
        EXPECT_EQ(askEntry(h, 2), before) << "the entry is put back";
    }
}

TEST_P(RisingNumbersLesson, AnUnpoppedBalloonLeavesTheStageAndIsRemoved) {
    CategoryHarness h("numbers");
    auto* l = h.open<RisingNumbers>(GetParam());
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(waitPlaying(h, *l));
    h.wait(11000);
    EXPECT_FALSE(l->items()[0]->live());
    EXPECT_EQ(l->items()[0]->group->parent(), nullptr);
    EXPECT_EQ(l->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lessons, RisingNumbersLesson, ::testing::Values(2, 5),
                         [](const auto& info) { return "learn" + std::to_string(info.param); });

TEST(RisingNumbers, DropsFallFromAboveAndBalloonsRiseFromBelow) {
    for (int n : {2, 5}) {
        CategoryHarness h("numbers");
        auto* l = h.open<RisingNumbers>(n);
        ASSERT_NE(l, nullptr);
        const double y = l->items()[0]->group->y;
        ASSERT_TRUE(waitPlaying(h, *l));
        h.wait(1000);
        const auto& b = l->items()[0];
        if (n == 2) {
            EXPECT_GT(y, 480);
            EXPECT_LT(b->group->y, y);
        } else {
            EXPECT_LT(y, 0);
            EXPECT_GT(b->group->y, y);
            EXPECT_NEAR(b->bg->alpha, 0.5, 1e-6) << "a drop shows through";
        }
    }
}

// A falling number seen in a clear corner of the question bar's ribbon or of
// the overlay's round button is popped by a tap there: the bar and the
// button take taps only where they are drawn, and the question is not said
// again.
TEST(RisingNumbers, ADropInAClearCornerOfTheBarOrTheButtonIsPopped) {
    const struct {
        const char* what;
        double x, y;
    } corners[] = {
        {"the bar's left end", 93, 1},
        {"the bar's right end", 587, 1},
        {"the button's lower left corner", 703, 97},
    };
    for (const auto& c : corners) {
        SCOPED_TRACE(c.what);
        CategoryHarness h("numbers");
        auto* l = h.open<RisingNumbers>(5);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(waitPlaying(h, *l));
        std::optional<std::size_t> i;
        for (int k = 0; k < 200 && !(i = inFlight(*l)); ++k) h.wait(lk::Clock::kFrameMs);
        ASSERT_TRUE(i.has_value());
        // The others leave, so that only this one lies there.
        for (std::size_t k = 0; k < l->items().size(); ++k)
            if (k != *i) l->items()[k]->group->y = -1000;
        auto& drop = *l->items()[*i]->group;
        drop.x += c.x - drop.contentBounds().centerX();
        drop.y += c.y - drop.contentBounds().centerY();
        const std::size_t questions = h.soundsOn(1).size();
        h.tap(c.x, c.y);
        EXPECT_EQ(l->count(), 1) << "the drop is popped";
        h.wait(100);
        EXPECT_EQ(h.soundsOn(1).size(), questions) << "the question is not said again";
    }
}

// ---- bubble box ---------------------------------------------------------------------

TEST(NumberBubbleBox, ThreePopsWinAndTheWorldIsLeftEmpty) {
    CategoryHarness h("numbers");
    auto* l = h.open<NumberBubbleBox>(23);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const QuestionEntry before = askEntry(h, 23);
    expectQuestion(h, before.caption, before.voice);
    std::set<int> values;
    std::vector<std::string> keys;
    for (const auto& b : l->bb()) {
        values.insert(std::stoi(b.name));
        keys.push_back(b.name);
        const double s = std::max(b.obj->xScale, b.obj->yScale);
        EXPECT_NEAR(s, std::stoi(b.name) > 10 ? 0.7 : 0.8, 1e-6);
    }
    EXPECT_EQ(values.size(), 3u);
    const HeldSounds held = holdKeys(h, keys);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    const int wins = h.g().countWin;
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.waitReady()) << i;
        const auto& b = l->bb()[i];
        EXPECT_TRUE(b.isBody);
        h.tapOn(*b.group);
        h.wait(100);
        EXPECT_FALSE(b.isBody) << "a popped bubble hangs where it was tapped";
        const double x = b.group->x, y = b.group->y;
        h.wait(300);
        EXPECT_DOUBLE_EQ(b.group->x, x);
        EXPECT_DOUBLE_EQ(b.group->y, y);
    }
    EXPECT_EQ(l->count(), 3);
    expectCleanWin(h, scene);
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.app().physics().counts().bodies, 0);
    expectReleased(h, held);
}

}  // namespace
}  // namespace lumeko::fixtures

namespace lumeko::fixtures {
namespace {

// The last right balloon, popped by the remote the moment before it passes
// out of the child's sight at the top of the stage, still comes up big in
// the middle: it rises on while its number is said and stays, instead of
// leaving an empty stage to win on.
TEST(RisingNumbers, TheLastBalloonPoppedAsItLeavesStillComesUpBig) {
    CategoryHarness h("numbers", "tvos", 3);
    auto* l = h.open<lessons::common::RisingItems>(2);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(waitPlaying(h, *l));
    const auto& bb = l->items();
    auto flyingRight = [](const auto& b) { return b->isOk && b->listening && b->live(); };
    auto focusedOne = [&]() -> std::shared_ptr<lessons::common::RisingItems::Item> {
        for (const auto& b : bb)
            if (b->group.get() == h.focused()) return b;
        return nullptr;
    };
    // All pops but the last, as they come.
    popByRemote(h, *l, l->need() - 1);
    ASSERT_EQ(l->count(), l->need() - 1);
    ASSERT_TRUE(h.waitReady());
    // The last: the remote holds a right balloon in the upper half, follows it
    // up off the stage and pops it a few frames before it would leave.
    std::shared_ptr<lessons::common::RisingItems::Item> last;
    double end = h.now() + 60000;
    while (h.now() < end && !last) {
        auto f = focusedOne();
        if (f && flyingRight(f) && f->group->y < 240 && f->group->y > 100) {
            last = f;
        } else if (std::any_of(bb.begin(), bb.end(), [&](const auto& b) {
                       return flyingRight(b) && b->group->y < 240 && b->group->y > 100;
                   })) {
            h.button("right");
        } else {
            h.wait(lk::Clock::kFrameMs);
        }
    }
    ASSERT_TRUE(last);
    // Followed up to the last frames in which the mark is still on it.
    PresetControls& pc = *presetControls(h.app());
    const double y0 = last->group->y;
    h.wait(lk::Clock::kFrameMs);
    const double rise = y0 - last->group->y;  // its way in a frame
    auto seenHigher = [&](double dy) {
        const double y = last->group->y;
        last->group->y = y - dy;
        const bool seen = pc.inSight(*last->group);
        last->group->y = y;
        return seen;
    };
    while (last->live() && seenHigher(3 * rise)) h.wait(lk::Clock::kFrameMs);
    ASSERT_TRUE(last->live());
    ASSERT_EQ(h.focused(), last->group.get());
    const double poppedAt = last->group->y;
    h.button("select");
    ASSERT_TRUE(l->decided());
    ASSERT_EQ(l->count(), l->need());
    double highest = last->group->y;
    end = h.now() + 3000;
    while (h.now() < end && !(last->group->x == 400 && last->obj->alpha > 0.99)) {
        if (last->group->x != 400) highest = std::min(highest, last->group->y);
        h.wait(lk::Clock::kFrameMs);
    }
    EXPECT_LT(highest, poppedAt) << "it rose on while its number was said";
    EXPECT_TRUE(last->live()) << "the last balloon is on the stage";
    EXPECT_EQ(last->group->x, 400);
    EXPECT_GT(last->obj->alpha, 0.99) << "its number shows big";
    expectCleanWin(h, scene);
}

}  // namespace
}  // namespace lumeko::fixtures
