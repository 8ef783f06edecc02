// The letter writing demonstration: a letter written by itself on a board,
// then its sound, its word and the clip; nothing to answer.
#include <set>

#include "fixtures/category_harness.hpp"
#include "framework/trace.hpp"
#include "lessons/letters/letter_writing.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::letters::LetterWriting;

// A tracing dot's reach around a path point: the guide's tube and its rim.
constexpr double kReach = 30;

TEST(LetterWriting, EveryLetterFitsItsGuideAndTheBoard) {
    for (const std::string model : {"Linux", "iPad"}) {
        CategoryHarness h("letters", "linux", 7, lk::BackendMode::None, model);
        auto* l = h.open<LetterWriting>(43);
        ASSERT_NE(l, nullptr);
        const lk::Bounds board = l->board()->contentBounds();
        for (const std::string& letter : h.g().letter) {
            // The same build and placement as the lesson's own tracing.
            auto t = h.app().trace().alphabet(letter, {.color = Rgb{1, 0, 0, 1}});
            const lk::Bounds guide = t->bg->contentBounds();  // its own space
            for (const TracePoint& p : t->path()) {
                EXPECT_GE(p.x - kReach, guide.xMin - t->bg->x + 305) << letter;
                EXPECT_LE(p.x + kReach, guide.xMax - t->bg->x + 305) << letter;
                EXPECT_GE(p.y - kReach, guide.yMin - t->bg->y + 235) << letter;
                EXPECT_LE(p.y + kReach, guide.yMax - t->bg->y + 235) << letter;
            }
            t->removeSelf();
        }
        // On the board: the lesson's letter with its dots' reach stays inside.
        const auto& tr = *l->tracing();
        for (const TracePoint& p : tr.path()) {
            const double x = tr.x + tr.xScale * (tr.bg->x + p.x - 305);
            const double y = tr.y + tr.yScale * (tr.bg->y + p.y - 235);
            EXPECT_GT(x - kReach * tr.xScale, board.xMin) << tr.value;
            EXPECT_LT(x + kReach * tr.xScale, board.xMax) << tr.value;
            EXPECT_GT(y - kReach * tr.yScale, board.yMin) << tr.value;
            EXPECT_LT(y + kReach * tr.yScale, board.yMax) << tr.value;
        }
    }
}

TEST(LetterWriting, WritesThenSaysTheLetterAndItsWordAndWinsWithoutATouch) {
    std::set<std::string> variants;
    for (std::uint32_t seed : {3u, 5u, 8u}) {
        CategoryHarness h("letters", "linux", seed);
        const int wins = h.g().countWin;
        auto* l = h.open<LetterWriting>(43);
        ASSERT_NE(l, nullptr);
        expectQuestion(h, askEntry(h, 43).caption, askEntry(h, 43).voice);
        const std::string letter = l->letterName();
        const std::string word = l->word();
        EXPECT_EQ(word, h.g().wordsOf(letter).front());
        variants.insert(l->variant());
        const auto& path = l->tracing()->path();
        int strokes = 0;
        for (const auto& p : path) strokes += p.mark == 1;
        // The first dot falls 660 + 300 + 800 ms after the start; the writing
        // then takes 50 ms a point and 450 ms more a stroke.
        h.wait(660 + 300 + 800 - 100);
        EXPECT_EQ(l->tracing()->gtrace->numChildren(), 0);
        // No touch speeds it up or skips it.
        h.tapOn(*l->tracing());
        h.wait(200);
        EXPECT_GT(l->tracing()->gtrace->numChildren(), 0);
        EXPECT_FALSE(h.heard("letter/" + letter + ".mp3"));
        h.wait(50.0 * double(path.size()) + 450.0 * strokes + 600);
        EXPECT_TRUE(h.heard("letter/" + letter + ".mp3"));
        h.wait(2000);
        const auto ch4 = h.soundsOn(4);
        ASSERT_FALSE(ch4.empty());
        EXPECT_NE(ch4.back().find("alp_voc/" + letter + "_" + word), std::string::npos);
        EXPECT_GT(l->wordPicture()->alpha, 0.9);
        // The word stands level with the letter's group, right of where it was.
        const auto keys = holdKeys(h, {word, letter});
        EXPECT_TRUE(h.waitLeft(h.sceneOf(43), 20000));
        EXPECT_EQ(h.g().countWin, wins + 1);
        h.wait(1000);
        expectReleased(h, keys);
        EXPECT_EQ(h.problems(), "");
    }
    EXPECT_TRUE(variants.count(""));
}

TEST(LetterWriting, TheInkIsOneOfFiveAndTheVioletHasFullBlue) {
    const auto& inks = LetterWriting::traceColors();
    ASSERT_EQ(inks.size(), 5u);
    EXPECT_DOUBLE_EQ(inks[3].b, 1.0);
    CategoryHarness h("letters", "linux", 4);
    auto* l = h.open<LetterWriting>(43);
    ASSERT_NE(l, nullptr);
    EXPECT_NE(std::find(inks.begin(), inks.end(), l->ink()), inks.end());
}

TEST(LetterWriting, OnTheTabletTheLetterStandsTwentyPointsHigher) {
    double y[2] = {0, 0};
    int i = 0;
    for (const std::string model : {"Linux", "iPad"}) {
        CategoryHarness h("letters", "linux", 7, lk::BackendMode::None, model);
        auto* l = h.open<LetterWriting>(43);
        ASSERT_NE(l, nullptr);
        y[i++] = l->tracing()->y;
    }
    EXPECT_NEAR(y[0] - y[1], 20, 1e-6);
}

}  // namespace
}  // namespace lumeko::fixtures
