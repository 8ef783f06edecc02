// The think-bubble pick in each category that plays it: the mascot thinks
// of one of two that peek out from behind bushes and duck back, each on its
// own beat; the remote steps between the two, the bubble says its name again,
// and the auto-solve picks the right one.
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fixtures/category_harness.hpp"
#include "lessons/common/think_bubble.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::ThinkBubble;

struct ThinkRow {
    const char* category;
    int lesson;
    const char* voice;  // the folder of the two names
    std::vector<std::uint32_t> remoteSeeds = {7};
    std::uint32_t seed = 7;
    bool wrongFirst = false;  // a letter is picked wrong first, without an input lock
    bool looks = false;       // the word pictures come in more than one look
};

void PrintTo(const ThinkRow& r, std::ostream* os) {
    *os << r.category << " learn" << r.lesson;
}

const ThinkRow kThinkRows[] = {
    {.category = "letters",
     .lesson = 34,
     .voice = "letter/",
     .remoteSeeds = {1, 2, 3, 4, 5, 6},
     .looks = true},
    {"numbers", 35, "number/", {3}},
    {"verbs_nouns", 33, "vocabulary/"},
};

bool inFront(const ThinkBubble& l, std::size_t i) {
    return l.peekers()[i].pic->parent() == l.showGroup().get();
}

class ThinkBubblePeeks : public ::testing::TestWithParam<ThinkRow> {};

// Both are out when input opens; then each goes behind its bush and comes
// out again every 2.1 to 2.5 s (whole tenths), its own beat kept flip after
// flip.
TEST_P(ThinkBubblePeeks, EachOnItsOwnBeat) {
    const ThinkRow& r = GetParam();
    CategoryHarness h(r.category);
    auto* l = h.open<ThinkBubble>(r.lesson);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& p = l->peekers()[i];
        EXPECT_FALSE(p.hide) << p.name << " comes out when input opens";
        EXPECT_TRUE(inFront(*l, i)) << p.name;
        EXPECT_GE(p.period, 2100);
        EXPECT_LE(p.period, 2500);
        EXPECT_EQ(std::fmod(p.period, 100), 0);
    }
    // Three beats of the slower one and more.
    std::vector<std::vector<double>> flips(2);
    std::vector<bool> was = {inFront(*l, 0), inFront(*l, 1)};
    const double t0 = h.now();
    while (h.now() - t0 < 10000) {
        h.wait(lk::Clock::kFrameMs);
        for (std::size_t i = 0; i < 2; ++i)
            if (inFront(*l, i) != was[i]) {
                was[i] = !was[i];
                flips[i].push_back(h.now());
                EXPECT_EQ(l->peekers()[i].hide, !was[i]);
            }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_GE(flips[i].size(), 3u) << i;
        EXPECT_LE(flips[i].size(), 5u) << i;
        for (std::size_t k = 1; k < flips[i].size(); ++k)
            EXPECT_NEAR(flips[i][k] - flips[i][k - 1], l->peekers()[i].period,
                        lk::Clock::kFrameMs + 1)
                << i;
    }
}

// The focus starts on the left one; right steps to the other; select picks.
// (A letter's word picture comes plain or in a variant look.)
TEST_P(ThinkBubblePeeks, TheRemoteStepsToTheOneThoughtOfAndPicksIt) {
    const ThinkRow& r = GetParam();
    std::set<std::string> looks;
    for (std::uint32_t seed : r.remoteSeeds) {
        CategoryHarness h(r.category, "tvos", seed);
        auto* l = h.open<ThinkBubble>(r.lesson);
        ASSERT_NE(l, nullptr);
        const std::string scene = h.scene();
        if (r.looks) {
            const std::string file = l->vocabulary()->fileImage;
            const char look = file.size() > 5 ? file[file.size() - 5] : ' ';
            looks.insert(look == '1' || look == '2' ? std::string(1, look) : "plain");
        }
        ASSERT_TRUE(h.waitReady(20000)) << seed;
        h.wait(200);
        EXPECT_EQ(h.focused(), l->peekers()[0].pic.get()) << seed;
        if (l->ran() == 1) h.button("right");
        ASSERT_EQ(h.focused(), l->peekers()[l->ran()].pic.get()) << seed;
        h.button("select");
        EXPECT_TRUE(l->decided()) << seed;
        expectCleanWin(h, scene);
        EXPECT_EQ(h.mascotWrong(), 0) << seed;
        EXPECT_EQ(h.mascotRight(), 1) << seed;
    }
    if (r.looks) {
        EXPECT_GE(looks.size(), 2u) << "plain and variant word pictures";
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, ThinkBubblePeeks, ::testing::ValuesIn(kThinkRows),
                         lessonRowName<ThinkRow>);

// The letters and the numbers: a tap on the bubble says its name again on
// channel 4, and no pick is taken until it has been said. Then, left alone
// (a letter after a wrong pick), the lesson picks the right one: its name is
// the last said on channel 4, a letter's word is not shown, no win is counted
// and every name's sound goes with the lesson.
const ThinkRow kBubbleSaysRows[] = {
    {.category = "letters", .lesson = 34, .voice = "letter/", .wrongFirst = true},
    {.category = "numbers", .lesson = 35, .voice = "number/", .seed = 4},
};

class ThinkBubbleSays : public ::testing::TestWithParam<ThinkRow> {};

TEST_P(ThinkBubbleSays, ItsNameAgainOnATapThenTheAutoSolvePicksTheRightOneWithoutItsWord) {
    const ThinkRow& r = GetParam();
    CategoryHarness h(r.category, "linux", r.seed);
    auto* l = h.open<ThinkBubble>(r.lesson);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const auto& right = l->peekers()[l->ran()];
    std::vector<lk::SoundPtr> voices;
    for (const auto& p : l->peekers()) voices.push_back(p.sound);
    ASSERT_TRUE(h.waitReady(15000));
    EXPECT_EQ(l->thought()->name, right.name);
    const std::size_t from = h.mark();
    if (r.wrongFirst) {
        h.tapOn(*l->peekers()[1 - l->ran()].pic);
        h.wait(50);
    }
    const std::size_t said = h.mark();
    h.tapOn(*l->thought());
    EXPECT_TRUE(h.g().isTouch);
    const auto ch4 = h.soundsOn(4, from);
    ASSERT_EQ(ch4.size(), r.wrongFirst ? 2u : 1u) << "the wrong pick, then the bubble";
    EXPECT_NE(ch4.back().find(r.voice + right.name + "."), std::string::npos);
    EXPECT_EQ(h.soundsOn(4, said).size(), 1u);
    h.tapOn(*right.pic);  // held until the name has been said
    EXPECT_FALSE(l->decided());
    ASSERT_TRUE(h.waitReady(3000)) << "free again when the name has been said";
    EXPECT_FALSE(l->decided());
    const std::size_t solved = h.mark();
    expectAutoSolveWin(h, scene);
    const auto last = h.soundsOn(4, solved);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NE(last[0].find(r.voice + right.name + "."), std::string::npos);
    EXPECT_EQ(h.countHeard("alp_voc/"), 0);
    if (l->vocabulary()) {
        EXPECT_EQ(l->vocabulary()->alpha, 0);
    }
    for (const auto& s : voices) EXPECT_FALSE(s->loaded()) << s->file() << " outlived its lesson";
}

INSTANTIATE_TEST_SUITE_P(Lessons, ThinkBubbleSays, ::testing::ValuesIn(kBubbleSaysRows),
                         lessonRowName<ThinkRow>);

}  // namespace
}  // namespace lumeko::fixtures
