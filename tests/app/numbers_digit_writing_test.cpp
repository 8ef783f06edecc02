// The digit writing demo on the whole app: the child only watches a digit
// being written, said and counted along with pictures; nothing takes a touch.
#include <algorithm>

#include "app/numbers_second_kit.hpp"
#include "lessons/numbers/digit_writing.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::numbers::DigitWriting;

// Compares red, green and blue only; a difference in alpha does not count.
bool sameColor(const lk::Color& a, const lk::Color& b) {
    return std::abs(a.r - b.r) < 1e-9 && std::abs(a.g - b.g) < 1e-9 && std::abs(a.b - b.b) < 1e-9;
}

TEST(DigitWriting, TheDigitIsWrittenSaidAndCountedAlongWithoutAnyTouch) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        NumbersKit k("linux", seed);
        auto* l = k.open<DigitWriting>(42);
        ASSERT_NE(l, nullptr);
        expectLessonQuestion(k, 42);
        const int n = l->digit();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 9);
        ASSERT_EQ(int(l->pictures().size()), n);
        const auto& tints = DigitWriting::traceColors();
        // The tint is one of several, so the test accepts whichever of the listed colours the
        // digit was given.
        EXPECT_TRUE(std::any_of(tints.begin(), tints.end(), [&](const lk::Color& c) {
            return sameColor(c, l->tracing()->color);
        }));
        const auto voices = heldVoices(*l);
        const int wins = k.g().countWin;
        // Set before the touches, so that a voice set off by one of them would break the check for
        // silence below.
        const auto from = k.mark();
        // Touches on the digit, the pictures and the overlay do nothing.
        k.wait(400);
        // Both flags are up while the demo plays, the app's own and the overlay's, which is why
        // the three taps that follow have no effect.
        EXPECT_TRUE(k.g().isTouch);
        EXPECT_TRUE(k.control().isTouch);
        k.tapOn(*l->tracing());
        k.tapOn(*l->pictures()[0]);
        k.tapOn(*k.control().sh->obj);
        EXPECT_TRUE(k.said(-1, from).empty());
        // The digit is said once when written and then 1 to N are counted along the pictures, N +
        // 1 voices in all. For 3 that is 3, 1, 2, 3.
        k.waitUntil([&] { return int(k.said(-1, from).size()) > n; });
        std::vector<int> expect{n};
        for (int i = 1; i <= n; ++i) expect.push_back(i);
        EXPECT_EQ(k.said(-1, from), expect);
        // The digit stands at the board's left edge, the pictures beside it.
        k.wait(400);  // its last shake
        // Measured only after the last shake, since the left edge is held to within one point.
        const auto digit = l->strokeBounds();
        const auto board = l->board()->contentBounds();
        EXPECT_NEAR(digit.xMin, board.xMin + DigitWriting::kInset, 1);
        EXPECT_GT(digit.yMin, board.yMin);
        EXPECT_LT(digit.yMax, board.yMax);
        for (const auto& p : l->pictures()) EXPECT_GT(p->contentBounds().xMin, digit.xMax);
        expectCleanWin(k, k.sceneOf(42));
        EXPECT_EQ(k.g().countWin, wins + 1);
        expectLeftClean(k, voices);
    }
}

TEST(DigitWriting, PicturesFillRowsOfThree) {
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        NumbersKit k("linux", seed);
        auto* l = k.open<DigitWriting>(42);
        ASSERT_NE(l, nullptr);
        // Only these two digits are checked: 4 gives one full row and a single picture below it, 9
        // gives three full rows. The first seed that draws either ends the test, and if none does
        // it fails instead of passing unchecked.
        if (l->digit() != 4 && l->digit() != 9) continue;
        const auto& p = l->pictures();
        for (std::size_t i = 1; i < p.size(); ++i) {
            const auto a = p[i - 1]->contentBounds();
            const auto b = p[i]->contentBounds();
            // i counts from 0, so 3 and 6 begin a new row. With four pictures, p[3] must line up
            // with p[0] on the left and start 20 below the bottom of p[2].
            if (i % 3 == 0) {
                EXPECT_NEAR(b.xMin, p[0]->contentBounds().xMin, 1e-6);
                EXPECT_NEAR(b.yMin, a.yMax + 20, 1e-6);
            } else {
                EXPECT_NEAR(b.xMin, a.xMax + 10, 1e-6);
                EXPECT_NEAR(b.yMin, a.yMin, 1e-6);
            }
        }
        return;
    }
    FAIL() << "no seed drew 4 or 9";
}

TEST(DigitWriting, LeavingWhileTheDigitIsWrittenStopsTheDemo) {
    NumbersKit k;
    auto* l = k.open<DigitWriting>(42);
    ASSERT_NE(l, nullptr);
    const auto voices = heldVoices(*l);
    k.wait(1500);  // the writing is under way
    // Set after the writing has begun and just before leaving, so anything said in the following
    // 20 seconds comes from a step of the demo that outlived its page.
    const auto from = k.mark();
    k.app().goToScene("script.menu");
    k.wait(20000);
    EXPECT_TRUE(k.said(-1, from).empty());
    expectLeftClean(k, voices);
}

TEST(DigitWriting, TheIdleTimerArmedByABackgroundTouchDoesNotStopTheDemo) {
    NumbersKit k("linux", 3);
    auto* l = k.open<DigitWriting>(42);
    ASSERT_NE(l, nullptr);
    k.wait(300);
    k.tap(700, 440);  // the page's background re-arms the idle timers
    // Read while the lesson is still open, because it is needed after the page has turned.
    const int n = l->digit();
    const auto from = k.mark();
    // The demo has to reach its end and turn the page without help. Had the idle timer cut it
    // short, fewer than N + 1 voices would follow the mark.
    EXPECT_TRUE(k.waitLeft(k.sceneOf(42), 60000));
    EXPECT_EQ(int(k.said(-1, from).size()), n + 1);
    EXPECT_EQ(k.problems(), "");
}

}  // namespace
}  // namespace lumeko::fixtures
