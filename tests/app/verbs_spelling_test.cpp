// Spelling (learn8 nouns on the train, learn9 verb cards one at a time): a
// tapped word is said, its letters come one by one with their sounds at the
// right gaps, the word is said again; the third word wins. Replay, the
// auto-solve and the remote.
#include <set>

#include "fixtures/category_harness.hpp"
#include "lessons/verbs_nouns/spelling.hpp"
#include "platform/audio/audio.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::verbs_nouns::Spelling;

// One logged sound start: t is the event's log time in milliseconds and file the path it played.
struct Played {
    double t;
    std::string file;
};
// Filters the event log by channel, keeping log order. Passing h.events.size() taken before an
// action as from leaves out everything heard earlier; an event without a "ch" field counts as
// channel 0.
std::vector<Played> onChannel(const CategoryHarness& h, int ch, std::size_t from) {
    std::vector<Played> out;
    for (std::size_t i = from; i < h.events.size(); ++i) {
        const auto& e = h.events[i];
        if (e.value("ev", "") == "sound" && e.value("ch", 0) == ch)
            out.push_back({e.value("t", 0.0), e.value("file", "")});
    }
    return out;
}

// The card a child can tap now: learn8 the next untapped one on the train,
// learn9 the one that shows.
const lk::DisplayObject& next(const Spelling& l) {
    // Card order decides, so the k-th round of a test taps cards()[k].
    for (const auto& c : l.cards())
        if (!c.isOk) return *c.group;
    // With every card already isOk the last one is returned, so a repeated tap in the final round
    // still has a target.
    return *l.cards().back().group;
}

class SpellingTest : public ::testing::TestWithParam<int> {};

TEST_P(SpellingTest, EachWordIsSpelledLetterByLetterAndTheThirdWins) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns");
    // Both parameters use lesson 8's entry, so learn9 is expected to ask with the same caption and
    // voice.
    const QuestionEntry entry = askEntry(h, 8);
    auto* l = h.open<Spelling>(n);
    ASSERT_NE(l, nullptr);
    expectQuestion(h, entry.caption, entry.voice);
    std::set<std::string> words;
    for (const auto& c : l->cards()) words.insert(c.word);
    // The set drops duplicates, so a size of 3 proves that no word was dealt twice.
    EXPECT_EQ(words.size(), 3u);
    const int wins = h.g().countWin;
    const std::string folder = n == 9 ? "vocabulary/verb/" : "vocabulary/";
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady(20000)) << k;
        const auto& card = l->cards()[k];
        // The lengths, read while the lesson holds its sounds.
        const double wordLen = lk::Audio::getDuration(card.sound);
        // Indexed like card.word: letterLen[i] is the length of the sound for character i.
        std::vector<double> letterLen;
        for (const auto& letter : card.letters)
            letterLen.push_back(lk::Audio::getDuration(letter.sound));
        const std::size_t from = h.events.size();
        h.tapOn(next(*l));
        // A second tap while the word is spelled is not taken.
        h.tapOn(next(*l));
        // Waits for the word, its characters and the word again: a three-letter word needs 3 + 2 =
        // 5 starts. The 20 s limit turns a stalled spelling into a failed size check, not an
        // endless loop.
        const double end = h.now() + 20000;
        while (h.now() < end && onChannel(h, 2, from).size() < card.word.size() + 2)
            h.wait(lk::Clock::kFrameMs);
        // Leaves time for a surplus sound, which would break the exact count below.
        h.wait(50);
        const auto played = onChannel(h, 2, from);
        // word, one sound per character, word again
        ASSERT_EQ(played.size(), card.word.size() + 2) << card.word;
        EXPECT_NE(played.front().file.find(folder + card.word), std::string::npos);
        EXPECT_NE(played.back().file.find(folder + card.word), std::string::npos);
        EXPECT_NEAR(played[1].t - played[0].t, wordLen + 600, 40) << "first letter 600 ms after";
        for (std::size_t i = 0; i < card.word.size(); ++i) {
            EXPECT_NE(played[i + 1].file.find(std::string("letter/") + card.word[i]),
                      std::string::npos)
                << card.word << " " << i;
            // Gaps run from start to start, so each holds the letter's own length. With three
            // letters of 500 ms the gaps are 600, 600 and 1100 ms, the last one leading to the
            // repeated word.
            const double gap = letterLen[i] + (i + 1 < card.word.size() ? 100 : 600);
            EXPECT_NEAR(played[i + 2].t - played[i + 1].t, gap, 40) << card.word << " " << i;
        }
        for (const auto& letter : card.letters) EXPECT_GT(letter.pic->alpha, 0.5);
    }
    expectCleanWin(h, h.sceneOf(n));
    EXPECT_EQ(h.g().countWin, wins + 1);
    EXPECT_EQ(h.mascotRight(), 1);
}

TEST_P(SpellingTest, ReplayHidesDueLettersAndNeedsThreeWordsAgain) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<Spelling>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    h.tapOn(next(*l));
    // While the first letters are still due.
    h.wait(lk::Audio::getDuration(l->cards()[0].sound) + 800);
    h.control().pressReplay();
    // Marked after the press, so letters heard before Replay do not count.
    const std::size_t from = h.events.size();
    h.wait(3000);
    for (const auto& c : l->cards()) {
        EXPECT_FALSE(c.isOk);
        for (const auto& letter : c.letters) EXPECT_LT(letter.pic->alpha, 0.01) << c.word;
    }
    // The empty case is tested first because front() on an empty vector is undefined.
    EXPECT_TRUE(onChannel(h, 2, from).empty() ||
                onChannel(h, 2, from).front().file.find("letter/") == std::string::npos)
        << "no letter of the cancelled spelling comes";
    EXPECT_EQ(l->count(), 0);
    if (n == 8) {
        EXPECT_GT(l->cards()[0].group->alpha, 0.99) << "the spelled card is back";
        EXPECT_EQ(l->cards()[0].num->tint.r, 1);
    }
    // No praise may come before any of the three taps, so the word cut off by Replay must not
    // count towards the win.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady(20000)) << k;
        EXPECT_EQ(h.mascotRight(), 0);
        h.tapOn(next(*l));
    }
    expectCleanWin(h, h.sceneOf(n));
}

TEST_P(SpellingTest, TheAutoSolveSpellsOnlyTheWordsNotTapped) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns");
    auto* l = h.open<Spelling>(n);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(20000));
    h.tapOn(next(*l));
    ASSERT_TRUE(h.waitReady(20000));
    h.tapOn(next(*l));
    ASSERT_TRUE(h.waitReady(20000));
    const std::string third = l->cards()[2].word;
    // The wait above lets the second word finish, so the log from here holds only what the
    // auto-solve plays.
    const std::size_t from = h.events.size();
    expectAutoSolveWin(h, h.sceneOf(n));
    const auto played = onChannel(h, 2, from);
    // Respelling a tapped word would add its own sounds and exceed this count.
    ASSERT_EQ(played.size(), third.size() + 2) << "only the third word is spelled";
    EXPECT_NE(played.front().file.find("/" + third), std::string::npos);
}

TEST_P(SpellingTest, TheRemoteSpellsTheThreeWords) {
    const int n = GetParam();
    CategoryHarness h("verbs_nouns", "tvos");
    auto* l = h.open<Spelling>(n);
    ASSERT_NE(l, nullptr);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(h.waitReady(20000)) << k;
        h.wait(100);
        // Select acts on whatever holds the focus, so unlike the tap tests this one never names a
        // card.
        h.button("select");
    }
    expectCleanWin(h, h.sceneOf(n));
    EXPECT_EQ(h.mascotRight(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, SpellingTest, ::testing::Values(8, 9),
                         [](const auto& i) { return "learn" + std::to_string(i.param); });

}  // namespace
}  // namespace lumeko::fixtures
