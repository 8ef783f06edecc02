// The counts a sticker reward settles: which small picture is counted, when
// the set of ten is traded for a large sticker, and what gift.json receives.
#include "framework/sticker_reward.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "framework/global.hpp"

namespace lumeko {
namespace {

// Records a copy of the gift at each save, so changes made to it later do not reach the earlier
// entries. The function holds a pointer to this object, which therefore has to outlive it and stay
// where it is.
struct Saves {
    std::vector<GiftRecord> written;
    std::function<void(const GiftRecord&)> fn() {
        return [this](const GiftRecord& g) { written.push_back(g); };
    }
};

// Adds up all pieces, so doubles count, unlike in stickerRecount, which counts different pictures.
int sum(const std::array<int, kStickerCount>& a) {
    return std::accumulate(a.begin(), a.end(), 0);
}

// planSticker changes sticker and gift in place and then hands the gift to the save function. Each
// round starts from an empty gift, so a total of 1 proves that only the new picture was counted
// and not the others that are shown with it.
TEST(StickerPlan, PositionsOneToNineCountTheNewPictureOnce) {
    Random random(3);
    for (int before = 0; before <= 8; ++before) {
        int sticker = before;
        GiftRecord gift;
        Saves saves;
        const StickerPlan plan = planSticker(sticker, gift, random, saves.fn());
        SCOPED_TRACE(before);
        EXPECT_EQ(plan.k, before + 1);
        EXPECT_EQ(sticker, before + 1);
        EXPECT_FALSE(plan.finale);
        ASSERT_EQ(int(plan.pictures.size()), plan.k);
        EXPECT_EQ(plan.newPicture, plan.pictures.back());
        // Pictures are numbered from 1 and their counts from 0, so picture p stands at p - 1.
        EXPECT_EQ(gift.smallSticker[std::size_t(plan.newPicture - 1)], 1);
        EXPECT_EQ(sum(gift.smallSticker), 1);
        EXPECT_EQ(sum(gift.largeSticker), 0);
        ASSERT_EQ(saves.written.size(), 1u);
        EXPECT_EQ(saves.written[0], gift);
    }
}

// The small counts add up to 10 before the call and to 11 in the first save, and the large ones go
// from 3 to 4. Two saves are needed to show that the tenth picture was counted before the set was
// cleared.
TEST(StickerPlan, TenthStickerTradesTheSetForALargeOneAndWritesTwice) {
    Random random(11);
    int sticker = 9;
    GiftRecord gift;
    gift.smallSticker = {1, 2, 1, 1, 1, 1, 1, 1, 1, 0};
    gift.largeSticker[4] = 3;
    Saves saves;
    const StickerPlan plan = planSticker(sticker, gift, random, saves.fn(), nullptr);
    EXPECT_EQ(plan.k, 10);
    EXPECT_TRUE(plan.finale);
    EXPECT_TRUE(plan.train);
    EXPECT_EQ(sticker, 0);
    EXPECT_EQ(sum(gift.smallSticker), 0);
    EXPECT_GE(plan.large, 1);
    EXPECT_LE(plan.large, 10);
    EXPECT_EQ(sum(gift.largeSticker), 4);
    ASSERT_EQ(saves.written.size(), 2u);
    EXPECT_EQ(sum(saves.written[0].smallSticker), 11);  // the small count first
    EXPECT_EQ(saves.written[1], gift);                  // then the reset with the large count
}

// A list of birds is offered each time and must be passed over. The empty function in place of a
// save shows that saving is optional.
TEST(StickerPlan, TenthStickerNeverComesByBird) {
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        Random random(seed);
        int sticker = 9;
        GiftRecord gift;
        std::vector<int> birds(10, 4);
        EXPECT_TRUE(planSticker(sticker, gift, random, {}, &birds).train) << seed;
    }
}

TEST(StickerPlan, TrainPicturesRepeatOnlyPictureOne) {
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        Random random(seed);
        int sticker = 9;
        GiftRecord gift;
        const StickerPlan plan = planSticker(sticker, gift, random, {});
        // Eleven slots let the picture number from 1 to 10 serve as the index; slot 0 stays
        // unused.
        std::vector<int> seen(11, 0);
        for (int p : plan.pictures) ++seen[std::size_t(p)];
        EXPECT_LE(seen[1], 2) << seed;
        for (int p = 2; p <= 10; ++p) EXPECT_LE(seen[std::size_t(p)], 1) << seed;
    }
}

// With three stickers held the reward is number 4, so the fourth bird decides: birds[3] is 5, and
// picture 5 is counted at index 4.
TEST(StickerPlan, BirdsCountThePictureOfTheBirdAtThePosition) {
    int birdsSeen = 0;
    for (std::uint32_t seed = 1; seed < 60; ++seed) {
        Random random(seed);
        int sticker = 3;
        GiftRecord gift;
        const std::vector<int> birds = {7, 3, 9, 5, 2, 2, 8, 1, 6, 10};
        const StickerPlan plan = planSticker(sticker, gift, random, {}, &birds);
        // The seed decides between train and birds, and the train rounds say nothing about this
        // rule. The count after the loop keeps the test from passing without a single bird round.
        if (plan.train) continue;
        ++birdsSeen;
        EXPECT_EQ(plan.k, 4);
        EXPECT_EQ(plan.newPicture, 5);
        EXPECT_EQ(gift.smallSticker[4], 1);
    }
    EXPECT_GT(birdsSeen, 10);  // about half of the rewards come by bird
}

TEST(StickerPlan, ACountPastTheSetStartsOverInRange) {
    // A gift file whose recount gives 10 (all ten pictures held, no trade yet).
    Random random(5);
    // Adding one would give position 11, outside the set of ten, so the count begins again at 1.
    int sticker = 10;
    GiftRecord gift;
    const StickerPlan plan = planSticker(sticker, gift, random, {});
    EXPECT_EQ(plan.k, 1);
    EXPECT_EQ(sticker, 1);
    EXPECT_EQ(sum(gift.smallSticker), 1);
}

// The sticker count and the gift carry over from call to call here, unlike in the tests above. The
// tenth call sets both back, and the next three start a new set.
TEST(StickerPlan, TenRewardsInARowEndWithOneLargeStickerAndAnEmptySet) {
    Random random(21);
    int sticker = 0;
    GiftRecord gift;
    for (int i = 0; i < 10; ++i) planSticker(sticker, gift, random, {});
    EXPECT_EQ(sticker, 0);
    EXPECT_EQ(sum(gift.smallSticker), 0);
    EXPECT_EQ(sum(gift.largeSticker), 1);
    for (int i = 0; i < 3; ++i) planSticker(sticker, gift, random, {});
    EXPECT_EQ(sticker, 3);
    EXPECT_EQ(sum(gift.smallSticker), 3);
}

}  // namespace
}  // namespace lumeko
