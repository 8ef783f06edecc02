// The framed-picture lessons on the whole app: pictures behind shutters,
// shown for 3.5 s, then opened two at a time.
#include <algorithm>

#include "app/memory_kit.hpp"
#include "lessons/memory/framed_cards.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::memory::FramedCards;

// The letter a word is listed under.
int letterOf(MemoryHarness& h, const std::string& word) {
    for (std::size_t i = 0; i < h.g().letter.size(); ++i) {
        const auto& list = h.g().wordsOf(h.g().letter[i]);
        if (std::find(list.begin(), list.end(), word) != list.end()) return int(i);
    }
    return -1;
}

std::size_t firstOf(const FramedCards& l, bool odd) {
    for (std::size_t i = 0; i < l.cards().size(); ++i)
        if (l.cards()[i].un == odd) return i;
    return 0;
}

TEST(FramedCards, TheTwoWordsComeFromNeighbouringLettersAndThePreviewLasts3500Ms) {
    for (int n : {49, 50}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(n);
            MemoryHarness h("linux", seed);
            auto* l = h.open<FramedCards>(n);
            ASSERT_NE(l, nullptr);
            expectQuestion(h, n == 49 ? "Find the two pictures that match" : "Find the two pairs",
                           n == 49 ? "find_the_two_pictures_that_match" : "find_the_two_pairs");
            const auto& c = l->cards();
            ASSERT_EQ(c.size(), n == 49 ? 3u : 4u);
            EXPECT_EQ(c[0].name, c[1].name);
            EXPECT_EQ(letterOf(h, c[2].name), letterOf(h, c[0].name) + 1);
            h.wait(3000);
            EXPECT_TRUE(h.g().isTouch);
            EXPECT_EQ(c[0].card->khung2->alpha, 0) << "face up";
            ASSERT_TRUE(h.waitReady(2000));
            for (const auto& f : c) EXPECT_EQ(f.card->khung2->alpha, 1);
        }
    }
}

// Every word a framed card can draw lies on the frame's face, clear of its
// wood, and fills most of it: at one scale for all, wide or tall pictures
// (the apple, the egg) ran over the frame, and small ones sat off centre.
TEST(FramedCards, EachPictureLiesOnTheFrameFace) {
    MemoryHarness h("linux", 1);
    ASSERT_NE(h.open<FramedCards>(49), nullptr);
    std::size_t seen = 0;
    for (const auto& letter : h.g().letter) {
        for (const auto& word : h.g().wordsOf(letter)) {
            SCOPED_TRACE(word);
            auto f = h.app().func().c_khungpic(word);
            const lk::Bounds frame = f->khung1->contentBounds();
            const double wood = 0.08 * frame.width();
            const lk::Bounds face{frame.xMin + wood, frame.yMin + wood, frame.xMax - wood,
                                  frame.yMax - wood};
            const lk::Bounds d = f->obj->drawnBounds();
            EXPECT_GE(d.xMin, face.xMin - 0.5);
            EXPECT_GE(d.yMin, face.yMin - 0.5);
            EXPECT_LE(d.xMax, face.xMax + 0.5);
            EXPECT_LE(d.yMax, face.yMax + 0.5);
            EXPECT_GE(std::max(d.width() / face.width(), d.height() / face.height()), 0.8)
                << "fills the face";
            EXPECT_NEAR(d.centerX(), face.centerX(), 0.5);
            EXPECT_NEAR(d.centerY(), face.centerY(), 0.5);
            ++seen;
        }
    }
    EXPECT_GT(seen, 20u);
}

TEST(FramedCards, OnePairAWrongPickCoversOnlyTheOddCardAndTheNextPairCardWins) {
    MemoryHarness h("linux", 121);
    auto* l = h.open<FramedCards>(49);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(6000));
    const int wins = h.g().countWin;
    const std::size_t odd = firstOf(*l, true);
    const std::size_t pair = firstOf(*l, false);
    // The odd card first: a second card may follow while it still opens.
    h.tapOn(*l->cards()[odd].card);
    EXPECT_FALSE(h.g().isTouch);
    h.tapOn(*l->cards()[pair].card);
    EXPECT_TRUE(h.g().isTouch);
    ASSERT_TRUE(h.waitReady(10000));
    EXPECT_EQ(h.mascotWrong(), 1);
    EXPECT_FALSE(l->cards()[odd].open);
    EXPECT_TRUE(l->cards()[pair].open);
    EXPECT_EQ(l->tam(), int(pair));
    EXPECT_EQ(l->count(), 1);
    h.tapOn(*l->cards()[1 - pair].card);
    EXPECT_TRUE(l->decided());
    h.wait(2000);
    EXPECT_DOUBLE_EQ(l->cards()[0].card->x, 300);
    EXPECT_DOUBLE_EQ(l->cards()[1].card->x, 500);
    expectCleanWin(h, h.sceneOf(49));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

TEST(FramedCards, TwoPairsAFoundPairFadesAndAMissCoversTheSecondCard) {
    MemoryHarness h("linux", 122);
    auto* l = h.open<FramedCards>(50);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(6000));
    const int wins = h.g().countWin;
    const auto& c = l->cards();
    h.tapOn(*c[0].card);
    h.tapOn(*c[2].card);  // a miss: card 3 covers again, card 1 stays
    h.settle(*l);
    EXPECT_FALSE(c[2].open);
    EXPECT_TRUE(c[0].open);
    h.tapOn(*c[1].card);
    h.settle(*l);
    EXPECT_EQ(l->dung(), 1);
    EXPECT_TRUE(c[0].found && c[1].found);
    EXPECT_EQ(c[0].card->alpha, 0);
    // A found card takes no touch.
    h.tapOn(*c[0].card);
    EXPECT_FALSE(h.g().isTouch);
    h.tapOn(*c[3].card);
    h.tapOn(*c[2].card);
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(50));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

// The last pair's praise comes with the idle timers stopped, also when a
// touch on the page's background re-armed them after the last pick: else
// the mascot's encouragement could come during the praise or the reward.
TEST(FramedCards, TheLastPairIsPraisedWithTheIdleTimersStopped) {
    MemoryHarness h("linux", 122);
    auto* l = h.open<FramedCards>(50);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(6000));
    const auto& c = l->cards();
    h.tapOn(*c[0].card);
    h.tapOn(*c[1].card);
    h.settle(*l);
    ASSERT_EQ(l->dung(), 1);
    h.tapOn(*c[2].card);
    h.tapOn(*c[3].card);
    ASSERT_EQ(l->dung(), 2);
    h.wait(100);
    h.tap(60, 440);  // the page's background
    ASSERT_TRUE(h.control().nextTimer.isActive()) << "the tap re-armed the idle timers";
    h.events.clear();
    for (int k = 0; k < 200 && h.soundsOn(12).empty(); ++k) h.wait(lk::Clock::kFrameMs);
    ASSERT_FALSE(h.soundsOn(12).empty()) << "no chime for the last pair";
    EXPECT_FALSE(h.control().callTimer.isActive());
    EXPECT_FALSE(h.control().nextTimer.isActive());
    expectCleanWin(h, h.sceneOf(50));
}

TEST(FramedCards, TwoCardsThatFinishOpeningInOneFrameAreBothHeard) {
    MemoryHarness h("linux", 122);
    auto* l = h.open<FramedCards>(50);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(6000));
    const auto& c = l->cards();
    ASSERT_NE(c[0].name, c[2].name);
    h.events.clear();
    // Both taps in one frame: the two cards finish opening together.
    h.tapOn(*c[0].card);
    h.tapOn(*c[2].card);
    h.wait(600 + h.g().audio.length(c[0].name) + h.g().audio.length(c[2].name));
    EXPECT_EQ(h.cutAsTheyBegan(2), std::vector<std::string>{});
    const auto said = h.soundsOn(2);
    auto heard = [&](const std::string& word) {
        return std::any_of(said.begin(), said.end(),
                           [&](const std::string& f) { return f.find(word) != std::string::npos; });
    };
    EXPECT_TRUE(heard(c[0].name)) << c[0].name;
    EXPECT_TRUE(heard(c[2].name)) << c[2].name;
}

// A pair's two cards tapped in one frame: the second card's word waits for
// the first, so the pair's word said again with the chime must wait for it
// too, and play to its end (it came as the waiting word began and one of
// them cut the other at once). Both lessons, a few draws.
TEST(FramedCards, APairOpenedInOneFrameIsNamedWithTheChimeToTheEnd) {
    for (int n : {49, 50}) {
        for (std::uint32_t seed : {125u, 126u, 127u}) {
            SCOPED_TRACE("learn" + std::to_string(n) + " seed " + std::to_string(seed));
            MemoryHarness h("linux", seed);
            auto* l = h.open<FramedCards>(n);
            ASSERT_NE(l, nullptr);
            ASSERT_TRUE(h.waitReady(6000));
            const auto& c = l->cards();
            ASSERT_EQ(c[0].name, c[1].name);
            const double word = h.g().audio.length(c[0].name);
            ASSERT_GT(word, 0);
            h.events.clear();
            h.tapOn(*c[0].card);
            h.tapOn(*c[1].card);
            EXPECT_TRUE(l->decided() || l->dung() == 1);
            h.wait(500 + 3 * word + 1500);
            EXPECT_EQ(h.cutAsTheyBegan(2), std::vector<std::string>{});
            // Every word on channel 2 from the chime on ends by itself.
            double chimeAt = -1;
            for (const auto& e : h.events)
                if (e.value("ev", "") == "sound" && e.value("ch", 0) == 12) {
                    chimeAt = e.value("t", 0.0);
                    break;
                }
            ASSERT_GE(chimeAt, 0) << "no chime";
            int words = 0;
            bool open = false;
            for (const auto& e : h.events) {
                if (e.value("ch", 0) != 2 || e.value("t", 0.0) < chimeAt) continue;
                const std::string ev = e.value("ev", "");
                if (ev == "sound") {
                    EXPECT_FALSE(open) << "a word cut by the next at " << e.value("t", 0.0);
                    open = true;
                    ++words;
                }
                if (ev == "stop") {
                    ADD_FAILURE() << "cut at " << e.value("t", 0.0) << ": " << e.dump();
                    open = false;
                }
                if (ev == "soundEnd") open = false;
            }
            EXPECT_EQ(words, 1) << "the pair's word once with the chime";
            EXPECT_FALSE(open);
        }
    }
}

TEST(FramedCards, TheAutoSolveRevealsOnlyWhatIsLeftAndCountsNoWin) {
    for (int n : {49, 50}) {
        SCOPED_TRACE(n);
        MemoryHarness h("linux", 123);
        auto* l = h.open<FramedCards>(n);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(h.waitReady(6000));
        if (n == 50) {
            h.tapOn(*l->cards()[2].card);
            h.tapOn(*l->cards()[3].card);
            h.settle(*l);
            EXPECT_EQ(l->dung(), 1);
            h.tapOn(*l->cards()[1].card);  // a first pick left open
        } else {
            h.tapOn(*l->cards()[firstOf(*l, true)].card);
        }
        expectAutoSolveWin(h, h.sceneOf(n));
    }
}

TEST(FramedCards, OnTheTvTwoPairsStayInGridOrderAndUpAndDownMoveByTwo) {
    MemoryHarness h("tvos", 124);
    auto* l = h.open<FramedCards>(50);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(h.waitReady(6000));
    h.wait(100);
    auto* top = h.focused();
    ASSERT_NE(top, nullptr);
    h.button("down");
    EXPECT_NE(h.focused(), top);
    EXPECT_GT(h.focused()->y, top->y);
    h.button("up");
    EXPECT_EQ(h.focused(), top);
    const int wins = h.g().countWin;
    for (int guard = 0; guard < 30 && !l->decided(); ++guard) {
        h.button("select");
        h.settle(*l);
        if (l->decided()) break;
        h.button("right");
    }
    EXPECT_TRUE(l->decided());
    expectCleanWin(h, h.sceneOf(50));
    EXPECT_EQ(h.g().countWin, wins + 1);
}

}  // namespace
}  // namespace lumeko::fixtures
