// Two items drop in and the child taps each; the second tap wins: two
// neighbouring consonants (letters learn2), two numbers (numbers learn4) and
// two shapes on a board (shapes and colours learn7).
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/common/tap_pair.hpp"
#include "lessons/letters/kit.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::TapPair;

struct TapPairCase {
    std::string category;
    int number;
    std::string voices;  // the folder of the items' voices
    // How long after input is free the items take taps (the numbers wait
    // for the remote's offer, 400 ms after they landed).
    double armsMs = 0;
    // The other item takes a tap while the first is still said.
    bool nextAtOnce = false;
    // The second tap's fireworks wait until it has been said.
    bool fireworksWhenSaid = false;
};

const TapPairCase kTapPairCases[] = {
    {.category = "letters", .number = 2, .voices = "letter/", .fireworksWhenSaid = true},
    {.category = "numbers", .number = 4, .voices = "number/", .armsMs = 450},
    {.category = "shapes_colors", .number = 7, .voices = "shape/", .nextAtOnce = true},
};

void PrintTo(const TapPairCase& c, std::ostream* os) {
    *os << c.category << " learn" << c.number;
}

class TapPairLesson : public ::testing::TestWithParam<TapPairCase> {
  protected:
    // Opens the lesson and waits until its items take taps.
    TapPair* openReady(CategoryHarness& h) {
        auto* l = h.open<TapPair>(GetParam().number);
        if (!l || !h.waitReady()) return nullptr;
        h.wait(GetParam().armsMs);
        return l;
    }
    std::string voiceOf(const TapPair::Item& it) const { return GetParam().voices + it.name; }
    // The voices heard on the word channel, in order, as the items' names.
    std::vector<std::string> said(const CategoryHarness& h) const {
        std::vector<std::string> out;
        for (const std::string& f : h.soundsOn(2)) {
            const auto at = f.find(GetParam().voices);
            if (at == std::string::npos) continue;
            const std::string rest = f.substr(at + GetParam().voices.size());
            out.push_back(rest.substr(0, rest.find('.')));
        }
        return out;
    }
};

TEST_P(TapPairLesson, EitherOrderWinsAndATappedItemTakesNoSecondTap) {
    for (std::size_t first : {0u, 1u}) {
        CategoryHarness h(GetParam().category, "linux", 11);
        const QuestionEntry before = askEntry(h, GetParam().number);
        auto* l = openReady(h);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        expectQuestion(h, before.caption, before.voice);
        ASSERT_EQ(l->items().size(), 2u);
        EXPECT_NE(l->items()[0].name, l->items()[1].name);
        EXPECT_LT(l->items()[0].pic->x, l->items()[1].pic->x);
        const int wins = h.g().countWin;
        const auto& a = l->items()[first];
        const auto& b = l->items()[1 - first];
        h.tapOn(*a.pic);
        EXPECT_EQ(l->count(), 1);
        EXPECT_TRUE(h.heard(voiceOf(a)));
        h.wait(100);
        h.tapOn(*a.pic);
        ASSERT_TRUE(h.waitReady(3000)) << "the first tap leaves the lesson playable";
        h.tapOn(*a.pic);
        h.wait(1000);
        EXPECT_EQ(l->count(), 1) << "the same item twice";
        EXPECT_FALSE(l->decided());
        EXPECT_EQ(h.mascotRight(), 0);
        EXPECT_EQ(h.scene(), scene);
        h.tapOn(*b.pic);
        EXPECT_EQ(l->count(), 2);
        EXPECT_TRUE(l->decided());
        EXPECT_EQ(said(h), (std::vector<std::string>{a.name, b.name}));
        const HeldSounds held = holdKeys(h, {a.name, b.name});
        expectCleanWin(h, scene);
        EXPECT_EQ(h.mascotRight(), 1);
        EXPECT_EQ(h.mascotWrong(), 0);
        EXPECT_EQ(h.g().countWin, wins + 1);
        EXPECT_EQ(askEntry(h, GetParam().number), before) << "the question entry is as it was";
        h.wait(1000);
        expectReleased(h, held);
    }
}

TEST_P(TapPairLesson, ReplayAfterOneTapNeedsBothAgainAndTheAutoSolveSaysWhatIsLeft) {
    CategoryHarness h(GetParam().category);
    auto* l = openReady(h);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& n = l->items();
    h.tapOn(*n[0].pic);
    if (!GetParam().nextAtOnce) {
        h.tapOn(*n[1].pic);  // while the first is said: nothing
        EXPECT_EQ(l->count(), 1);
    }
    ASSERT_TRUE(h.waitReady());
    h.wait(1500);
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    h.wait(GetParam().armsMs);
    EXPECT_GT(n[0].pic->alpha, 0.99) << "the tapped item came back";
    h.tapOn(*n[1].pic);
    EXPECT_EQ(l->count(), 1);
    EXPECT_FALSE(l->decided());
    ASSERT_TRUE(h.waitReady());
    expectAutoSolveWin(h, scene);
    EXPECT_EQ(said(h), (std::vector<std::string>{n[0].name, n[1].name, n[0].name}));
}

TEST_P(TapPairLesson, AfterOneTapTheAutoSolveSaysOnlyTheItemStillShown) {
    CategoryHarness h(GetParam().category, "linux", 6);
    auto* l = openReady(h);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& a = l->items()[0];
    const auto& b = l->items()[1];
    h.tapOn(*a.pic);
    const HeldSounds held = holdKeys(h, {a.name, b.name});
    expectAutoSolveWin(h, scene);
    EXPECT_TRUE(l->decided());
    EXPECT_EQ(said(h), (std::vector<std::string>{a.name, b.name}));
    EXPECT_EQ(h.mascotRight(), 1);
    h.wait(1000);
    expectReleased(h, held);
}

// When the fireworks and the mascot's praise of a win begin (app ms; -1: not
// within the lesson). The praise is timed by its voice, which the mascot
// begins 100 ms into its reaction.
struct TapPairPace {
    double fireworks = -1, praise = -1;
};
TapPairPace paceOfWin(CategoryHarness& h, Lesson& l, const std::string& scene) {
    TapPairPace p;
    const double end = h.now() + 60000;
    while (h.now() < end && h.scene() == scene && (p.fireworks < 0 || p.praise < 0)) {
        if (p.fireworks < 0 && l.group().geff->numChildren() > 0) p.fireworks = h.now();
        for (const auto& e : h.events)
            if (p.praise < 0 && e.value("ev", "") == "sound" &&
                e.value("file", "").find("tumbi/true/") != std::string::npos)
                p.praise = e.value("t", 0.0) - 100;
        h.wait(lk::Clock::kFrameMs);
    }
    return p;
}

TEST_P(TapPairLesson, TheSecondTapsFireworksAndPraiseComeAsTheLessonPacesThem) {
    CategoryHarness h(GetParam().category);
    auto* l = openReady(h);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    h.wait(500);
    h.tapOn(*l->items()[0].pic);
    ASSERT_TRUE(h.waitReady());
    const double len = h.g().audio.length(l->items()[1].name);
    ASSERT_GT(len, 300);
    h.tapOn(*l->items()[1].pic);
    const double tapped = h.now();
    const TapPairPace p = paceOfWin(h, *l, scene);
    constexpr double frame = lk::Clock::kFrameMs;
    if (GetParam().fireworksWhenSaid) {
        // The fireworks once it has been said, the praise 300 ms later.
        EXPECT_NEAR(p.fireworks, tapped + len, 2 * frame);
        EXPECT_NEAR(p.praise, p.fireworks + 300, 2 * frame);
    } else {
        // The fireworks at once, the praise once it has been said.
        EXPECT_NEAR(p.fireworks, tapped, frame);
        EXPECT_NEAR(p.praise, tapped + len, 2 * frame);
    }
}

TEST_P(TapPairLesson, LeftAloneThePraiseFollowsTheFireworks600MsLater) {
    CategoryHarness h(GetParam().category);
    auto* l = h.open<TapPair>(GetParam().number);
    ASSERT_NE(l, nullptr);
    const TapPairPace p = paceOfWin(h, *l, h.scene());
    ASSERT_GT(p.fireworks, 0);
    EXPECT_NEAR(p.praise - p.fireworks, 600, 2 * lk::Clock::kFrameMs);
}

TEST_P(TapPairLesson, AnItemTappedAsItLandsStillRisesAway) {
    CategoryHarness h(GetParam().category);
    auto* l = h.open<TapPair>(GetParam().number);
    ASSERT_NE(l, nullptr);
    // Input comes free as the items land, while they still wobble or pulse.
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->items()[0].pic);
    if (GetParam().armsMs > 0) {
        EXPECT_EQ(l->count(), 0) << "the items take no taps before they are offered";
        EXPECT_EQ(h.countHeard("click1"), 0);
        h.wait(GetParam().armsMs);
        h.tapOn(*l->items()[0].pic);
    }
    EXPECT_EQ(l->count(), 1);
    h.wait(1500);
    EXPECT_LT(l->items()[0].pic->alpha, 0.01);
    EXPECT_GT(l->items()[1].pic->alpha, 0.99);
}

TEST_P(TapPairLesson, OnTheTvTheFocusStartsOnTheLeftItemAndFireAloneWins) {
    CategoryHarness h(GetParam().category, "tvos", 4);
    auto* l = h.open<TapPair>(GetParam().number);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(500);
    EXPECT_EQ(h.focused(), l->items()[0].pic.get());
    h.button("select");
    ASSERT_TRUE(h.waitReady(3000));
    h.wait(100);
    EXPECT_EQ(h.focused(), l->items()[1].pic.get()) << "a chosen item leaves the list";
    h.button("select");
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, scene);
    EXPECT_EQ(h.mascotRight(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, TapPairLesson, ::testing::ValuesIn(kTapPairCases),
                         [](const auto& info) {
                             return info.param.category + "_learn" +
                                    std::to_string(info.param.number);
                         });

// ---- what the rows draw ---------------------------------------------------------------

TEST(TapPairRows, TheConsonantsAreTwoNeighboursInTheirRunTheEarlierOnTheLeft) {
    std::set<std::string> lefts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<TapPair>(2);
        ASSERT_NE(l, nullptr);
        const auto run = lessons::letters::consonants(h.g());
        const auto at = std::find(run.begin(), run.end(), l->items()[0].name);
        ASSERT_NE(at, run.end());
        ASSERT_NE(at + 1, run.end()) << "z is never the left letter";
        EXPECT_EQ(*(at + 1), l->items()[1].name);
        EXPECT_NEAR(l->items()[0].pic->x, 280, 1e-6);
        EXPECT_NEAR(l->items()[1].pic->x, 630, 1e-6);
        lefts.insert(l->items()[0].name);
    }
    EXPECT_GE(lefts.size(), 12u);
}

}  // namespace
}  // namespace lumeko::fixtures
