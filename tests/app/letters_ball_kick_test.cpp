// Ball kick letters (learn53): three balls kicked into a row, each tapped once
// and named; the kick-off lock, one name at a time, Replay. The auto-solve and
// the remote, as the other each-once games play them too: each_once_test.
#include "fixtures/category_harness.hpp"
#include "lessons/common/ball_kick.hpp"

namespace lumeko::fixtures {
namespace {

using lessons::common::BallKick;

std::string letterFile(const std::string& l) {
    return "letter/" + l + ".";
}

TEST(BallKick, KickOffLocksTapsThenEachBallIsNamedOnceAndTheThirdWins) {
    CategoryHarness h("letters");
    const QuestionEntry before = askEntry(h, 53);
    auto* l = h.open<BallKick>(53);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    expectQuestion(h, before.caption, before.voice);
    const auto& balls = l->balls();
    ASSERT_EQ(balls.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Func::isVowel(balls[i].name));
        for (std::size_t k = 0; k < i; ++k) EXPECT_NE(balls[i].name, balls[k].name);
        EXPECT_EQ(balls[i].bg->fileImage, balls[0].bg->fileImage) << "one ball picture";
    }
    EXPECT_GE(l->ballPicture(), 1);
    EXPECT_LE(l->ballPicture(), 4);
    // The first ball is in its place long before the input opens; taps are ignored.
    const double opened = h.now();
    h.wait(2000);
    h.tapOn(*balls[0].group);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    EXPECT_GE(h.now() - opened, 3600 - 2 * lk::Clock::kFrameMs);
    // The third ball is still in its last moment of flight; it can be tapped.
    h.tapOn(*balls[2].group);
    EXPECT_EQ(l->count(), 1);
    h.wait(400);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(balls[i].group->x, 200.0 * double(i + 1) + 50, 1e-6);
        EXPECT_NEAR(balls[i].group->y, 240, 1e-6);
        EXPECT_NEAR(balls[i].group->xScale, 0.6, 1e-6);
    }
    h.tapOn(*balls[0].group);  // not before the third ball's letter has ended
    h.tapOn(*balls[2].group);  // once only
    EXPECT_EQ(l->count(), 1);
    const int wins = h.g().countWin;
    const HeldSounds held = holdKeys(h, {balls[0].name, balls[1].name, balls[2].name});
    for (std::size_t i : {0u, 1u}) {
        ASSERT_TRUE(h.waitReady(3000)) << i;
        h.tapOn(*balls[i].group);
    }
    EXPECT_TRUE(l->decided());
    expectWonOnce(h, scene, wins);
    const auto ch2 = h.soundsOn(2);
    ASSERT_EQ(ch2.size(), 3u);
    EXPECT_NE(ch2[0].find(letterFile(balls[2].name)), std::string::npos);
    expectReleased(h, held);
}

TEST(BallKick, ReplayKicksTheSameLettersAgainAndALateNameDoesNotOpenTheKickOff) {
    CategoryHarness h("letters");
    auto* l = h.open<BallKick>(53);
    ASSERT_NE(l, nullptr);
    const std::string scene = h.scene();
    const std::string first = l->balls()[0].name;
    ASSERT_TRUE(h.waitReady());
    h.wait(200);
    h.tapOn(*l->balls()[0].group);
    ASSERT_EQ(l->count(), 1);
    // Replay while the letter is still said: its end must not free the taps
    // while the balls are being kicked in again.
    h.control().pressReplay();
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(l->balls()[0].name, first);
    for (const auto& b : l->balls()) {
        EXPECT_FALSE(b.chua);
        EXPECT_NEAR(b.group->xScale, 0.2, 1e-6);
    }
    h.wait(2500);
    EXPECT_TRUE(h.g().isTouch) << "still kicking off";
    h.tapOn(*l->balls()[0].group);
    EXPECT_EQ(l->count(), 0);
    ASSERT_TRUE(h.waitReady());
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.waitReady(3000)) << i;
        h.tapOn(*l->balls()[i].group);
    }
    expectCleanWin(h, scene);
    EXPECT_EQ(h.countHeard(letterFile(first)), 2);
}

}  // namespace
}  // namespace lumeko::fixtures
