// The whack game in each category that plays it: items rise out of three
// holes for a fixed time, a hit names one and its hole gets a new one; the
// game ends on time, Replay starts a fresh one, the remote hits what stands.
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/category_harness.hpp"
#include "framework/func.hpp"
#include "lessons/common/whack.hpp"
#include "platform/display/mask.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::Whack;

struct WhackRow {
    const char* category;
    int lesson;
    double gameMs;                      // how long a game runs
    const char* voice;                  // the folder of the items' names
    bool (*drawn)(const std::string&);  // what the items are drawn from
    bool words;                         // a hit shows a word above its hole
    double refillMs;                    // from a hit until the new item stands in its hole
    std::uint32_t replaySeed;
};

void PrintTo(const WhackRow& r, std::ostream* os) {
    *os << r.category << " learn" << r.lesson;
}

bool consonant(const std::string& name) {
    return !Func::isVowel(name);
}
bool upToTwenty(const std::string& name) {
    const int v = std::stoi(name);
    return v >= 0 && v <= 20;
}

const WhackRow kWhackRows[] = {
    {"letters", 26, Whack::kLettersMs, "letter/", consonant, true, 6000, 7},
    {"numbers", 27, Whack::kNumbersMs, "number/", upToTwenty, false, 1600, 8},
};

class WhackGame : public ::testing::TestWithParam<WhackRow> {};

// Nothing is wrong in this game: untouched, the items stay up and the game
// ends on time with a win that counts; the fireworks come first, the
// mascot's praise after them.
TEST_P(WhackGame, WithoutAHitTheItemsStayUpAndTheGameEndsOnTime) {
    const WhackRow& r = GetParam();
    CategoryHarness h(r.category);
    const QuestionEntry before = askEntry(h, r.lesson);
    const int wins = h.g().countWin;
    auto* l = h.open<Whack>(r.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const double opened = h.now();
    expectQuestion(h, before.caption, before.voice);
    ASSERT_EQ(l->moles().size(), 3u);
    // The holes' rim is one mask, made once for the three.
    ASSERT_NE(l->moles()[0].pic->mask, nullptr);
    for (const auto& m : l->moles())
        EXPECT_EQ(m.pic->mask->coverage(), l->moles()[0].pic->mask->coverage()) << m.name;
    std::vector<lk::SoundPtr> voices;
    for (const auto& m : l->moles()) voices.push_back(m.sound);
    ASSERT_TRUE(h.waitReady());
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& m = l->moles()[i];
        EXPECT_TRUE(r.drawn(m.name)) << m.name;
        EXPECT_EQ(m.id, int(i + 1));
        EXPECT_TRUE(m.armed);
        EXPECT_NEAR(m.pic->y, 372, 1e-6) << "risen 28 points above the hole";
        EXPECT_NEAR(m.pic->x, 220.0 * double(i + 1), 1e-6);
    }
    h.wait(opened + r.gameMs - 200 - h.now());
    EXPECT_EQ(h.scene(), scene);
    EXPECT_FALSE(l->decided());
    const int praised = h.mascotRight();
    const std::size_t fired = h.mark();
    h.wait(400);
    EXPECT_TRUE(l->decided()) << "ended at " << h.now() - opened;
    EXPECT_EQ(h.mascotRight(), praised) << "the fireworks first";
    h.wait(1000);
    EXPECT_GT(h.firstHeardAt("tumbi/true/", fired), opened + r.gameMs + 300);
    expectWonOnce(h, scene, wins);
    for (const auto& s : voices) EXPECT_FALSE(s->loaded()) << s->file() << " outlived its lesson";
}

// Replay takes every item of the game before (and a word still shown) off
// the stage, brings three new ones and counts the time afresh.
TEST_P(WhackGame, ReplayStartsAFreshGameWithThreeNewItems) {
    const WhackRow& r = GetParam();
    CategoryHarness h(r.category, "linux", r.replaySeed);
    auto* l = h.open<Whack>(r.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.tapOn(*l->moles()[0].pic);
    h.wait(1500);
    if (r.words) {
        ASSERT_NE(l->moles()[0].img, nullptr);
        EXPECT_GT(l->moles()[0].img->alpha, 0.9) << "its word shows";
    }
    h.wait(5000);
    ASSERT_TRUE(h.waitReady());
    std::vector<lk::ImagePtr> earlier;
    for (const auto& m : l->moles()) {
        earlier.push_back(m.pic);
        if (m.img) earlier.push_back(m.img);
    }
    h.replay();
    const double replayed = h.now();
    for (const auto& p : earlier) EXPECT_TRUE(p->isRemoved()) << "left on the stage";
    ASSERT_EQ(l->moles().size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(l->moles()[std::size_t(k)].id, k + 1);
    ASSERT_TRUE(h.waitReady());
    // The earlier count would have ended the game sooner.
    h.wait(replayed + r.gameMs - 500 - h.now());
    EXPECT_FALSE(l->decided());
    while (!l->decided() && h.now() - replayed < r.gameMs + 1000) h.wait(lk::Clock::kFrameMs);
    EXPECT_TRUE(l->decided());
    EXPECT_NEAR(h.now() - replayed, r.gameMs, 2 * lk::Clock::kFrameMs);
    expectCleanWin(h, scene);
}

// The focus holds the standing items left to right; after a hit and the
// refill, the new item at the left hole comes first.
TEST_P(WhackGame, TheRemoteHitsTheStandingItemsFromLeftToRight) {
    const WhackRow& r = GetParam();
    CategoryHarness h(r.category, "tvos");
    auto* l = h.open<Whack>(r.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    ASSERT_TRUE(h.waitReady());
    h.wait(100);
    EXPECT_EQ(h.focused(), l->moles()[0].pic.get());
    const std::size_t from = h.mark();
    h.button("select");
    EXPECT_FALSE(l->moles()[0].armed);
    EXPECT_EQ(h.soundsOn(2, from).size(), 1u);
    EXPECT_EQ(h.countHeard(r.voice + l->moles()[0].name + ".", from), 1);
    h.wait(r.refillMs);
    ASSERT_EQ(l->moles().size(), 4u) << "the hit hole was refilled";
    EXPECT_EQ(h.focused(), l->moles()[3].pic.get());
    h.button("select");
    EXPECT_FALSE(l->moles()[3].armed);
    expectCleanWin(h, scene);
}

INSTANTIATE_TEST_SUITE_P(Lessons, WhackGame, ::testing::ValuesIn(kWhackRows),
                         lessonRowName<WhackRow>);

}  // namespace
}  // namespace lumeko::fixtures
