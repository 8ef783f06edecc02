// The number whack on the whole app: numbers rise out of three holes and are
// hit with a hammer; each hit says the number and a new one rises in its
// hole. The game's end, Replay and the remote, as the letters play them
// too: whack_test.
#include "app/numbers_second_kit.hpp"
#include "lessons/common/whack.hpp"

namespace lumeko::fixtures {
namespace {

using NumberWhack = lessons::common::Whack;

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

}  // namespace
}  // namespace lumeko::fixtures
