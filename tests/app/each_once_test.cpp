// The games whose items are each tapped once and named in turn, over every
// category that plays them: the bubble box, the train, the ball kick and the
// sequence slots (one class each, a row per lesson), with the colour
// xylophone and the paint cans, which the child plays the same way.
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/category_harness.hpp"
#include "lessons/common/ball_kick.hpp"
#include "lessons/common/bubble_box.hpp"
#include "lessons/common/sequence_slots.hpp"
#include "lessons/common/train.hpp"
#include "lessons/shapes_colors/colour_xylophone.hpp"
#include "lessons/shapes_colors/paint_cans.hpp"
#include "platform/physics/physics.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::BallKick;
using lessons::common::BubbleBox;
using lessons::common::SequenceSlots;
using lessons::common::Train;
using lessons::shapes_colors::ColourXylophone;
using lessons::shapes_colors::PaintCans;

// What the child taps, in the lesson's order, and the name it is said by.
struct EachItem {
    const lk::DisplayObject* obj;
    std::string name;
};

std::vector<EachItem> eachItems(const Lesson& l) {
    std::vector<EachItem> out;
    if (const auto* b = dynamic_cast<const BubbleBox*>(&l))
        for (const auto& x : b->bb()) out.push_back({x.group.get(), x.name});
    if (const auto* t = dynamic_cast<const Train*>(&l))
        for (const auto& x : t->items()) out.push_back({x.group.get(), x.value});
    if (const auto* k = dynamic_cast<const BallKick*>(&l))
        for (const auto& x : k->balls()) out.push_back({x.group.get(), x.name});
    if (const auto* s = dynamic_cast<const SequenceSlots*>(&l))
        for (const auto& x : s->cards()) out.push_back({x.group.get(), x.value});
    if (const auto* x = dynamic_cast<const ColourXylophone*>(&l))
        for (const auto& b : x->bars()) out.push_back({b.obj.get(), b.name});
    if (const auto* p = dynamic_cast<const PaintCans*>(&l))
        for (const auto& c : p->cans()) out.push_back({c.group.get(), c.name});
    return out;
}

// A lesson of these games, and what its tests do differently.
struct EachRow {
    const char* category;
    int lesson;
    const char* voice;                   // the folder of the items' names
    double settleMs = 100;               // after input is free, before a press or the first tap
    bool focusFollows = false;           // the items come one at a time: the focus on each
    double afterMs = 0;                  // after a press
    std::vector<std::size_t> taps = {};  // tapped before the child leaves it alone
    int autoSolvePops = 0;               // pop sounds of the bubble box's auto-solve
};

void PrintTo(const EachRow& r, std::ostream* os) {
    *os << r.category << " learn" << r.lesson;
}

// Each name said exactly once since `from`.
void expectEachNamedOnce(const CategoryHarness& h, const std::vector<EachItem>& items,
                         const std::string& voice, std::size_t from = 0) {
    for (const auto& it : items)
        EXPECT_EQ(h.countHeard(voice + it.name + ".", from), 1) << voice << it.name;
}

// ---- the remote's select alone ------------------------------------------------------

const EachRow kEachByRemoteRows[] = {
    {"letters", 24, "letter/"},                   // bubble box
    {"letters", 53, "letter/", 200},              // ball kick
    {"letters", 58, "letter/", 50, true},         // sequence slots
    {"letters", 59, "letter/"},                   // train
    {"numbers", 23, "number/"},                   // bubble box
    {"numbers", 57, "number/", 400, true, 2000},  // sequence slots
    {"shapes_colors", 51, "shape/"},              // bubble box
    {"shapes_colors", 61, "shape/"},              // train
    {"shapes_colors", 52, "color/"},              // colour xylophone
    {"shapes_colors", 55, "color/"},              // paint cans
};

class EachOnceByRemote : public ::testing::TestWithParam<EachRow> {};

// The pressed item leaves the focus set, so select alone walks through
// every item, each counted once and named once.
TEST_P(EachOnceByRemote, SelectAloneTapsEveryItemAndTheLastWins) {
    const EachRow& r = GetParam();
    CategoryHarness h(r.category, "tvos");
    auto* l = h.open<Lesson>(r.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto items = eachItems(*l);
    ASSERT_GE(items.size(), 3u);
    const int wins = h.g().countWin;
    const std::size_t from = h.mark();
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(h.waitReady()) << i;
        h.wait(r.settleMs);
        if (i == 0 || r.focusFollows) {
            EXPECT_EQ(h.focused(), items[i].obj) << i;
        }
        h.button("select");
        EXPECT_EQ(l->count(), int(i + 1));
        h.wait(r.afterMs);
    }
    expectWonOnce(h, scene, wins);
    EXPECT_EQ(l->count(), int(items.size()));
    expectEachNamedOnce(h, items, r.voice, from);
}

INSTANTIATE_TEST_SUITE_P(Lessons, EachOnceByRemote, ::testing::ValuesIn(kEachByRemoteRows),
                         lessonRowName<EachRow>);

// ---- the auto-solve after some taps -------------------------------------------------

const EachRow kEachAutoSolveRows[] = {
    // the last ball lands a little after input is free
    {.category = "letters", .lesson = 53, .voice = "letter/", .settleMs = 200, .taps = {1}},
    {.category = "letters", .lesson = 59, .voice = "letter/", .settleMs = 0, .taps = {1}},
    {.category = "shapes_colors", .lesson = 61, .voice = "shape/", .settleMs = 0, .taps = {0, 1}},
};

class EachOnceAutoSolve : public ::testing::TestWithParam<EachRow> {};

TEST_P(EachOnceAutoSolve, NamesOnlyWhatIsLeftAndCountsNoWin) {
    const EachRow& r = GetParam();
    CategoryHarness h(r.category);
    auto* l = h.open<Lesson>(r.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto items = eachItems(*l);
    ASSERT_TRUE(h.waitReady());
    h.wait(r.settleMs);
    for (std::size_t i : r.taps) {
        h.tapOn(*items[i].obj);
        ASSERT_TRUE(h.waitReady()) << i;
    }
    expectAutoSolveWin(h, scene);
    expectEachNamedOnce(h, items, r.voice);
}

INSTANTIATE_TEST_SUITE_P(Lessons, EachOnceAutoSolve, ::testing::ValuesIn(kEachAutoSolveRows),
                         lessonRowName<EachRow>);

// ---- the bubble box's Replay --------------------------------------------------------

// The letters pop silently in the auto-solve.
const EachRow kBubbleReplayRows[] = {
    {.category = "letters", .lesson = 24, .voice = "letter/", .autoSolvePops = 0},
    {.category = "numbers", .lesson = 23, .voice = "number/", .autoSolvePops = 2},
    {.category = "shapes_colors", .lesson = 51, .voice = "shape/", .autoSolvePops = 2},
};

class BubbleBoxReplay : public ::testing::TestWithParam<EachRow> {};

// Every bubble comes back whole where it was (a popped one where it burst),
// the one popped before counts again, and the auto-solve pops the two left,
// naming each once, and leaves the world empty.
TEST_P(BubbleBoxReplay, AfterOnePopBringsEveryBubbleBackThenTheAutoSolvePopsTheRest) {
    const EachRow& r = GetParam();
    CategoryHarness h(r.category);
    auto* l = h.open<BubbleBox>(r.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& bb = l->bb();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*bb[1].group);
    ASSERT_TRUE(h.waitReady(3000));
    h.wait(500);
    EXPECT_EQ(l->count(), 1);
    const double x = bb[1].group->x, y = bb[1].group->y;
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    for (const auto& b : bb) {
        EXPECT_FALSE(b.popped);
        EXPECT_FALSE(b.isBody);
        EXPECT_EQ(b.obj->alpha, 1);
    }
    EXPECT_NEAR(bb[1].group->x, x, 1e-6) << "it comes back where it burst";
    EXPECT_NEAR(bb[1].group->y, y, 1e-6);
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    for (const auto& b : bb) {
        EXPECT_TRUE(b.isBody);
        EXPECT_DOUBLE_EQ(b.bg->alpha, 1);
        EXPECT_DOUBLE_EQ(b.obj->alpha, 1);
        EXPECT_GT(b.group->alpha, 0.99);
    }
    h.tapOn(*bb[1].group);
    EXPECT_EQ(l->count(), 1);
    ASSERT_TRUE(h.waitReady(3000));
    const std::size_t from = h.mark();
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(h.countHeard("bbn", from), r.autoSolvePops);
    for (std::size_t i : {0u, 2u})
        EXPECT_EQ(h.countHeard(r.voice + bb[i].name + ".", from), 1) << bb[i].name;
    for (const auto& b : bb) EXPECT_EQ(b.obj->alpha, 0);
    EXPECT_EQ(h.app().physics().counts().bodies, 0);
}

INSTANTIATE_TEST_SUITE_P(Lessons, BubbleBoxReplay, ::testing::ValuesIn(kBubbleReplayRows),
                         lessonRowName<EachRow>);

}  // namespace
}  // namespace lumeko::fixtures
