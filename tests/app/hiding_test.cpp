// The hiding family in each of its categories: what waits behind the bushes
// peeks out below the question bar, whichever bush it waits behind (the first
// stands high); the letters and the numbers come out one at a time for the
// remote, and Replay hides them again.
#include <ostream>

#include "fixtures/category_harness.hpp"
#include "framework/mascot_room.hpp"
#include "lessons/common/hiding.hpp"
#include "platform/display/image.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::Hiding;

struct HidingCase {
    const char* category;
    int lesson;
    double pulse = 0;  // how much taller a hider grows while it pulses
    // The letters and the numbers, played:
    const char* voice = "";  // the folder of the names
    double comeOutMs = 0;    // from free input until the next one is out
    double afterMs = 0;      // after a press, before the next is waited for
    bool tracksOut = false;  // the lesson says which one is out
    std::uint32_t replaySeed = 7;
};

void PrintTo(const HidingCase& c, std::ostream* os) {
    *os << c.category << " learn" << c.lesson;
}

class HidingWaits : public ::testing::TestWithParam<HidingCase> {};

TEST_P(HidingWaits, BelowTheQuestionBar) {
    const HidingCase c = GetParam();
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        CategoryHarness h(c.category, "linux", seed);
        auto* l = h.open<Hiding>(c.lesson);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(8000));
        for (std::size_t i = 0; i < l->hiders().size(); ++i) {
            const auto& obj = *l->hiders()[i].obj;
            const lk::Bounds b = obj.drawnBounds();
            EXPECT_GE(b.yMin - c.pulse * b.height() / 2, kQuestionBarBottom)
                << l->hiders()[i].name << " behind bush " << i + 1 << ", seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, HidingWaits,
                         ::testing::Values(HidingCase{"letters", 31, 0},
                                           HidingCase{"numbers", 32, 0},
                                           HidingCase{"shapes_colors", 3, 0.1}),
                         lessonRowName<HidingCase>);

// The letters and the numbers: three behind three bushes come out one at a
// time, bush 3's first, and each is found once.
const HidingCase kHidingPlayRows[] = {
    {.category = "letters",
     .lesson = 31,
     .voice = "letter/",
     .comeOutMs = 100,
     .afterMs = 1500,
     .tracksOut = true,
     .replaySeed = 12},
    {.category = "numbers", .lesson = 32, .voice = "number/", .comeOutMs = 1500, .replaySeed = 6},
};

class HidingPlay : public ::testing::TestWithParam<HidingCase> {};

TEST_P(HidingPlay, OnTheTvEachIsChosenWhenItComesOut) {
    const HidingCase& r = GetParam();
    CategoryHarness h(r.category, "tvos", 3);
    auto* l = h.open<Hiding>(r.lesson);
    ASSERT_NE(l, nullptr);
    const int wins = h.g().countWin;
    for (int found = 0; found < 3; ++found) {
        ASSERT_TRUE(h.waitReady(3000)) << found;
        h.wait(r.comeOutMs);
        ASSERT_EQ(h.focused(), l->hiders()[std::size_t(2 - found)].obj.get()) << found;
        h.button("select");
        EXPECT_EQ(l->count(), found + 1);
        h.wait(r.afterMs);
    }
    EXPECT_TRUE(l->decided());
    expectWonOnce(h, h.sceneOf(r.lesson), wins);
}

// Replay hides the same three again where they first waited, none found;
// bush 3's comes out first again, and the auto-solve names the other two in
// their order; every name's sound goes with the lesson.
TEST_P(HidingPlay, ReplayHidesTheSameAgainAndTheAutoSolveNamesTheRestInOrder) {
    const HidingCase& r = GetParam();
    CategoryHarness h(r.category, "linux", r.replaySeed);
    auto* l = h.open<Hiding>(r.lesson);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(3000));
    h.wait(100);
    std::vector<Point> first;
    std::vector<std::string> names;
    for (const auto& x : l->hiders()) {
        first.push_back(x.first);
        names.push_back(x.name);
    }
    h.tapOn(*l->hiders()[2].obj);
    h.wait(2000);
    if (r.tracksOut) {
        EXPECT_EQ(l->out(), 1) << "bush 2's is out";
    }
    h.wait(1000);
    ASSERT_TRUE(h.waitReady());
    h.replay();
    h.wait(100);
    EXPECT_EQ(l->count(), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& x = l->hiders()[i];
        EXPECT_EQ(x.name, names[i]);
        EXPECT_FALSE(x.ok);
        EXPECT_EQ(x.obj->parent(), l->hidingGroup().get());
        EXPECT_NEAR(x.obj->x, first[i].x, 1e-6);
        EXPECT_NEAR(x.obj->y, first[i].y, 1e-6);
    }
    ASSERT_TRUE(h.waitReady(2000));
    h.wait(50);
    if (r.tracksOut) {
        EXPECT_EQ(l->out(), 2) << "bush 3's comes out first again";
    }
    h.tapOn(*l->hiders()[2].obj);
    std::vector<lk::SoundPtr> voices;
    for (const auto& x : l->hiders()) voices.push_back(x.sound);
    const std::size_t from = h.mark();
    expectAutoSolveWin(h, h.sceneOf(r.lesson));
    std::vector<std::string> said;
    for (const auto& f : h.soundsOn(2, from))
        if (f.find(r.voice) != std::string::npos) said.push_back(f);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find(r.voice + names[0] + "."), std::string::npos);
    EXPECT_NE(said[1].find(r.voice + names[1] + "."), std::string::npos);
    for (const auto& s : voices) EXPECT_FALSE(s->loaded()) << s->file() << " outlived its lesson";
}

INSTANTIATE_TEST_SUITE_P(Lessons, HidingPlay, ::testing::ValuesIn(kHidingPlayRows),
                         lessonRowName<HidingCase>);

}  // namespace
}  // namespace lumeko::fixtures
