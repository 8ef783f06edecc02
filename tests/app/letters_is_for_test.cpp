// "X is for ...": three word pictures on stands; the one that begins with
// the asked letter wins and is shown with the letter and "is for". The
// same cases run for the alphabet, the fruit and the animal lessons.
#include <cctype>
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/letters/is_for_stands.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::letters::IsForStands;

// Plays the lessons in kCases through CategoryHarness in four ways: opened over many seeds to
// check the draw, tapped wrong and then right, left untouched, and chosen with the remote. They
// share one rule, which the first test checks: stand 0 carries the asked letter and is the right
// answer. waitStands goes before a tap, as it waits out both the fade and the touch locks. The
// lesson goes away when the page turns, so values needed after that are copied first.
struct Case {
    int lesson;
    bool othersNeverStartWithX;  // the alphabet and animal lessons
};
// In lesson 6 a wrong word may share the asked initial, so the two comparisons with x are skipped
// there.
const Case kCases[] = {{5, true}, {6, false}, {7, true}};

// Changes its own by-value copy. The cast is needed because toupper is undefined for negative char
// values other than EOF.
std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Gives the first stand that is not the right answer: 1 if stand 0 is right and stand 1 is not.
// With no wrong stand it falls back to 0.
std::size_t wrongStand(const IsForStands& l) {
    for (std::size_t i = 0; i < l.stands().size(); ++i)
        if (!l.stands()[i].isOk) return i;
    return 0;
}

// Waits until the stands have come in and take taps.
bool waitStands(CategoryHarness& h, const IsForStands& l, double maxMs = 10000) {
    const double end = h.now() + maxMs;
    while (h.now() < end) {
        // Stand 0 alone is sampled for the fade. Either flag being true means input is still
        // locked.
        if (l.stands()[0].group->alpha > 0.99 && !h.g().isTouch && !h.control().isTouch)
            return true;
        h.wait(lk::Clock::kFrameMs);
    }
    return false;
}

class IsFor : public ::testing::TestWithParam<Case> {};

TEST_P(IsFor, TheWordsFitTheAskedLetter) {
    const Case c = GetParam();
    std::set<std::string> asked;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        CategoryHarness h("letters", "linux", seed);
        auto* l = h.open<IsForStands>(c.lesson);
        ASSERT_NE(l, nullptr);
        const std::string x = l->target();
        asked.insert(x);
        ASSERT_EQ(l->stands().size(), 3u);
        std::set<std::string> words, initials;
        for (const auto& s : l->stands()) {
            words.insert(s.name);
            initials.insert(s.name.substr(0, 1));
        }
        EXPECT_EQ(words.size(), 3u);
        EXPECT_EQ(l->stands()[0].name.substr(0, 1), x);
        EXPECT_TRUE(l->stands()[0].isOk);
        if (c.othersNeverStartWithX) {
            EXPECT_NE(l->stands()[1].name.substr(0, 1), x) << l->stands()[1].name;
            EXPECT_NE(l->stands()[2].name.substr(0, 1), x) << l->stands()[2].name;
        }
        // The checks above compare with x alone, so initials b, c, c would pass them; here that
        // set holds 2 and fails.
        if (c.lesson == 5) {
            EXPECT_EQ(initials.size(), 3u);
        }
        // Every stand stands on the stage.
        for (const auto& s : l->stands()) {
            const auto b = s.group->contentBounds();
            EXPECT_GE(b.xMin, 0) << s.name;
            EXPECT_LE(b.xMax, 800) << s.name;
        }
        EXPECT_EQ(h.problems(), "") << seed;
    }
    if (c.lesson == 5) {
        EXPECT_FALSE(asked.count("p")) << "p is never asked";
    }
}

TEST_P(IsFor, AWrongTapTriesAgainAndTheRightOneSaysTheLetterIsForTheWord) {
    const Case c = GetParam();
    CategoryHarness h("letters", "linux", 17);
    const int wins = h.g().countWin;
    // Read before the lesson opens, since opening adds the asked letter to the caption; the last
    // check compares with this copy.
    const QuestionEntry entry = askEntry(h, c.lesson);
    auto* l = h.open<IsForStands>(c.lesson);
    ASSERT_NE(l, nullptr);
    const std::string x = l->target();
    EXPECT_EQ(h.captions().back(), entry.caption + " " + upper(x));
    ASSERT_TRUE(waitStands(h, *l));
    const std::size_t w = wrongStand(*l);
    const Point at{l->stands()[w].group->x, l->stands()[w].group->y};
    h.tapOn(*l->stands()[w].obj);
    EXPECT_FALSE(l->decided());
    // The wrong tap leaves the question open, but input must be free again before the right stand
    // is tapped.
    ASSERT_TRUE(waitStands(h, *l));
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_EQ(l->stands()[w].group->x, at.x) << "a wrong stand stays where it is";
    const auto& right = l->stands()[0];
    // A copy, because the clip names are checked after the page may have turned, when the
    // reference to the stand is no longer valid.
    const std::string rightName = right.name;
    h.tapOn(*right.obj);
    EXPECT_TRUE(l->decided());
    // Until the page turns (which takes the lesson away), the letter and the
    // big word come to show.
    const std::string scene = h.sceneOf(c.lesson);
    // Peaks are kept rather than final values, as the pictures can be gone by the end. The loop
    // runs at most 80 times 100 ms, and tests the scene before each use of l.
    double letterAlpha = 0, wordAlpha = 0;
    for (int t = 0; t < 80 && h.scene() == scene; ++t) {
        letterAlpha = std::max(letterAlpha, double(l->letterPicture()->alpha));
        wordAlpha = std::max(wordAlpha, double(l->bigWord()->alpha));
        h.wait(100);
    }
    // The word, then the letter, "is for" and the word again, on channel 3.
    std::vector<std::string> ch3 = h.soundsOn(3);
    ASSERT_GE(ch3.size(), 4u);
    // Keeps the last four clips, so earlier sounds on the channel do not matter. The size check
    // above keeps end() - 4 inside the vector.
    ch3.erase(ch3.begin(), ch3.end() - 4);
    EXPECT_NE(ch3[0].find("vocabulary/" + rightName), std::string::npos);
    EXPECT_NE(ch3[1].find("letter/" + x), std::string::npos);
    EXPECT_NE(ch3[2].find("is_for"), std::string::npos);
    EXPECT_NE(ch3[3].find("vocabulary/" + rightName), std::string::npos);
    EXPECT_GT(letterAlpha, 0.9);
    EXPECT_GT(wordAlpha, 0.9);
    expectCleanWin(h, h.sceneOf(c.lesson));
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(askEntry(h, c.lesson), entry) << "the caption is put back";
}

TEST_P(IsFor, UntouchedTheAutoSolveShowsTheRightWordAndCountsNoWin) {
    const Case c = GetParam();
    CategoryHarness h("letters", "linux", 23);
    auto* l = h.open<IsForStands>(c.lesson);
    ASSERT_NE(l, nullptr);
    h.wait(33000);
    EXPECT_TRUE(l->decided());
    EXPECT_TRUE(h.heard("is_for"));
    expectAutoSolveWin(h, h.sceneOf(c.lesson));
}

TEST_P(IsFor, OnTheTvTheFocusStartsOnTheRightStand) {
    const Case c = GetParam();
    CategoryHarness h("letters", "tvos", 5);
    auto* l = h.open<IsForStands>(c.lesson);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(waitStands(h, *l));
    h.wait(100);
    // Compares object identity: the focus must be on the group of stand 0 itself, so select
    // answers right without any move.
    EXPECT_EQ(h.focused(), l->stands()[0].group.get());
    h.button("select");
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(c.lesson));
}

INSTANTIATE_TEST_SUITE_P(Lessons, IsFor, ::testing::ValuesIn(kCases), [](const auto& info) {
    return "learn" + std::to_string(info.param.lesson);
});

}  // namespace
}  // namespace lumeko::fixtures
