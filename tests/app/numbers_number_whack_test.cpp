// The number whack on the whole app: numbers rise out of three holes and are
// hit with a hammer; each hit says the number and a new one rises in its
// hole; the game ends after 12 seconds.
#include "app/numbers_second_kit.hpp"
#include "lessons/common/whack.hpp"

namespace lumeko::fixtures {
namespace {

using NumberWhack = lessons::common::Whack;

std::vector<lk::SoundPtr> heldVoices(const NumberWhack& l) {
    std::vector<lk::SoundPtr> out;
    for (const auto& m : l.moles()) out.push_back(m.sound);
    return out;
}

TEST(NumberWhack, AGameWithoutAHitEndsAfterTwelveSecondsAndCounts) {
    NumbersKit k;
    auto* l = k.open<NumberWhack>(27);
    ASSERT_NE(l, nullptr);
    expectLessonQuestion(k, 27);
    ASSERT_EQ(l->moles().size(), 3u);
    for (const auto& m : l->moles()) {
        EXPECT_GE(std::stoi(m.name), 0);
        EXPECT_LE(std::stoi(m.name), 20);
    }
    const auto voices = heldVoices(*l);
    const int wins = k.g().countWin;
    const double t0 = k.now();
    k.wait(NumberWhack::kNumbersMs - 200);
    EXPECT_FALSE(l->decided());
    const int praised = k.mascotRight();
    const auto fired = k.mark();
    k.wait(400);
    EXPECT_TRUE(l->decided());
    EXPECT_LT(k.now() - t0, 13000);
    // The fireworks first, the mascot's praise after them.
    EXPECT_EQ(k.mascotRight(), praised);
    k.wait(1000);
    EXPECT_GT(k.firstHeardAt("tumbi/true/", fired), t0 + NumberWhack::kNumbersMs + 300);
    expectCleanWin(k, k.sceneOf(27));
    EXPECT_EQ(k.g().countWin, wins + 1);
    expectLeftClean(k, voices);
}

TEST(NumberWhack, OnlyRisenNumbersTakeAHitAndEachHitBringsANewNumberToItsHole) {
    NumbersKit k("linux", 4);
    auto* l = k.open<NumberWhack>(27);
    ASSERT_NE(l, nullptr);
    // In the first second the risen numbers take no hit, but a tap on the
    // background swings the hammer.
    k.wait(700);
    const auto from = k.mark();
    k.tapOn(*l->moles()[0].pic);
    EXPECT_TRUE(k.said(-1, from).empty());
    EXPECT_EQ(l->hammer()->obj->alpha, 0);
    k.tap(700, 150);
    EXPECT_GT(l->hammer()->obj->alpha, 0);
    ASSERT_TRUE(k.waitReady());
    const auto first = l->moles()[1];
    k.tapOn(*first.pic);
    EXPECT_EQ(k.said(2, from), std::vector<int>{std::stoi(first.name)});
    k.tapOn(*first.pic);  // once only
    EXPECT_EQ(k.said(2, from), std::vector<int>{std::stoi(first.name)});
    // Hits follow each other without waiting for the voice.
    k.tapOn(*l->moles()[2].pic);
    EXPECT_EQ(k.said(2, from).size(), 2u);
    k.wait(850);
    ASSERT_EQ(l->moles().size(), 5u);
    const auto fresh = l->moles()[3];
    EXPECT_EQ(fresh.id, first.id);
    EXPECT_FALSE(fresh.armed);  // still rising
    k.tapOn(*fresh.pic);
    EXPECT_EQ(k.said(2, from).size(), 2u);
    k.wait(700);
    EXPECT_TRUE(l->moles()[3].armed);
    k.tapOn(*l->moles()[3].pic);
    EXPECT_EQ(k.said(2, from).size(), 3u);
    EXPECT_EQ(k.said(2, from).back(), std::stoi(fresh.name));
    expectCleanWin(k, k.sceneOf(27));
}

TEST(NumberWhack, ReplayStartsAFreshGameWithThreeNewNumbers) {
    NumbersKit k("linux", 8);
    auto* l = k.open<NumberWhack>(27);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(k.waitReady());
    k.tapOn(*l->moles()[0].pic);
    k.wait(6000);
    ASSERT_TRUE(k.waitReady());
    k.replay();
    k.wait(100);
    ASSERT_EQ(l->moles().size(), 3u);
    for (int h = 0; h < 3; ++h) EXPECT_EQ(l->moles()[std::size_t(h)].id, h + 1);
    // A fresh twelve seconds from the Replay.
    k.wait(NumberWhack::kNumbersMs - 500);
    EXPECT_FALSE(l->decided());
    expectCleanWin(k, k.sceneOf(27));
}

TEST(NumberWhack, OnTheTvTheRemoteHitsTheStandingNumbersFromLeftToRight) {
    NumbersKit k("tvos");
    auto* l = k.open<NumberWhack>(27);
    ASSERT_NE(l, nullptr);
    k.wait(1200);
    EXPECT_EQ(k.focused(), l->moles()[0].pic.get());
    const auto from = k.mark();
    k.button("select");
    EXPECT_EQ(k.said(2, from), std::vector<int>{std::stoi(l->moles()[0].name)});
    k.wait(1600);  // the new number has risen and the standing ones are registered again
    ASSERT_EQ(l->moles().size(), 4u);
    EXPECT_EQ(k.focused(), l->moles()[3].pic.get());  // the new number, in the first hole
    expectCleanWin(k, k.sceneOf(27));
}

}  // namespace
}  // namespace lumeko::fixtures
