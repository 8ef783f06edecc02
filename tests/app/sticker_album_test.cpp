// The sticker album on the whole app: the counts of `_appGift` on every
// item (also counts that have no number picture), the two tabs, the back
// button that writes the settings unchanged, and the focus list on the TV.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fixtures/screens_harness.hpp"
#include "framework/loading.hpp"
#include "framework/save_data.hpp"
#include "screens/menu.hpp"
#include "screens/select_grade.hpp"
#include "screens/sticker_gift.hpp"

namespace lumeko::fixtures {
namespace {

GiftRecord sampleGift() {
    GiftRecord gift;
    for (int i = 0; i < kStickerCount; ++i) {
        gift.smallSticker[std::size_t(i)] = i;      // 0 .. 9
        gift.largeSticker[std::size_t(i)] = i * 7;  // 0 .. 63
    }
    // Counts grow without limit, past the number pictures of any pack.
    gift.largeSticker[9] = 12345;
    return gift;
}

ScreensOptions withGift(GiftRecord gift, Settings settings = {}) {
    return {.beforeStart = [gift, settings](const std::string& d) {
        LocalStore store(d);
        store.saveLocalData(giftToJson(gift), kGiftFile);
        store.saveLocalData(settingsToJson(settings), kSettingsFile);
    }};
}

StickerGiftScene* openAlbum(ScreensHarness& h) {
    h.tapOn(*h.current<MenuScene>()->btGift);
    if (!h.waitScene(kStickerScene, 2000)) return nullptr;
    h.wait(600);
    return h.current<StickerGiftScene>();
}

// What an item shows as its count: the number picture's file, or the text.
std::string shownCount(const AlbumItem& item) {
    if (auto* t = dynamic_cast<const lk::Text*>(item.count.get())) return "text " + t->text();
    return item.count->fileImage;
}

TEST(StickerAlbum, EveryItemShowsItsCountFromTheGiftRecord) {
    const GiftRecord gift = sampleGift();
    ScreensHarness h(withGift(gift));
    StickerGiftScene* album = openAlbum(h);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->frame.title->text(), "Your stickers");
    for (int i = 0; i < kStickerCount; ++i) {
        SCOPED_TRACE(i);
        const AlbumItem& s = *album->small[std::size_t(i)];
        const AlbumItem& l = *album->large[std::size_t(i)];
        EXPECT_EQ(s.value, gift.smallSticker[std::size_t(i)]);
        EXPECT_EQ(l.value, gift.largeSticker[std::size_t(i)]);
        EXPECT_EQ(shownCount(s), "image/number/" + std::to_string(i) + ".png");
        EXPECT_EQ(s.sticker->fileImage, "image/play/sticker" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(l.sticker->fileImage, "image/sticker/p" + std::to_string(i + 1) + ".png");
        const int n = gift.largeSticker[std::size_t(i)];
        const std::string picture = "image/number/" + std::to_string(n) + ".png";
        // A count without its picture is written out.
        EXPECT_EQ(shownCount(l),
                  h.engine().files().assetExists(picture) ? picture : "text " + std::to_string(n));
        // The sticker stands on its plate, the count lies on it.
        EXPECT_LT(s.sticker->contentBounds().centerY(), s.plate->contentBounds().yMin);
        const lk::Bounds pb = s.plate->contentBounds(), cb = s.count->contentBounds();
        EXPECT_TRUE(pb.contains(cb.centerX(), cb.centerY()));
    }
    EXPECT_EQ(shownCount(*album->large[9]), "text 12345");
    // A missing picture was never asked for.
    for (const auto& e : h.errors) EXPECT_EQ(e.find("image/number/"), std::string::npos) << e;
}

// A sticker handed out in a lesson is what the album shows, then and after a
// restart, and what "gift.json" holds.
TEST(StickerAlbum, AStickerHandedOutInALessonShowsInTheAlbumAndAfterARestart) {
    ScreensHarness h;
    h.current<MenuScene>()->openChooser();
    ASSERT_TRUE(h.waitScene(kSelectGradeScene, 2000));
    h.wait(400);
    h.current<SelectGradeScene>()->chooseTile(*h.current<SelectGradeScene>()->part[0]);
    const std::string lesson =
        "script.shapes_colors.learn" + std::to_string(h.app().ranlevel().getcurlevel());
    ASSERT_TRUE(h.waitScene(lesson, 3000));
    h.app().global().countWin = h.app().global().maxWin + 1;
    // The lesson solves itself after its idle time; the page turn brings the reward.
    for (int i = 0; i < 120 && h.app().global().sticker == 0; ++i) h.wait(500);
    ASSERT_EQ(h.app().global().sticker, 1);
    // The reward ends in the next lesson.
    for (int i = 0; i < 120 && h.scene() == lesson; ++i) h.wait(500);
    EXPECT_NE(h.scene(), lesson);
    const GiftRecord won = h.app().global()._appGift;
    int total = 0;
    for (int c : won.smallSticker) total += c;
    ASSERT_EQ(total, 1);
    const auto file = h.readDocument(kGiftFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(giftFromJson(*file), won);
    auto shows = [](const StickerGiftScene& album) {
        GiftRecord g;
        for (int i = 0; i < kStickerCount; ++i) {
            g.smallSticker[std::size_t(i)] = album.small[std::size_t(i)]->value;
            g.largeSticker[std::size_t(i)] = album.large[std::size_t(i)]->value;
        }
        return g;
    };
    h.key("escape");
    ASSERT_TRUE(h.waitScene(kMenuScene, 3000));
    h.wait(500);
    StickerGiftScene* album = openAlbum(h);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(shows(*album), won);
    ScreensHarness again({.beforeStart = [&file](const std::string& d) {
        LocalStore(d).saveLocalData(*file, kGiftFile);
    }});
    StickerGiftScene* later = openAlbum(again);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(shows(*later), won);
    EXPECT_EQ(again.app().global().sticker, 1);
}

TEST(StickerAlbum, TheSmallTabOpensAndTheTabsSwitchTheItemsBackAndForth) {
    ScreensHarness h(withGift(sampleGift()));
    StickerGiftScene* album = openAlbum(h);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->active, StickerGiftScene::Kind::Small);
    EXPECT_TRUE(album->page->isVisible);
    for (auto& item : album->small) EXPECT_NEAR(item->alpha, 1, 1e-9);
    for (auto& item : album->large) EXPECT_NEAR(item->alpha, 0, 1e-9);
    EXPECT_TRUE(album->smallTab->activeLook->isVisible);
    EXPECT_FALSE(album->largeTab->activeLook->isVisible);

    // Pressing the inactive tab dims it until the finger lifts.
    const lk::Bounds t = album->largeTab->contentBounds();
    h.touch(lk::TouchPhase::Began, t.centerX(), t.centerY());
    EXPECT_NEAR(album->largeTab->alpha, 0.7, 1e-9);
    h.touch(lk::TouchPhase::Ended, t.centerX(), t.centerY());
    EXPECT_NEAR(album->largeTab->alpha, 1, 1e-9);
    EXPECT_EQ(album->active, StickerGiftScene::Kind::Large);
    EXPECT_TRUE(album->largeTab->activeLook->isVisible);
    EXPECT_FALSE(album->smallTab->activeLook->isVisible);
    h.wait(600);
    for (auto& item : album->large) EXPECT_NEAR(item->alpha, 1, 1e-9);
    for (auto& item : album->small) EXPECT_NEAR(item->alpha, 0, 1e-9);

    // The active tab does nothing; the small one brings its items in again.
    h.tapOn(*album->largeTab);
    EXPECT_EQ(album->active, StickerGiftScene::Kind::Large);
    h.tapOn(*album->smallTab);
    h.wait(100);
    EXPECT_LT(album->small[0]->alpha, 1);
    h.wait(600);
    for (auto& item : album->small) EXPECT_NEAR(item->alpha, 1, 1e-9);
}

TEST(StickerAlbum, TheItemsStayOnThePageAndTheTabsInTheCorner) {
    ScreensHarness h(withGift(sampleGift()));
    StickerGiftScene* album = openAlbum(h);
    const lk::Bounds page = album->page->contentBounds();
    for (const auto* rows : {&album->smallRows, &album->largeRows}) {
        for (const auto& row : *rows) {
            const lk::Bounds b = row->contentBounds();
            EXPECT_GE(b.xMin, page.xMin - 1e-6);
            EXPECT_LE(b.xMax, page.xMax + 1e-6);
            EXPECT_LE(b.yMax, page.yMax + 1e-6);
        }
    }
    const lk::Bounds small = album->smallTab->contentBounds();
    const lk::Bounds large = album->largeTab->contentBounds();
    EXPECT_NEAR(small.xMax, 800, 1e-6);
    EXPECT_NEAR(small.yMax, 480, 1e-6);
    EXPECT_NEAR(large.yMax, small.yMin, 1e-6);
    // The title stays readable above the page.
    EXPECT_GT(album->view().indexOf(*album->frame.title), album->view().indexOf(*album->page));
}

TEST(StickerAlbum, TheBackButtonWritesTheSettingsAsGlobalHoldsThem) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        ScreensHarness h(withGift(sampleGift(), {._isKidmode = true, ._bgMusic = music}));
        StickerGiftScene* album = openAlbum(h);
        ASSERT_NE(album, nullptr);
        h.clearLog();
        h.tapOn(*album->frame.back);
        EXPECT_EQ(h.saves, std::vector<std::string>{kSettingsFile});
        EXPECT_EQ(*h.readDocument(kSettingsFile),
                  (nlohmann::json{{"_isKidmode", true}, {"_bgMusic", music}}));
        EXPECT_TRUE(h.g()._isKidmode);
        EXPECT_EQ(h.g().music, music);
        // The album's click takes a free channel.
        ASSERT_EQ(h.played.size(), 1u);
        EXPECT_NE(h.played[0].file.find("click1"), std::string::npos);
        EXPECT_TRUE(h.waitScene(kMenuScene, 2000));
    }
}

TEST(StickerAlbum, OnTheTvTheTabsAndTheBackButtonAreTheFocusList) {
    ScreensHarness h({.platform = "tvos"});
    StickerGiftScene* album = openAlbum(h);
    ASSERT_NE(album, nullptr);
    const ScreenFocus* f = screenFocus(h.app());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->items.size(), 3u);
    EXPECT_EQ(f->items[2].lock(), std::static_pointer_cast<lk::DisplayObject>(album->frame.back));
}

}  // namespace
}  // namespace lumeko::fixtures
